/*
 * Lets the user filter inbound reconciliation data, lists the result in a tree and saves it to a
 * text file. The filters are read when LoadData runs, which passes them to a data module and adds
 * one tree row per callback. The detail level and the ticked usage types together decide which
 * columns show. A line can be put into the filter from a picker window or from the selected row.
 */
#include "fr_RptBillingRecon.h"
#include "dm_RptBillingRecon.h"
#include "billing/accountcodes/fr_SelectAccountCode.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

TfrRptBillingRecon::TfrRptBillingRecon(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frRptBillingRecon"));
    AnElTree->SetSections(billingrecon::ColumnCaptions());
    AnElTree->setRootIsDecorated(false);
    secaWriteToFile->setVisible(false);

    actViewLines1 = TfmBasic::NewSecureAction(this, "actViewLines1", QStringLiteral("..."), QString(), [this] { actViewLines1Execute(); });
    secaCopySelectedLineToFilter = TfmBasic::NewSecureAction(this, "secaCopySelectedLineToFilter", QStringLiteral("Selected LineNo -> filter"),
                                                             QString(), [this] { secaCopySelectedLineToFilterExecute(); });
    secaSaveToText = TfmBasic::NewSecureAction(this, "secaSaveToText", QStringLiteral("Save to text"), QStringLiteral("Save to text"),
                                               [this] { secaSaveToTextExecute(); });
    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    frSelectAccountCode = TfrBasic::Create<TfrSelectAccountCode>(this);
    {
        using namespace ui::layout;
        QWidget* pnlFilter = nullptr;
        Panel{&pnlFilter, "pnlFilter",
              Row{Column{frSelectInService,
                         Row{"Line No.: ", Edit{&edtLineNo, "edtLineNo"}.MaxLength(20), ToolButton{&btnLineNo, "btnLineNo", actViewLines1}},
                         Row{"Country: ", Combo{&cboCountry, "cboCountry"}}},
                  Tabs{&pcPeriod, "pcPeriod", Tab{&tsBillingMonth, "tsBillingMonth", "Billing Month", frSelectAccountCode},
                       Tab{&tsDateRange, "tsDateRange", "Date Range",
                           Row{"From:", DateEdit{&dtpFrom, "dtpFrom"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")), "To:",
                               DateEdit{&dtpTo, "dtpTo"}.DisplayFormat(QStringLiteral("yyyy/MM/dd"))}}},
                  Column{Row{"Detail level?", Combo{&cboSummary, "cboSummary"}},
                         Row{"Usage types columns to show", Widget{&eltUsageTypeToShow, "eltUsageTypeToShow"}}},
                  ToolButton{&btnSaveToText, "btnSaveToText", secaSaveToText}, Stretch()}}
            .AddTo(static_cast<QBoxLayout*>(layout()), 0);
    }
    // The button shows the picture only.
    btnSaveToText->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ResourceHelper::AddActionImages(ImageList)(secaSaveToText, QStringLiteral("SaveDisk"));
    cboCountry->addItems({QStringLiteral("South Africa"), QStringLiteral("Namibia")});
    cboCountry->setCurrentIndex(0);
    cboSummary->addItems(billingrecon::DetailLevelCaptions());
    cboSummary->setCurrentIndex(billingrecon::dlMSISDN);
    // UsageTypes reads these rows by position, so a change of order here needs the same change
    // there.
    for (const char* usage : {"Voice Minutes", "Data kB", "SMS Parts"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(usage), eltUsageTypeToShow);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    eltUsageTypeToShow->setMaximumHeight(64);
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    // The last day of this month is the first of the next month less one day: on 15 February 2023
    // that is 1 March minus 1, or 28 February. Both dates are set before the handlers are
    // connected, so dtpFromChange does not run for them.
    dtpTo->setDate(rtl::ToQDate(rtl::IncMonth(rtl::StartOfTheMonth(today), 1) - 1));
    dtpFrom->setDate(rtl::ToQDate(rtl::StartOfTheMonth(today)));
    ui::Connect(dtpFrom, &QDateEdit::dateChanged, this, [this] { dtpFromChange(); });
    ui::Connect(dtpTo, &QDateEdit::dateChanged, this, [this] { dtpFromChange(); });
    ui::Connect(cboSummary, &QComboBox::currentIndexChanged, this, [this] { cboSummaryChange(); });
    ui::Connect(eltUsageTypeToShow, &QListWidget::itemChanged, this, [this] { ApplyColumnLayout(); });
    // Puts the action at the top of the menu. On an empty menu value(0) is null, and insertAction
    // then appends.
    pumElTree->insertAction(pumElTree->actions().value(0), secaCopySelectedLineToFilter);
    // Captures the handler already installed and calls it first, so the inherited selection
    // behaviour is kept.
    AnElTree->OnSelectionChanged = [this, base = AnElTree->OnSelectionChanged] {
        if (base)
            base();
        secaCopySelectedLineToFilter->SetEnabled(AnElTree->Selected() != nullptr);
    };
    secaCopySelectedLineToFilter->SetEnabled(false);
    // The level was chosen before its signal was connected, so the matching controls and columns
    // are set up by this direct call.
    cboSummaryChange();
}

// An empty selection has index -1, which is raised to 0 so that the result can serve as a level.
int TfrRptBillingRecon::DetailLevel() const { return std::max(0, cboSummary->currentIndex()); }

// Derived from list position: South Africa at index 0 gives 1 and Namibia gives 2, so reordering
// the list would change the IDs.
int TfrRptBillingRecon::CountryID() const { return cboCountry->currentIndex() + 1; }

// The tab in front decides whether the account code or the date range applies.
bool TfrRptBillingRecon::UseAccID() const { return pcPeriod->currentWidget() == tsBillingMonth; }

billingrecon::TUsageTypes TfrRptBillingRecon::UsageTypes() const
{
    auto ticked = [this](int Row) { return eltUsageTypeToShow->item(Row)->checkState() == Qt::Checked; };
    return {ticked(0), ticked(1), ticked(2)};
}

// Sets visibility for every column on each call, so nothing is left over from an earlier level or
// set of ticks. The caption of column 11 depends on the layout too.
void TfrRptBillingRecon::ApplyColumnLayout()
{
    const billingrecon::TColumnLayout layout = billingrecon::ColumnLayout(DetailLevel(), UsageTypes());
    AnElTree->SetSectionText(11, layout.DateTimeCaption);
    for (int c = 0; c < billingrecon::ColumnCount; ++c)
        AnElTree->SetSectionVisible(c, layout.Visible[c]);
}

// Serves both date edits and always moves the end date. With From at 2024/03/10 and To at
// 2024/03/05, To becomes 2024/03/10. Setting it fires this handler again, but the dates are then
// equal and it stops.
void TfrRptBillingRecon::dtpFromChange()
{
    if (dtpTo->date() < dtpFrom->date())
        dtpTo->setDate(dtpFrom->date());
}

void TfrRptBillingRecon::cboSummaryChange()
{
    const int level = DetailLevel();
    edtLineNo->setVisible(level == billingrecon::dlDetailed);
    btnLineNo->setVisible(level == billingrecon::dlDetailed);
    frSelectInService->SetIncludeAllServices(level > billingrecon::dlDetailed);
    // Rows already listed were loaded for the earlier level, so the columns are left alone here
    // and LoadData lays them out after the next load.
    if (AnElTree->TopCount() == 0)
        ApplyColumnLayout();
}

void TfrRptBillingRecon::LoadData()
{
    TdmRptBillingRecon dm;
    AnElTree->Clear();
    BeginUpdate();
    // The guard pairs EndUpdate with BeginUpdate even if Load throws, so the frame is not left in
    // its updating state.
    const auto done = qScopeGuard([this] { EndUpdate(); });
    // The account code and both dates are passed whichever tab is in front; UseAccID says which of
    // them to go by.
    dm.Load(frSelectInService->GetItems()->GetSelectedID(), edtLineNo->text(), CountryID(), UseAccID(),
            frSelectAccountCode->GetItems()->GetSelectedID(), rtl::FromQDate(dtpFrom->date()), rtl::FromQDate(dtpTo->date()),
            DetailLevel(), [this](const QString& Text, const QStringList& Columns) {
                ui::TreeItem* item = AnElTree->AddItem();
                item->SetText(Text);
                item->SetColumnTexts(Columns);
            });
    ApplyColumnLayout();
}

// Refreshes first, then makes the first row both the selected and the current one, clearing any
// other selection. An empty result leaves nothing selected.
void TfrRptBillingRecon::Execute()
{
    ExecuteAction(actRefresh);
    if (AnElTree->TopCount() > 0) {
        AnElTree->DeselectAll();
        AnElTree->TopItem(0)->SetSelected(true);
        AnElTree->setCurrentItem(AnElTree->TopItem(0));
    }
}

void TfrRptBillingRecon::actViewLines1Execute()
{
    std::unique_ptr<TfmViewLines> picker(TfmBasic::Create<TfmViewLines>());
    picker->SetInboundServiceID(frSelectInService->GetItems()->GetSelectedID());
    // Leaving the picker any other way keeps the line and service filters as they were.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    edtLineNo->setText(picker->GetSelectedText());
    edtLineNo->setProperty("LineID", picker->GetSelectedID());
    // The picker answers before the service list has caught up with it.
    const int serviceID = picker->GetSelectedServiceID();
    // The service ID is copied beforehand because the picker is destroyed when this method
    // returns. The QPointer turns null if the frame goes away before the timer fires.
    ui::SingleShot(LineServiceDelayMs, this, [self = QPointer(this), serviceID] {
        if (self)
            self->SelectLineService(serviceID);
    });
}

void TfrRptBillingRecon::SelectLineService(int ServiceID)
{
    try {
        IIdentityDescriptionPtr item;
        frSelectInService->GetItems()->SelectID(ServiceID, item);
    } catch (const std::exception&) {
        // A service the selector does not list stays unselected.
    }
}

// Takes the text of column 1 and does nothing without a selected row. The edit's limit cuts text
// longer than 20 characters.
void TfrRptBillingRecon::secaCopySelectedLineToFilterExecute()
{
    if (ui::TreeItem* item = AnElTree->Selected())
        edtLineNo->setText(item->ColumnText(1));
}

void TfrRptBillingRecon::secaSaveToTextExecute()
{
    // The writer is created at the first save and reused, while the file name is set again each
    // time, so every save starts from the proposed Results.txt.
    if (!FWriter)
        FWriter = TkvxWriteToFile::NewResultsWriter(this, AnElTree);
    const QString folder = SaveFolderHook ? SaveFolderHook() : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    FWriter->SetFileName(QDir(folder).filePath(QStringLiteral("Results.txt")));
    FWriter->Execute();
}
