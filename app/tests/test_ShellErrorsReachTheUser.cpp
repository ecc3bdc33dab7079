// An error raised by what the user clicks is the user's message, shown by the
// application's handler, and the window it came from goes on working.
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "catalogue/countries/fm_Country.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/PeopleFixture.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ErrorsReachTheUser : public apptest::ProgramSuite {
protected:
    void SetUp() override
    {
        Main = apptest::StartAsAdmin(Modal, Startup);
        ASSERT_NE(Main, nullptr);
        // The suites share the program's database: an earlier one may have moved the user out of the administrators.
        auto db = Db();
        const int id = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
        db->ExecSQL(QStringLiteral("DELETE FROM dbo.GroupContactControlContact WHERE ContactID = :id"), {id});
        orvotest::PeopleFixture(*db).AddToGroup(1, id);
        Main->RefreshAccessRights();
    }
    void TearDown() override
    {
        delete FCountries.data();
        if (Main) {
            Modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
            EXPECT_TRUE(Main->close());
        }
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
        Modal.ExpectDialog<TfmMultiLineErrorDlg>([Message, MoreInfoPart](TfmMultiLineErrorDlg& e) {
            EXPECT_EQ(e.memMessage->toPlainText(), Message);
            EXPECT_TRUE(e.memMoreInfo->toPlainText().contains(MoreInfoPart)) << e.memMoreInfo->toPlainText().toStdString();
            uitest::Press(e, QStringLiteral("OK"));
        });
    }
    // Save clicked with the mouse, as the user does.
    static void ClickSave(TfmCountry& d)
    {
        ASSERT_TRUE(d.tbtSave->isVisible() && d.tbtSave->isEnabled());
        QTest::mouseClick(d.tbtSave, Qt::LeftButton);
    }
    static int Countries(const QString& Description)
    {
        return Db()->ExecSQLScalar(QStringLiteral("select count(*) from dbo.Country where description = :d"), {Description}).toInt();
    }

    uitest::ModalResponder Modal;
    TOrvoStartup Startup;
    TfmMain* Main = nullptr;
    QPointer<TfmViewCountries> FCountries;
};

TEST_F(ErrorsReachTheUser, ASaveTheDatabaseRefusesSaysWhatIsMissingAndTheEditorStaysOpenForTheFix)
{
    TfmViewCountries& countries = OpenCountries();
    bool savedAfterFix = false;
    Modal.ExpectDialog<TfmCountry>([this, &savedAfterFix](TfmCountry& d) {
        ExpectErrorDialog(QStringLiteral("Description cannot be empty."), QStringLiteral("dbo.Country"));
        ClickSave(d);
        EXPECT_TRUE(Modal.Done()) << "the refusal was shown";
        EXPECT_TRUE(d.isVisible()) << "the editor stays open after the refusal";
        EXPECT_FALSE(d.tbtSave->isDown()) << "the button is not left pressed";

        d.edtDescription->setText(QStringLiteral("Homeland"));
        ClickSave(d);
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
        d.edtVatPercent->setText(QStringLiteral("fifteen"));
        ExpectErrorDialog(QStringLiteral("'fifteen' is not a valid floating point value"), QStringLiteral("Exception Class: EConvertError"));
        ClickSave(d);
        EXPECT_TRUE(Modal.Done()) << "the error was shown";
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Countries(QStringLiteral("Faraway")), 0);
        uitest::Press(d, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(uitest::Press(countries, QStringLiteral("Add")));
    EXPECT_TRUE(Modal.Done());
    EXPECT_EQ(Countries(QStringLiteral("Faraway")), 0);
}

} // namespace
