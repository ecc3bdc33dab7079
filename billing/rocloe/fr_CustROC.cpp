/*
 * Lists the contract charges of one customer and turns the rows chosen for cancelling or billing
 * into a remainder-of-contract request. DoLoadData fills the rows, and each row's CalculateItem
 * works out its months and amounts from its own fields and from the frame's disconnection date,
 * notice months and CPA flag. A change to one of these frame values recalculates the rows through
 * RecalcAll. The billing choice lives in a combo box inside the grid and the cancel tick in a
 * cell, so both are read from the grid. GetItemsRequest checks the needed reasons and collects the
 * result.
 */
#include "fr_CustROC.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

const QString RocMoneyFormat = QStringLiteral("#,##0.00");
const QString RocDateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

QString RocMoney(rtl::Currency Value) { return rtl::FormatCurr(RocMoneyFormat, Value); }

// "yyyy/mm/dd hh:mm:ss", without a midnight time or zero seconds.
QString RocActiveText(rtl::TDateTime Value)
{
    // Midnight has to be tested first, since it also ends in ":00". "2024/03/05 00:00:00" becomes
    // "2024/03/05", 14:30:00 becomes "2024/03/05 14:30", and 14:30:15 stays whole.
    const QString full = rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), Value);
    if (full.endsWith(QLatin1String("00:00:00")))
        return full.left(10);
    return full.endsWith(QLatin1String(":00")) ? full.left(16) : full;
}

QDateTime RocQDateTime(rtl::TDateTime Value) { return rtl::ToQDateTime(Value); }

// Refills the box from the query, with the description as text and the ID field as data. It ends
// with nothing selected, so an earlier choice is lost and the user has to pick one on purpose.
void FillCombo(QComboBox* Box, const QString& Sql, const QVariantList& Values, const QString& IdField)
{
    Box->clear();
    dbproc::QueryDatabase(Sql, Values, [&](db::DataSet& ds) {
        Box->addItem(ds.FieldByName(QStringLiteral("Description")).AsString(), ds.FieldByName(IdField).AsInteger());
    });
    Box->setCurrentIndex(-1);
}

} // namespace

// A row takes the date from the frame that owns it, so all rows share one disconnection date.
rtl::TDateTime TElXTreeItemRoc::DisconnectDateTime() const { return Frame ? Frame->GetDisconDateTime() : rtl::TDateTime(0); }

bool TElXTreeItemRoc::Cancel() const
{
    const ui::GridCell* cell = FindCell(TfrCustROC::colCancel);
    return cell && cell->Checked();
}

// A row that doesn't allow cancelling can't be ticked from code either. The amounts aren't
// recalculated here; that takes a CalculateItem call.
void TElXTreeItemRoc::SetCancel(bool Value) { Cell(TfrCustROC::colCancel).SetChecked(Value && AllowCancel); }

QComboBox* TElXTreeItemRoc::BillRocsCombo() const
{
    // Gives null while the row is in no tree or has no combo box yet; the callers below treat that
    // as no choice made.
    return Tree() ? qobject_cast<QComboBox*>(Tree()->CellWidget(this, TfrCustROC::colBill)) : nullptr;
}

TRocBill TElXTreeItemRoc::BillRocId() const
{
    const QComboBox* box = BillRocsCombo();
    return box && box->currentIndex() >= 0 ? TRocBill(box->currentData().toInt()) : TRocBill::None;
}

void TElXTreeItemRoc::SetBillRocId(TRocBill Value)
{
    // Signals are blocked so that the change doesn't start CalculateItem by itself; the caller
    // recalculates. A value the list lacks is ignored, such as None on a cancelled row, whose "-"
    // entry is gone.
    if (QComboBox* box = BillRocsCombo()) {
        const int index = box->findData(int(Value));
        if (index >= 0 && index != box->currentIndex()) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(index);
        }
    }
}

QVariant TElXTreeItemRoc::GetEffetiveCharge() const
{
    // Three outcomes: the override amount for "Yes", a real 0 for "No", and an invalid variant
    // while nothing is decided, so that undecided can be told from free of charge.
    switch (BillRocId()) {
    case TRocBill::Yes: return QVariant::fromValue(OverrideAmount);
    case TRocBill::No: return QVariant::fromValue(rtl::Currency(0));
    case TRocBill::None: break;
    }
    return {};
}

void TElXTreeItemRoc::CalculateItem()
{
    const int lapsed = RocLapsedMonths(Activate, DisconnectDateTime());
    const int raw = fn::BillingPresentationAndRocCalcMonthsRemaining(Expire, BillInArrears);
    // The choice is read before the list is changed below, because removing the selected entry
    // would make the combo box move to another one.
    TRocBill bill = BillRocId();
    if (QComboBox* box = BillRocsCombo()) {
        const QSignalBlocker block(box);
        // A row marked for cancellation is billed or waived, never left open.
        if (Cancel()) {
            // Three entries mean that "-" is still there, in last place. The count test keeps a
            // repeated recalculation from removing "No" as well.
            if (box->count() == 3)
                box->removeItem(2);
            // An undecided row falls back to "No" when it is cancelled, while a "Yes" already
            // chosen stays.
            if (bill == TRocBill::None)
                bill = TRocBill::No;
        } else if (box->count() == 2) {
            // Once the cancel tick is gone, "-" can be chosen again, but the row keeps its current
            // "Yes" or "No".
            box->addItem(QStringLiteral("-"), int(TRocBill::None));
        }
    }
    // Puts the choice back after the list was changed; it does nothing if that entry is still
    // selected.
    SetBillRocId(bill);
    // A row without a frame is calculated with no notice months and as a non-CPA account.
    const TRocAmounts a = CalculateRocAmounts({MonthlyCharge, PerMonth, RemainingMonths, Frame ? Frame->GetContractNoticeMonths() : 0,
                                               Frame && Frame->GetIsCPA(), bill});
    LapsedMonths = lapsed;
    RemainingMonths = RocRemainingShown(raw);
    MonthsCharged = a.MonthsCharged;
    DefaultRoc = a.DefaultRoc;
    OverrideAmount = a.OverrideAmount;
    ShowValues();
}

void TElXTreeItemRoc::ShowValues()
{
    SetCellText(TfrCustROC::colService, Service);
    SetCellText(TfrCustROC::colGrouping, Grouping);
    SetCellText(TfrCustROC::colTariff, TariffType);
    SetCellText(TfrCustROC::colContract, QString::number(ContractId));
    SetCellText(TfrCustROC::colInService, InService);
    SetCellText(TfrCustROC::colLineNo, LineNo);
    SetCellText(TfrCustROC::colChargeDescr, ChargeDescription);
    SetCellText(TfrCustROC::colActive, RocActiveText(Activate));
    SetCellText(TfrCustROC::colTerm, QString::number(Term));
    // Without an expiry date the cell is left blank.
    SetCellText(TfrCustROC::colExpiry, Expire && !Expire->GetIsNull() ? Expire->GetAsCompactString() : QString());
    SetCellText(TfrCustROC::colLapsed, QString::number(LapsedMonths));
    SetCellText(TfrCustROC::colRemaining, QString::number(RemainingMonths));
    SetCellText(TfrCustROC::colMonthsCharged, QString::number(MonthsCharged));
    SetCellText(TfrCustROC::colStdCharge, RocMoney(MonthlyCharge));
    SetCellText(TfrCustROC::colStdFreq, PerMonth ? QStringLiteral("Per Month") : QStringLiteral("Once Off"));
    SetCellText(TfrCustROC::colDefault, RocMoney(DefaultRoc));
    // Number and text of the override amount are set together, so the cell's value and what it
    // shows agree.
    Cell(TfrCustROC::colOverride).SetValue(OverrideAmount.ToDouble());
    SetCellText(TfrCustROC::colOverride, RocMoney(OverrideAmount));
    SetCellText(TfrCustROC::colArrears, BillInArrears ? QStringLiteral("Arrears") : QStringLiteral("Advance"));
}

TfrCustROC::TfrCustROC(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    using namespace ui::layout;
    auto* grid = layout();
    QWidget* top = new QWidget(this);
    Row{Form{{"No Bill Reason:", Combo<QComboBox>{&cbBillReason, "cbBillReason"}},
             {"Discon Reason:", Combo<QComboBox>{&cbDisconReason, "cbDisconReason"}}},
        Form{{"Discon Date:", Widget<QDateTimeEdit>{&eldtpDisconDate, "eldtpDisconDate"}},
             {Label{&lblMinDisconDate, "lblMinDisconDate", "Min Discon Date:"}, Widget<QDateTimeEdit>{&eldtpMinDisconDate, "eldtpMinDisconDate"}}},
        Label{&lblCPA, "lblCPA", "Max 24 month charged for CPA account"}}
        .AttachTo(top);
    QWidget* bottom = new QWidget(this);
    Row{Stretch{}, "Total:", Edit{&edtTotal, "edtTotal"}.ReadOnly()}.Margins(0).AttachTo(bottom);
    // The base layout has to be a box layout, as the cast isn't checked; the inputs go above the
    // tree and the total below.
    static_cast<QBoxLayout*>(grid)->insertWidget(0, top);
    static_cast<QBoxLayout*>(grid)->addWidget(bottom);
    for (QDateTimeEdit* e : {eldtpDisconDate, eldtpMinDisconDate}) {
        e->setDisplayFormat(RocDateTimeFormat);
        e->setCalendarPopup(true);
    }
    eldtpMinDisconDate->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(eldtpMinDisconDate), static_cast<QWidget*>(lblMinDisconDate), static_cast<QWidget*>(lblCPA)}) {
        // Labels draw their text with WindowText and edit fields with Text, so both colours are
        // set to turn all three widgets red.
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        p.setColor(QPalette::Text, Qt::red);
        w->setPalette(p);
    }
    QFont bold = edtTotal->font();
    bold.setBold(true);
    edtTotal->setFont(bold);
    edtTotal->setText(QStringLiteral("0.00"));
    lblCPA->setVisible(false);
    // Passing null sets the widest date range and hides the minimum date. The first call also runs
    // RecalcAll, so the tree and edtTotal must already exist here.
    SetMinDisconDateTime(nullptr);
    SetMaxDisconDateTime(nullptr);
    // Connected after the limits are set, so from here on each change of the date recalculates the
    // rows, as the lapsed months depend on it.
    ui::Connect(eldtpDisconDate, &QDateTimeEdit::dateTimeChanged, this, [this] { RecalcAll(); });

    struct Col {
        const char* Caption;
        Qt::Alignment Align;
        bool Editable;
        ui::EditorKind Editor;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, centre = Qt::AlignHCenter | Qt::AlignVCenter,
                        left = Qt::AlignLeft | Qt::AlignVCenter;
    // The position of each entry is its column index, which has to agree with the col constants
    // used for the cells. "Bill?" has no editor of its own because each row gets a combo box
    // there.
    const Col cols[] = {{"Service", left, false, ui::EditorKind::None},
                        {"Grouping", left, false, ui::EditorKind::None},
                        {"Tariff", left, false, ui::EditorKind::None},
                        {"Contract<br />#", right, false, ui::EditorKind::None},
                        {"Inbound<br />Service", left, false, ui::EditorKind::None},
                        {"Line<br />number", left, false, ui::EditorKind::None},
                        {"Cancel?", centre, true, ui::EditorKind::CheckBox},
                        {"Charge<br />Description", left, false, ui::EditorKind::None},
                        {"Active<br />Date", left, false, ui::EditorKind::None},
                        {"Term in<br />Months", right, false, ui::EditorKind::None},
                        {"Expiry<br />Date", left, false, ui::EditorKind::None},
                        {"Lapsed<br />Months", right, false, ui::EditorKind::None},
                        {"Remaining<br />Months", right, false, ui::EditorKind::None},
                        {"Months<br />Charged", right, false, ui::EditorKind::None},
                        {"Standard<br />Charge", right, false, ui::EditorKind::None},
                        {"Std Charge<br />Freq", left, false, ui::EditorKind::None},
                        {"Default<br />Amount", right, false, ui::EditorKind::None},
                        {"Override<br />Amount", right, true, ui::EditorKind::Money},
                        {"Bill in<br />Arrears? ", left, false, ui::EditorKind::None},
                        {"Bill?", centre, true, ui::EditorKind::None}};
    for (const Col& c : cols) {
        ui::GridColumn def;
        def.Caption = QString::fromLatin1(c.Caption);
        def.Alignment = c.Align;
        def.Editable = c.Editable;
        def.Editor = c.Editor;
        def.Sortable = false;
        AnElXTree->AddColumn(def);
    }
    AnElXTree->setRootIsDecorated(false);
    AnElXTree->OnItemCreated = [this](ui::GridRow* Row) {
        auto* row = static_cast<TElXTreeItemRoc*>(Row);
        // The row needs the frame before its first calculation, for the date, the notice months
        // and the CPA flag.
        row->Frame = this;
        ui::GridCell& cancel = row->Cell(colCancel);
        cancel.SetHasCheckBox(true);
        cancel.SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        cancel.SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
        auto* box = new QComboBox;
        box->addItem(QStringLiteral("Yes"), int(TRocBill::Yes));
        box->addItem(QStringLiteral("No"), int(TRocBill::No));
        box->addItem(QStringLiteral("-"), int(TRocBill::None));
        // A new row starts undecided. The signal is connected only after this, so filling the box
        // doesn't start a calculation on a row that has no data yet.
        box->setCurrentIndex(2);
        AnElXTree->SetCellWidget(Row, colBill, box);
        ui::Connect(box, &QComboBox::currentIndexChanged, this, [this, row] {
            row->CalculateItem();
            UpdateTotal();
        });
    };
    AnElXTree->OnCellCheckBoxClick = [this](ui::GridRow* Row, int Column) {
        if (Column != colCancel)
            return;
        static_cast<TElXTreeItemRoc*>(Row)->CalculateItem();
        UpdateTotal();
    };
    AnElXTree->OnInplaceEditorNeeded = [](ui::GridRow* Row, int Column, ui::EditorKind& Kind) {
        // Only the override amount of a top-level row opens an editor, whatever its billing choice
        // is.
        Kind = Column == colOverride && !Row->Parent() ? ui::EditorKind::Money : ui::EditorKind::None;
    };
    // The typed amount stands until the next recalculation.
    AnElXTree->OnInplaceEditorValidate = [](ui::GridRow* Row, int Column, QVariant& Value, QString& Text, bool& Accept) {
        if (Column != colOverride)
            return;
        auto* row = static_cast<TElXTreeItemRoc*>(Row);
        // An emptied editor counts as 0; a negative amount is refused and the row keeps what it
        // had.
        const double typed = Value.isValid() ? Value.toDouble() : 0;
        Accept = typed >= 0;
        if (!Accept)
            return;
        row->OverrideAmount = fn::RoundUp(rtl::Currency(typed));
        Text = RocMoney(row->OverrideAmount);
    };

    pumBillRoc = new QMenu(this);
    pumBillRoc->setObjectName(QStringLiteral("pumBillRoc"));
    ui::Connect(pumBillRoc->addAction(QStringLiteral("Set all to \"Yes\"")), &QAction::triggered, this, [this] { SetAllBill(TRocBill::Yes); });
    ui::Connect(pumBillRoc->addAction(QStringLiteral("Set all to \"No\"")), &QAction::triggered, this, [this] { SetAllBill(TRocBill::No); });
    ui::Connect(pumBillRoc->addAction(QStringLiteral("Clear all")), &QAction::triggered, this, [this] { SetAllBill(TRocBill::None); });
    QAction* recalc = new QAction(QStringLiteral("Recalc All"), this);
    recalc->setObjectName(QStringLiteral("miRecalAll"));
    ui::Connect(recalc, &QAction::triggered, this, [this] { RecalcAll(); });
    // The new entry goes before the menu's first one. If the menu is empty, value(0) gives null
    // and Qt appends the entry instead.
    pumElXTree->insertAction(pumElXTree->actions().value(0), recalc);
    AnElXTree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(AnElXTree->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& Pos) {
        const int column = AnElXTree->header()->logicalIndexAt(Pos);
        LastHeaderSectionRighClicked = column;
        ShowHeaderMenu(column, AnElXTree->header()->mapToGlobal(Pos));
    });
}

void TfrCustROC::DoAfterConstruction()
{
    TfrOrvoBaseElXTree::DoAfterConstruction();
    // The constructor hid the label; this brings it in line with the flag as it stands now.
    lblCPA->setVisible(FIsCPA);
    FillCombo(cbBillReason, QStringLiteral("select*from dbo.RocBillReason order by description"), {}, QStringLiteral("id"));
    LoadDisconReasons();
}

TfrOrvoBaseElXTree::TRowClass TfrCustROC::GetDefaultElXTreeItemClass() const { return ElXTreeItemClassOf<TElXTreeItemRoc>(); }

void TfrCustROC::LoadDisconReasons()
{
    // Also called on each load, so loading a customer drops the disconnection reason chosen
    // before, while the no-bill reason stays selected.
    FillCombo(cbDisconReason, QStringLiteral("exec dbo.spGetUpdateSubTypes @FilterType = :FilterType, @OutServiceID = :OutServiceID"), {3, -1},
              QStringLiteral("UpdateSubTypeID"));
}

QMenu* TfrCustROC::HeaderMenu(int Column) const
{
    // The cancel column gets the shared tick menu and the billing column the Yes/No/Clear menu;
    // null means that no menu opens.
    return Column == colCancel ? pumCheckBoxesSelection : Column == colBill ? pumBillRoc : nullptr;
}

void TfrCustROC::ShowHeaderMenu(int Column, const QPoint& GlobalPos)
{
    if (QMenu* menu = HeaderMenu(Column))
        menu->popup(GlobalPos);
}

std::vector<TElXTreeItemRoc*> TfrCustROC::Rows() const
{
    // Holds the top-level rows in display order, which JoinCells relies on to find neighbours that
    // belong together.
    std::vector<TElXTreeItemRoc*> rows;
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        if (auto* row = dynamic_cast<TElXTreeItemRoc*>(AnElXTree->TopRow(i)))
            rows.push_back(row);
    return rows;
}

void TfrCustROC::DoLoadData()
{
    LoadDisconReasons();
    AnElXTree->Clear();
    // The destructor brings the total up to date on each way out, including an exception from the
    // query, so it fits the rows loaded so far.
    struct Total {
        TfrCustROC* Frame;
        ~Total() { Frame->UpdateTotal(); }
    } total{this};
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewRemainderOfContractInfo @custID = :custID"), {GetIdentity()}, [&](db::DataSet& ds) {
        auto* row = static_cast<TElXTreeItemRoc*>(AnElXTree->AddRow());
        auto f = [&](const char* Name) -> const db::Field& { return ds.FieldByName(QString::fromLatin1(Name)); };
        // A null ID becomes -1, the same value that JoinCells passes for the position past the
        // last row.
        auto id = [&](const char* Name) { return f(Name).IsNull() ? -1 : f(Name).AsInteger(); };
        row->Activate = f("Active").AsDateTime();
        row->ContractId = id("ContractId");
        row->DefaultDisconDate = f("DefaultDisconDate").AsDateTime();
        // The date object always exists and stays null when the database has no expiry, so the
        // calculation gets an object in either case.
        row->Expire = CreateNullDateTime();
        if (!f("Expire").IsNull())
            row->Expire->SetDateTime(false, f("Expire").AsDateTime());
        row->Grouping = f("Grouping").AsString();
        row->InService = f("InService").AsString();
        row->LineNo = f("LineNo").AsString();
        row->LineId = id("LineId");
        row->MonthlyCharge = f("MonthlyCharge").AsCurrency();
        row->MinAllowedDisconnect = f("MinAllowedDisconnect").AsDateTime();
        row->Service = f("OutService").AsString();
        row->ServiceID = id("OutServiceID");
        row->TariffType = f("TariffType").AsString();
        row->TariffTypeID = id("TariffTypeId");
        row->Term = f("termInMonths").AsInteger();
        row->contractLeaseId = id("contractLeaseId");
        row->ChargeStockId = id("ChargeStockId");
        row->ChargeDescription = f("ChargeDescr").AsString();
        row->AllowCancel = f("AllowCancel").AsBoolean();
        row->PerMonth = f("PerMonth").AsBoolean();
        row->BillInArrears = f("BillInArrears").AsBoolean();
        ui::GridCell& cancel = row->Cell(colCancel);
        cancel.SetChecked(false);
        // A row that doesn't allow cancelling shows no check box at all.
        cancel.SetCheckBoxVisible(row->AllowCancel);
        cancel.SetCheckBoxEnabled(row->AllowCancel);
        // Comes after the fields are filled, since it calculates from them and then writes the
        // cells.
        row->CalculateItem();
        // The cancel cell is left out because it keeps the borders set when the row was created,
        // which have no right edge.
        for (int c = 0; c < AnElXTree->ColumnCount(); ++c)
            if (c != colCancel)
                row->Cell(c).SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    });
    // A single row has no neighbour to join with.
    if (AnElXTree->TopCount() >= 2)
        JoinCells();
    AutoSizeAllColumns();
}

void TfrCustROC::JoinCells()
{
    const std::vector<TElXTreeItemRoc*> rows = Rows();
    const int count = int(rows.size());
    // Walks the rows once and joins neighbours of the same contract in the first four columns, and
    // those of the same contract and lease in the inbound service and line columns. Contracts 7,
    // 7, 7, 9 with leases 1, 1, 2, 2 join rows 0 to 2 by contract and rows 0 to 1 by lease; the
    // last two rows share a lease ID but not a contract, so they stay apart.
    int contractStart = 0, leaseStart = 0;
    // Past the last row a sentinel group (-1, -1) closes the last groups.
    for (int i = 1; i <= count; ++i) {
        const int contract = i < count ? rows[size_t(i)]->ContractId : -1;
        const int lease = i < count ? rows[size_t(i)]->contractLeaseId : -1;
        // The flag is needed besides the -1 values: a last group whose own ID is -1 would
        // otherwise look as if it went on, and would never be joined.
        const bool sentinel = i == count;
        if (sentinel || contract != rows[size_t(contractStart)]->ContractId) {
            if (i - contractStart > 1)
                for (int c = colService; c <= colContract; ++c)
                    AnElXTree->JoinCellsDown(rows[size_t(contractStart)], c, i - contractStart);
            contractStart = i;
        }
        if (sentinel || lease != rows[size_t(leaseStart)]->contractLeaseId || contract != rows[size_t(leaseStart)]->ContractId) {
            if (i - leaseStart > 1)
                for (int c = colInService; c <= colLineNo; ++c)
                    AnElXTree->JoinCellsDown(rows[size_t(leaseStart)], c, i - leaseStart);
            leaseStart = i;
        }
    }
}

void TfrCustROC::SetupHeaderSections()
{
    TfrOrvoBaseElXTree::SetupHeaderSections();
    // Once the base has set up the header, the rows are calculated again and the total is
    // refreshed.
    RecalcAll();
}

void TfrCustROC::RecalcAll()
{
    // Each row's override amount is worked out anew, so a typed amount is lost whenever the date,
    // the notice months or the CPA flag lead here.
    for (TElXTreeItemRoc* row : Rows())
        row->CalculateItem();
    UpdateTotal();
}

void TfrCustROC::UpdateTotal()
{
    rtl::Currency total;
    for (TElXTreeItemRoc* row : Rows())
        total += row->BilledAmount();
    edtTotal->setText(RocMoney(total));
}

void TfrCustROC::SetAllBill(TRocBill Value)
{
    // Rows that already have the value are skipped and so keep a typed amount. SetBillRocId sends
    // no signal, which is why each changed row is recalculated here and the total is updated once
    // at the end. "Clear all" leaves a cancelled row at "Yes" or "No", as it has no "-" entry.
    for (TElXTreeItemRoc* row : Rows())
        if (row->BillRocId() != Value) {
            row->SetBillRocId(Value);
            row->CalculateItem();
        }
    UpdateTotal();
}

void TfrCustROC::SetIsCPA(bool Value)
{
    // Setting the same value again returns early, which spares typed amounts a needless
    // recalculation.
    if (FIsCPA == Value)
        return;
    FIsCPA = Value;
    lblCPA->setVisible(Value);
    RecalcAll();
}

void TfrCustROC::SetContractNoticeMonths(int Value)
{
    // Unlike the CPA flag, the same value again still recalculates the rows and replaces typed
    // amounts.
    FNotice = Value;
    RecalcAll();
}

rtl::TDateTime TfrCustROC::GetDisconDateTime() const { return rtl::FromQDateTime(eldtpDisconDate->dateTime()); }

void TfrCustROC::SetDisconDateTime(rtl::TDateTime Value) { eldtpDisconDate->setDateTime(RocQDateTime(Value)); }

void TfrCustROC::SetMinDisconDateTime(const INullDateTimePtr& Value)
{
    // The frame fills a date object of its own through Assign and doesn't hold on to the caller's
    // pointer; null leaves it a null date.
    FMinDiscon = CreateNullDateTime();
    if (Value)
        FMinDiscon->Assign(Value);
    const bool null = FMinDiscon->GetIsNull();
    lblMinDisconDate->setVisible(!null);
    eldtpMinDisconDate->setVisible(!null);
    if (!null)
        eldtpMinDisconDate->setDateTime(RocQDateTime(FMinDiscon->GetDateTime()));
    // Without a minimum the limit is 1 January 2000. If the chosen date lies before the new limit,
    // Qt moves it up: with a minimum of 10 May, a chosen 1 May becomes 10 May, and the change
    // signal recalculates the rows.
    eldtpDisconDate->setMinimumDateTime(null ? QDateTime(QDate(2000, 1, 1), QTime(0, 0)) : RocQDateTime(FMinDiscon->GetDateTime()));
    RecalcAll();
}

void TfrCustROC::SetMaxDisconDateTime(const INullDateTimePtr& Value)
{
    // A missing pointer and a null date both mean no upper limit, which is set as the end of the
    // year 9999.
    const bool null = !Value || Value->GetIsNull();
    eldtpDisconDate->setMaximumDateTime(null ? QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)) : RocQDateTime(Value->GetDateTime()));
}

int TfrCustROC::GetBillReasonId() const { return cbBillReason->currentIndex() < 0 ? -1 : cbBillReason->currentData().toInt(); }

int TfrCustROC::GetDisconReasonId() const { return cbDisconReason->currentIndex() < 0 ? -1 : cbDisconReason->currentData().toInt(); }

bool TfrCustROC::AnythingToProcess() const
{
    // A "No" counts too, since waiving a charge is also a decision to be sent.
    for (TElXTreeItemRoc* row : Rows())
        if (row->Cancel() || row->BillRocId() != TRocBill::None)
            return true;
    return false;
}

std::optional<TRocRequest> TfrCustROC::GetItemsRequest()
{
    TRocRequest request;
    // Rows are checked in display order, and the first one that lacks a reason ends the method
    // with the focus on the box to fill; the request built so far is dropped.
    for (TElXTreeItemRoc* row : Rows()) {
        const TRocBill bill = row->BillRocId();
        if (!row->Cancel() && bill == TRocBill::None)
            continue;
        // Nothing billed, whether "No" or "Yes" at 0.00, needs its reason; the
        // server refuses either without one, so the user hears it before the
        // question.
        if (bill != TRocBill::None && row->BilledAmount() == rtl::Currency(0) && GetBillReasonId() < 1) {
            cbBillReason->setFocus();
            throw ERemainderOfContract(RocLoeText::NoBillReason);
        }
        // Asked for only if a row is cancelled. An ID below 1 covers the -1 given when nothing is
        // selected.
        if (row->Cancel() && GetDisconReasonId() < 1) {
            cbDisconReason->setFocus();
            throw ERemainderOfContract(RocLoeText::NoDisconReason);
        }
        // The flag after Cancel is true for "No" as well as "Yes": it tells decided rows from
        // undecided ones, and the amount tells whether something is charged.
        request.Items.push_back({row->ServiceID, row->ContractId, row->contractLeaseId, row->Cancel(), bill != TRocBill::None,
                                 row->BilledAmount(), row->MonthsCharged, row->MonthlyCharge, row->ChargeStockId, row->PerMonth});
    }
    // No value means that no row was cancelled or decided, which is not an error.
    if (request.Items.empty())
        return std::nullopt;
    // These hold for the whole request and are filled in even if no row needed them, so either
    // reason can be -1.
    request.ReasonId = GetBillReasonId();
    request.DisconReasonId = GetDisconReasonId();
    request.DisconDateTime = GetDisconDateTime();
    return request;
}
