/*
 * Shows the rates of a tariff type in steps: choose a rate set type, perhaps an older rate set
 * from the history, then search between two locations. Load fills the type tree. The rate sets of
 * a type are read when it is first selected and kept as hidden child rows, which feed the detail
 * boxes, the history list and ChosenRateSetID; child 0 is the current set and the others are
 * history. Choosing another type or history entry empties the rates tree until Search fills it,
 * and UpdateActions keeps the actions in step.
 */
#include "fr_RatesModule.h"
#include "un_RateFigures.h"
#include "un_RatesModuleUtils.h"
#include "catalogue/ratinglocations/fm_SelectLocation.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Sections of the rate set type tree.
enum TypeColumn {
    // The order is that of the captions given to SetSections, so a new value needs a caption at
    // the same place. Type rows fill the sections up to tcRateStatusOverride; rate set rows fill
    // tcType and those from tcStartDate on.
    tcType, tcDescription, tcActive, tcDiscount, tcPTT, tcRateOption, tcRateStatusOverride, tcStartDate, tcEndDate,
    tcTimeGroupType, tcUnit1, tcUnit2, tcRate1, tcRate2, tcMinimumCharge, tcAllowRepliesCharge
};

// Positions in the rate set rows.
enum RateSetField { rsID = 0, rsStart = 3, rsEnd = 4, rsMinimumCharge = 5, rsUnit1 = 6, rsUnit2 = 7, rsRate1 = 8, rsRate2 = 9,
                    rsTimeGroupType = 11, rsAllowRepliesCharge = 12 };

const QString WholeFormat = QStringLiteral("#,");
// Seven and six decimals with thousands separators; the formatter takes the
// grouping comma before the point.
const QString RateFormat = QStringLiteral("#,##0.0000000");
const QString ChargeFormat = QStringLiteral("#,##0.000000");
const QString DateFormat = QStringLiteral("yyyy/mm/dd");

// Whether a type's rate sets were read since the last load.
constexpr int LoadedRole = Qt::UserRole + 10;
// Holds the position of a rate set among its type's children, not the rate set's ID.
constexpr int HistoryRateSetRole = Qt::UserRole;

void SetCell(ui::TreeItem* Item, int Section, const QString& Text)
{
    // Section 0 is the item's own text, and the further columns are counted from 0: tcDescription,
    // section 1, is column text 0.
    if (Section == 0)
        Item->SetText(Text);
    else
        Item->SetColumnText(Section - 1, Text);
}

// Fills a tree in one batch.
class UpdateLock {
public:
    // The destructor ends the update, so it is ended on an early return or an exception too.
    explicit UpdateLock(TfrOrvoBaseELTree& Frame) : FFrame(Frame) { FFrame.BeginUpdate(); }
    ~UpdateLock() { FFrame.EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    TfrOrvoBaseELTree& FFrame;
};

// The rows are indexed by field first, then by row. A position past the end gives an invalid
// QVariant, so a result with fewer columns is not read out of range.
QVariant At(const TResultset& Rows, int Field, int Row)
{
    return Field < Rows.size() && Row < Rows[Field].size() ? Rows[Field][Row] : QVariant();
}

} // namespace

// The order matters: the actions are made first because the layout hands them to the location
// choosers, and the tool buttons get theirs last because the layout creates those buttons.
TfrRatesModule::TfrRatesModule(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frRatesModule"));
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    secaSearch = TfmBasic::NewSecureAction(ActionList1, "secaSearch", QStringLiteral("Search"), QStringLiteral("Search Rates (Enter)"), [this] { Search(); });
    secaSearch->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Limits Enter to the time when the focus is inside this frame, so it does not start a search
    // from elsewhere in the window.
    secaSearch->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(secaSearch);
    secaHistory = TfmBasic::NewSecureAction(ActionList1, "secaHistory", QStringLiteral("<"), {}, [this] {
        if (FHistoryOpen)
            CloseHistory();
        else
            OpenHistory();
    });
    // The inherited edit action is reused for entering a discount. It is hidden, and a double
    // click on a rate row runs it.
    secaEdit->setText(QStringLiteral("Enter Discount%"));
    secaEdit->SetVisible(false);
    secaEdit->OnExecute = [this](TSecureAction&) { EditDiscount(); };
    // The lambdas read the chooser members when they run, not now, so they may be set up before
    // the layout creates the choosers.
    actFrom = TfmBasic::NewSecureAction(ActionList1, "actFrom", QStringLiteral("..."), {}, [this] { ChooseLocation(lebRateLocationFrom); });
    actTo = TfmBasic::NewSecureAction(ActionList1, "actTo", QStringLiteral("..."), {}, [this] { ChooseLocation(lebRateLocationTo); });
    actClearFrom = TfmBasic::NewSecureAction(ActionList1, "actClearFrom", QStringLiteral("X"), QStringLiteral("Clear \"From\""),
                                  [this] { ClearLocation(lebRateLocationFrom); });
    actClearTo = TfmBasic::NewSecureAction(ActionList1, "actClearTo", QStringLiteral("X"), QStringLiteral("Clear \"To\""),
                                [this] { ClearLocation(lebRateLocationTo); });
    for (TSecureAction* a : {secCopy, secCopyAll, secCopySelected})
        a->SetVisible(true);

    frRateSetTypes = TfrBasic::Create<TfrOrvoBaseELTree>(this);
    frRateSetTypes->setObjectName(QStringLiteral("frRateSetTypes"));
    frRateSetTypes->AnElTree->SetSections({QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Active?"),
                                           QStringLiteral("Discount"), QStringLiteral("PTT"), QStringLiteral("Rate Option"),
                                           QStringLiteral("Rate Status Override"), QStringLiteral("Start Date"), QStringLiteral("End Date"),
                                           QStringLiteral("Time Group Type"), QStringLiteral("Unit 1"), QStringLiteral("Unit 2"),
                                           QStringLiteral("Rate 1"), QStringLiteral("Rate 2"), QStringLiteral("Minimum Charge"),
                                           QStringLiteral("\"Alow Replies\" charge")});
    for (TSecureAction* a : {frRateSetTypes->secCopy, frRateSetTypes->secCopyAll, frRateSetTypes->secCopySelected})
        a->SetVisible(true);
    frRateSetTypes->AnElTree->OnSelectionChanged = [this] { RateSetTypeSelected(); };

    AnElTree->SetSections({QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Rate Band"), QStringLiteral("Unit 1"),
                           QStringLiteral("Unit 2"), QStringLiteral("Rate 1"), QStringLiteral("Rate 2"), QStringLiteral("Rate/m (excl) "),
                           QStringLiteral("Rate/m (incl)"), QStringLiteral("Discount %"), QStringLiteral("Discounted Rate/m (excl)")});
    AnElTree->OnDblClick = [this](ui::TreeItem*, int) { ExecuteAction(secaEdit); };
    // A handler already in place is kept and called first; a plain assignment would lose it.
    const auto previous = AnElTree->OnSelectionChanged;
    AnElTree->OnSelectionChanged = [this, previous] {
        if (previous)
            previous();
        UpdateActions();
    };

    // The tree the base laid out goes below the rate set panels.
    auto* column = qobject_cast<QBoxLayout*>(layout());
    // removeWidget takes the tree out of the layout without deleting it, so the splitter below can
    // place it again.
    column->removeWidget(AnElTree);
    const auto readOnly = [](QLineEdit& Box) { Box.setReadOnly(true); };
    const auto chooser = [](const QString& Caption, TSecureAction* Action) {
        // Returns a setup function that holds copies of the caption and action, because it runs
        // after this outer lambda has returned.
        return [Caption, Action](TkvxLabelEditButtonXID& Box) {
            Box.LabelControl().SetCaption(Caption);
            Box.SetAction(Action);
            Box.SetID(-1);
        };
    };
    using namespace ui::layout;
    Splitter{Qt::Vertical,
             {Row{Item(frRateSetTypes).Grow(1),
                  Group{&gbxRateSet, "gbxRateSet", QStringLiteral("Rate Set (Rating Method)"),
                        Form{{"Start Date: ", Edit{&edtStartDate, "edtStartDate"}.Setup(readOnly)},
                             {"end Date: ", Edit{&edtEndDate, "edtEndDate"}.Setup(readOnly)},
                             {"Time Group Type: ", Edit{&edtTimeGroupType, "edtTimeGroupType"}.Setup(readOnly)},
                             {"Minimum Charge: ", Edit{&edtMinimumCharge, "edtMinimumCharge"}.Setup(readOnly)}},
                        Group{QStringLiteral("Defaults"),
                              Form{{"Unit 1: ", Edit{&edtUnit1, "edtUnit1"}.Setup(readOnly)},
                                   {"Unit 2: ", Edit{&edtUnit2, "edtUnit2"}.Setup(readOnly)},
                                   {"Rate 1: ", Edit{&edtRate1, "edtRate1"}.Setup(readOnly)},
                                   {"Rate 2: ", Edit{&edtRate2, "edtRate2"}.Setup(readOnly)}}}},
                  Panel{&pnlHistory, "pnlHistory",
                        Row{Panel{&pnlHistoryStrip, "pnlHistoryStrip",
                                  Column{Widget<QToolButton>{&btnHistory, "btnHistory"}, Label{&lblHistory, "lblHistory", QStringLiteral("H\nI\nS\nT\nO\nR\nY")},
                                         Stretch()}
                                      .Margins(0)},
                            Widget{&eltHistory, "eltHistory"}.Setup([](QTreeWidget& List) {
                                List.setHeaderLabels({QStringLiteral("Start Date"), QStringLiteral("End Date")});
                                List.setRootIsDecorated(false);
                                List.setSelectionMode(QAbstractItemView::SingleSelection);
                            })}
                            .Margins(0)}},
              Column{Row{Widget{&lebRateLocationFrom, "lebRateLocationFrom"}.Setup(chooser(QStringLiteral("From: "), actFrom)),
                         Widget<QToolButton>{&btnClearFrom, "btnClearFrom"},
                         Widget{&lebRateLocationTo, "lebRateLocationTo"}.Setup(chooser(QStringLiteral("To: "), actTo)),
                         Widget<QToolButton>{&btnClearTo, "btnClearTo"}, Widget<QToolButton>{&btnSearch, "btnSearch"}, Stretch()},
                     AnElTree}
                  .Margins(0)}}
        .AddTo(column);
    // A QToolButton takes its text and enabled state from its default action, so changing
    // secaHistory between "<" and ">" changes the button as well.
    btnHistory->setDefaultAction(secaHistory);
    btnClearFrom->setDefaultAction(actClearFrom);
    btnClearTo->setDefaultAction(actClearTo);
    btnSearch->setDefaultAction(secaSearch);
    // Choosing a history entry drops the rates found for the set chosen before and shows the
    // entry's own details. The entry carries a child position, so the one holding 2 shows child 2
    // of the selected type.
    ui::Connect(eltHistory, &QTreeWidget::itemSelectionChanged, this, [this] {
        ClearRates();
        const QList<QTreeWidgetItem*> chosen = eltHistory->selectedItems();
        if (!chosen.isEmpty())
            if (ui::TreeItem* type = SelectedType())
                ShowRateSet(type->Child(chosen.front()->data(0, HistoryRateSetRole).toInt()));
        UpdateActions();
    });

    // Creation: the laid-out width is the open history's width.
    pnlHistory->setFixedWidth(FHistoryPanelExpandedWidth);
    // Puts both choosers at -1, so the first search is open at both ends.
    ClearLocation(lebRateLocationFrom);
    ClearLocation(lebRateLocationTo);
    CloseHistory();
    eltHistory->clear();
}

ui::TreeItem* TfrRatesModule::SelectedType() const
{
    ui::TreeItem* item = frRateSetTypes->AnElTree->Selected();
    // Types are at level 0 and rate sets below them. No selection and a selected rate set both
    // give null, so callers have to test for it.
    return item && item->Level() == 0 ? item : nullptr;
}

void TfrRatesModule::Load(int ATariffTypeID, int ContractOutTariffTypeID)
{
    // Both IDs are kept because RefreshRates loads again with them.
    FTariffTypeID = ATariffTypeID;
    FContractOutTariffTypeID = ContractOutTariffTypeID;
    FTariffType = TRatesModuleUtils::GetTariffType(ATariffTypeID);
    // Reset first, so that without a tariff period (an ID of 0 or below) the VAT rate of an
    // earlier load is not used again.
    FCott = TContractOutTariffTypeRec{};
    if (ContractOutTariffTypeID > 0)
        TRatesModuleUtils::GetContractOutTariffType(ContractOutTariffTypeID, FCott);
    LoadRateSetTypes();
}

void TfrRatesModule::LoadRateSetTypes()
{
    ui::TreeControl& tree = *frRateSetTypes->AnElTree;
    {
        // The lock lasts for this block only, so the update has ended before the first type is
        // selected below.
        UpdateLock lock(*frRateSetTypes);
        tree.Clear();
        try {
            dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetRateSetTypesForTariffType :TariffTypeID"), {FTariffTypeID},
                                  [&tree](db::DataSet& Row) {
                                      ui::TreeItem* item = tree.AddItem(nullptr);
                                      // The tag is the ID that LoadRateSets asks with.
                                      item->SetTag(Row.FieldByName(QStringLiteral("id")).AsInteger());
                                      // False marks the rate sets of this type as not read yet.
                                      item->SetVariantTag(false);
                                      SetCell(item, tcType, Row.FieldByName(QStringLiteral("type")).AsString());
                                      SetCell(item, tcDescription, Row.FieldByName(QStringLiteral("description")).AsString());
                                      SetCell(item, tcActive, Row.FieldByName(QStringLiteral("active")).AsBoolean() ? QStringLiteral("Yes")
                                                                                                                    : QStringLiteral("No"));
                                      SetCell(item, tcDiscount, fn::VariantToNumber(Row.FieldByName(QStringLiteral("discount")).Value(), RateFormat));
                                      SetCell(item, tcPTT, Row.FieldByName(QStringLiteral("PTT")).AsString());
                                      SetCell(item, tcRateOption, Row.FieldByName(QStringLiteral("RateOption")).AsString());
                                      SetCell(item, tcRateStatusOverride, Row.FieldByName(QStringLiteral("RateStatusOverride")).AsString());
                                  });
        } catch (const EDataSetEmpty&) {
            // A tariff type without rate set types is a normal answer and gives an empty tree;
            // other errors go on to the caller.
            tree.Clear();
        }
    }
    // With no types nothing is selected, ChosenRateSetID gives -1 and searching is disabled.
    if (tree.TopCount() > 0)
        tree.TopItem(0)->SetSelected(true);
    UpdateActions();
}

void TfrRatesModule::LoadRateSets(ui::TreeItem* Type)
{
    TResultset rows;
    try {
        rows = TRatesModuleUtils::GetRateSetsForRateSetType(Type->Tag());
    } catch (const EDataSetEmpty&) {
        rows.clear();
    }
    // rows[0] is the first column, so its length is the number of rate sets; a result without
    // columns counts as none.
    const int count = rows.isEmpty() ? 0 : int(rows[0].size());
    for (int r = 0; r < count; ++r) {
        ui::TreeItem* set = frRateSetTypes->AnElTree->AddItem(Type);
        // The ID that ChosenRateSetID returns later. A missing value becomes 0, which Search and
        // UpdateActions treat as no rate set.
        set->SetTag(At(rows, rsID, r).toInt());
        // Relies on the order of the rows: the first is taken as the current set. Of three rows,
        // child 0 is current and children 1 and 2 are historic.
        SetCell(set, tcType, r == 0 ? QStringLiteral("Current RateSet ->") : QStringLiteral("Historic RateSet ->"));
        SetCell(set, tcStartDate, fn::VariantToStdDate(At(rows, rsStart, r), DateFormat));
        SetCell(set, tcEndDate, fn::VariantToStdDate(At(rows, rsEnd, r), DateFormat));
        SetCell(set, tcTimeGroupType, At(rows, rsTimeGroupType, r).toString());
        SetCell(set, tcUnit1, fn::VariantToNumber(At(rows, rsUnit1, r), WholeFormat));
        SetCell(set, tcUnit2, fn::VariantToNumber(At(rows, rsUnit2, r), WholeFormat));
        SetCell(set, tcRate1, fn::VariantToNumber(At(rows, rsRate1, r), RateFormat));
        SetCell(set, tcRate2, fn::VariantToNumber(At(rows, rsRate2, r), RateFormat));
        SetCell(set, tcMinimumCharge, fn::VariantToNumber(At(rows, rsMinimumCharge, r), ChargeFormat));
        SetCell(set, tcAllowRepliesCharge, fn::VariantToNumber(At(rows, rsAllowRepliesCharge, r), ChargeFormat));
        // The row is only a store for the details panel and the history. If it could be selected,
        // SelectedType would find no type.
        set->SetHidden(true);
    }
    // Set even when no rows came, so a type without rate sets is not asked for again. An error
    // other than the empty result leaves it false, and the next selection tries once more.
    Type->SetVariantTag(true);
}

void TfrRatesModule::RateSetTypeSelected()
{
    if (ui::TreeItem* type = SelectedType()) {
        // Reads the rate sets at the first selection only; later ones use the children already
        // there.
        if (!type->VariantTag().toBool())
            LoadRateSets(type);
        // A type without rate sets leaves the panel as it was.
        if (type->ChildCount() > 0)
            ShowRateSet(type->Child(0));
    }
    // Runs without a selected type too. The history belonged to the former type, so it is closed,
    // and opening it again builds the list anew.
    ClearRates();
    CloseHistory();
}

void TfrRatesModule::ShowRateSet(const ui::TreeItem* RateSet)
{
    // Without a rate set the boxes keep what they show.
    if (!RateSet)
        return;
    // The texts were formatted when the rate sets were loaded and are taken over unchanged, with
    // no further query.
    edtStartDate->setText(RateSet->CellText(tcStartDate));
    edtEndDate->setText(RateSet->CellText(tcEndDate));
    edtTimeGroupType->setText(RateSet->CellText(tcTimeGroupType));
    edtUnit1->setText(RateSet->CellText(tcUnit1));
    edtUnit2->setText(RateSet->CellText(tcUnit2));
    edtRate1->setText(RateSet->CellText(tcRate1));
    edtRate2->setText(RateSet->CellText(tcRate2));
    edtMinimumCharge->setText(RateSet->CellText(tcMinimumCharge));
}

void TfrRatesModule::ClearDetails()
{
    for (QLineEdit* box : {edtStartDate, edtEndDate, edtTimeGroupType, edtMinimumCharge, edtUnit1, edtUnit2, edtRate1, edtRate2})
        box->clear();
}

void TfrRatesModule::ClearRates()
{
    UpdateLock lock(*this);
    AnElTree->Clear();
    // The selected rate row went with the tree, so entering a discount has to be disabled again.
    UpdateActions();
}

// A chosen entry counts only while the history is open; otherwise the current set is used, and -1
// stands for no type or no rate sets. With children tagged 50, 41 and 33, the second history entry
// gives 33, and closing the history gives 50 again.
int TfrRatesModule::ChosenRateSetID() const
{
    ui::TreeItem* type = SelectedType();
    if (FHistoryOpen) {
        const QList<QTreeWidgetItem*> chosen = eltHistory->selectedItems();
        if (!chosen.isEmpty() && type)
            if (const ui::TreeItem* set = type->Child(chosen.front()->data(0, HistoryRateSetRole).toInt()))
                return set->Tag();
    }
    return type && type->ChildCount() > 0 ? type->Child(0)->Tag() : -1;
}

void TfrRatesModule::OpenHistory()
{
    {
        // Clearing the list can change its selection, and the selection handler would then empty
        // the rates just because the history was opened. The block ends the silence before the
        // user can choose.
        const QSignalBlocker quiet(eltHistory);
        eltHistory->clear();
        if (ui::TreeItem* type = SelectedType())
            for (int i = 1; i < type->ChildCount(); ++i) {
                const ui::TreeItem* set = type->Child(i);
                auto* entry = new QTreeWidgetItem(eltHistory, {set->CellText(tcStartDate), set->CellText(tcEndDate)});
                // Stores the child position, not the place in the list: the first entry holds 1,
                // because child 0 is the current set and is not listed.
                entry->setData(0, HistoryRateSetRole, i);
            }
    }
    pnlHistory->setFixedWidth(FHistoryPanelExpandedWidth);
    eltHistory->setHeaderHidden(false);
    eltHistory->setVisible(true);
    FHistoryOpen = true;
    secaHistory->setText(QStringLiteral(">"));
    UpdateActions();
}

void TfrRatesModule::CloseHistory()
{
    eltHistory->setVisible(false);
    // The closed panel is just wide enough for its strip and a frame on either side: a strip of 20
    // with a frame of 1 gives 22.
    const int frame = pnlHistory->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    pnlHistory->setFixedWidth(pnlHistoryStrip->sizeHint().width() + 2 * frame);
    // Remembered before the flag is cleared, as the details need resetting only if a historic set
    // could have been showing.
    const bool wasOpen = FHistoryOpen;
    FHistoryOpen = false;
    secaHistory->setText(QStringLiteral("<"));
    // Returns the details to the current set. A type without rate sets leaves the boxes alone, and
    // no type at all empties them.
    if (wasOpen) {
        ui::TreeItem* type = SelectedType();
        if (type && type->ChildCount() > 0)
            ShowRateSet(type->Child(0));
        else if (!type)
            ClearDetails();
    }
    // Has to come after FHistoryOpen is cleared, because ChosenRateSetID depends on it.
    UpdateActions();
}

void TfrRatesModule::Search()
{
    const int rateSet = ChosenRateSetID();
    // Covers both -1 and an ID of 0, and returns before the tree is cleared, so rates already
    // shown stay.
    if (rateSet <= 0)
        return;
    UpdateLock lock(*this);
    AnElTree->Clear();
    // Taken from the tariff period once for all rows; without a period it is the default of a
    // fresh record.
    const rtl::Currency vat(FCott.VATrate);
    try {
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetRatesForRateSet @RateSetID = :RateSetID, @locIDFrom = :locIDFrom, "
                                             "@locIDTo = :locIDTo"),
                              {rateSet, lebRateLocationFrom->GetID(), lebRateLocationTo->GetID()}, [this, vat](db::DataSet& Row) {
                                  ui::TreeItem* item = AnElTree->AddItem(nullptr);
                                  item->SetTag(Row.FieldByName(QStringLiteral("RateID")).AsInteger());
                                  SetCell(item, rcFrom, Row.FieldByName(QStringLiteral("LocFrom")).AsString());
                                  SetCell(item, rcTo, Row.FieldByName(QStringLiteral("LocTo")).AsString());
                                  SetCell(item, rcRateBand, Row.FieldByName(QStringLiteral("RateBand")).AsString());
                                  SetCell(item, rcUnit1, fn::VariantToNumber(Row.FieldByName(QStringLiteral("Unit1")).Value(), WholeFormat));
                                  SetCell(item, rcUnit2, fn::VariantToNumber(Row.FieldByName(QStringLiteral("Unit2")).Value(), WholeFormat));
                                  SetCell(item, rcRate1, fn::VariantToNumber(Row.FieldByName(QStringLiteral("Rate1")).Value(), RateFormat));
                                  SetCell(item, rcRate2, fn::VariantToNumber(Row.FieldByName(QStringLiteral("Rate2")).Value(), RateFormat));
                                  const rtl::Currency excl = RatePerMinute(Row.FieldByName(QStringLiteral("RatePerMinExcl")).Value());
                                  // NoRate is a marker, not an amount, so both per-minute cells
                                  // stay blank and no VAT is added to it.
                                  const bool none = excl == NoRate;
                                  SetCell(item, rcRateExcl, none ? QString() : RateText(excl));
                                  SetCell(item, rcRateIncl, none ? QString() : RateText(RateInclVAT(excl, vat)));
                                  // Filled by EditDiscount alone. Discounts live only in these
                                  // cells, so the next search drops them.
                                  SetCell(item, rcDiscount, QString());
                                  SetCell(item, rcDiscounted, QString());
                              });
    } catch (const EDataSetEmpty&) {
        // No rates between the two locations is a normal result and leaves an empty tree.
        AnElTree->Clear();
    }
    UpdateActions();
}

void TfrRatesModule::EditDiscount()
{
    ui::TreeItem* row = AnElTree->Selected();
    if (!row)
        return;
    // Offers the discount entered before, so it can be corrected instead of typed again.
    QString answer = row->CellText(rcDiscount);
    if (!fn::InputQueryMaxLen(QStringLiteral("Discount%"), QStringLiteral("Discount"), 255, answer))
        return;
    // Text that cannot be read becomes -1 and so meets the same range error as a negative number.
    long double discount = -1;
    if (!ReadRateText(answer, discount))
        discount = -1;
    // Taken at double precision, as typed.
    discount = double(discount);
    // Both ends are allowed: 0 and 100 pass, 100.01 does not.
    if (discount < 0 || discount > 100)
        throw EOrvoException(QStringLiteral("Discount must be 0.00 to 100.00"));
    // Worked out from the undiscounted rate shown in the row, so a second discount replaces the
    // first and does not add to it. A row with a blank rate counts as 0.
    long double excl = 0;
    if (!ReadRateText(row->CellText(rcRateExcl), excl))
        excl = 0;
    SetCell(row, rcDiscount, rtl::FormatFloat(QStringLiteral("##0.00"), discount));
    SetCell(row, rcDiscounted, RateText(DiscountedRate(rtl::Currency(excl), discount)));
}

void TfrRatesModule::ReloadData()
{
    TfrOrvoBaseELTree::ReloadData();
    RefreshRates();
}

void TfrRatesModule::RefreshRates()
{
    ClearDetails();
    CloseHistory();
    // The entries hold child positions of types that Load is about to discard, so they have to go
    // first.
    eltHistory->clear();
    // The new type rows start as not read, so their rate sets are fetched afresh. The chosen
    // locations are kept for the next search.
    Load(FTariffTypeID, FContractOutTariffTypeID);
    ClearRates();
}

void TfrRatesModule::ChooseLocation(TkvxLabelEditButtonXID* Chooser)
{
    QWidget* parent = window();
    // The window takes no input while the picker is open. Each way out has to enable it again,
    // which is why the catch does so before it rethrows; otherwise an error would leave the window
    // dead.
    parent->setEnabled(false);
    try {
        std::unique_ptr<TfmSelectLocation> picker(TfmBasic::Create<TfmSelectLocation>());
        if (picker->ShowModal() == ui::ModalResult::mrOk) {
            // The ID and the text are set together, because Search uses the ID while the user sees
            // the text. On cancel both stay.
            Chooser->SetID(picker->SelectedID());
            Chooser->EditControl().SetText(picker->SelectedDescription());
        }
    } catch (...) {
        parent->setEnabled(true);
        throw;
    }
    parent->setEnabled(true);
}

void TfrRatesModule::ClearLocation(TkvxLabelEditButtonXID* Chooser)
{
    Chooser->SetID(-1);
    Chooser->EditControl().SetText(QString());
}

void TfrRatesModule::UpdateActions()
{
    // The same test as in Search, so the action is enabled exactly when a search would run.
    const bool chosen = ChosenRateSetID() > 0;
    secaSearch->SetEnabled(chosen);
    // An open history can be closed even when no rate set is chosen.
    secaHistory->SetEnabled(chosen || FHistoryOpen);
    // A discount needs a row to go into.
    secaEdit->SetEnabled(AnElTree->Selected() != nullptr);
}
