/*
 * Runs the program's main window. The constructor builds the child window area, the status panels,
 * the timers and, from a table of rows, the menus, then loads the permission set that decides
 * which entries are enabled and visible. A menu click goes through its row's action to ShowForm,
 * which brings up an open child window or creates one from a registered factory, or to RunCommand.
 * Closing runs through closeEvent, where FCloseWithoutWarning skips the question and a child that
 * stays open stops the exit. Hooks set in shared classes refer to this window, so the destructor
 * clears them.
 */
#include "fm_Main.h"
#include "platform/report/report_Printers.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_InstallConfig.h"
#include "core/session/un_Orvo.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/functions/un_functions.h"
#include "fm_AboutOrvo.h"
#include "shell/base/fm_Basic.h"
#include "fm_NewVersionUpdate.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/dialogs/fm_OrvoFireDACErrorDlg.h"
#include "fm_TimeOut.h"
#include "platform/data/DatabaseError.h"
#include "platform/report/report_PrinterSetup.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "un_Application.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ServerMarkers.h"
#include "shell/base/un_FitToScreen.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "platform/ui/ui_Boundary.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace {
// Set by the constructor and cleared by the destructor; Instance gives null outside that span.
TfmMain* GMainWindow = nullptr;

// The permission refresh re-checks every base window; this hidden one passes
// the check on to the main window, which is not a base window itself.
class TMainWindowPermissionCheck : public TfmBasic {
public:
    explicit TMainWindowPermissionCheck(TfmMain* AMain) : TfmBasic(AMain), FMain(AMain) {}
    void CheckViewPerm() override
    {
        TfmBasic::CheckViewPerm();
        if (FMain)
            FMain->CheckViewPerm();
    }

private:
    TfmMain* FMain;
};

QHash<QString, TFormFactory>& mainFormClasses()
{
    // Created on the first call, so a subsystem may register its form during static
    // initialisation, whatever the order of the units.
    static QHash<QString, TFormFactory> classes;
    return classes;
}

// Registering, removing and looking up all go through this key, which makes class names
// case-insensitive.
QString mainClassKey(const QString& AClassName) { return AClassName.toLower(); }

QString mainClassOf(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }
// The workbench window lives as long as the program (in lower case).
const QLatin1String WorkbenchClass("tfmcustomerservices");

// Only ever widens the panel, so a shorter text later does not make the panels beside it jump.
void mainSizePanel(QLabel* panel, int extra)
{
    const int w = panel->fontMetrics().horizontalAdvance(panel->text()) + extra;
    if (panel->minimumWidth() < w)
        panel->setMinimumWidth(w);
}

// The application's current hint, for StatusBarDebug: every status tip (menu
// entries, tool buttons, any widget with a status tip) and the tool tip of a
// plain widget while the mouse is over it.
class TMainHintTracker : public QObject {
public:
    TMainHintTracker(QStatusBar* ABar, QObject* AOwner) : QObject(AOwner), FBar(ABar) {}

    // Watches the events of the whole application while installed. It returns false, so the
    // watched widgets still get their events.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        return ui::GuardedEvent(AEvent, [&]() -> bool {
            switch (AEvent->type()) {
            case QEvent::StatusTip:
                FBar->showMessage(static_cast<QStatusTipEvent*>(AEvent)->tip());
                break;
            case QEvent::Enter:
                // A widget with a status tip is left out because Qt sends a StatusTip event for
                // it, which the case above shows.
                if (auto* w = qobject_cast<QWidget*>(AWatched); w && w->statusTip().isEmpty() && !w->toolTip().isEmpty())
                    FBar->showMessage(w->toolTip());
                break;
            case QEvent::Leave:
                // Clears the bar only while it still shows this widget's tip; a newer hint from
                // another widget is kept.
                if (auto* w = qobject_cast<QWidget*>(AWatched);
                    w && w->statusTip().isEmpty() && !w->toolTip().isEmpty() && FBar->currentMessage() == w->toolTip())
                    FBar->clearMessage();
                break;
            default:
                break;
            }
            return false;
        });
    }

private:
    QStatusBar* FBar;
};

// Looks for the marker in the exception's own text and then in each single error, since a server
// may report several errors for one statement.
bool mainDatabaseErrorHasMarker(const db::EDatabaseError& e, bool (*has)(const QString&))
{
    if (has(e.Message()))
        return true;
    for (const db::ErrorItem& item : e.Errors())
        if (has(item.Message))
            return true;
    return false;
}
} // namespace

// ---- form classes

void TfmMain::RegisterFormClass(const QString& AClassName, TFormFactory AFactory)
{
    // Registering a name again replaces the earlier factory.
    mainFormClasses().insert(mainClassKey(AClassName), std::move(AFactory));
}

void TfmMain::UnregisterFormClass(const QString& AClassName) { mainFormClasses().remove(mainClassKey(AClassName)); }

bool TfmMain::IsFormClassRegistered(const QString& AClassName)
{
    return mainFormClasses().contains(mainClassKey(AClassName));
}

QStringList TfmMain::RegisteredFormClasses()
{
    return mainFormClasses().keys();
}

QWidget* TfmMain::CreateRegisteredForm(const QString& AClassName)
{
    // An unknown name yields an empty function, which becomes a null result here instead of a
    // failed call.
    const TFormFactory factory = mainFormClasses().value(mainClassKey(AClassName));
    return factory ? factory() : nullptr;
}

TfmMain* TfmMain::Instance() { return GMainWindow; }

void TfmMain::SetProcessFormatSettings()
{
    rtl::TFormatSettings fs;   // the defaults, then the program's fixed values
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    fs.CurrencyDecimals = 2;
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    fs.LongDateFormat = QStringLiteral("yyyy/MM/dd");
    fs.TimeSeparator = QLatin1Char(':');
    fs.TimeAMString = QStringLiteral("AM");
    fs.TimePMString = QStringLiteral("PM");
    fs.ShortTimeFormat = QStringLiteral("HH:mm");
    fs.LongTimeFormat = QStringLiteral("HH:mm:ss");
    // Replaces the settings of the whole process, so text formatted through them shows 9 March
    // 2024 as 2024/03/09 with the short date format.
    rtl::FormatSettings() = fs;
}

// ---- construction

TfmMain::TfmMain(QWidget* AParent) : QMainWindow(AParent), ImageList(std::make_unique<TImageList>())
{
    setObjectName(QStringLiteral("fmMain"));
    // Closing only hides the window; whoever created it destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    GMainWindow = this;
    // Looks the window up at the time of the call instead of capturing it, so a call after its
    // destruction returns false. True means that the window was asked to close, not that it did: a
    // child window can still refuse.
    THelperSeams::CloseMainWindowWithoutWarning = [] {
        TfmMain* w = TfmMain::Instance();
        if (!w)
            return false;
        w->FCloseWithoutWarning = true;
        w->close();
        return true;
    };

    SetProcessFormatSettings();
    TfmBasic::SetMainForm(this);
    TfmBasic::ShowMDIChildHook = [](TfmBasic& form, QWidget& parent) {
        if (auto* main = qobject_cast<TfmMain*>(&parent))
            main->AddChildWindow(&form);
    };

    using namespace ui::layout;
    auto* central = new QWidget(this);
    Column{Widget{&MdiArea, "MdiArea"}.Grow(1),
           Widget{&StatusBarDebug, "StatusBarDebug"}.Setup([](QStatusBar& Debug) { Debug.setSizeGripEnabled(false); })}
        .Margins(0)
        .Spacing(0)
        .AttachTo(central);
    // A child larger than the area can still be reached.
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Shown in the access-right test mode only.
    StatusBarDebug->hide();
    setCentralWidget(central);

    // The order of the names gives the image indexes. "User" must stay first, because the user
    // panel below takes image 0.
    ResourceHelper::LoadImagelistFromBitmapResources(
        *ImageList, {QStringLiteral("User"), QStringLiteral("VersionX"), QStringLiteral("Login"), QStringLiteral("PrintSetup"),
                     QStringLiteral("Close"), QStringLiteral("About"), QStringLiteral("Report"), QStringLiteral("Cascade"),
                     QStringLiteral("TileHor"), QStringLiteral("TileVer"), QStringLiteral("Minimize"), QStringLiteral("Help")});

    // Panel 0: the user's image, then "User: <log-in name>".
    auto* userPanel = new QWidget(statusBar());
    QLabel* userImage = nullptr;
    Row{Label{&userImage, nullptr, QString()}.Setup([this](QLabel& Image) {
            Image.setPixmap(QPixmap::fromImage(ImageList->Image(0)));
            Image.setFixedWidth(16);
        }),
        Label{&pnlUser, "pnlUser", QStringLiteral("User: ") + OrvoGlobals().LoggedInUserName}}
        .Margins(0)
        .Spacing(1)
        .AttachTo(userPanel);
    pnlVersion = new QLabel(QStringLiteral("Version: ") + fn::GetAppBuildVersionStr(), statusBar());
    pnlVersion->setObjectName(QStringLiteral("pnlVersion"));
    mainSizePanel(pnlVersion, 10);
    pnlTasks = new QLabel(QStringLiteral("Tasks :"), statusBar());
    pnlTasks->setObjectName(QStringLiteral("pnlTasks"));
    pnlServer = new QLabel(statusBar());
    pnlServer->setObjectName(QStringLiteral("pnlServer"));
    statusBar()->addWidget(userPanel);
    statusBar()->addWidget(pnlVersion);
    statusBar()->addWidget(pnlTasks);
    statusBar()->addWidget(pnlServer, 1);
    // What went through of a print or a fax from a window inside this one.
    pnlNote = new QLabel(statusBar());
    pnlNote->setObjectName(QStringLiteral("pnlNote"));
    statusBar()->addPermanentWidget(pnlNote);
    FStatusNotes = std::make_unique<report::StatusListener>([this](const report::StatusNote& Note) { pnlNote->setText(Note.Text); });

    // The timers exist but nothing starts them.
    NewTasksTimer = new QTimer(this);
    NewTasksTimer->setInterval(900000);
    ui::Connect(NewTasksTimer, &QTimer::timeout, this, [this] {
        NewTasksTimer->stop();
        RefreshTaskCounter();
        NewTasksTimer->start();
    });
    timerCheckVersion = new QTimer(this);
    timerCheckVersion->setInterval(900000);
    ui::Connect(timerCheckVersion, &QTimer::timeout, this, [this] {
        // Stopped during the check, because the check may open a modal window whose event loop
        // would let the timer fire again. After the first run the interval drops from 15 minutes
        // (900000 ms) to 5 (300000 ms).
        timerCheckVersion->stop();
        try {
            CheckVersion();
        } catch (...) {
            TOrvoApplication::HandleCurrentException();
        }
        timerCheckVersion->setInterval(300000);
        timerCheckVersion->start();
    });
    tmrOrvoIdle = new QTimer(this);
    ui::Connect(tmrOrvoIdle, &QTimer::timeout, this, &TfmMain::IdleTimeOut);

    actTaskManager = new QAction(QStringLiteral("Task Manager"), this);
    actTaskManager->setObjectName(QStringLiteral("actTaskManager"));
    ui::Connect(actTaskManager, &QAction::triggered, this, [this] { ShowForm(QStringLiteral("TfmTaskManager")); });

    // Has to come before the first RefreshAccessRights, which applies the permissions to the
    // actions and menu entries made here.
    BuildMenus();
    new TMainWindowPermissionCheck(this);
    // Ctrl+F3 reloads the permission set from any window of the program while
    // no modal window is up.
    auto* refreshKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), this);
    refreshKey->setObjectName(QStringLiteral("scRefreshAccessRights"));
    refreshKey->setContext(Qt::ApplicationShortcut);
    ui::Connect(refreshKey, &QShortcut::activated, this, [this] {
        try {
            RefreshAccessRights();
        } catch (...) {
            TOrvoApplication::HandleCurrentException();
        }
    });

    // The permission set of the user, applied to every open window.
    RefreshAccessRights();

    pnlServer->setText(GetDbSrvCaption(GetDbSrv()));

    // With this switch the handler already in place is kept. The lambda holds this window, so the
    // destructor must take it out.
    if (!TCommandLine::FindCmdLineSwitch(QStringLiteral("defaultexceptions")))
        TOrvoApplication::OnException = [this](const std::exception& e) { ApplicationException(e); };

    tmrOrvoIdle->setInterval(2000);
    setWindowTitle(QStringLiteral("The ORVO"));
    setWindowState(windowState() | Qt::WindowMaximized);
}

TfmMain::~TfmMain()
{
    // Switching the test mode off removes the hint builder, the navigator and the event filter,
    // all of which refer to this window.
    SetAccessRightTestMode(false);
    TOrvoApplication::OnException = nullptr;
    // A newer main window may have taken over in the meantime; its registration and hooks are then
    // left alone.
    if (GMainWindow == this) {
        GMainWindow = nullptr;
        TfmBasic::SetMainForm(nullptr);
        TfmBasic::ShowMDIChildHook = nullptr;
        THelperSeams::CloseMainWindowWithoutWarning = nullptr;
    }
}

// ---- menus

void TfmMain::BuildMenus()
{
    // Each top menu gets an Alt key: the first letter no other top menu has taken.
    QString takenKeys;
    // Collects the keys that captions set themselves before any are given out, so a menu earlier
    // in the table cannot take a letter that a later one has fixed.
    for (const TMainMenuRow& row : MainMenuRows())
        if (const QString c = MainMenuCaption(row); MainMenuParentPath(row).isEmpty() && c.contains(QLatin1Char('&')))
            takenKeys += c.at(c.indexOf(QLatin1Char('&')) + 1).toLower();
    // With "w" taken by "&Window", a caption "Warehouse" becomes "W&arehouse" and takes "a". A
    // caption whose letters are all taken stays without a key.
    const auto withKey = [&takenKeys](const QString& caption) {
        if (caption.contains(QLatin1Char('&')))
            return caption;
        for (qsizetype i = 0; i < caption.size(); ++i)
            if (caption.at(i).isLetter() && !takenKeys.contains(caption.at(i).toLower())) {
                takenKeys += caption.at(i).toLower();
                return QString(caption).insert(i, QLatin1Char('&'));
            }
        return caption;
    };
    // A parent must stand before its children in the table, since it is looked up among the rows
    // already built. A row whose parent is not found lands at the top level.
    for (const TMainMenuRow& row : MainMenuRows()) {
        auto entry = std::make_unique<TMenuEntry>();
        TMenuEntry* e = entry.get();
        // Entries and the handlers below keep pointers to the row, so the table must outlive this
        // window.
        e->Row = &row;
        const QString caption = MainMenuCaption(row);
        const QString parentPath = MainMenuParentPath(row);
        TMenuEntry* parent = parentPath.isEmpty() ? nullptr : FByPath.value(parentPath);
        const QString actionName = QString::fromLatin1(row.Action);

        if (!actionName.isEmpty()) {
            QAction* action = nullptr;
            if (row.Secure) {
                auto* seca = new TSecureAction(caption, this);
                seca->SetSecurityID(row.SecurityID);
                action = seca;
            } else {
                action = new QAction(caption, this);
            }
            action->setObjectName(actionName);
            if (row.Hint[0]) {
                if (auto* seca = qobject_cast<TSecureAction*>(action)) {
                    seca->SetHint(QString::fromLatin1(row.Hint));
                } else {
                    action->setToolTip(QString::fromLatin1(row.Hint));
                    action->setStatusTip(QString::fromLatin1(row.Hint));
                }
            }
            if (row.ShortCut[0])
                action->setShortcut(QKeySequence(QString::fromLatin1(row.ShortCut)));
            action->setCheckable(row.Checkable);
            e->RowAction = action;
            FActions.insert(actionName, action);
            if (auto* seca = qobject_cast<TSecureAction*>(action)) {
                // The factory is looked up at the click and not while building, so a form class
                // registered after the menus were made still opens.
                seca->OnExecute = [this, r = &row, seca](TSecureAction&) {
                    if (r->Kind == TMainMenuKind::OpensForm)
                        ShowForm(QString::fromLatin1(r->FormClass), mainFormClasses().value(mainClassKey(QString::fromLatin1(r->FormClass))),
                                 r->ShowMode);
                    else if (r->Kind == TMainMenuKind::Command)
                        RunCommand(r->Command, seca);
                };
                seca->Loaded();
            } else if (row.Kind == TMainMenuKind::WindowAction) {
                ui::Connect(action, &QAction::triggered, this, [this, r = &row, action] { RunCommand(r->Command, action); });
            }
            // The shortcuts work wherever the focus is in the window.
            addAction(action);
        }

        QMenu* parentMenu = parent ? parent->SubMenu : nullptr;
        const bool isSubMenu = row.Kind == TMainMenuKind::SubMenu;
        if (isSubMenu) {
            e->SubMenu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(withKey(caption));
            e->Item = e->SubMenu->menuAction();
        } else {
            // A menu item of its own, so that the menu decides its visibility
            // while the action keeps its own state.
            e->Item = new QAction(caption, parentMenu ? static_cast<QObject*>(parentMenu) : this);
            e->Item->setCheckable(row.Checkable);
            if (e->RowAction) {
                e->Item->setShortcut(e->RowAction->shortcut());
                e->Item->setShortcutContext(Qt::WidgetShortcut);   // the action holds the real shortcut
                ui::Connect(e->Item, &QAction::triggered, e->RowAction, [a = e->RowAction] { a->trigger(); });
                // State flows one way, from the action to its item, so other code needs to change
                // the action alone. A click toggles a checkable item first and then triggers the
                // action, whose change signal brings the two back into line.
                ui::Connect(e->RowAction, &QAction::changed, e->Item, [item = e->Item, a = e->RowAction] {
                    item->setEnabled(a->isEnabled());
                    item->setChecked(a->isChecked());
                });
            }
            if (parentMenu)
                parentMenu->addAction(e->Item);
            else
                menuBar()->addAction(e->Item);
        }
        if (e->RowAction) {
            e->Item->setEnabled(e->RowAction->isEnabled());
            // The item shows the action's hint (its debug hint in the access-right test mode).
            auto hint = [item = e->Item, a = e->RowAction] {
                item->setStatusTip(a->statusTip());
                item->setToolTip(a->toolTip());
            };
            // Connected separately from the state above because a submenu with an action of its
            // own skips that branch but still needs the hint.
            ui::Connect(e->RowAction, &QAction::changed, e->Item, hint);
            hint();
        }
        e->Item->setObjectName(QStringLiteral("mi_") + (actionName.isEmpty() ? caption : actionName));
        if (parent)
            parent->Children.push_back(e);
        else
            FTopEntries.push_back(e);
        FByPath.insert(QString::fromLatin1(row.Path), e);
        // Each entry is allocated on its own, so the raw pointers in FByPath, FTopEntries and
        // Children stay valid while this list grows.
        FEntries.push_back(std::move(entry));
    }
    // The window list is rebuilt each time the menu opens, so opening or closing a child need not
    // update it.
    if (QMenu* window = Menu(QStringLiteral("&Window")))
        ui::Connect(window, &QMenu::aboutToShow, this, &TfmMain::UpdateWindowMenu);
}

TSecureAction* TfmMain::SecureAction(const QString& AName) const { return qobject_cast<TSecureAction*>(FActions.value(AName)); }

QAction* TfmMain::Action(const QString& AName) const { return FActions.value(AName); }

QAction* TfmMain::MenuItem(const QString& APath) const
{
    const TMenuEntry* e = FByPath.value(APath);
    return e ? e->Item : nullptr;
}

QMenu* TfmMain::Menu(const QString& APath) const
{
    const TMenuEntry* e = FByPath.value(APath);
    return e ? e->SubMenu : nullptr;
}

// Tells whether an entry has anything behind it, apart from permissions. A submenu counts when at
// least one entry below it does, at any depth, so an empty one does not; a command always counts.
bool TfmMain::ItemAvailable(const TMenuEntry& AEntry) const
{
    // A window of a subsystem that has not registered it is not offered.
    if (AEntry.Row->Kind == TMainMenuKind::OpensForm)
        return IsFormClassRegistered(QString::fromLatin1(AEntry.Row->FormClass));
    if (AEntry.Row->Kind == TMainMenuKind::SubMenu) {
        for (const TMenuEntry* c : AEntry.Children)
            if (ItemAvailable(*c))
                return true;
        return false;
    }
    return true;
}

// Works from the bottom up, since a submenu's visibility depends on its children. For a submenu
// with two disabled windows, the normal mode hides all three entries; with AShowAll they are
// shown, the two windows greyed. An entry that is not available stays hidden in both modes.
bool TfmMain::ApplyMenuVisibility(TMenuEntry& AEntry, bool AShowAll)
{
    bool anyChildVisible = false;
    // The call stands left of the || on purpose: the other way round, the first visible child
    // would stop the later ones from being updated.
    for (TMenuEntry* c : AEntry.Children)
        anyChildVisible = ApplyMenuVisibility(*c, AShowAll) || anyChildVisible;
    const bool enabled = AEntry.RowAction ? AEntry.RowAction->isEnabled() : true;
    AEntry.Item->setEnabled(enabled);
    bool visible = ItemAvailable(AEntry);
    if (!AShowAll)
        visible = visible && (AEntry.Children.empty() || anyChildVisible) && enabled && !AEntry.Item->isSeparator();
    AEntry.Item->setVisible(visible);
    return visible;
}

// Applies the permission set to this window's actions first and then derives the menus from their
// enabled state; the other way round the menus would show the previous rights.
void TfmMain::CheckViewPerm()
{
    // This window's secure actions get the permission set's answer.
    if (TSecureActionList* list = TSecureAction::GetSecureActionList())
        for (QAction* a : std::as_const(FActions))
            if (auto* seca = qobject_cast<TSecureAction*>(a))
                list->ApplyPermission(*seca);
    const TSecureAction* showDisabled = SecureAction(QStringLiteral("secaShowDisabledMainMenuItems"));
    const bool showAll = showDisabled && showDisabled->isChecked();
    // The Window menu is left out because UpdateWindowMenu enables its entries as it opens. An
    // entry hidden here for being disabled would not be made visible again there.
    for (TMenuEntry* top : FTopEntries)
        if (top->Row->Path != QLatin1String("&Window"))
            ApplyMenuVisibility(*top, showAll);
}

void TfmMain::RefreshAccessRights()
{
    // The reload re-checks every open window, this one included.
    if (ReloadPermissionSet)
        ReloadPermissionSet();
    else
        UGViewPerm().RefreshViewPermissions();
    CheckViewPerm();
}

// ---- child windows

QList<QWidget*> TfmMain::ChildWindows() const
{
    QList<QWidget*> forms;
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (sub->widget())
            forms << sub->widget();
    return forms;
}

// Wraps the form in a frame, shows it and makes it active. Both are deleted on close, so a caller
// must not keep the form's pointer beyond that. Unless it is maximised, the form is then fitted
// into the area.
QMdiSubWindow* TfmMain::AddChildWindow(QWidget* AForm, TFormShowMode AMode)
{
    QMdiSubWindow* sub = MdiArea->addSubWindow(AForm);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    AForm->setAttribute(Qt::WA_DeleteOnClose);
    // A form that frees itself takes its frame along; queued, so that a frame
    // already being destroyed is left alone.
    ui::Connect(AForm, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    if (AMode == TFormShowMode::MaximisedChild)
        sub->showMaximized();
    else
        sub->show();
    AForm->show();
    // Only a shown area has its real size.
    if (AMode != TFormShowMode::MaximisedChild && MdiArea->isVisible()) {
        // The border and title are what the frame has beyond the form. A frame of 416 x 340 around
        // a form of 400 x 300 adds 16 x 40, so an area of 1000 x 700 leaves the form 984 x 660.
        const QSize frame = sub->size() - AForm->size();
        const QSize before = AForm->size();
        // The size is compared as well, because the frame has to follow the form even when the
        // call reports false.
        if (FitWindowIntoRoom(*AForm, MdiArea->viewport()->size() - frame) || AForm->size() != before)
            sub->resize(AForm->size() + frame);
    }
    MdiArea->setActiveSubWindow(sub);
    return sub;
}

QWidget* TfmMain::ShowForm(const QString& AClassName)
{
    const TFormFactory factory = mainFormClasses().value(mainClassKey(AClassName));
    if (!factory)
        return nullptr;
    return ShowForm(AClassName, factory);
}

// Keeps one window per class: an open one is brought forward, and a new one is created only when
// there is none. The search uses the class name from the form's meta object, so a form registered
// under a different name would not be found and would open again on each call.
QWidget* TfmMain::ShowForm(const QString& AClassName, const TFormFactory& AFactory, TFormShowMode AMode)
{
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        QWidget* form = sub->widget();
        if (form && mainClassOf(form).compare(AClassName, Qt::CaseInsensitive) == 0) {
            if (sub->isMinimized())
                sub->showMaximized();
            sub->show();
            MdiArea->setActiveSubWindow(sub);
            sub->raise();
            return form;
        }
    }
    // Tested only now, so a window that is already open can be brought forward without a factory.
    if (!AFactory)
        return nullptr;
    QWidget* form = AFactory();
    if (!form)
        return nullptr;
    auto* basic = qobject_cast<TfmBasic*>(form);
    // A base form opened maximised goes through its own creation and Show; other forms and modes
    // are framed here directly.
    if (basic && AMode == TFormShowMode::MaximisedChild) {
        basic->EnsureCreated();
        basic->Show();
    } else {
        AddChildWindow(form, AMode);
    }
    return form;
}

// Asks the children to close, leaving preview windows out. A child may refuse, for which nothing
// is reported here; closeEvent looks afterwards at what is still open.
void TfmMain::CloseAllChildWindows()
{
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        QWidget* form = sub->widget();
        if (form && form->inherits("TfmCustomPreview"))
            continue;
        sub->close();
    }
}

void TfmMain::UpdateWindowMenu()
{
    QMdiSubWindow* active = MdiArea->activeSubWindow();
    // The workbench window is meant to stay for the whole run, so Close is not offered while it is
    // the active one.
    const bool closable = active && active->widget() &&
                          mainClassOf(active->widget()).toLower() != WorkbenchClass;
    if (QAction* a = Action(QStringLiteral("actWindowClose")))
        a->setEnabled(closable);
    if (auto* a = SecureAction(QStringLiteral("actWindowCloseAll")))
        a->SetEnabled(MdiArea->subWindowList().size() > 1);

    // The window list: a line, then one checked entry per child window in
    // the order they were opened, the active one ticked.
    QMenu* menu = Menu(QStringLiteral("&Window"));
    if (!menu)
        return;
    // Deleting an action also takes it out of the menu, so the old list, its separator included,
    // is gone before the new one is added.
    qDeleteAll(FWindowListItems);
    FWindowListItems.clear();
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    FWindowListItems << menu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* sub : subs) {
        ++number;
        QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // A single & would be taken as a key marker: "Smith & Co" has to be passed as "Smith &&
        // Co" to show as written.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine windows get the digits 1 to 9 as keys; from the tenth on the title stands
        // alone.
        QAction* item = menu->addAction(number <= 9 ? QStringLiteral("&%1 %2").arg(QString::number(number), title) : title);
        item->setObjectName(QStringLiteral("miWindowList%1").arg(number));
        item->setCheckable(true);
        item->setChecked(sub == active);
        // The window may be closed before its entry is triggered; the guarded pointer is null by
        // then and the click does nothing.
        ui::Connect(item, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showMaximized();
            MdiArea->setActiveSubWindow(target);
        });
        FWindowListItems << item;
    }
}

void TfmMain::PrinterSetupDialog()
{
    // A printer of its own for the dialog: a cancelled dialog changes nothing.
    QPrinter printer;
    report::PrinterSetup& shared = report::SharedPrinterSetup();
    shared.ApplyTo(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    // The variable is a reference, so this replaces the shared set-up itself, for later users too.
    if (ui::ShowModal(dialog) == ui::ModalResult::mrOk)
        shared = report::PrinterSetup::FromPrinter(printer);
}

// Divides the area evenly among the windows that are not minimised: three windows in 1000 x 605,
// tiled horizontally, are 201 high and start at 0, 201 and 402. The division rounds down, so 2
// pixels stay free at the bottom.
void TfmMain::TileChildren(Qt::Orientation AOrientation)
{
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (!sub->isMinimized())
            subs << sub;
    if (subs.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        // A maximised or hidden state is left first, so that the window takes the place given to
        // it below.
        subs[i]->showNormal();
        if (AOrientation == Qt::Horizontal) {
            const int h = area.height() / n;
            subs[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            subs[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

// ---- commands

void TfmMain::RunCommand(TMainCommand ACommand, QAction* ASender)
{
    switch (ACommand) {
    case TMainCommand::PrinterSetup:
        PrinterSetupDialog();
        break;
    case TMainCommand::Exit:
        close();
        break;
    case TMainCommand::RunOrvoMock:
        RestartOn(QStringLiteral("Exit Orvo and restart connected to the Mock billing database?"), QStringLiteral("/MOCK"));
        break;
    case TMainCommand::RunOrvoOnTestDatabase:
        RestartOn(QStringLiteral("Exit Orvo and restart connected to the TEST database?"), QStringLiteral("/Orvo_TEST"));
        break;
    case TMainCommand::RefreshAccessRights:
        RefreshAccessRights();
        break;
    case TMainCommand::RatesMain: {
        // A configured address wins; the one on the production host is used when the setting is
        // empty or blank.
        QString url = THelperSeams::Setting(QStringLiteral("RatingModuleURL")).trimmed();
        if (url.isEmpty())
            url = QStringLiteral("https://") + TInstallConfig::ProductionWebHost() + QStringLiteral("/RatingModule");
        TShellOpen::OpenURL(url);
        break;
    }
    case TMainCommand::ShowRightsForTesting:
        // The sender has already been toggled when this runs, so its checked state is the wanted
        // mode; without a sender the mode goes off.
        SetAccessRightTestMode(ASender && ASender->isChecked());
        break;
    case TMainCommand::ShowDisabledMainMenuItems:
        // The new state needs no passing on, since CheckViewPerm reads the action's check mark
        // itself.
        CheckViewPerm();
        break;
    case TMainCommand::TestOrvoUpdate:
        OpenUpdateWindow(false);
        break;
    case TMainCommand::WindowCascade:
        MdiArea->cascadeSubWindows();
        break;
    case TMainCommand::WindowTileHorizontal:
        TileChildren(Qt::Horizontal);
        break;
    case TMainCommand::WindowTileVertical:
        TileChildren(Qt::Vertical);
        break;
    case TMainCommand::WindowArrange: {
        // Lines the minimised windows up along the bottom edge.
        int x = 0;
        const int bottom = MdiArea->viewport()->height();
        for (QMdiSubWindow* sub : MdiArea->subWindowList())
            if (sub->isMinimized()) {
                sub->move(x, bottom - sub->height());
                x += sub->width();
            }
        break;
    }
    case TMainCommand::WindowMinimizeAll:
        for (QMdiSubWindow* sub : MdiArea->subWindowList())
            sub->showMinimized();
        break;
    case TMainCommand::WindowClose:
        MdiArea->closeActiveSubWindow();
        break;
    case TMainCommand::WindowCloseAll:
        CloseAllChildWindows();
        break;
    case TMainCommand::HelpContents:
        TShellOpen::OpenHelpFile(QStringLiteral("duPRAVELO_Help.chm"));
        break;
    case TMainCommand::About: {
        TfmAboutOrvo about;
        ui::ShowModal(about);
        break;
    }
    case TMainCommand::CheckForNewVersion:
        // When there is a new version, CheckVersion has already shown the update window, so only
        // the other outcome needs a message.
        if (!CheckVersion())
            ui::ShowMessage(QStringLiteral("No new version available"));
        break;
    case TMainCommand::None:
        break;
    }
}

void TfmMain::RestartOn(const QString& AQuestion, const QString& ASwitch)
{
    if (ui::MessageDlg(AQuestion, ui::MsgDlgType::mtConfirmation, ui::mbYesNoCancel) != ui::ModalResult::mrYes)
        return;
    // The user has just agreed to leave, so closeEvent must not ask a second time.
    FCloseWithoutWarning = true;
    close();
    TShellOpen::StartProgram(QCoreApplication::applicationFilePath(), {ASwitch});
}

// ---- version check

bool TfmMain::CheckVersion()
{
    // Returns true after offering a new version. Once one has been found the result is kept, and
    // later calls open the update window without asking again.
    if (!FNewVersionAvailable) {
        QString msg;
        if (fn::OrvoCheckVersion(msg))
            return false;
        FNewVersionAvailable = true;
    }
    // showEvent sets this flag just before the start-up check, so an update found there is forced.
    OpenUpdateWindow(FUpdateCheckFirstTime);
    return true;
}

void TfmMain::OpenUpdateWindow(bool AForced)
{
    TfmNewVersionUpdate update(nullptr);
    update.SetForced(AForced);
    // Declining a forced update closes the program without the exit question; declining an
    // optional one has no effect.
    if (ui::ShowModal(update) != ui::ModalResult::mrOk && AForced) {
        FCloseWithoutWarning = true;
        close();
    }
}

void TfmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    // Set before the check, which may open a modal window: a further show event during that time
    // must not start a second check.
    FShown = true;
    FUpdateCheckFirstTime = true;
    if (TCommandLine::FindCmdLineSwitch(QStringLiteral("noversioncheck")))
        return;
    // A failed check is only reported, so the program can still be used when the version cannot be
    // read.
    try {
        CheckVersion();
    } catch (...) {
        TOrvoApplication::HandleCurrentException();
    }
}

bool TfmMain::event(QEvent* event)
{
    // Hints go to StatusBarDebug (in the access-right test mode), never over
    // the panels of the status bar.
    if (event->type() == QEvent::StatusTip)
        return true;
    // The main window's own event handlers (closing asks and closes the children).
    return ui::GuardedEvent(event, [&] { return QMainWindow::event(event); });
}

// ---- closing

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (!FCloseWithoutWarning &&
        ui::MessageDlg(QStringLiteral("Are you sure you want to exit?"), ui::MsgDlgType::mtConfirmation, ui::mbYesNoCancel) !=
            ui::ModalResult::mrYes) {
        event->ignore();
        return;
    }
    // Previews are not closed yet at this point, so an exit that a child refuses leaves them open.
    CloseAllChildWindows();
    // A child kept open on its own question (unsaved work, Cancel) keeps the
    // program open; the workbench stays open always and does not count.
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        QWidget* form = sub->widget();
        // A closed frame is deleted only later by the event loop and may still be in the list, so
        // hidden ones count as closed.
        if (!sub->isHidden() && form && !form->inherits("TfmCustomPreview") && mainClassOf(form).toLower() != WorkbenchClass) {
            event->ignore();
            return;
        }
    }
    // Reached only when no child objected; now the previews and the workbench, which the loop
    // passed over, are closed too.
    MdiArea->closeAllSubWindows();
    QMainWindow::closeEvent(event);
    event->accept();
}

// ---- the application's error display

void TfmMain::ApplicationException(const std::exception& E)
{
    // Database errors are tried from the most specific to the most general: server markers, then
    // missing required values, then the database error window. Other exceptions go straight to the
    // general display.
    if (const auto* dbError = dynamic_cast<const db::EDatabaseError*>(&E)) {
        // A marker triggers its action but does not end the handling: the error itself is still
        // shown further down.
        if (mainDatabaseErrorHasMarker(*dbError, &HasForceUpdateMarker)) {
            // An error from the update is shown on its own here, so that it does not take the
            // place of the database error being handled.
            try {
                fn::ForceOrvoUpdate(true);
            } catch (const std::exception& updateError) {
                EOrvoException::ShowException(updateError);
            }
        } else if (mainDatabaseErrorHasMarker(*dbError, &HasTerminateMarker)) {
            FCloseWithoutWarning = true;
            close();
        }
        // A missing required value is the user's to mend: say which, and keep
        // the engine's text and the statement for the developer.
        if (const QString required = RequiredValueMessage(*dbError); !required.isEmpty()) {
            TfmMultiLineErrorDlg dlg;
            dlg.ShowMessage(required, dbError->Message() + QStringLiteral("\n\n") + dbError->CommandText());
            ui::ShowModal(dlg);
            return;
        }
        TfmOrvoFireDACErrorDlg dlg(nullptr);
        dlg.DisplayErrors(*dbError);
        ui::ShowModal(dlg);
        return;
    }
    EOrvoException::ShowException(E);
}

QString TfmMain::RequiredValueMessage(const db::EDatabaseError& E)
{
    // Gives a message only when each error is a missing value that names its column; a single
    // other error, or none at all, returns empty and leads to the general window. From "column
    // 'surname'" comes the name "Surname". The pattern wants at least one character, so there is
    // always a first letter to raise.
    static const QRegularExpression column(QStringLiteral("column '([^']+)'"));
    QStringList names;
    for (const db::ErrorItem& item : E.Errors()) {
        const QRegularExpressionMatch m = column.match(item.Message);
        if (item.Kind != db::ErrorKind::NotNull || !m.hasMatch())
            return {};
        QString name = m.captured(1);
        name[0] = name[0].toUpper();
        names << ECannotBeEmpty(name).Message();
    }
    return names.join(QLatin1Char('\n'));
}

// ---- idle time-out and task counter

void TfmMain::IdleTimeOut()
{
    // Stopped while the question is open, so that no second one appears on top. Cancel starts the
    // timer again, Close ends the program without the exit question, and any other result leaves
    // the timer stopped.
    tmrOrvoIdle->stop();
    TfmTimeOut timeOut;
    const ui::ModalResult r = ui::ShowModal(timeOut);
    if (r == ui::ModalResult::mrClose) {
        FCloseWithoutWarning = true;
        close();
    } else if (r == ui::ModalResult::mrCancel) {
        tmrOrvoIdle->start();
    }
}

void TfmMain::RefreshTaskCounter()
{
    // Needs both the installed counter and a session database; without either, the panel keeps its
    // text.
    if (!NumberOfTasksForContact || !OrvoGlobals().HasDBOrvo())
        return;
    pnlTasks->setText(QStringLiteral("Tasks : ") + NumberOfTasksForContact(OrvoGlobals().DBOrvo().DataModule().CurrentUserID()));
}

// ---- access-right test mode

QString TfmMain::BuildDebugHint(TSecureAction& AAction)
{
    // An ID of -1 means that the action has no access right, so there is nothing to explain and
    // the hint is empty.
    const int id = AAction.GetSecurityID();
    if (id == -1)
        return {};
    // Descriptions are kept by ID after the first lookup, since hints are asked for repeatedly.
    // The list is dropped when the mode ends, so the next test run reads them afresh.
    if (!FAccessRightsList)
        FAccessRightsList = std::make_unique<QHash<int, QString>>();
    auto it = FAccessRightsList->find(id);
    if (it == FAccessRightsList->end())
        it = FAccessRightsList->insert(id, ViewPermDescription ? ViewPermDescription(id) : UGViewPerm().GetViewPermDescription(id));
    return QStringLiteral("Caption: %1, Component name: %2, Access Right #%3: %4 ")
        .arg(AAction.text(), AAction.objectName(), QString::number(id), it.value());
}

void TfmMain::SetAccessRightTestMode(bool AOn)
{
    // A repeated call does nothing, so the destructor can switch the mode off without knowing
    // whether it was ever on.
    if (AOn == FAccessRightTestMode)
        return;
    FAccessRightTestMode = AOn;
    if (AOn) {
        TSecureAction::SetDebugHintBuilder([this](TSecureAction& a) { return BuildDebugHint(a); });
        // Opens the group rights window at the right that belongs to the given action. False means
        // that nothing was opened: a maintenance action is missing or disabled for this user, the
        // action has no positive ID, or the form is not registered.
        TSecureAction::SetRightNavigator([this](TSecureAction& a) {
            const TSecureAction* security = SecureAction(QStringLiteral("actMaintSecurity"));
            const TSecureAction* groupRights = SecureAction(QStringLiteral("actMaintSecurityGroupAccessRights"));
            if (!security || !groupRights || !security->GetEnabled() || !groupRights->GetEnabled() || a.GetSecurityID() <= 0)
                return false;
            QWidget* w = ShowForm(QStringLiteral("TfmUserGroupViewPermission"));
            if (!w)
                return false;
            if (NavigateToAccessRight)
                NavigateToAccessRight(w, a.GetSecurityID());
            return true;
        });
        TSecureAction::SetShowDebugHints(true);
        if (!FHintTracker) {
            // Installed on the application object and not on this window, so that hints from other
            // windows are seen as well.
            FHintTracker = new TMainHintTracker(StatusBarDebug, this);
            qApp->installEventFilter(FHintTracker);
        }
        StatusBarDebug->show();
    } else {
        TSecureAction::SetDebugHintBuilder({});
        TSecureAction::SetRightNavigator({});
        TSecureAction::SetShowDebugHints(false);
        delete FHintTracker;   // leaves the application's filters with it
        FHintTracker = nullptr;
        StatusBarDebug->clearMessage();
        FAccessRightsList.reset();
        StatusBarDebug->hide();
    }
}
