#pragma once
// "View Lines": the line list with its filter panel, and the line picker of
// the allocation dialogs, the inventory item form, the company form and the
// billing reconciliation report. Callers set the properties before showing
// it modally and read the selection:
//
//   std::unique_ptr<TfmViewLines> f(TfmBasic::Create<TfmViewLines>());
//   f->SetSelectionMustBeUnallocated(true);
//   f->SetFilterOutServiceID(outServiceID);   // forces "Inbound"
//   f->SetAllowAssigned(false);               // only unassigned lines
//   f->SetAllowNonActive(false);              // only active lines
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetSelectedID(), f->GetSelectedText(), f->GetSelectedTriggerNo());
#include "core/types/un_TypesEnums.h"
#include "shell/base/fm_DBSearchableSelect.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class TfrSelectInService;
class TfrSelectOutService;
class TOrvoLines;

class TfmViewLines : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewLines(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    // "Future Status" only for a user who may view it.
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void InitSearchColumns() override;
    // Nothing below the minimum search length; else the filter goes to the list query.
    void RefreshData() override;

    bool GetAllowChangeService() const { return FAllowChangeService; }
    // True also clears both directions and both pickers.
    void SetAllowChangeService(bool Value);
    int GetFilterOutServiceID() const { return FFilterOutServiceID; }
    void SetFilterOutServiceID(int Value);
    int GetFilterOUTTariffTypeId() const { return FFilterOUTTariffTypeId; }
    void SetFilterOUTTariffTypeId(int Value) { FFilterOUTTariffTypeId = Value; }
    bool GetAllowAssigned() const { return FAllowAssigned; }
    void SetAllowAssigned(bool Value);
    bool GetAllowNonActive() const { return FAllowNonActive; }
    void SetAllowNonActive(bool Value);
    int GetInServiceCompanyID() const { return FInServiceCompanyID; }
    void SetInServiceCompanyID(int Value) { FInServiceCompanyID = Value; }
    int GetInServiceGroupID() const { return FInServiceGroupID; }
    void SetInServiceGroupID(int Value) { FInServiceGroupID = Value; }
    int GetFilterAssociableStockID() const { return FFilterAssociableStockID; }
    void SetFilterAssociableStockID(int Value) { FFilterAssociableStockID = Value; }
    bool GetSelectionMustBeUnallocated() const { return FSelectionMustBeUnallocated; }
    void SetSelectionMustBeUnallocated(bool Value) { FSelectionMustBeUnallocated = Value; }
    // Clears the outbound picker, selects the inbound service (-1 none) and checks "Inbound".
    void SetInboundServiceID(int Value);

    QString GetSelectedService() const { return FSelectedService; }
    int GetSelectedServiceID() const;
    QString GetSelectedTriggerNo() const;
    // -1 while the inbound picker is locked.
    int GetInboundServiceID() const;
    int GetInboundGroupServiceID() const;
    // The picker IDs and choices the list query gets.
    int FilterOutService() const;
    int FilterInService() const;
    TOrvoViewAssignedLinesOption AssignedOption() const;
    TOrvoYesNoBoth PortedOption() const;
    int OfficeID() const;
    TLineViewFilterType LineViewFilterType() const;

    // Refuses an allocated row when the caller asks for unallocated lines.
    void Select();
    // After any property change and any click on the filter buttons.
    void ApplyFilterControls();

    QGroupBox* gbLinesFilter = nullptr;
    QRadioButton* rbAssigned = nullptr;
    QRadioButton* rbUnassigned = nullptr;
    QRadioButton* rbBoth = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkExpired = nullptr;
    QCheckBox* chkDisconnected = nullptr;
    QComboBox* cboPorted = nullptr;
    QGroupBox* gbServices = nullptr;
    QRadioButton* rbOutbound = nullptr;
    QRadioButton* rbInbound = nullptr;
    TfrSelectOutService* frSelectOutService = nullptr;
    TfrSelectInService* frSelectInService = nullptr;
    QComboBox* cboOffice = nullptr;
    QMenu* pmLinesFilter = nullptr;
    TSecureAction* actUnlockFilter = nullptr;
    TSecureAction* secaViewLineFutureStatus = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TOrvoLines& Lines() const;
    void DirectionClicked(bool Outbound);
    void UnlockFilter();
    void FillOffices();

    bool FAllowChangeService = true;
    int FFilterOutServiceID = -1;
    int FFilterOUTTariffTypeId = -1;
    bool FAllowAssigned = true;
    bool FAllowNonActive = true;
    int FInServiceCompanyID = -1;
    int FInServiceGroupID = -1;
    int FFilterAssociableStockID = -1;
    bool FSelectionMustBeUnallocated = false;
    QString FSelectedService;
    bool FOfficesFilled = false;
};
