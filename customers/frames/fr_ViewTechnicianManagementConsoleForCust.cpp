/*
 * Shows two read-only grids and turns the selected row into an HTML page, which is written to a
 * temporary file and opened in the viewer picked under "View in:". The data module is created on
 * first need and feeds both grids. Menu and double click run the same action for a grid; it
 * fetches the row's HTML and hands it to ShowDetails. UpdateActions ties both actions to the
 * selected rows, so it runs again after a load, a clear or a change of row.
 */
#include "fr_ViewTechnicianManagementConsoleForCust.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/browser/fm_OrvoWebBrowser.h"
#include "shell/browser/un_WebEngine.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "tasks_comms/technicians/dm_TechnicianManagementConsole.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

namespace {

const QString TempFileName = QStringLiteral("TheOrvoTMC_temp.htm");
const QString HistoryLogCaption = QStringLiteral("Technician Log - Details");
const QString BandwidthCaption = QStringLiteral("Technician Log - Bandwidth");

// The page in a new file only the user may read.
QString WriteTempPage(const QString& HTML)
{
    const QString name = fn::GetTmpFileName(TempFileName);
    QFile file(name);
    // setPermissions fails on a file that does not exist, so GetTmpFileName must already have
    // created it. The rights are set before the text goes in; in the other order the written page
    // would for a moment have the file's initial rights.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(HTML.toUtf8()) < 0)
        throw rtl::EStreamError(QStringLiteral("Cannot write file \"%1\". %2").arg(name, file.errorString()));
    // Closing flushes the buffered text, so the viewer that gets the name finds the page complete.
    file.close();
    return name;
}

void ShowInBrowserWindow(const QString& Caption, const QString& FileName)
{
    // The guarded pointer turns null if the window is destroyed during its modal run; deleting
    // null does nothing, so the window is not freed twice.
    QPointer<TfmOrvoWebBrowser> window = TfmBasic::Create<TfmOrvoWebBrowser>();
    window->setWindowTitle(Caption);
    // Subtracting the window's own middle gives its top left corner: with 1920 x 1040 available
    // from 0,0 and a window of 800 x 600, (959,519) - (399,299) = (560,220). Without a primary
    // screen the position is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->Navigate(QUrl::fromLocalFile(FileName).toString());
    window->ShowModal();
    delete window.data();
}

// Works as a white list: a column whose field is not in Titles is hidden. Case is ignored, so a
// field LOGDATE still gets the title given for "LogDate".
void TitleGrid(ui::DataGrid& Grid, const QList<std::pair<QString, QString>>& Titles)
{
    for (int c = 0; c < Grid.ColumnCount(); ++c) {
        const QString field = Grid.ColumnFieldName(c);
        bool shown = false;
        for (const auto& [name, title] : Titles)
            if (field.compare(name, Qt::CaseInsensitive) == 0) {
                Grid.SetColumnTitle(c, title);
                shown = true;
            }
        Grid.SetColumnVisible(c, shown);
    }
}

} // namespace

TfrViewTechnicianManagementConsoleForCust::TfrViewTechnicianManagementConsoleForCust(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frViewTechnicianManagementConsoleForCust"));
    using namespace ui::layout;
    const auto readOnly = [](ui::DataGrid& Grid) { Grid.setEditTriggers(QAbstractItemView::NoEditTriggers); };
    Column{Tabs{&pcConsole, "pcConsole",
                Tab{&tsHistoryLog, "tsHistoryLog", "History Log",
                    Column{Check{&chkIncludeArchived, "chkIncludeArchived", "Include Archived?"},
                           Widget{&dbgHistoryLog, "dbgHistoryLog"}.Setup(readOnly).Grow(1)}},
                Tab{&tsBandwidth, "tsBandwidth", "Bandwidth", Widget{&dbgBandwidth, "dbgBandwidth"}.Setup(readOnly)}}
               .Grow(1),
           Panel{&pnlViewIn, "pnlViewIn", Row{"View in:", Combo{&cbxViewIn, "cbxViewIn"}, Stretch()}}}
        .Margins(0)
        .AttachTo(this);
    pcConsole->setDocumentMode(true);
    // ShowDetails goes by position: 0 is this entry, 1 the browser window, so the order must stay.
    // ShowInBrowserHook adds the second entry only if it is set before the frame is constructed.
    cbxViewIn->addItem(QStringLiteral("Default HTML Viewer"));
    // The browser window exists only in a build with the web engine.
    if (TOrvoWebEngine::ModuleInstalled() || ShowInBrowserHook)
        cbxViewIn->addItem(QStringLiteral("Orvo Edge Browser"));
    cbxViewIn->setCurrentIndex(cbxViewIn->count() > 0 ? 0 : -1);
    pnlViewIn->setVisible(true);

    // Show is a pointer to a member function, so one lambda serves both grids; the frame owns the
    // actions as their parent.
    const auto viewDetails = [this](const char* Name, int SecurityID, void (TfrViewTechnicianManagementConsoleForCust::*Show)()) {
        auto* action = new TSecureAction(QStringLiteral("View Details"), this);
        action->setObjectName(QLatin1String(Name));
        action->SetSecurityID(SecurityID);
        action->OnExecute = [this, Show](TSecureAction&) { (this->*Show)(); };
        return action;
    };
    secaShowHistoryLog = viewDetails("secaShowHistoryLog", 390, &TfrViewTechnicianManagementConsoleForCust::ShowHistoryLogDetails);
    secaShowBandwidth = viewDetails("secaShowBandwidth", 391, &TfrViewTechnicianManagementConsoleForCust::ShowBandwidthDetails);
    // Selector is a reference to the frame's pointer member, so the assignment inside fills
    // HistoryLogColumns or BandwidthColumns.
    const auto popup = [this](ui::DataGrid* Grid, TSecureAction* View, TDbGridColumnSelector*& Selector) {
        auto* menu = new QMenu(Grid);
        menu->addAction(View);
        QAction* columns = menu->addAction(QStringLiteral("Columns"));
        Selector = new TDbGridColumnSelector(Grid, columns);
        Grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports this position in viewport coordinates; mapping it from the grid
        // itself would shift the menu by the headers and frame.
        ui::Connect(Grid, &QWidget::customContextMenuRequested, menu,
                    [Grid, menu](const QPoint& At) { menu->popup(Grid->viewport()->mapToGlobal(At)); });
    };
    popup(dbgHistoryLog, secaShowHistoryLog, HistoryLogColumns);
    popup(dbgBandwidth, secaShowBandwidth, BandwidthColumns);
    dbgHistoryLog->OnDblClick = [this](int, int) { TfrBasic::ExecuteAction(secaShowHistoryLog); };
    dbgBandwidth->OnDblClick = [this](int, int) { TfrBasic::ExecuteAction(secaShowBandwidth); };
    dbgHistoryLog->OnSelectionChanged = [this] { UpdateActions(); };
    dbgBandwidth->OnSelectionChanged = [this] { UpdateActions(); };
    // After Clear the customer ID is -1 and a toggle loads nothing; the next Load reads the box
    // anyway.
    ui::Connect(chkIncludeArchived, &QCheckBox::toggled, this, [this] {
        if (GetCustID() > 0)
            Load();
    });
    // Needs both actions to exist. There is no data module yet, so both start disabled.
    UpdateActions();
}

// The grids are child widgets and are destroyed by the base class, after FConsole has gone.
// Detaching them here keeps them from holding datasets of a deleted module.
TfrViewTechnicianManagementConsoleForCust::~TfrViewTechnicianManagementConsoleForCust()
{
    dbgHistoryLog->SetDataSet(nullptr);
    dbgBandwidth->SetDataSet(nullptr);
}

// Creates the module and attaches both grids in one step, so a grid has a dataset as soon as the
// module exists. Code that must not create it tests FConsole instead.
TdmTechnicianManagementConsole& TfrViewTechnicianManagementConsoleForCust::Console()
{
    if (!FConsole) {
        FConsole = std::make_unique<TdmTechnicianManagementConsole>();
        dbgHistoryLog->SetDataSet(FConsole->qryViewTechnicianManagementConsoleForCust);
        dbgBandwidth->SetDataSet(FConsole->qryViewCustBandwidth);
    }
    return *FConsole;
}

void TfrViewTechnicianManagementConsoleForCust::Load()
{
    TfrCustInfo::Load();
    Console().LoadHistoryLog(GetCustID(), chkIncludeArchived->isChecked());
    Console().LoadBandwidth(GetCustID());
    // Runs after both lists are loaded, because it goes through the columns the grids have at that
    // moment.
    TitleColumns();
    UpdateActions();
}

void TfrViewTechnicianManagementConsoleForCust::Clear()
{
    TfrCustInfo::Clear();
    // A frame that was never loaded has nothing to close, and calling Console() here would create
    // the module for no use.
    if (FConsole)
        FConsole->CloseAllDatasets();
    SetCustID(-1);
    UpdateActions();
}

void TfrViewTechnicianManagementConsoleForCust::Intitialize() { pcConsole->setCurrentWidget(tsHistoryLog); }

void TfrViewTechnicianManagementConsoleForCust::CheckViewPerm()
{
    TfrCustInfo::CheckViewPerm();
    // The page and its "View Details" action share one security ID, 391, so a change to the
    // action's ID moves the page's permission with it.
    fn::SetTabSheetVisible(pcConsole, pcConsole->indexOf(tsBandwidth), fn::HasViewPermission(secaShowBandwidth->GetSecurityID()));
}

void TfrViewTechnicianManagementConsoleForCust::TitleColumns()
{
    TitleGrid(*dbgHistoryLog, {{QStringLiteral("LogDate"), QStringLiteral("Log Date")},
                               {QStringLiteral("JobRef"), QStringLiteral("JobRef")},
                               {QStringLiteral("BriefSummary"), QStringLiteral("Brief Summary")}});
    TitleGrid(*dbgBandwidth, {{QStringLiteral("Network"), QStringLiteral("Network")}, {QStringLiteral("Date"), QStringLiteral("Date")}});
}

// An action is enabled only when its list has a selected ID above 0; without a data module both
// are off.
void TfrViewTechnicianManagementConsoleForCust::UpdateActions()
{
    secaShowHistoryLog->SetEnabled(FConsole && FConsole->GetSelectedHistoryLogID() > 0);
    secaShowBandwidth->SetEnabled(FConsole && FConsole->GetSelectedBandwidthID() > 0);
}

// Does not check the ID itself: it relies on the action being enabled only for a selected row.
void TfrViewTechnicianManagementConsoleForCust::ShowHistoryLogDetails()
{
    ShowDetails(Console().GetHistoryLogItemHTML(Console().GetSelectedHistoryLogID()), HistoryLogCaption);
}

void TfrViewTechnicianManagementConsoleForCust::ShowBandwidthDetails()
{
    ShowDetails(Console().GetCustBandwidthHTML(Console().GetSelectedBandwidthID()), BandwidthCaption);
}

void TfrViewTechnicianManagementConsoleForCust::ShowDetails(const QString& HTML, const QString& Caption)
{
    const QString file = WriteTempPage(HTML);
    // Index 1 exists only if the constructor added the browser entry; any other index falls
    // through to the system's viewer.
    if (cbxViewIn->currentIndex() == 1) {
        if (ShowInBrowserHook)
            ShowInBrowserHook(Caption, file);
        else
            ShowInBrowserWindow(Caption, file);
        return;
    }
    // The viewer gets the plain file path, while ShowInBrowserWindow turns the same path into a
    // file URL.
    TShellOpen::OpenURL(file);
}
