// An error raised by what the user clicks is the user's message, shown by the
// application's handler, and the window it came from goes on working.
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "catalogue/countries/fm_Country.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "reporting/webconsole/fm_CustReports.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/PeopleFixture.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Starts the program, logs in as an administrator, and provokes errors from the country editor and
// the reports console, checking the dialog text and what the window and database look like
// afterwards. SetUp leaves the main window ready and TearDown closes it, while the tests share one
// responder. An expected dialog has to be queued on that responder before the click that opens it,
// because the click does not return until the dialog is closed. Expectations can nest: the
// editor's handler queues the error dialog that its own Save will raise.
class ErrorsReachTheUser : public apptest::ProgramSuite {
protected:
    void SetUp() override
    {
        Main = apptest::StartAsAdmin(Modal, Startup);
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs,
        // which is why it checks Main for null.
        ASSERT_NE(Main, nullptr);
        // The suites share the program's database: an earlier one may have moved the user out of the administrators.
        auto db = Db();
        const int id = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
        // Clears the user's existing group rows first, so that membership of group 1 is the only
        // one left, whatever an earlier suite stored.
        db->ExecSQL(QStringLiteral("DELETE FROM dbo.GroupContactControlContact WHERE ContactID = :id"), {id});
        orvotest::PeopleFixture(*db).AddToGroup(1, id);
        // The log-in came before the membership change, so the running main window has to take up
        // the rights again.
        Main->RefreshAccessRights();
    }
    void TearDown() override
    {
        // The QPointer is null if no list was opened or if it has already been destroyed, and
        // deleting null does nothing.
        delete FCountries.data();
        if (Main) {
            // Queued before close(), which asks this question and waits for the answer.
            Modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
            EXPECT_TRUE(Main->close());
        }
        // No event loop runs between tests, so objects released with deleteLater would otherwise
        // live on into the next one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The countries list as the main window's child (its menu row opens the same window).
    TfmViewCountries& OpenCountries()
    {
        FCountries = TfmBasic::Create<TfmViewCountries>();
        FCountries->Show();
        EXPECT_TRUE(Main->ChildWindows().contains(FCountries.data()));
        return *FCountries;
    }
    // The error dialog with this message, closed with its OK button.
    void ExpectErrorDialog(const QString& Message, const QString& MoreInfoPart)
    {
        // The texts are captured by value because the handler runs after this function has
        // returned, when the caller's temporary strings are gone.
        Modal.ExpectDialog<TfmMultiLineErrorDlg>([Message, MoreInfoPart](TfmMultiLineErrorDlg& e) {
            EXPECT_EQ(e.memMessage->toPlainText(), Message);
            // The message must match exactly, but the details only need to contain the given part.
            EXPECT_TRUE(e.memMoreInfo->toPlainText().contains(MoreInfoPart)) << e.memMoreInfo->toPlainText().toStdString();
            uitest::Press(e, QStringLiteral("OK"));
        });
    }
    // Save clicked with the mouse, as the user does.
    static void ClickSave(TfmCountry& d)
    {
        // A failed assertion leaves only this helper; the calling handler carries on with its own
        // checks.
        ASSERT_TRUE(d.tbtSave->isVisible() && d.tbtSave->isEnabled());
        QTest::mouseClick(d.tbtSave, Qt::LeftButton);
    }
    static int Countries(const QString& Description)
    {
        return Db()->ExecSQLScalar(QStringLiteral("select count(*) from dbo.Country where description = :d"), {Description}).toInt();
    }

    // Declared before Startup, so it is destroyed after it and can still answer dialogs until
    // then.
    uitest::ModalResponder Modal;
    TOrvoStartup Startup;
    TfmMain* Main = nullptr;
    QPointer<TfmViewCountries> FCountries;
};

TEST_F(ErrorsReachTheUser, ASaveTheDatabaseRefusesSaysWhatIsMissingAndTheEditorStaysOpenForTheFix)
{
    TfmViewCountries& countries = OpenCountries();
    // Stays false if the editor never opens, so the check at the end fails in that case too.
    bool savedAfterFix = false;
    Modal.ExpectDialog<TfmCountry>([this, &savedAfterFix](TfmCountry& d) {
        // Description is still empty at this point, which is what makes the first Save fail.
        ExpectErrorDialog(QStringLiteral("Description cannot be empty."), QStringLiteral("dbo.Country"));
        ClickSave(d);
        // Checked while the editor's own handler is still running, so only the nested error dialog
        // could be outstanding.
        EXPECT_TRUE(Modal.Done()) << "the refusal was shown";
        EXPECT_TRUE(d.isVisible()) << "the editor stays open after the refusal";
        EXPECT_FALSE(d.tbtSave->isDown()) << "the button is not left pressed";

        d.edtDescription->setText(QStringLiteral("Homeland"));
        // No error dialog is queued for this click: the second Save is expected to go through
        // silently.
        ClickSave(d);
        // Visibility is read inside the handler, while the reference to the editor is certainly
        // valid.
        savedAfterFix = !d.isVisible();
    });
    ASSERT_TRUE(uitest::Press(countries, QStringLiteral("Add")));
    EXPECT_TRUE(Modal.Done());
    EXPECT_TRUE(savedAfterFix) << "the second Save stores the country and closes the editor";
    EXPECT_EQ(Countries(QStringLiteral("Homeland")), 1);
}

TEST_F(ErrorsReachTheUser, ASaveWhoseHandlerRaisesAnErrorShowsItsMessageAndClassAndStoresNothing)
{
    TfmViewCountries& countries = OpenCountries();
    Modal.ExpectDialog<TfmCountry>([this](TfmCountry& d) {
        d.edtDescription->setText(QStringLiteral("Faraway"));
        // The description is filled in, so the unreadable number is the only thing wrong with the
        // entry.
        d.edtVatPercent->setText(QStringLiteral("fifteen"));
        ExpectErrorDialog(QStringLiteral("'fifteen' is not a valid floating point value"), QStringLiteral("Exception Class: EConvertError"));
        ClickSave(d);
        EXPECT_TRUE(Modal.Done()) << "the error was shown";
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Countries(QStringLiteral("Faraway")), 0);
        // Save left the editor open, so it must be cancelled for the press of Add below to return.
        uitest::Press(d, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(uitest::Press(countries, QStringLiteral("Add")));
    EXPECT_TRUE(Modal.Done());
    // Counted again after Cancel, to show that closing the editor did not store the row either.
    EXPECT_EQ(Countries(QStringLiteral("Faraway")), 0);
}

// A document the reporting service refuses: the console's error names the
// document and, below it, the service's reason (here the itemised layouts'
// refusal of a comparative bill of text messages).
TEST_F(ErrorsReachTheUser, TheBillingReportsConsoleShowsWhyTheReportingServiceRefusedADocument)
{
    auto db = Db();
    const int owner = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
    db->ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, UOwnerID, AccountTypeID) values "
                               "(9601, 'Texting Co', 'TX9601', :u, 1)"),
                {owner});
    // The group number 6 comes back as ServiceGroupID=6 in the refusal text checked below.
    db->ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID) values (9620, 'Bulk Texts', 6)"));
    db->ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (9630, 9601, 9620)"));
    db->ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, description, shortDesc, billingDate, closedOff) values "
                               "(9640, 'Nov 2026', '2026/11', '2026-12-01', 1)"));
    // The console offers the months the customer was billed in.
    db->ExecSQL(QStringLiteral("insert into dbo.Bill (BillID, CustID, AccID, BillTypeID, InvNo, ServiceID) values "
                               "(9650, 9601, 9640, 2, 'INV9650', 9620)"));
    QPointer<TfmCustReports> console = TfmBasic::Create<TfmCustReports>();
    console->SetcustID(9601);
    console->Show();
    // Entries are chosen by their stored value, not their position; findData gives -1 for a
    // missing value, which would leave nothing selected.
    console->cboReport->setCurrentIndex(console->cboReport->findData(2));
    console->cboService->setCurrentIndex(console->cboService->findData(9620));
    console->chkComparative->setChecked(true);
    Modal.ExpectDialog<TfmMultiLineErrorDlg>([](TfmMultiLineErrorDlg& e) {
        const QString message = e.memMessage->toPlainText();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Internal Server Error (500) - Report: Itemised Bill;View;pdf"))) << message.toStdString();
        // The reason must start on a new line indented by four spaces. The ticked box appears as
        // Comparative=-1, and the final comma shows that further properties follow, which are not
        // checked.
        EXPECT_TRUE(message.contains(QStringLiteral("\n    Invalid Itemised Bill Properties: CustID=9601,ServiceID=9620,ServiceGroupID=6,Comparative=-1,")))
            << message.toStdString();
        uitest::Press(e, QStringLiteral("OK"));
    });
    ASSERT_TRUE(uitest::Press(*console, QStringLiteral("Go")));
    EXPECT_TRUE(Modal.Done()) << "the error was shown";
    delete console.data();
}

} // namespace
