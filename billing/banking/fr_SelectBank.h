#pragma once
// Picker of a bank ("Bank:"), every bank in description order, with the
// universal branch code of each kept beside its entry so that choosing a bank
// can offer its code.
//
//   frSelectBank->OnChange = [this](QObject*) { ... frSelectBank->GetSelectedUniversalBranchCode() ... };
#include "shell/frames/fr_SelectFromComboBox.h"

#include <QStringList>

class TfrSelectBank : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectBank(QWidget* AOwner = nullptr);

    void LoadItems() override;
    // The chosen bank's code; empty when no bank is chosen.
    QString GetSelectedUniversalBranchCode();

private:
    // Parallel to the entries.
    QStringList FUniversalBranchCodes;
};
