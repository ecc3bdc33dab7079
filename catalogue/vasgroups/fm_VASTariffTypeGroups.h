#pragma once
// The VAS tariff type group editor and the group list (the menu's
// "VAS Tariff Type Groups").
#include "un_VASTariffTypeGroups.h"
#include "shell/lookups/fm_Lookup.h"

class TfmVASTariffTypeGroup : public TfmLookupEdit, public virtual IOrvoVASContractOutTariffTypeGroup {
    Q_OBJECT
public:
    explicit TfmVASTariffTypeGroup(QWidget* AOwner = nullptr);
    // The description box under the name the group's layout gives it.
    QLineEdit* eDescription() const { return edtDescription; }
};

class TfmViewVASTariffTypeGroup : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewVASTariffTypeGroup(QWidget* AOwner = nullptr);
};
