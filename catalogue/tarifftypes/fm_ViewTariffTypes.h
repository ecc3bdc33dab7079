#pragma once
// "View Tariff Types": the tariff type search list and the tariff type picker
// of the whole system. Callers narrow it before showing it modally:
//
//   std::unique_ptr<TfmViewTariffTypes> picker(TfmBasic::Create<TfmViewTariffTypes>());
//   picker->SetFilterServiceID(serviceID);
//   picker->SetPrepaidFilter(TPrepaidFilter::PostPaid);
//   picker->SetAllowChangeActiveOnly(false);
//   if (picker->ShowModal() == ui::ModalResult::mrOk) use(picker->GetSelectedID(), picker->GetSelectedText());
//
// "Active Only" reaches the search at the next refresh.
#include "un_TariffTypes.h"
#include "shell/base/fm_DBSearchableSelect.h"

class QCheckBox;

class TfmViewTariffTypes : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewTariffTypes(QWidget* AOwner = nullptr);

    QCheckBox* chkActiveOnly = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // -1: any service.
    int GetFilterServiceID() const;
    void SetFilterServiceID(int Value);
    TPrepaidFilter GetPrepaidFilter() const;
    void SetPrepaidFilter(TPrepaidFilter Value);
    int GetInTariffTypeFilterId() const;
    void SetInTariffTypeFilterId(int Value);
    bool GetActiveOnly() const;
    void SetActiveOnly(bool Value);
    bool GetAllowChangeActiveOnly() const;
    void SetAllowChangeActiveOnly(bool Value);

protected:
    TOrvoTariffTypes& TariffTypes() const;
    void AfterConstruction() override;
    void InitRefreshData() override;
};

// "View Value Added Service Tariff Types": the picker narrowed to one VAS
// tariff type group.
class TfmViewVASTariffTypes : public TfmViewTariffTypes {
    Q_OBJECT
public:
    explicit TfmViewVASTariffTypes(QWidget* AOwner = nullptr);
    int GetVASTariffTypeGroup() const;
    void SetVASTariffTypeGroup(int Value);
};
