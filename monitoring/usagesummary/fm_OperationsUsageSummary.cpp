/*
 * Shows usage totals in a flat list whose first five column headers double as three-state switches
 * for the breakdowns. FLevels holds those five states; header clicks and the preset radio buttons
 * both change it through SetUsageSummaryLevel, and the checked radio button is worked out from it
 * afterwards. Load keeps the allocations, queries with the current dates and levels into FRows,
 * and FillList rebuilds the list from FRows. Changing a level or a date leaves the rows alone
 * until Load runs again, either from the caller or from the refresh action.
 */
#include "fm_OperationsUsageSummary.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {
// A 12 by 12 check box as the style draws it: unticked, ticked or greyed.
QIcon CheckBoxPicture(QStyle::StateFlag State)
{
    // A new pixmap has undefined content, so it is made transparent before the style draws on it;
    // otherwise stray pixels could show around the box.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 12, 12);
    option.state = QStyle::State_Enabled | State;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return QIcon(pixmap);
}
} // namespace

TfmOperationsUsageSummary::TfmOperationsUsageSummary(QWidget* AOwner)
    : TfmUtilViewControlBar(AOwner), FLineAllocations(std::make_unique<TOrvoLineAllocationList>())
{
    setObjectName(QStringLiteral("fmOperationsUsageSummary"));
    setWindowTitle(QStringLiteral("Operations Usage Summary"));
    resize(900, 520);
    secaRefresh->setText(QStringLiteral("&Refresh"));
    // Hands Load the form's own list, the case that Load's address check is there for.
    secaRefresh->OnExecute = [this](TSecureAction&) { Load(*FLineAllocations); };
    secaClose->setText(QStringLiteral("&Close"));
    secaClose->setShortcut(QKeySequence(Qt::Key_Escape));
    secaClose->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget; adding it to the window lets
    // Escape close the form wherever the focus is inside it.
    addAction(secaClose);
    secaClose->OnExecute = [this](TSecureAction&) { CloseWithResult(ui::ModalResult::mrOk); };

    using namespace ui::layout;
    auto* body = new QWidget(this);
    // The builder is given the addresses of the member pointers, and the code below uses the
    // widgets through them, so this has to come before any of that setup.
    Column{Row{Group{QStringLiteral("Date Range:"),
                     Form{{QStringLiteral("From:"), DateEdit{&dtpFrom, "dtpFrom"}.DisplayFormat(QStringLiteral("yyyy/MM/dd"))},
                          {QStringLiteral("To:"), DateEdit{&dtpTo, "dtpTo"}.DisplayFormat(QStringLiteral("yyyy/MM/dd"))}}},
               Group{QStringLiteral("Summary Level(s)"),
                     Row{Check{&rbNone, "rbNone", UsageSummaryChoiceCaptions[0]}, Check{&rbLineNo, "rbLineNo", UsageSummaryChoiceCaptions[1]},
                         Check{&rbAll, "rbAll", UsageSummaryChoiceCaptions[2]},
                         Check{&rbNonStandard, "rbNonStandard", UsageSummaryChoiceCaptions[3]}}},
               Stretch()},
           Widget{&lvSummary, "lvSummary"}.Grow(1)}
        .AttachTo(body);
    MainLayout()->addWidget(body, 1);
    dtpFrom->setCalendarPopup(true);
    dtpTo->setCalendarPopup(true);
    // It only shows that the levels match no preset.
    rbNonStandard->setAttribute(Qt::WA_TransparentForMouseEvents);
    rbNonStandard->setFocusPolicy(Qt::NoFocus);
    // Connected to clicked, which setChecked does not emit, so ShowChoice can check a button
    // without setting off ChoosePreset again.
    for (TUsageSummaryChoice c : {TUsageSummaryChoice::None, TUsageSummaryChoice::LineNo, TUsageSummaryChoice::All})
        ui::Connect(ChoiceButton(c), &QRadioButton::clicked, this, [this, c] { ChoosePreset(c); });

    // The order must match the column enum in the header and the order in which FillList adds its
    // texts. The first five must also match the indexes of FLevels.
    lvSummary->SetSections({QStringLiteral("Grouping"), QStringLiteral("Service"), QStringLiteral("Line No."), QStringLiteral("Place"),
                            QStringLiteral("Dial Code"), QStringLiteral("Call Count"), QStringLiteral("Usage (mins"),
                            QStringLiteral("First Call DT"), QStringLiteral("Last Call DT")});
    lvSummary->setRootIsDecorated(false);
    lvSummary->SetMultiSelect(true);
    // sectionClicked is emitted only while the sections are clickable.
    lvSummary->header()->setSectionsClickable(true);
    // Same size as the pictures from CheckBoxPicture, so they are shown unscaled.
    lvSummary->header()->setIconSize(QSize(12, 12));
    ui::Connect(lvSummary->header(), &QHeaderView::sectionClicked, this, [this](int Section) {
        // Sections 0 to 4 have a level. The count, usage and date columns, 5 to 8, must be kept
        // out because FLevels has only five elements.
        if (Section <= colDialCode)
            CycleUsageSummaryLevel(Section);
    });

    actCopyAll = NewSecureAction(ActionList1, "actCopyAll", QStringLiteral("All"), {},
                                 [this] { CopyElTreeToClipboard(lvSummary, false, false, false); });
    actCopySelected = NewSecureAction(ActionList1, "actCopySelected", QStringLiteral("Selected"), {},
                                      [this] { CopyElTreeToClipboard(lvSummary, false, true, false); });
    pmSummary = new QMenu(lvSummary);
    QMenu* copy = pmSummary->addMenu(QStringLiteral("Copy"));
    copy->addAction(actCopyAll);
    copy->addAction(actCopySelected);
    lvSummary->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position relative to its viewport, not to the whole widget, so
    // the viewport has to do the mapping; mapping from lvSummary would misplace the menu by the
    // height of the header.
    ui::Connect(lvSummary, &QWidget::customContextMenuRequested, pmSummary,
                [this](const QPoint& At) { pmSummary->popup(lvSummary->viewport()->mapToGlobal(At)); });

    // The last three whole days before the server's today, and the week before them.
    const rtl::TDateTime to = rtl::IncHour(TOrvoDefaults::ServerToday(), -72);
    // If the server's today is the 20th, To becomes the 17th (72 hours back) and From the 10th (a
    // further 168 hours, or seven days).
    dtpTo->setDate(rtl::ToQDate(to));
    dtpFrom->setDate(rtl::ToQDate(rtl::IncHour(to, -168)));

    // The index is the level: 0 unticked, 1 ticked, 2 greyed. The pictures must exist before the
    // loop below, since SetUsageSummaryLevel puts them on the headers.
    FLevelImages[0] = CheckBoxPicture(QStyle::State_Off);
    FLevelImages[1] = CheckBoxPicture(QStyle::State_On);
    FLevelImages[2] = CheckBoxPicture(QStyle::State_NoChange);
    for (int i = 0; i < 5; ++i)
        SetUsageSummaryLevel(i, FLevels[std::size_t(i)]);
    // FLevels starts as all zeros, which matches the "None" preset, so the form opens with that
    // button checked.
    ShowChoice();
}

// Defined here because the header only forward-declares TOrvoLineAllocationList, and the
// unique_ptr needs the complete type to delete it.
TfmOperationsUsageSummary::~TfmOperationsUsageSummary() = default;

void TfmOperationsUsageSummary::Load(const TOrvoLineAllocationList& LineAllocations)
{
    // On a refresh the argument is the kept list itself, so there is nothing to copy and the list
    // is not assigned to itself.
    if (&LineAllocations != FLineAllocations.get())
        FLineAllocations->Assign(LineAllocations);
    // End date first, then start date, as the method declares them. If opening the query throws,
    // FRows and the visible list both still show the previous result.
    FSummary.GetUsageSummaryInfo(*FLineAllocations, FRows, FLevels, dtpTo->date(), dtpFrom->date());
    FillList();
}

// Index must be 0 to 4 and Level 0 to 2; neither is checked before it is used as an array index.
// The radio buttons are not touched, so callers follow up with ShowChoice, once, after their last
// change.
void TfmOperationsUsageSummary::SetUsageSummaryLevel(int Index, int Level)
{
    FLevels[std::size_t(Index)] = Level;
    lvSummary->headerItem()->setIcon(Index, FLevelImages[Level]);
    lvSummary->headerItem()->setData(Index, Qt::UserRole, Level);
}

void TfmOperationsUsageSummary::CycleUsageSummaryLevel(int Index)
{
    // From the "Line No" levels {0, 0, 0, 2, 2}, a click on Place turns its 2 into 0. The result
    // {0, 0, 0, 0, 2} fits no preset, so "Non Standard" is checked. Two more clicks go through 1
    // back to 2, and "Line No" is checked again.
    SetUsageSummaryLevel(Index, NextUsageSummaryLevel(FLevels[std::size_t(Index)]));
    ShowChoice();
}

// Overwrites all five levels, including any set by header clicks. Passing NonStandard gives all
// zeros, so "None" ends up checked.
void TfmOperationsUsageSummary::ChoosePreset(TUsageSummaryChoice Choice)
{
    const TUsageSummaryLevels levels = UsageSummaryPreset(Choice);
    for (int i = 0; i < 5; ++i)
        SetUsageSummaryLevel(i, levels[std::size_t(i)]);
    ShowChoice();
}

// Worked out from the levels on each call and not stored, so it cannot disagree with the headers.
TUsageSummaryChoice TfmOperationsUsageSummary::Choice() const { return ChoiceOfUsageSummaryLevels(FLevels); }

QRadioButton* TfmOperationsUsageSummary::ChoiceButton(TUsageSummaryChoice Choice) const
{
    switch (Choice) {
    case TUsageSummaryChoice::None:
        return rbNone;
    case TUsageSummaryChoice::LineNo:
        return rbLineNo;
    case TUsageSummaryChoice::All:
        return rbAll;
    default:
        return rbNonStandard;
    }
}

void TfmOperationsUsageSummary::ShowChoice() { ChoiceButton(Choice())->setChecked(true); }

void TfmOperationsUsageSummary::FillList()
{
    lvSummary->BeginUpdate();
    lvSummary->Clear();
    // Cells are added by position: SetText fills column 0 and each AddColumnText the next one, up
    // to column 8. A new column needs its place here, in the enum and in the section titles.
    for (const auto& row : FRows) {
        ui::TreeItem* item = lvSummary->AddItem();
        item->SetParentColors(false);
        item->SetColor(Qt::black);
        item->SetBkColor(Qt::white);
        item->SetRowBkColor(Qt::white);
        item->SetUseBkColor(true);
        item->SetText(row->Grouping);
        for (const QString& text : {row->Service, row->LineNo, row->Location, row->LocCode, QString::number(row->CallCount),
                                    QString::number(row->UsageMins), row->FirstCallDateTime->GetAsString(),
                                    row->LastCallDateTime->GetAsString()})
            item->AddColumnText(text);
        // Only an exact "<all>" in the grouping column turns red; the same text in another
        // breakdown's column stays black.
        if (row->Grouping == AllGrouping)
            item->SetCellStyle(colGrouping, {.Color = QColor(Qt::red)});
    }
    lvSummary->EndUpdate();
}
