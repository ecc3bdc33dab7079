/*
 * Shows PABX suppliers and their technicians with the customer's technicians ticked, and writes
 * the ticks back. The customer frame triggers CustomerChanged, which loads the links and sets the
 * first ticks; the master-detail frame gets its lists through callbacks. Save walks the frame's
 * detail lists and sends each technician's state through the same link object, which still holds
 * the customer ID.
 */
#include "fm_CustPABXTechnicians.h"
#include "un_CustPABXSelection.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "customers/list/fr_CustID.h"
#include "parties/custpabx/un_CustPABX.h"
#include "platform/ui/ui_Layout.h"
#include "shell/frames/fr_MasterDetail.h"

#include <QVBoxLayout>

TfmCustPABXTechnicians::TfmCustPABXTechnicians(QWidget* AOwner)
    : TfmBasicEdit(AOwner), FCustPABXTechs(std::make_unique<TOrvoCustPABXTechs>()),
      FSuppliers(std::make_unique<TOrvoPABXCustomers>()), FTechs(std::make_unique<TOrvoPABXTechs>()),
      FSelectionAtLoad(std::make_unique<TOrvoCustPABXTechList>())
{
    setObjectName(QStringLiteral("fmCustPABXTechnicians"));
    setWindowTitle(QStringLiteral("PABXs for a Customer"));
    resize(640, 460);
    frCustID = TfrBasic::Create<TfrCustID>();
    frMasterDetail = TfrBasic::Create<TfrMasterDetail>();
    using namespace ui::layout;
    Column{Panel{&pnlTop, "pnlTop", frCustID}, Item(frMasterDetail).Grow(1)}.Margins(0).AddTo(MainLayout());

    frMasterDetail->SetMasterTitle(QStringLiteral("PABX Supplier"));
    frMasterDetail->SetDetailTitle(QStringLiteral("Technician"));
    frMasterDetail->GetMasterInfo = [this](TOrvoIDStringList& List) { FSuppliers->GetEntities(List); };
    frMasterDetail->RefreshMasterInfo = [this] { FSuppliers->Load(); };
    frMasterDetail->RefreshDetailInfo = [this](int SupplierID) { FTechs->RefreshTechsForSupplier(SupplierID); };
    frMasterDetail->GetDetailInfo = [this](TOrvoItemList& List) { FTechs->GetTechsForSupplier(List); };
    frCustID->OnChangeCustID = [this](QObject*) { CustomerChanged(); };
}

TfmCustPABXTechnicians::~TfmCustPABXTechnicians()
{
    // The handler captured this, and the frame lives on until the base class destroys its child
    // widgets, when FCustPABXTechs is already gone.
    frCustID->OnChangeCustID = nullptr;
}

int TfmCustPABXTechnicians::GetCustID() const { return frCustID->GetCustID(); }
void TfmCustPABXTechnicians::SetCustID(int Value) { frCustID->SetCustID(Value); }
bool TfmCustPABXTechnicians::GetCanChangeCustID() const { return frCustID->GetCanChangeCustID(); }
void TfmCustPABXTechnicians::SetCanChangeCustID(bool Value) { frCustID->SetCanChangeCustID(Value); }

void TfmCustPABXTechnicians::CustomerChanged()
{
    // The ID comes first, as Load reads the links of the customer set here; GetItems then copies
    // them for the ticks.
    FCustPABXTechs->SetCustID(GetCustID());
    FCustPABXTechs->Load();
    FCustPABXTechs->GetItems(*FSelectionAtLoad);
    SetInitialDetailSelection(*frMasterDetail, *FSelectionAtLoad);
}

void TfmCustPABXTechnicians::Save()
{
    // Each listed technician is sent, whether or not the tick has changed: with 5 ticked and 6
    // not, 5 is added and 6 removed.
    for (int s = 0; s < frMasterDetail->MasterList().Count(); ++s)
        for (const TOrvoItem* tech : frMasterDetail->GetDetailList(s)) {
            if (tech->GetSelected())
                FCustPABXTechs->Add(tech->GetID());
            else
                FCustPABXTechs->Remove(tech->GetID());
        }
    TfmBasicEdit::Save();
}

ui::ModalResult ShowCustPABXTechniciansForCustomer(int CustID)
{
    std::unique_ptr<TfmCustPABXTechnicians> dialog(TfmBasic::Create<TfmCustPABXTechnicians>());
    // The customer is set first and then locked, so the user can change the technicians but not
    // whose they are. The dialog is freed on return and only its result is passed on.
    dialog->SetCustID(CustID);
    dialog->SetCanChangeCustID(false);
    return dialog->ShowModal();
}
