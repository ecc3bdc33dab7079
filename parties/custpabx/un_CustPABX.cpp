/*
 * Keeps the links between a customer and its PABX models or technicians, and lists the PABX
 * suppliers with their people. The two link fronts differ in the data module they hand to a shared
 * base and in the extra columns their GetItems reads. SetCustID has to come first; Load then
 * copies that ID to the list query, and GetItems turns the rows into list items. Add and Remove
 * run the alter procedure without reopening the list query, so the change shows in GetItems only
 * after another Load.
 */
#include "un_CustPABX.h"
#include "dm_CustPABX.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"

#include <QTreeWidget>

namespace {

// The account type of PABX suppliers.
constexpr int PABXSupplierCustTypeID = 3;

void ShowChecked(QTreeWidgetItem& Row, bool Checked)
{
    // The flag is added to those the row already has, so the row keeps its other abilities.
    Row.setFlags(Row.flags() | Qt::ItemIsUserCheckable);
    Row.setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// ---- TOrvoCustPABXModelItem / TOrvoCustPABXModelList

void TOrvoCustPABXModelItem::Assign(const TOrvoItem& Source)
{
    // A source that is not a model item passes on its base fields only, and the manufacturer
    // already held here stays as it was.
    TOrvoItem::Assign(Source);
    if (const auto* model = dynamic_cast<const TOrvoCustPABXModelItem*>(&Source)) {
        FManufacturer = model->FManufacturer;
        FManufacturerID = model->FManufacturerID;
    }
}

TOrvoCustPABXModelList::TOrvoCustPABXModelList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustPABXModelItem>()) {}

void TOrvoCustPABXModelList::AssignTo(QTreeWidget& ListView) const
{
    // Holds back repainting while the rows are rebuilt. An early return added below would have to
    // switch updates on again, or the view would stay frozen.
    ListView.setUpdatesEnabled(false);
    ListView.clear();
    // Exactly two columns select the manufacturer layout. With any other count, three included,
    // the model goes into column 0.
    const bool withManufacturer = ListView.columnCount() == 2;
    for (const TOrvoItem* entry : *this) {
        // An unchecked cast: it relies on the item class passed to the base in the constructor, so
        // the list must hold model items only.
        const auto* model = static_cast<const TOrvoCustPABXModelItem*>(entry);
        auto* row = new QTreeWidgetItem(&ListView);
        ShowChecked(*row, model->GetSelected());
        if (withManufacturer) {
            row->setText(0, model->GetManufacturer());
            // Both columns store an ID under the same role. In this layout column 0 yields the
            // manufacturer's ID, and the model's ID has to be read from column 1.
            row->setData(0, OrvoIDRole, model->GetManufacturerID());
            row->setText(1, model->GetDescription());
            row->setData(1, OrvoIDRole, model->GetID());
        } else {
            row->setText(0, model->GetDescription());
            row->setData(0, OrvoIDRole, model->GetID());
        }
    }
    ListView.setUpdatesEnabled(true);
}

// ---- TOrvoCustPABXLinks

TOrvoCustPABXLinks::TOrvoCustPABXLinks(TLinkModule Links)
    : TOrvoThreadedInterface(std::move(Links.Module)), FView(Links.View), FAlter(Links.Alter), FEntryParam(std::move(Links.EntryParam))
{
}

void TOrvoCustPABXLinks::SetCustID(int Value)
{
    if (GetCustID() != Value)
        dbproc::SetDBIntParamValue(FAlter->ParamByName(CustPABXParam::AlterCustID), Value);
}

// There is no member for the customer: the alter procedure's parameter is the one place it is
// kept, so Load and Alter cannot work on different customers.
int TOrvoCustPABXLinks::GetCustID() const { return dbproc::GetDBIntParamValue(FAlter->ParamByName(CustPABXParam::AlterCustID)); }

void TOrvoCustPABXLinks::Load()
{
    // The list query has a customer parameter of its own, which SetCustID does not touch. Until
    // this runs, the dataset still holds the rows of the customer loaded before.
    dbproc::SetDBIntParamValue(FView->ParamByName(CustPABXParam::CustID), GetCustID());
    dbproc::RefreshIt(*FView, false);
}

db::Connection* TOrvoCustPABXLinks::GetDatabaseConnection() const { return GetDataModule()->GetDatabaseConnection(); }

// The query belongs to the data module, so the pointer must not be deleted or kept longer than
// this object.
db::DataSet* TOrvoCustPABXLinks::ViewDataset() const { return FView; }

void TOrvoCustPABXLinks::Alter(int EntryID, int OperationType)
{
    // The customer is not an argument: the procedure gets the one SetCustID wrote last. Add(7)
    // sends entry 7 with operation 0, Remove(7) sends entry 7 with operation 1.
    FAlter->ParamByName(FEntryParam).SetAsInteger(EntryID);
    FAlter->ParamByName(CustPABXParam::OperationType).SetAsInteger(OperationType);
    dbproc::RefreshIt(*FAlter, false);
}

// ---- TOrvoCustPABXModels / TOrvoCustPABXTechs

namespace {

TOrvoCustPABXLinks::TLinkModule ModelLinks()
{
    auto module = std::make_unique<TdmCustPABXModels>();
    // Both pointers are taken before the module is moved, because the moved-from unique_ptr is
    // null. They stay valid afterwards, since the move hands over ownership and leaves the module
    // itself where it is.
    db::Query* view = module->qryViewCustPABXModels;
    db::StoredProc* alter = module->spPABXModel;
    return {std::move(module), view, alter, CustPABXParam::ModelID};
}

TOrvoCustPABXLinks::TLinkModule TechLinks()
{
    auto module = std::make_unique<TdmCustPABXTechs>();
    // Read before the move for the same reason as in ModelLinks.
    db::Query* view = module->qryViewCustPABXTechs;
    db::StoredProc* alter = module->spPABXTech;
    return {std::move(module), view, alter, CustPABXParam::TechID};
}

} // namespace

TOrvoCustPABXModels::TOrvoCustPABXModels() : TOrvoCustPABXLinks(ModelLinks()) {}

void TOrvoCustPABXModels::GetItems(TOrvoItemList& List)
{
    db::DataSet& ds = *ViewDataset();
    dbproc::GetItemListFromDB(List, ds, QStringLiteral("Description"), QStringLiteral("PABXModelID"));
    // Other list types are finished here, as their items have no place for a manufacturer.
    if (dynamic_cast<TOrvoCustPABXModelList*>(&List) == nullptr || !ds.Active())
        return;
    // The second pass matches rows and items by position, the first row with item 0 and so on. It
    // therefore depends on GetItemListFromDB adding one item per row in row order to a list that
    // starts empty; the count check keeps the index inside the list.
    int i = 0;
    for (ds.First(); !ds.Eof() && i < List.Count(); ds.Next(), ++i) {
        auto* model = static_cast<TOrvoCustPABXModelItem*>(List.GetItem(i));
        model->SetManufacturerID(dbproc::GetDBIntFieldValue(ds.FieldByName(QStringLiteral("SupplierID"))));
        model->SetManufacturer(ds.FieldByName(QStringLiteral("SupplierDesc")).AsString());
    }
}

TOrvoCustPABXTechs::TOrvoCustPABXTechs() : TOrvoCustPABXLinks(TechLinks()) {}

void TOrvoCustPABXTechs::GetItems(TOrvoItemList& List)
{
    db::DataSet& ds = *ViewDataset();
    dbproc::GetItemListFromDB(List, ds, QStringLiteral("FullName"), QStringLiteral("PABXTechID"));
    if (dynamic_cast<TOrvoCustPABXTechList*>(&List) == nullptr || !ds.Active())
        return;
    // Matched by position as for the models. The supplier is itself a customer, hence the CustID
    // and AcctName columns.
    int i = 0;
    for (ds.First(); !ds.Eof() && i < List.Count(); ds.Next(), ++i) {
        auto* tech = static_cast<TOrvoCustPABXTechItem*>(List.GetItem(i));
        tech->SetSupplierID(dbproc::GetDBIntFieldValue(ds.FieldByName(QStringLiteral("CustID"))));
        tech->SetSupplier(ds.FieldByName(QStringLiteral("AcctName")).AsString());
    }
}

// ---- TOrvoPABXCustomers

TOrvoPABXCustomers::TOrvoPABXCustomers() : TOrvoViewInterface(std::make_unique<TdmPABXCustomers>()) {}

TdmPABXCustomers& TOrvoPABXCustomers::Dm() const { return Module<TdmPABXCustomers>(); }

void TOrvoPABXCustomers::Load()
{
    Dm().qryViewPABXCustomers->ParamByName(CustPABXParam::CustTypeID).SetAsInteger(PABXSupplierCustTypeID);
    dbproc::RefreshIt(*Dm().qryViewPABXCustomers, false);
}

void TOrvoPABXCustomers::GetEntities(TOrvoIDStringList& List)
{
    db::Query& q = *Dm().qryViewPABXCustomers;
    // A list that is already open is used as it stands, so later changes on the server appear only
    // after an explicit Load.
    if (!q.Active())
        Load();
    List.Clear();
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("AcctName")).AsString(), q.FieldByName(QStringLiteral("CustID")).AsInteger());
}

// ---- TOrvoPABXTechs

TOrvoPABXTechs::TOrvoPABXTechs() : TDataInterface(std::make_unique<TdmPABXTechs>()) {}

TdmPABXTechs& TOrvoPABXTechs::Dm() const { return Module<TdmPABXTechs>(); }

void TOrvoPABXTechs::GetTechs(TOrvoItemList& List)
{
    db::Query& q = *Dm().spViewPABXTechs;
    // Opened on the first call; later calls read the same rows again, as no method of this class
    // refreshes an open list.
    if (!q.Active())
        dbproc::RefreshIt(q, false);
    dbproc::GetItemListFromDB(List, q, QStringLiteral("FullName"), QStringLiteral("contactID"));
}

void TOrvoPABXTechs::RefreshTechsForSupplier(int SupplierID)
{
    // Has to run before GetTechsForSupplier or TechsForSupplierDataset is of use, since neither of
    // them opens the query or takes a supplier.
    dbproc::SetDBIntParamValue(Dm().qryGetTechsForSupplierDataset->ParamByName(CustPABXParam::CustID), SupplierID);
    dbproc::RefreshIt(*Dm().qryGetTechsForSupplierDataset, false);
}

void TOrvoPABXTechs::GetTechsForSupplier(TOrvoItemList& List)
{
    dbproc::GetItemListFromDB(List, *Dm().qryGetTechsForSupplierDataset, QStringLiteral("FullName"), QStringLiteral("contactID"));
}

db::DataSet* TOrvoPABXTechs::TechsForSupplierDataset() const { return Dm().qryGetTechsForSupplierDataset; }
