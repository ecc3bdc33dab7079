/*
 * Lists the equipment of one customer and turns the ticked rows into a loss-of-equipment request.
 * DoLoadData fills one row per item, copying the database fields into the row object and its
 * cells. Ticks live in the grid cells, while the typed amount lives in the row's OverrideAmount,
 * and UpdateTotal adds up the rows to be billed after a load, a tick or an accepted amount.
 * GetItemsRequest checks the reason and the grouping as the ticks require, then builds the
 * request. The reasons are loaded in DoAfterConstruction, and the write-off customer has to be set
 * before its groupings can be picked.
 */
#include "fr_CustLOE.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>

namespace {

QString LoeMoney(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), Value); }

} // namespace

bool TElXTreeItemLoe::BillLOE() const
{
    const ui::GridCell* cell = FindCell(TfrCustLOE::colBillLoe);
    // A row whose cell doesn't exist yet counts as not ticked.
    return cell && cell->Checked();
}

bool TElXTreeItemLoe::WriteOff() const
{
    const ui::GridCell* cell = FindCell(TfrCustLOE::colWriteOff);
    return cell && cell->Checked();
}

void TElXTreeItemLoe::CalculateItem()
{
    // Only trackable items can be billed. For others the tick is removed as well as hidden, so a
    // tick set in some other way can't stay behind unseen and add to the total.
    ui::GridCell& bill = Cell(TfrCustLOE::colBillLoe);
    if (!Trackable)
        bill.SetChecked(false);
    bill.SetCheckBoxVisible(Trackable);
    bill.SetCheckBoxEnabled(Trackable);
}

TfrCustLOE::TfrCustLOE(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    using namespace ui::layout;
    QWidget* top = new QWidget(this);
    Row{Form{{"LOE Reason:", Combo<QComboBox>{&cbReason, "cbReason"}},
             {"Write-off stock account:", Edit{&edtWriteOffAcct, "edtWriteOffAcct"}.ReadOnly()}},
        Widget<TfrSelectEntity>{&frSelectEntity, "frSelectEntity"}, Stretch{}}
        .AttachTo(top);
    QWidget* bottom = new QWidget(this);
    Row{Stretch{}, "Total:", Edit{&edtTotal, "edtTotal"}.ReadOnly()}.Margins(0).AttachTo(bottom);
    // The base frame's layout has to be a box layout, as this cast isn't checked. Index 0 puts the
    // reason row above the tree, and the total goes below it.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, top);
    static_cast<QBoxLayout*>(layout())->addWidget(bottom);
    QFont bold = edtTotal->font();
    bold.setBold(true);
    edtTotal->setFont(bold);
    edtTotal->setText(QStringLiteral("0.00"));

    // The order has to match TColumn, because cells are addressed by those constants: "Grouping"
    // is 0 and "Write off?" is 10. A column added here needs its constant at the same place.
    const struct {
        const char* Caption;
        Qt::Alignment Align;
        bool Editable;
        ui::EditorKind Editor;
    } cols[] = {{"Grouping", Qt::AlignLeft, false, ui::EditorKind::None},
                {"Stock<br />Group", Qt::AlignLeft, false, ui::EditorKind::None},
                {"Description", Qt::AlignLeft, false, ui::EditorKind::None},
                {"Serial<br /> Number", Qt::AlignLeft, false, ui::EditorKind::None},
                {"HT<br />Barcode", Qt::AlignLeft, false, ui::EditorKind::None},
                {"Trackable", Qt::AlignLeft, false, ui::EditorKind::None},
                {"IMEI<br />Count?", Qt::AlignRight, false, ui::EditorKind::None},
                {"Bill<br />LOE", Qt::AlignHCenter, true, ui::EditorKind::CheckBox},
                {"Default<br />SVC amount", Qt::AlignRight, false, ui::EditorKind::None},
                {"Override<br />Amount", Qt::AlignRight, true, ui::EditorKind::Money},
                {"Write<br />off?", Qt::AlignHCenter, true, ui::EditorKind::CheckBox}};
    for (const auto& c : cols) {
        ui::GridColumn def;
        def.Caption = QString::fromLatin1(c.Caption);
        def.Alignment = c.Align | Qt::AlignVCenter;
        def.Editable = c.Editable;
        def.Editor = c.Editor;
        def.Sortable = false;
        AnElXTree->AddColumn(def);
    }
    AnElXTree->setRootIsDecorated(false);
    // Both tick columns get a check box on each new row; CalculateItem later hides the billing one
    // where the item isn't trackable.
    AnElXTree->OnItemCreated = [](ui::GridRow* Row) {
        for (int c : {colBillLoe, colWriteOff}) {
            Row->Cell(c).SetHasCheckBox(true);
            Row->Cell(c).SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        }
    };
    AnElXTree->OnCellCheckBoxClick = [this](ui::GridRow* Row, int) {
        static_cast<TElXTreeItemLoe*>(Row)->CalculateItem();
        UpdateTotal();
    };
    AnElXTree->OnInplaceEditorNeeded = [](ui::GridRow* Row, int Column, ui::EditorKind& Kind) {
        // The amount can be edited only on a top-level row that is ticked for billing; elsewhere
        // no editor opens, since the amount would not count.
        Kind = Column == colOverride && !Row->Parent() && static_cast<TElXTreeItemLoe*>(Row)->BillLOE() ? ui::EditorKind::Money
                                                                                                        : ui::EditorKind::None;
    };
    AnElXTree->OnInplaceEditorValidate = [this](ui::GridRow* Row, int Column, QVariant& Value, QString& Text, bool& Accept) {
        if (Column != colOverride)
            return;
        auto* row = static_cast<TElXTreeItemLoe*>(Row);
        // An emptied editor counts as 0, which is accepted. A negative amount is refused before
        // the row is touched, so the earlier amount stays.
        const double typed = Value.isValid() ? Value.toDouble() : 0;
        Accept = typed >= 0;
        if (!Accept)
            return;
        // The row keeps the rounded amount, and Text is made from it, so the cell shows what will
        // be billed and not what was typed.
        row->OverrideAmount = fn::RoundUp(rtl::Currency(typed));
        Text = LoeMoney(row->OverrideAmount);
        UpdateTotal();
    };
    AnElXTree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(AnElXTree->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& Pos) {
        const int column = AnElXTree->header()->logicalIndexAt(Pos);
        // The column is recorded on each right click, before the menu opens; the menu itself
        // appears only over the two tick columns.
        LastHeaderSectionRighClicked = column;
        if (column == colBillLoe || column == colWriteOff)
            pumCheckBoxesSelection->popup(AnElXTree->header()->mapToGlobal(Pos));
    });
}

void TfrCustLOE::DoAfterConstruction()
{
    TfrOrvoBaseElXTree::DoAfterConstruction();
    cbReason->clear();
    dbproc::QueryDatabase(QStringLiteral("select*from dbo.LoeReason order by description"), {}, [this](db::DataSet& ds) {
        cbReason->addItem(ds.FieldByName(QStringLiteral("Description")).AsString(), ds.FieldByName(QStringLiteral("id")).AsInteger());
    });
    // The first reason is preselected, so billing is held up for lack of one only if the list is
    // empty, the selection was cleared or the chosen ID is below 1.
    cbReason->setCurrentIndex(cbReason->count() > 0 ? 0 : -1);
}

TfrOrvoBaseElXTree::TRowClass TfrCustLOE::GetDefaultElXTreeItemClass() const { return ElXTreeItemClassOf<TElXTreeItemLoe>(); }

std::vector<TElXTreeItemLoe*> TfrCustLOE::Rows() const
{
    // Collects the top-level rows in display order; the checked cast leaves out a row of another
    // class.
    std::vector<TElXTreeItemLoe*> rows;
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        if (auto* row = dynamic_cast<TElXTreeItemLoe*>(AnElXTree->TopRow(i)))
            rows.push_back(row);
    return rows;
}

void TfrCustLOE::DoLoadData()
{
    AnElXTree->Clear();
    // The destructor refreshes the total on the way out, even when the query throws halfway, so
    // the total fits the rows that did get loaded.
    struct Total {
        TfrCustLOE* Frame;
        ~Total() { Frame->UpdateTotal(); }
    } total{this};
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewRemainderOfContractInventoryInfo @custID = :custID"), {GetIdentity()},
                          [&](db::DataSet& ds) {
                              auto* row = static_cast<TElXTreeItemLoe*>(AnElXTree->AddRow());
                              auto f = [&](const char* Name) -> const db::Field& { return ds.FieldByName(QString::fromLatin1(Name)); };
                              row->DefaultSVCAmount = f("DefaultSVCAmount").AsCurrency();
                              row->Grouping = f("Grouping").AsString();
                              row->HTbarcodeNumber = f("HTbarcodeNumber").AsString();
                              row->ImeiCount = f("ImeiCount").AsInteger();
                              row->InventoryId = f("InventoryID").AsInteger();
                              row->SerialNo = f("SerialNo").AsString();
                              row->Service = f("OutService").AsString();
                              // A missing service becomes -1, and that value goes into the request
                              // as it is.
                              row->ServiceID = f("OutServiceID").IsNull() ? -1 : f("OutServiceID").AsInteger();
                              row->StockDescription = f("StockDescription").AsString();
                              row->StockGroup = f("StockGroup").AsString();
                              row->StockId = f("StockId").AsInteger();
                              row->Trackable = f("Trackable").AsBoolean();
                              // The default is proposed only for an item that can be billed. With
                              // a default of 120.00, a trackable row starts at 120.00 and another
                              // at 0.00, though both show 120.00 in the default column.
                              row->OverrideAmount = row->Trackable ? row->DefaultSVCAmount : rtl::Currency(0);
                              row->SetCellText(colGrouping, row->Grouping);
                              row->SetCellText(colStockGroup, row->StockGroup);
                              row->SetCellText(colDescription, row->StockDescription);
                              row->SetCellText(colSerial, row->SerialNo);
                              row->SetCellText(colBarcode, row->HTbarcodeNumber);
                              row->SetCellText(colTrackable, row->Trackable ? QStringLiteral("Yes") : QStringLiteral("No"));
                              row->SetCellText(colImeiCount, row->ImeiCount == 0 ? QString() : QString::number(row->ImeiCount));
                              row->SetCellText(colDefault, LoeMoney(row->DefaultSVCAmount));
                              // The cell gets the amount both as a number and as formatted text,
                              // so the two have to be set together.
                              row->Cell(colOverride).SetValue(row->OverrideAmount.ToDouble());
                              row->SetCellText(colOverride, LoeMoney(row->OverrideAmount));
                              row->CalculateItem();
                          });
    AutoSizeAllColumns();
}

void TfrCustLOE::SetupHeaderSections() { TfrOrvoBaseElXTree::SetupHeaderSections(); }

void TfrCustLOE::UpdateTotal()
{
    // Rows not ticked for billing add 0. Ticked rows at 100.00 and 50.00 beside an unticked one at
    // 80.00 give "150.00".
    rtl::Currency total;
    for (TElXTreeItemLoe* row : Rows())
        total += row->GetEffetiveCharge();
    edtTotal->setText(LoeMoney(total));
}

int TfrCustLOE::GetReasonId() const { return cbReason->currentIndex() < 0 ? -1 : cbReason->currentData().toInt(); }

// An ID not in the list selects nothing, and GetReasonId then answers -1.
void TfrCustLOE::SetReasonId(int Value) { cbReason->setCurrentIndex(cbReason->findData(Value)); }

void TfrCustLOE::SetOfficeWriteOffCustId(int Value)
{
    // The same customer supplies the groupings to pick from and becomes the write-off destination
    // in the request, so both are set together.
    FOfficeWriteOffCustId = Value;
    frSelectEntity->Load(Value);
}

void TfrCustLOE::SetOfficeWriteAcctName(const QString& Value) { edtWriteOffAcct->setText(Value); }

bool TfrCustLOE::AnythingToProcess() const
{
    // Looks at the ticks alone; missing reasons or groupings come up only in GetItemsRequest.
    for (TElXTreeItemLoe* row : Rows())
        if (row->BillLOE() || row->WriteOff())
            return true;
    return false;
}

std::optional<TLoeRequest> TfrCustLOE::GetItemsRequest()
{
    TLoeRequest request;
    for (TElXTreeItemLoe* row : Rows()) {
        if (!row->BillLOE() && !row->WriteOff())
            continue;
        // Only billing needs a reason, so a row that is just written off passes without one. The
        // first row that fails gets the focus moved to the missing input and ends the method, and
        // no partial request is returned.
        if (row->BillLOE() && GetReasonId() < 1) {
            cbReason->setFocus();
            throw ELossOfEquipment(RocLoeText::NoLoeReason);
        }
        if (row->WriteOff() && frSelectEntity->GetEntityDescr().trimmed().isEmpty()) {
            frSelectEntity->cbEntities->setFocus();
            throw ELossOfEquipment(RocLoeText::NoGrouping);
        }
        // A row that is only written off goes in with a charge of 0, whatever its override amount
        // says.
        request.Items.push_back({row->ServiceID, row->InventoryId, row->BillLOE(), row->WriteOff(), row->GetEffetiveCharge()});
    }
    // No value means that no row was ticked, which is not an error.
    if (request.Items.empty())
        return std::nullopt;
    // Reason, destination and grouping are set once for the whole request, even if only one of the
    // two kinds of row is present.
    request.ReasonId = GetReasonId();
    request.WriteOffDestCustId = FOfficeWriteOffCustId;
    request.WriteOffEntityName = frSelectEntity->GetEntityDescr();
    return request;
}
