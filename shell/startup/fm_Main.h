#pragma once
// The main window: the multiple-document parent of every business window,
// with the main menu of permission-aware actions (built from the menu table),
// the status bar, the version check, the idle time-out, the application-wide
// error display and the exit question.
#include "un_MainMenu.h"
#include <QHash>
#include <QStringList>
#include <QMainWindow>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class TImageList;
class TSecureAction;
namespace report { class StatusListener; }
namespace db { class EDatabaseError; }

// Makes a business window; the main window shows it as its child.
using TFormFactory = std::function<QWidget*()>;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* AParent = nullptr);
    ~TfmMain() override;

    // The global main-window reference; null while there is none.
    static TfmMain* Instance();

    // The windows the menus open, registered by their subsystems' init
    // functions under their class names. A menu row whose window is not
    // registered stays hidden.
    static void RegisterFormClass(const QString& AClassName, TFormFactory AFactory);
    static void UnregisterFormClass(const QString& AClassName);
    static bool IsFormClassRegistered(const QString& AClassName);
    // Every registered class, in no particular order (as the registry keeps its names).
    static QStringList RegisteredFormClasses();
    // Makes a window or page of a registered class without showing it (the
    // customer form's pages of later subsystems); null when not registered.
    static QWidget* CreateRegisteredForm(const QString& AClassName);

    // Brings the open window of that class to the front (maximised again when
    // minimised), or creates one and shows it as a maximised child. Null when
    // the class is not registered.
    QWidget* ShowForm(const QString& AClassName);
    QWidget* ShowForm(const QString& AClassName, const TFormFactory& AFactory,
                      TFormShowMode AMode = TFormShowMode::MaximisedChild);
    // Makes a window a child of this one.
    QMdiSubWindow* AddChildWindow(QWidget* AForm, TFormShowMode AMode = TFormShowMode::MaximisedChild);
    QList<QWidget*> ChildWindows() const;

    // Re-applies permissions to this window's actions and hides the menu
    // items the user may not use.
    void CheckViewPerm();
    // Reloads the permission set and re-checks every open window.
    void RefreshAccessRights();

    // The version check; true when the update window was opened.
    bool CheckVersion();
    void OpenUpdateWindow(bool AForced);
    // The application's error display.
    void ApplicationException(const std::exception& E);
    // "<Column> cannot be empty." per item when every item of the error is
    // an engine refusal of a missing required value; else empty.
    static QString RequiredValueMessage(const db::EDatabaseError& E);
    // Closes every child window except the report previews.
    void CloseAllChildWindows();
    void SetAccessRightTestMode(bool AOn);
    bool AccessRightTestMode() const { return FAccessRightTestMode; }
    // The debug hint of an action in the access-right test mode.
    QString BuildDebugHint(TSecureAction& AAction);
    // Enables Close and Close All, and lists the open child windows at the
    // end of the "&Window" menu (choosing one activates it).
    void UpdateWindowMenu();
    // The printer set-up dialog on the process-wide printer set-up, which
    // takes the dialog's choices on OK.
    void PrinterSetupDialog();
    void RefreshTaskCounter();
    void IdleTimeOut();

    TSecureAction* SecureAction(const QString& AName) const;
    QAction* Action(const QString& AName) const;
    // The menu item of a row, by the row's path ("File > Exit").
    QAction* MenuItem(const QString& APath) const;
    QMenu* Menu(const QString& APath) const;

    bool FCloseWithoutWarning = false;
    bool FNewVersionAvailable = false;
    bool FUpdateCheckFirstTime = false;
    // Permission descriptions fetched in the access-right test mode.
    std::unique_ptr<QHash<int, QString>> FAccessRightsList;

    QMdiArea* MdiArea = nullptr;
    QStatusBar* StatusBarDebug = nullptr;
    QLabel* pnlUser = nullptr;
    QLabel* pnlVersion = nullptr;
    QLabel* pnlTasks = nullptr;
    QLabel* pnlServer = nullptr;
    QLabel* pnlNote = nullptr;
    QTimer* NewTasksTimer = nullptr;
    QTimer* timerCheckVersion = nullptr;
    QTimer* tmrOrvoIdle = nullptr;
    QAction* actTaskManager = nullptr;
    std::unique_ptr<TImageList> ImageList;

    // Seams to the parts built elsewhere.
    // Reloads the current user's permission set (and re-checks its windows).
    // Installed by: none in the program (the permission set reloads itself); tests replace it.
    static inline std::function<void()> ReloadPermissionSet;
    // The description of a view permission.
    // Installed by: none in the program (the permission set's description is used); tests replace it.
    static inline std::function<QString(int AViewPermissionID)> ViewPermDescription;
    // Positions the group access rights window on a right.
    // Installed by: the user windows (shell/users/un_ShellUserWindowsInit.cpp).
    static inline std::function<void(QWidget* AWindow, int ASecurityID)> NavigateToAccessRight;
    // The current user's task counters ("Tasks : " is put before them).
    // Installed by: the tasks subsystem (tasks_comms/un_TasksCommsInit.cpp; no counters without it).
    static inline std::function<QString(int AContactID)> NumberOfTasksForContact;

    // Sets the process format settings the program relies on.
    static void SetProcessFormatSettings();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<report::StatusListener> FStatusNotes;
    struct TMenuEntry {
        const TMainMenuRow* Row = nullptr;
        QAction* Item = nullptr;        // what the menu shows
        QAction* RowAction = nullptr;   // the row's action (null for plain items)
        QMenu* SubMenu = nullptr;
        std::vector<TMenuEntry*> Children;
    };
    void BuildMenus();
    void RunCommand(TMainCommand ACommand, QAction* ASender);
    void RestartOn(const QString& AQuestion, const QString& ASwitch);
    bool ItemAvailable(const TMenuEntry& AEntry) const;
    bool ApplyMenuVisibility(TMenuEntry& AEntry, bool AShowAll);
    void TileChildren(Qt::Orientation AOrientation);

    std::vector<std::unique_ptr<TMenuEntry>> FEntries;
    std::vector<TMenuEntry*> FTopEntries;
    QHash<QString, TMenuEntry*> FByPath;
    QHash<QString, QAction*> FActions;
    bool FShown = false;
    bool FAccessRightTestMode = false;
    QList<QAction*> FWindowListItems;   // the child-window entries of the "&Window" menu
    QObject* FHintTracker = nullptr;    // feeds StatusBarDebug in the access-right test mode
};
