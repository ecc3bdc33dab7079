#pragma once
// The windows of the banks: "Bank" (name and universal branch code, digits
// only) and the list "View Banks", which also serves as a picker.
#include "un_Banks.h"
#include "shell/lookups/fm_Lookup.h"

class TfmBank : public TfmLookupEdit, public virtual IOrvoBank {
    Q_OBJECT
public:
    explicit TfmBank(QWidget* AOwner = nullptr);

    QLabel* lblUniversalBranchCode = nullptr;
    QLineEdit* edtUniversalBranchCode = nullptr;

    // The description, then the branch code.
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetUniversalBranchCode() const override;
    void SetUniversalBranchCode(const QString& Value) override;
};

class TfmViewBanks : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewBanks(QWidget* AOwner = nullptr);
};
