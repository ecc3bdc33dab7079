/*
 * Shows manufacturers and their models with the customer's models ticked, and saves the
 * difference. A new customer ID in the frame triggers CustomerChanged, which loads the customer's
 * links into a list and sets the ticks from it. That list then serves as the baseline: GetChanges
 * compares the ticks with it, and Save writes the result. The master-detail frame fetches its data
 * through callbacks into objects that are created on first use.
 */
#include "fm_CustPABXModels.h"
#include "un_CustPABXSelection.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"
#include "customers/list/fr_CustID.h"
#include "parties/custpabx/un_CustPABX.h"
#include "parties/pabx/un_PABX.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_Layout.h"
#include "shell/frames/fr_MasterDetail.h"

#include <QVBoxLayout>

TfmCustPABXModels::TfmCustPABXModels(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCustPABXModels"));
    setWindowTitle(QStringLiteral("PABXs for a Customer"));
    resize(640, 460);
    frCustID = TfrBasic::Create<TfrCustID>();
    frMasterDetail = TfrBasic::Create<TfrMasterDetail>();
    using namespace ui::layout;
    Column{Panel{&pnlTop, "pnlTop", frCustID}, Item(frMasterDetail).Grow(1)}.Margins(0).AddTo(MainLayout());

    frMasterDetail->SetMasterTitle(QStringLiteral("Manufacturer"));
    frMasterDetail->SetDetailTitle(QStringLiteral("Model"));
    // For both lists the frame gets a pair of callbacks: the Refresh one loads the data and the
    // Get one copies it into the frame's list.
    frMasterDetail->GetMasterInfo = [this](TOrvoIDStringList& List) { Manufacturers().GetEntities(List); };
    frMasterDetail->RefreshMasterInfo = [this] { Manufacturers().LoadViewDataSet(); };
    frMasterDetail->RefreshDetailInfo = [this](int ManufacturerID) { Models().RefreshModelsForManufacturer(ManufacturerID); };
    frMasterDetail->GetDetailInfo = [this](TOrvoItemList& List) { Models().GetModelsForManufacturer(List); };
    frCustID->OnChangeCustID = [this](QObject*) { CustomerChanged(); };
}

TfmCustPABXModels::~TfmCustPABXModels()
{
    // The frame is a child widget and goes only with the base class, after this class's members.
    // Its handler captured this, so it is removed first.
    frCustID->OnChangeCustID = nullptr;
}

TOrvoCustPABXModels& TfmCustPABXModels::CustPABXModels()
{
    // Created once and then reused, so the customer ID set in CustomerChanged still holds when
    // Save adds and removes links.
    if (!FCustPABXModels)
        FCustPABXModels = std::make_unique<TOrvoCustPABXModels>();
    return *FCustPABXModels;
}

TOrvoPABXManufacturers& TfmCustPABXModels::Manufacturers()
{
    if (!FManufacturers)
        FManufacturers = std::make_unique<TOrvoPABXManufacturers>();
    return *FManufacturers;
}

TOrvoPABXModels& TfmCustPABXModels::Models()
{
    if (!FModels)
        FModels = std::make_unique<TOrvoPABXModels>();
    return *FModels;
}

const TOrvoCustPABXModelList& TfmCustPABXModels::CustomerModels() const
{
    // The list is made on the first call, even from this const getter, hence the cast. Callers get
    // an empty list before the first load, not a null one.
    auto* self = const_cast<TfmCustPABXModels*>(this);
    if (!self->FCustomerModels)
        self->FCustomerModels = std::make_unique<TOrvoCustPABXModelList>();
    return *FCustomerModels;
}

int TfmCustPABXModels::GetCustID() const { return frCustID->GetCustID(); }

void TfmCustPABXModels::SetCustID(int Value) { frCustID->SetCustID(Value); }

bool TfmCustPABXModels::GetCanChangeCustID() const { return frCustID->GetCanChangeCustID(); }

void TfmCustPABXModels::SetCanChangeCustID(bool Value) { frCustID->SetCanChangeCustID(Value); }

void TfmCustPABXModels::CustomerChanged()
{
    TOrvoCustPABXModels& links = CustPABXModels();
    // The order matters: the ID selects whose links Load reads, and GetItems hands out what was
    // loaded.
    links.SetCustID(GetCustID());
    links.Load();
    // Fills the very object that GetChanges later compares with, so the baseline and the first
    // ticks come from the same load.
    auto& models = const_cast<TOrvoCustPABXModelList&>(CustomerModels());
    links.GetItems(models);
    // Every detail list of the previous customer goes here.
    SetInitialDetailSelection(*frMasterDetail, models);
}

std::vector<TCustPABXModelChange> TfmCustPABXModels::GetChanges()
{
    std::vector<TCustPABXModelChange> changes;
    const TOrvoCustPABXModelList& before = CustomerModels();
    for (int m = 0; m < frMasterDetail->MasterList().Count(); ++m) {
        for (const TOrvoItem* model : frMasterDetail->GetDetailList(m)) {
            // Compared with the models as last loaded. If the customer had 3 and 7, and 7 is
            // unticked and 9 ticked, the result is an unlink of 7 and a link of 9; model 3 adds
            // nothing.
            const bool had = before.IndexOf(model->GetID()) >= 0;
            if (model->GetSelected() != had)
                changes.push_back({model->GetID(), model->GetSelected()});
        }
    }
    return changes;
}

void TfmCustPABXModels::Save()
{
    // Only what changed goes to the server, all of it or nothing.
    const std::vector<TCustPABXModelChange> changes = GetChanges();
    TOrvoCustPABXModels& links = CustPABXModels();
    if (!changes.empty()) {
        // The transaction runs on the connection of the object that does the writing, so its calls
        // fall inside it. Without changes none is opened.
        dbproc::DoInTransaction(*links.GetDatabaseConnection(), [&] {
            for (const TCustPABXModelChange& change : changes) {
                if (change.Link)
                    links.Add(change.ModelID);
                else
                    links.Remove(change.ModelID);
            }
        });
    }
    // Also runs when there was nothing to write, so an unchanged selection ends like a saved one.
    TfmBasicEdit::Save();
}
