#pragma once
// "PABXs for a Customer" (technicians): ticks the PBX technicians that serve
// a customer, by PBX supplier. Save writes, one statement each, a link for
// every ticked technician and an unlink for every other one listed, of the
// suppliers whose technicians were shown; a failing statement stops the save
// and what was written before it stays.
//
//   std::unique_ptr<TfmCustPABXTechnicians> f(TfmBasic::Create<TfmCustPABXTechnicians>());
//   f->SetCustID(custID);
//   f->SetCanChangeCustID(false);
//   f->ShowModal();
#include "shell/base/fm_BasicEdit.h"
#include "platform/ui/ui_Modal.h"

#include <memory>

class TfrCustID;
class TfrMasterDetail;
class TOrvoCustPABXTechList;
class TOrvoCustPABXTechs;
class TOrvoPABXCustomers;
class TOrvoPABXTechs;

class TfmCustPABXTechnicians : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmCustPABXTechnicians(QWidget* AOwner = nullptr);
    ~TfmCustPABXTechnicians() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    int GetCustID() const;
    void SetCustID(int Value);
    bool GetCanChangeCustID() const;
    void SetCanChangeCustID(bool Value);
    void Save() override;

    // The customer's technicians when the customer was loaded.
    const TOrvoCustPABXTechList& SelectionAtLoad() const { return *FSelectionAtLoad; }

    QWidget* pnlTop = nullptr;
    TfrCustID* frCustID = nullptr;
    TfrMasterDetail* frMasterDetail = nullptr;

private:
    void CustomerChanged();

    std::unique_ptr<TOrvoCustPABXTechs> FCustPABXTechs;
    std::unique_ptr<TOrvoPABXCustomers> FSuppliers;
    std::unique_ptr<TOrvoPABXTechs> FTechs;
    std::unique_ptr<TOrvoCustPABXTechList> FSelectionAtLoad;
};

// "Manage PABX Technicians" of the customer form: the dialog for that
// customer, which it may not change, shown modally.
ui::ModalResult ShowCustPABXTechniciansForCustomer(int CustID);
