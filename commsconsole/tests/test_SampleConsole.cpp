// The communications console over the sample back office, as a user sends
// with it: the three customers of the harbour branch that take text messages
// (those who pay in advance) get the e-mail through the recording SMTP
// server, each with its history item under the sample's sub-category;
// without that setting the console says what is missing and sends nothing.
#include "console_fixture.h"
#include "commsconsole/frames/fr_CommsConsole.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "commsconsole/window/fm_CommsConsoleVerification.h"
#include "core/domain/un_Exceptions.h"
#include "testing/SampleFixture.h"
#include "testing/ScopedHook.h"
#include "testing/ui/UserPress.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class SampleConsoleTest : public consoletest::ConsoleDbTest {
protected:
    void SetUp() override
    {
        ConsoleDbTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        // The sender is an administrator of the reseller.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, :c)"),
                     {smtptest::SenderContactID});
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {smtptest::SenderContactID});
        TOrvoRegistry::FreeInstance();
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
        F.reset(TfmBasic::Create<TfmCommsConsole>());
    }
    void TearDown() override
    {
        F.reset();
        ConsoleDbTest::TearDown();
    }
    // The customers of an office that take a service, whoever owns them, with every contract state.
    void Filter(const QString& Office, const QString& Service)
    {
        F->SetOwner(-1, QString());
        for (const auto& [criterion, text] : {std::pair{QStringLiteral("Office"), Office}, std::pair{QStringLiteral("Service"), Service}}) {
            QComboBox* combo = F->Criterion(criterion).Combo;
            ASSERT_TRUE(combo);
            combo->setCurrentIndex(combo->findText(text));
            ASSERT_GE(combo->currentIndex(), 0) << text.toStdString();
        }
        F->rbAll->click();
        F->btnFilter->click();
    }
    QStringList TreeCustomers() const
    {
        QStringList out;
        for (int i = 0; i < F->tvCustomers->TopCount(); ++i)
            out << F->tvCustomers->TopItem(i)->Text();
        return out;
    }
    std::unique_ptr<TfmCommsConsole> F;
};

TEST_F(SampleConsoleTest, AnEmailToThreeFilteredCustomersReachesTheirPersonsAndLeavesAHistoryItemOnEach)
{
    Filter(QStringLiteral("Harbour Branch"), QStringLiteral("Bulk SMS"));
    const QStringList prepaid = TreeCustomers();
    ASSERT_EQ(prepaid.size(), 3) << prepaid.join(QStringLiteral(", ")).toStdString();
    F->frEmail->SetSubject(QStringLiteral("New text message bundles"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCommsConsoleVerification>([](TfmCommsConsoleVerification& d) {
        EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Email Addresses: 6"));
        uitest::Press(d, QStringLiteral("Send to Valid"));
    });
    ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
    EXPECT_TRUE(modal.Done());
    // Two persons of each, each an e-mail of its own.
    QStringList sentTo;
    for (const QJsonObject& m : Recorder->Messages())
        for (const QJsonValue& r : m[QStringLiteral("rcpt")].toArray())
            sentTo << r.toString();
    sentTo.sort();
    QStringList expected;
    auto q = Open(QStringLiteral("select p.EMailAddr from dbo.CustContact p join dbo.Customer c on c.CustID = p.CustID "
                                 "where c.AccountTypeID = 4 order by p.EMailAddr"));
    for (q->First(); !q->Eof(); q->Next())
        expected << q->Fields(0).AsString();
    EXPECT_EQ(sentTo, expected);
    EXPECT_EQ(expected.size(), 6);
    // One history item per customer, under the sub-category the sample names for them.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral(
                  "select count(distinct c.CustID) from dbo.Task t join dbo.TaskCust c on c.TaskID = t.TaskID join dbo.Customer u on "
                  "u.CustID = c.CustID join dbo.Defaults d on d.description = 'CustHistSubCatIDReportDone' and "
                  "cast(d.Value as integer) = t.TaskSubCategoryID where u.AccountTypeID = 4 and t.Subject like 'Comms Console: Email%'"))
                  .toInt(),
              3);
}

TEST_F(SampleConsoleTest, WithoutTheHistorySubCategoryTheConsoleSaysWhatIsMissingAndSendsNothing)
{
    Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'CustHistSubCatIDReportDone'"));
    TOrvoRegistry::FreeInstance();
    F.reset(TfmBasic::Create<TfmCommsConsole>());
    Filter(QStringLiteral("Harbour Branch"), QStringLiteral("Bulk SMS"));
    F->frEmail->SetSubject(QStringLiteral("New text message bundles"));
    const int tasks = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Task")).toInt();
    QStringList shown;
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                              [&shown](const std::exception& E) { shown << EOrvoException::ExceptionMessage(E); });
    ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
    EXPECT_EQ(shown, QStringList{NoHistorySubCategoryText});
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), tasks);
    EXPECT_EQ(NoHistorySubCategoryText, QStringLiteral("No task subcategory is set for the history items of sent messages: give the "
                                                       "default \"CustHistSubCatIDReportDone\" (View Defaults) the ID of a task subcategory."));
}

} // namespace
