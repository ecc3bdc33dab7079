// Every window the main window can open, opened as a stand-alone window at the
// size it chooses on the program's own screen: none of its input controls is
// cut below its minimum size or left outside the window, and with a window
// manager's frame around it the window is no larger than the screen.
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "shell/base/fm_Basic.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/ui/ClippedInputs.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

class EveryWindowFits : public apptest::ProgramSuite {};

constexpr int WmTitleBar = 39;
constexpr int WmBorder = 1;

TEST(ClippedInputs, NamesAControlCutBelowItsMinimumAndOneOutsideTheWindow)
{
    QWidget window;
    window.resize(300, 200);
    // Laid out by hand narrower than its caption needs.
    auto* cut = new QPushButton(QStringLiteral("A caption far too long for its button"), &window);
    cut->setObjectName(QStringLiteral("btnCut"));
    cut->setGeometry(10, 10, 40, 25);
    auto* outside = new QLineEdit(&window);
    outside->setObjectName(QStringLiteral("edtOutside"));
    outside->setMinimumSize(50, 20);
    outside->setGeometry(10, 190, 80, 20);
    auto* fine = new QLineEdit(&window);
    fine->setMinimumSize(50, 20);
    fine->setGeometry(10, 50, 80, 20);
    window.show();
    const QStringList faults = uitest::ClippedInputs(window);
    ASSERT_EQ(faults.size(), 2) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("btnCut 40x25 smaller than "))) << faults[0].toStdString();
    EXPECT_EQ(faults[1], QStringLiteral("edtOutside 80x20 outside the window"));
}

TEST_F(EveryWindowFits, NoRegisteredWindowCutsOrHidesItsInputControls)
{
    uitest::ModalResponder modal;
    apptest::ExpectAdminLogIn(modal);
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain* main = startup.MainWindow();
    ASSERT_NE(main, nullptr);

    // Windows made for a caller's record: alone they refuse to open, and
    // their own suites open them with one.
    const QStringList needACaller = {QStringLiteral("tfmcustadjustment"), QStringLiteral("tfmcustpayment")};
    QStringList classes = TfmMain::RegisteredFormClasses();
    std::sort(classes.begin(), classes.end());
    ASSERT_GT(classes.size(), 50);
    int opened = 0;
    for (const QString& name : classes) {
        SCOPED_TRACE(name.toStdString());
        if (needACaller.contains(name))
            continue;
        QWidget* window = TfmMain::CreateRegisteredForm(name);
        if (!window)
            continue;
        ++opened;
        if (auto* basic = qobject_cast<TfmBasic*>(window))
            basic->EnsureCreated();
        window->show();
        EXPECT_EQ(uitest::ClippedInputs(*window), QStringList());
        // Framed by a window manager (a 39 px title bar and 1 px borders, as
        // measured under one), the window still fits the screen's free area.
        const QSize room = window->screen()->availableGeometry().size();
        EXPECT_LE(window->width() + 2 * WmBorder, room.width()) << window->width() << " wide";
        EXPECT_LE(window->height() + WmTitleBar + 2 * WmBorder, room.height()) << window->height() << " high";
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->hide();
        delete window;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    EXPECT_GT(opened, 50);

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    EXPECT_TRUE(main->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
