#pragma once
// The stock group windows: the edit form "Stock Group" and the list "View
// Stock Groups", which is also the group picker of the stock form.
#include "un_StockGroups.h"
#include "shell/lookups/fm_Lookup.h"

class QCheckBox;

class TfmStockGroup : public TfmLookupEdit, public virtual IOrvoStockGroup {
    Q_OBJECT
public:
    explicit TfmStockGroup(QWidget* AOwner = nullptr);

    QCheckBox* chkTagged = nullptr;

    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override { return TfmLookupEdit::GetDescription(); }
    void SetDescription(const QString& Value) override { TfmLookupEdit::SetDescription(Value); }
    bool GetTagged() const override;
    void SetTagged(bool Value) override;
};

class TfmViewStockGroups : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewStockGroups(QWidget* AOwner = nullptr);
};
