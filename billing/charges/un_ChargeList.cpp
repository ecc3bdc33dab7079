/*
 * Moves charges between the database, the TOrvoCharge objects and the rows of list views, trees
 * and grids. LoadCustCharges fills a list, the AssignTo overloads paint it, the list-view and tree
 * Assign overloads read edits back, and SaveCustCharges sends what is marked. The HasChanged mark
 * links these steps: reading a row sets it when the charge differs from the stored one, and saving
 * skips charges without it. Amounts stand in the views as text with thousands separators, so the
 * readers strip the commas before parsing. Charge rows also carry flags that are read back from
 * the row object and not from its cells.
 */
#include "un_ChargeList.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "shell/trees/un_ElXTreeHelperClasses.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace ChargeListParam {
// The load's SQL spells its placeholders :CustID, :CompanyID and :MasterStatusId as literal text,
// so these names and that text must change together.
const QString CustID = QStringLiteral("CustID");
const QString CompanyID = QStringLiteral("CompanyID");
const QString MasterStatusId = QStringLiteral("MasterStatusId");
const QString ServiceID = QStringLiteral("ServiceID");
const QString StockID = QStringLiteral("StockID");
const QString Charge = QStringLiteral("Charge");
const QString ForDealer = QStringLiteral("ForDealer");
const QString Selected = QStringLiteral("Selected");
} // namespace ChargeListParam

// Named rather than file-local: the library's files are compiled in batches.
namespace ChargeListCells {

// Eleven columns exist, cctDescription (0) to cctChargeComments (10); column 0 is the item's own
// text, which leaves ten column texts.
constexpr int ChargeTreeColumnTexts = 10;

void SetCell(ui::TreeItem& Item, int Column, const QString& Text)
{
    // Column texts are numbered from 0 behind the item's own text, so cctCharge (3) goes to column
    // text 2.
    if (Column == 0)
        Item.SetText(Text);
    else
        Item.SetColumnText(Column - 1, Text);
}

// Money typed or shown with thousands separators; EConvertError otherwise.
rtl::Currency ChargeAmount(const QString& Text)
{
    return rtl::StrToCurr(QString(Text).remove(QLatin1Char(',')));
}

QString YesOrEmpty(bool Value)
{
    return Value ? QStringLiteral("Yes") : QString();
}

} // namespace ChargeListCells

QString FormatChargeAmount(rtl::Currency Value)
{
    return rtl::FormatCurr(QStringLiteral("#,##0.00"), Value);
}

// ---- TOrvoCharge

void TOrvoCharge::SetQty(int Value)
{
    if (Value < 0)
        throw rtl::ERangeError(QStringLiteral("Quantity must be > 0 (zero)."));
    FQty = Value;
}

INullDateTimePtr TOrvoCharge::GetLastModified() const
{
    // A const getter can make the object because the field is mutable. The caller receives the
    // shared object itself, so writing through the pointer changes this charge; LoadCustCharges
    // fills the date that way, and there is no setter.
    if (!FLastModified)
        FLastModified = std::make_shared<TNullDateTime>();
    return FLastModified;
}

INullDateTimePtr TOrvoCharge::GetOnceOffCompleted() const
{
    if (!FOnceOffCompleted)
        FOnceOffCompleted = std::make_shared<TNullDateTime>();
    return FOnceOffCompleted;
}

void TOrvoCharge::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    // A source of another class has given its item fields by now; with no charge fields to copy,
    // the rest of this charge stays as it was.
    const auto* src = dynamic_cast<const TOrvoCharge*>(&Source);
    if (!src)
        return;
    SetQty(src->FQty);
    FCharge = src->FCharge;
    FDefaultCharge = src->FDefaultCharge;
    SetHasChanged(src->GetHasChanged());
    FServiceID = src->FServiceID;
    FServiceDescr = src->FServiceDescr;
    FAllowEdit = src->FAllowEdit;
    FAllowSetViewPermissionID = src->FAllowSetViewPermissionID;
    // Copies the value into this charge's own date object. Copying the pointer would make both
    // charges share one date, and an edit to one would show in the other.
    GetLastModified()->Assign(src->GetLastModified());
    FLastModifiedBy = src->FLastModifiedBy;
    FOnceOff = src->FOnceOff;
    GetOnceOffCompleted()->Assign(src->GetOnceOffCompleted());
    FClearOnceOffCompleted = src->FClearOnceOffCompleted;
    FForDealer = src->FForDealer;
    FUpsell = src->FUpsell;
    FUpsellMustBeSaved = src->FUpsellMustBeSaved;
    FMinCharge = src->FMinCharge;
    FMaxCharge = src->FMaxCharge;
    FChargeComments = src->FChargeComments;
}

void TOrvoCharge::Assign(QTreeWidgetItem& Row)
{
    // The item copy first: a changed tick is a change too, or unticking a
    // charge would never be saved.
    TOrvoItem::Assign(Row);
    auto& map = TOrvoChargeListViewMap::GetInstance();
    const rtl::Currency charge = ChargeListCells::ChargeAmount(map.GetText(Row, QStringLiteral("Charge")));
    const rtl::Currency defaultCharge = ChargeListCells::ChargeAmount(map.GetText(Row, QStringLiteral("DefaultCharge")));
    // Compared before FCharge is overwritten, and joined with the mark already set so that an
    // earlier change is not lost. With 1250 stored, "1,250.00" in the row adds no mark and
    // "1,300.00" does.
    SetHasChanged(GetHasChanged() || charge != FCharge);
    FCharge = charge;
    FDefaultCharge = defaultCharge;
    FServiceID = rtl::StrToIntDef(map.GetText(Row, QStringLiteral("ServiceID")), -1);
}

void TOrvoCharge::AssignTo(QTreeWidgetItem& Row) const
{
    auto& map = TOrvoChargeListViewMap::GetInstance();
    map.SetDescription(Row, GetDescription());
    map.SetID(Row, GetID());
    map.SetSelected(Row, GetSelected());
    map.SetText(Row, QStringLiteral("DefaultCharge"), FormatChargeAmount(FDefaultCharge));
    map.SetText(Row, QStringLiteral("Charge"), FormatChargeAmount(FCharge));
    map.SetText(Row, QStringLiteral("ServiceID"), QString::number(FServiceID));
}

void TOrvoCharge::Assign(ui::TreeItem& Item)
{
    // Read everything before changing anything: a bad amount or quantity
    // leaves the charge as it was.
    int qty = 0;
    // Blank or non-numeric text counts as 0, whereas a negative number parses and is refused by
    // SetQty below.
    if (!rtl::TryStrToInt(GetElTreeItemCellText(&Item, cctQty).trimmed(), qty))
        qty = 0;
    const rtl::Currency charge = ChargeListCells::ChargeAmount(GetElTreeItemCellText(&Item, cctCharge));
    const rtl::Currency defaultCharge = ChargeListCells::ChargeAmount(GetElTreeItemCellText(&Item, cctDefaultCharge));
    const rtl::Currency upsell =
        rtl::StrToCurrDef(GetElTreeItemCellText(&Item, cctUpsell).remove(QLatin1Char(',')), rtl::Currency());
    // Comes before the other changes because it throws on a negative quantity; at this point
    // nothing has been altered yet.
    SetQty(qty);

    // ID, description and tick as every item reads them; a changed tick is a
    // change too.
    TOrvoItem::Assign(Item);
    SetHasChanged(GetHasChanged() || charge != FCharge);
    FCharge = charge;
    FDefaultCharge = defaultCharge;
    FUpsell = upsell;
    // The flags come from the row object, not from the "Yes" or "No" in its cells. A plain tree
    // item has none: the dealer and clear flags then keep their values, while the upsell mark is
    // reset.
    if (const auto* row = dynamic_cast<const TChargeElTreeItem*>(&Item)) {
        FUpsellMustBeSaved = row->GetUpsellMustBeSaved();
        FForDealer = row->GetForDealer();
        FClearOnceOffCompleted = row->GetClearOnceOffCompleted();
    } else {
        FUpsellMustBeSaved = false;
    }
    FServiceID = Item.Tag();
}

void TOrvoCharge::AssignTo(ui::TreeItem& Item) const
{
    // Adds only the texts still missing, so a row that is refreshed many times does not grow, and
    // a new one has all ten before SetCell writes by index.
    while (Item.ColumnTextCount() < ChargeListCells::ChargeTreeColumnTexts)
        Item.AddColumnText(QString());
    Item.SetData(GetID());
    Item.SetTag(FServiceID);
    ChargeListCells::SetCell(Item, cctDescription, GetDescription());
    ChargeListCells::SetCell(Item, cctQty, QString::number(FQty));
    ChargeListCells::SetCell(Item, cctDefaultCharge, FormatChargeAmount(FDefaultCharge));
    ChargeListCells::SetCell(Item, cctCharge, FormatChargeAmount(FCharge));
    ChargeListCells::SetCell(Item, cctUpsell, FormatChargeAmount(FUpsell));
    ChargeListCells::SetCell(Item, cctOnceOff, ChargeListCells::YesOrEmpty(FOnceOff));
    ChargeListCells::SetCell(Item, cctOnceOffCompleted, GetOnceOffCompleted()->GetAsCompactString());
    ChargeListCells::SetCell(Item, cctForDealer, ChargeListCells::YesOrEmpty(FForDealer));
    ChargeListCells::SetCell(Item, cctLastModifiedBy, FLastModifiedBy);
    ChargeListCells::SetCell(Item, cctLastModified, GetLastModified()->GetAsString());
    ChargeListCells::SetCell(Item, cctChargeComments, FChargeComments);
    // Runs after the cells are written because SetForDealer writes the same column again: a charge
    // that is not for the dealer shows "No" on a charge row, while a plain item keeps the empty
    // text.
    if (auto* row = dynamic_cast<TChargeElTreeItem*>(&Item)) {
        row->SetUpsellMustBeSaved(FUpsellMustBeSaved);
        row->SetForDealer(FForDealer);
        row->GetOnceOffCompleted()->Assign(GetOnceOffCompleted());
    }
    Item.SetChecked(GetSelected());
    Item.SetCheckBoxEnabled(FAllowEdit);
}

void TOrvoCharge::AssignTo(ui::GridRow& Row) const
{
    // Reversed against the tree rows, where the data holds the stock ID and the tag the service
    // ID. Code that serves both kinds of row must not mix them up.
    Row.SetTag(GetID());
    Row.SetData(FServiceID);
    Row.SetCellText(cctDescription, GetDescription());
    Row.SetCellText(cctQty, QString::number(FQty));
    Row.SetCellText(cctDefaultCharge, FormatChargeAmount(FDefaultCharge));
    Row.SetCellText(cctCharge, FormatChargeAmount(FCharge));
    Row.SetCellText(cctUpsell, FormatChargeAmount(FUpsell));
    Row.SetCellText(cctOnceOff, ChargeListCells::YesOrEmpty(FOnceOff));
    Row.SetCellText(cctOnceOffCompleted, GetOnceOffCompleted()->GetAsCompactString());
    Row.SetCellText(cctForDealer, ChargeListCells::YesOrEmpty(FForDealer));
    Row.SetCellText(cctLastModifiedBy, FLastModifiedBy);
    Row.SetCellText(cctLastModified, GetLastModified()->GetAsString());
    Row.SetCellText(cctChargeComments, FChargeComments);
    if (auto* row = dynamic_cast<TChargeElXTreeItem*>(&Row)) {
        row->SetUpsellMustBeSaved(FUpsellMustBeSaved);
        row->SetForDealer(FForDealer);
        row->GetOnceOffCompleted()->Assign(GetOnceOffCompleted());
    }
    Row.SetShowCheckBox(true);
    Row.SetChecked(GetSelected());
    Row.SetCheckBoxEnabled(FAllowEdit);
}

// ---- TChargeElXTreeItem

TChargeElXTreeItem::TChargeElXTreeItem()
    : FOnceOffCompleted(std::make_shared<un_ElXTreeHelperClasses::TElXTreeCellNullDateTime>(
          &Cell(cctOnceOffCompleted), un_ElXTreeHelperClasses::TElXTreeCellNullDateTime::Fmt::autoCompact))
{
}

void TChargeElXTreeItem::SetForDealer(bool Value)
{
    // The flag and the cell change together here, and readers use the flag; writing the cell
    // directly would leave GetForDealer at the old value.
    FForDealer = Value;
    SetCellText(cctForDealer, Value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// ---- TChargeElTreeItem

TChargeElTreeItem::TChargeElTreeItem()
    : FOnceOffCompleted(std::make_shared<TElTreeItemNullDateTime>(this, cctOnceOffCompleted))
{
}

void TChargeElTreeItem::SetForDealer(bool Value)
{
    FForDealer = Value;
    // The dealer column is 7, thus column text 6, which exists once there are seven texts. The
    // loop lets the setter work on a fresh row that AssignTo has not filled.
    while (ColumnTextCount() < cctForDealer)
        AddColumnText(QString());
    SetColumnText(cctForDealer - 1, Value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// ---- the charge tree

void PrepareChargeTree(ui::TreeControl& Tree)
{
    // Rows must be charge rows for the casts in TOrvoCharge's tree Assign and AssignTo to succeed;
    // on plain items the flags are neither stored nor read back.
    Tree.ItemFactory = [] { return new TChargeElTreeItem; };
    Tree.SetShowCheckboxes(true);
    // The headings follow the order of TChargeTreeColumn, since cells are addressed by its
    // numbers. A column added or moved must change in both places, and in ChargeTreeColumnTexts if
    // the count differs.
    Tree.SetSections({QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Default Charge"),
                      QStringLiteral("Charge"), QStringLiteral("Upsell"), QStringLiteral("Once Off"),
                      QStringLiteral("Once Off Completed"), QStringLiteral("For Dealer"), QStringLiteral("Last Modified By"),
                      QStringLiteral("Last Modified"), QStringLiteral("Comments")});
}

// ---- TOrvoChargeList

TOrvoChargeList::TOrvoChargeList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCharge>()) {}

TOrvoCharge* TOrvoChargeList::GetItem(int Index) const
{
    auto* charge = dynamic_cast<TOrvoCharge*>(TOrvoItemList::GetItem(Index));
    if (!charge)
        throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
    return charge;
}

int TOrvoChargeList::FindCharge(int StockID, int ServiceID) const
{
    for (int i = 0; i < Count(); ++i) {
        const TOrvoCharge* charge = GetItem(i);
        // Both IDs must match, because nothing in the list stops one stock item from standing
        // under two services. With duplicates the lowest index wins.
        if (charge->GetID() == StockID && charge->GetServiceID() == ServiceID)
            return i;
    }
    return -1;
}

void TOrvoChargeList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    auto& map = TOrvoChargeListViewMap::GetInstance();
    for (const TOrvoItem* item : *this)
        item->AssignTo(*map.Add(ListView));
}

// ---- TOrvoChargeListViewMap

TOrvoChargeListViewMap& TOrvoChargeListViewMap::GetInstance()
{
    return InstanceOf<TOrvoChargeListViewMap>();
}

void TOrvoChargeListViewMap::ResetSubItemIndexes()
{
    TOrvoItemListViewMap::ResetSubItemIndexes();
    GetSubItemIndexes().Add(QStringLiteral("DefaultCharge=0"));
    GetSubItemIndexes().Add(QStringLiteral("Charge=1"));
    GetSubItemIndexes().Add(QStringLiteral("ServiceID=2"));
}

QString TOrvoChargeListViewMap::GetText(QTreeWidgetItem& Row, const QString& Name)
{
    EnsureSubItems(Row);
    // Column 0 is the row's own text, so a sub-item sits one column further than its index:
    // "Charge=1" is read from column 2. SetText uses the same shift, and the two must stay alike.
    return Row.text(GetSubItemIndex(Name) + 1);
}

void TOrvoChargeListViewMap::SetText(QTreeWidgetItem& Row, const QString& Name, const QString& Value)
{
    EnsureSubItems(Row);
    Row.setText(GetSubItemIndex(Name) + 1, Value);
}

// ---- load and save

void LoadCustCharges(db::Connection& Connection, int CustID, int CompanyID, int MasterStatusId, TOrvoChargeList& Charges)
{
    db::Query q(&Connection);
    q.SetSQL(QStringLiteral("exec dbo.spViewCustOutServiceCharges @CustID = :CustID, @CompanyID = :CompanyID, "
                            "@MasterStatusId = :MasterStatusId"));
    db::DeclareParams(q, {{ChargeListParam::CustID, db::FieldType::Integer},
                          {ChargeListParam::CompanyID, db::FieldType::Integer},
                          {ChargeListParam::MasterStatusId, db::FieldType::Integer}});
    q.ParamByName(ChargeListParam::CustID).SetAsInteger(CustID);
    q.ParamByName(ChargeListParam::CompanyID).SetAsInteger(CompanyID);
    q.ParamByName(ChargeListParam::MasterStatusId).SetAsInteger(MasterStatusId);
    q.Open();
    // Emptied only after Open has succeeded: if the query throws, the list still holds its former
    // charges.
    Charges.Clear();
    for (q.First(); !q.Eof(); q.Next()) {
        auto* charge = static_cast<TOrvoCharge*>(Charges.Add());
        charge->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("StockID"))));
        charge->SetCharge(q.FieldByName(QStringLiteral("Charge")).AsCurrency());
        charge->SetDefaultCharge(q.FieldByName(QStringLiteral("DefaultCharge")).AsCurrency());
        charge->SetDescription(q.FieldByName(QStringLiteral("StockDesc")).AsString());
        charge->SetSelected(q.FieldByName(QStringLiteral("Selected")).AsInteger() != 0);
        charge->SetServiceID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ServiceID"))));
        charge->SetServiceDescr(q.FieldByName(QStringLiteral("ServiceDesc")).AsString());
        charge->SetAllowEdit(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("AllowEdit"))));
        dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("LastModified")), charge->GetLastModified());
        charge->SetLastModifiedBy(q.FieldByName(QStringLiteral("LastModifiedBy")).AsString());
        charge->SetOnceOff(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("OnceOff"))));
        charge->SetForDealer(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("ForDealer"))));
        // Must follow SetSelected, whose value it uses. With CustID 0 a ticked charge is marked
        // and an unticked one is not; with CustID 57 no charge is marked, so a save straight after
        // the load sends nothing.
        charge->SetHasChanged(CustID <= 0 && charge->GetSelected());
    }
    q.Close();
}

void SaveCustCharges(db::Connection& Connection, int CustID, const TOrvoChargeList& Charges)
{
    db::StoredProc sp(&Connection);
    sp.SetStoredProcName(QStringLiteral("dbo.spUpdateCustOutserviceCharges"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {ChargeListParam::CustID, db::FieldType::Integer},
                           {ChargeListParam::ServiceID, db::FieldType::Integer},
                           {ChargeListParam::StockID, db::FieldType::Integer},
                           {ChargeListParam::Charge, db::FieldType::Currency},
                           {ChargeListParam::ForDealer, db::FieldType::Boolean},
                           {ChargeListParam::Selected, db::FieldType::Boolean}});
    // One transaction spans the whole loop and not each single call, so the changed charges of a
    // customer belong to one unit of work.
    dbproc::DoInTransaction(Connection, [&] {
        sp.ParamByName(ChargeListParam::CustID).SetAsInteger(CustID);
        for (int i = 0; i < Charges.Count(); ++i) {
            const TOrvoCharge* charge = Charges.GetItem(i);
            // Marks are read and not cleared, the list being const, so a second save of the same
            // list sends the same charges again.
            if (!charge->GetHasChanged())
                continue;
            sp.ParamByName(ChargeListParam::Charge).SetAsCurrency(charge->GetCharge());
            sp.ParamByName(ChargeListParam::StockID).SetAsInteger(charge->GetID());
            // An unticked charge is sent too, with Selected false; that is how the server learns
            // that the tick was taken away.
            sp.ParamByName(ChargeListParam::Selected).SetAsBoolean(charge->GetSelected());
            sp.ParamByName(ChargeListParam::ServiceID).SetAsInteger(charge->GetServiceID());
            sp.ParamByName(ChargeListParam::ForDealer).SetAsBoolean(charge->GetForDealer());
            sp.ExecProc();
        }
    });
}
