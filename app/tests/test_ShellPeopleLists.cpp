// Runs after ShellEndToEnd (file order): that suite expects the first log-in of the process.
// The people lists of the started program, with nothing of a test in between:
// the move-staff dialog offers the staff of each department. The log-in's
// first connection opens under "Accessing the database..".
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "customers/movestaff/fm_MoveCustContactCustomers.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/PeopleFixture.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class PeopleListsEndToEnd : public apptest::ProgramSuite {};

TEST_F(PeopleListsEndToEnd, TheMoveStaffDialogOffersEachDepartmentsPeople)
{
    QStringList notices;
    orvotest::ScopedHook shown(TDatabaseAccessNotice::OnShown,
                               [&notices](QWidget& w) { notices << (w.isVisible() ? w.windowTitle() : QStringLiteral("hidden")); });
    uitest::ModalResponder modal;
    apptest::ExpectAdminLogIn(modal);
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    EXPECT_EQ(notices, QStringList{QStringLiteral("Accessing the database..")});
    TfmMain* main = startup.MainWindow();
    ASSERT_NE(main, nullptr);

    auto db = Db();
    orvotest::PeopleFixture people(*db);
    const int ann = people.AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"),
                                      .Login = QStringLiteral("alee"), .CustID = 1, .OfficeID = 1});
    const int bob = people.AddPerson({.LastName = QStringLiteral("Moss"), .FirstName = QStringLiteral("Bob"),
                                      .Login = QStringLiteral("bmoss"), .CustID = 1, .OfficeID = 1});
    const int cat = people.AddPerson({.LastName = QStringLiteral("Nel"), .FirstName = QStringLiteral("Cat"),
                                      .Login = QStringLiteral("cnel"), .CustID = 1, .OfficeID = 1});
    people.AddToDepartment(6, ann);   // customer services
    people.AddToDepartment(2, bob);   // technicians
    people.AddToDepartment(3, cat);   // debt collectors

    {
        std::unique_ptr<TfmMoveCustContactCustomers> f(TfmBasic::Create<TfmMoveCustContactCustomers>());
        const QString unchanged = TfmMoveCustContactCustomers::UnchangedText;
        EXPECT_EQ(orvotest::ComboTexts(*f->cboServicer), QStringList({unchanged, QStringLiteral("Lee, Ann")}));
        EXPECT_EQ(orvotest::ComboTexts(*f->cboOps), QStringList({unchanged, QStringLiteral("Moss, Bob")}));
        EXPECT_EQ(orvotest::ComboTexts(*f->cboDebtCollector), QStringList({unchanged, QStringLiteral("Nel, Cat")}));
    }

    main->FCloseWithoutWarning = true;
    main->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
