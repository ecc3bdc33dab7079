#pragma once
// What the sample suites do to the program's windows as a user would: the
// leaf rows of the main window's menus, a list searched for every row, and
// each tab of the workbench.
#include "app/un_OrvoProgram.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "shell/base/fm_DBSearchable.h"
#include "shell/base/fm_Searchable.h"
#include "shell/base/fm_UtilViewControlBar.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPair>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace sampletest {

// The first administrator made with the password, the sample loaded and the
// program started with the administrator logging in as a user does: its main
// window, or null with a failure.
inline TfmMain* StartOnTheSample(TOrvoStartup& Startup, const QString& Password)
{
    ::testing::internal::CaptureStderr();
    const int made = CreateAdminFromCommandLine(QStringLiteral("admin"), Password);
    const int loaded = made == 0 ? LoadSampleFromCommandLine(false) : -1;
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (made != 0 || loaded != 0) {
        ADD_FAILURE() << "the sample did not load: " << said;
        return nullptr;
    }
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmLogin>([&Password](TfmLogin& d) {
        d.edtUserName->setText(QStringLiteral("admin"));
        d.edtPassword->setText(Password);
        uitest::PressDefault(d);
    });
    if (!Startup.Start() || !modal.Done()) {
        ADD_FAILURE() << "the administrator did not log in";
        return nullptr;
    }
    return Startup.MainWindow();
}

// Every leaf row of the menu, by its path ("Maintenance > Countries").
inline void LeafRows(QMenu& Menu, const QString& Path, QList<QPair<QString, QAction*>>& Rows)
{
    for (QAction* a : Menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString path = Path + QStringLiteral(" > ") + a->text().remove(QLatin1Char('&'));
        if (a->menu())
            LeafRows(*a->menu(), path, Rows);
        else
            Rows.append({path, a});
    }
}

// Every leaf row of the window's visible menus.
inline QList<QPair<QString, QAction*>> MenuRows(QMainWindow& Main)
{
    QList<QPair<QString, QAction*>> rows;
    for (QAction* top : Main.menuBar()->actions())
        if (top->menu() && top->isVisible())
            LeafRows(*top->menu(), top->text().remove(QLatin1Char('&')), rows);
    return rows;
}

// A list window lists every row (the search text "%"), others refresh.
inline void Search(QWidget& Window)
{
    if (auto* searchable = qobject_cast<TfmSearchable*>(&Window))
        searchable->SetSearchText(QStringLiteral("%"));
    if (auto* list = qobject_cast<TfmDBSearchable*>(&Window)) {
        list->actRefresh->Execute();
    } else if (auto* console = qobject_cast<TfmUtilViewControlBar*>(&Window)) {
        console->secaRefresh->Execute();
    } else {
        for (QAction* a : Window.findChildren<QAction*>(QStringLiteral("actRefresh")))
            if (a->isEnabled())
                a->trigger();
    }
    QApplication::processEvents();
}

// Each menu row not skipped, run: the window it opened, if any, handed to
// Fn with the row's path; then every child window closed. The number of rows
// that opened a window.
inline int ForEachMenuWindow(TfmMain& Main, const std::function<bool(const QString& Path)>& Skip,
                             const std::function<void(const QString& Path, QWidget& Window)>& Fn)
{
    int opened = 0;
    for (const auto& [path, action] : MenuRows(Main)) {
        if (Skip(path))
            continue;
        const int before = Main.MdiArea->subWindowList().size();
        action->trigger();
        QApplication::processEvents();
        const auto windows = Main.MdiArea->subWindowList();
        if (windows.size() > before) {
            ++opened;
            Fn(path, *windows.last()->widget());
        }
        Main.CloseAllChildWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return opened;
}

// Each visible tab of the workbench made current and loaded (when its timer
// would run out; here at once), then handed to Fn by its index.
inline void ForEachWorkbenchTab(TfmCustomerServices& Workbench, const std::function<void(int Tab)>& Fn)
{
    for (int t = 0; t < Workbench.pcCustomer->count(); ++t) {
        if (!Workbench.pcCustomer->isTabVisible(t))
            continue;
        Workbench.pcCustomer->setCurrentIndex(t);
        Workbench.Tabs()->TabChangeTimer()->stop();
        Workbench.Tabs()->LoadActiveTab();
        QApplication::processEvents();
        Fn(t);
    }
}

} // namespace sampletest
