// Cancelling a line's hunt group on a fresh database with a real SMTP
// server: the workbook (one text sheet under a bold header) filed as the
// customer's attachment of type 27 and mailed once to the queue address, the
// request stored with status 1; a line with a record left alone; a send or
// write failure stores nothing; the workbook's name made safe for a file.
#include "monitoring/huntgroupcancel/dm_HuntGroupCancel.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/un_CustomersInit.h"
#include "dbengine/EngineApi.h"
#include "parties/un_PartiesInit.h"
#include "platform/office/office_Xlsx.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/ErrorText.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/SmtpRecorder.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

using orvotest::ErrorOf;

// Runs the hunt group cancellation against a seeded database and a recording SMTP server, then
// checks the places it leaves traces: stored requests, attachments, mails and the temporary
// folder. One server serves the whole suite, while the database, the clocks and the cached
// settings are set anew for each test. The fixed clock makes the workbook's name predictable, so
// it can be compared as a whole. The failure tests break the mail port or the file writing and
// check that no request is stored. The last test needs no database and checks the naming rule
// alone.
constexpr int Cust = 501;
constexpr int LineID = 7;

// This moment is the source of the "20240615-100509" in the expected names.
rtl::TDateTime Now() { return rtl::FromQDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 5, 9))); }

// Bold flag of the first two rows' first cell, read from the workbook's own XML.
QString BoldOfFirstCells(const QString& Path)
{
    // Follows the style the way a spreadsheet program does: the cell's s number picks an entry of
    // cellXfs, its fontId picks a font, and a <b/> in that font means bold. A cell without a style
    // number counts as font 0.
    const char* script = R"PY(
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
styles = z.read('xl/styles.xml').decode()
fonts = re.findall(r'<font>.*?</font>|<font/>', re.search(r'<fonts[^>]*>(.*?)</fonts>', styles, re.S).group(1), re.S)
xfs = re.findall(r'<xf [^>]*', re.search(r'<cellXfs[^>]*>(.*?)</cellXfs>', styles, re.S).group(1))
sheet = z.read('xl/worksheets/sheet1.xml').decode()
out = []
for ref in ('A1', 'A2'):
    m = re.search(r'<c r="%s"[^>]* s="(\d+)"' % ref, sheet)
    font = int(re.search(r'fontId="(\d+)"', xfs[int(m.group(1))]).group(1)) if m else 0
    out.append('bold' if '<b/>' in fonts[font] else 'plain')
print(' '.join(out))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), Path});
    // If Python does not start or does not finish in 30 seconds, the text stays empty or
    // incomplete and the caller's comparison fails.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class HuntGroupCancelTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        // The factory is shared by the whole program, so the suite empties its map and then
        // registers what it needs, the core classes included.
        TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Clear();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterCustomersDomainClasses();
        RegisterContractsDomainClasses();
        Smtp = std::make_unique<smtptest::TSmtpRecorder>();
    }
    static void TearDownTestSuite() { Smtp.reset(); }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_GT(Smtp->Port(), 0) << "the recording SMTP server did not start";
        OrvoDbTest::SetUp();
        // The globals and the registry outlive a test; dropping them makes this one read from its
        // own new database.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        Smtp->Clear();
        // The program and the database engine each have a clock. Both get the same time, or names
        // and stored dates could disagree.
        TOrvoDefaults::SetServerClock(Now);
        dbengine::SetServerClock(Now);
        smtptest::SendThroughLoopback(Db(), Smtp->Port());
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (501, 'Acme Traders', 'AC001')");
        Exec("insert into dbo.Service (serviceID, Description, AllocateType) values (41, 'Cell plan', 1), (50, 'SIM line', 0)");
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate) values (1001, 501, 41, 70, '2024-01-01')");
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo, TriggerNo, NormalisedTriggerNo, HuntGroupName, CallForwardedTo) values "
             "(7, 50, '0821110001', '0215550009', '27215550009', 'Sales', '0215550000'), "
             "(8, 50, '0821110002', '0215550009', '27215550009', 'Sales', null)");
        Exec("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (1001, '2024-01-01', 7), (1001, '2024-01-01', 8)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, CurrentCustID, LineID) values (600, 'SIM-600', 501, 7)");
        Setting("RTQueueHuntGroupCancelEmail", "hunt.queue@example.com");
        // No notification address by default, so a mail has one recipient unless a test sets
        // another.
        Setting("C_EMAIL_Notifications", "");
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
        // The signed-in user runs the billing presentation's Hunt Group Cancellation; as the log-in
        // does, the program's connection acts for him.
        orvotest::GrantRights(Db(), smtptest::SenderContactID, {500});
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), smtptest::SenderContactID);
    }
    void TearDown() override
    {
        // Let go before the base class ends the database, and again so that the next test does not
        // meet this one's state.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        // Empty functions take the fixed time away; it would otherwise stay in force for other
        // tests in the same program.
        TOrvoDefaults::SetServerClock({});
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    int Count(const QString& SQL) { return Db().ExecSQLScalar(SQL).toInt(); }
    // Deleting first leaves one row per key, whether or not there was one before. Freeing the
    // registry then makes the next read fetch the new value.
    void Setting(const char* Key, const QString& Value)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = :k"), {QString::fromLatin1(Key)});
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values (:k, :v)"), {QString::fromLatin1(Key), Value});
        TOrvoRegistry::FreeInstance();
    }
    // The stored requests as "line: workbook status refno".
    QStringList Requests()
    {
        QStringList rows;
        // A null RefNo is written out as <null>, so it can be told from an empty one. The expected
        // "1 " with its trailing space therefore means an empty RefNo.
        std::unique_ptr<db::Query> q(Open(QStringLiteral(
            "select LineID, ExcelSpreadsheetName, StatusID, coalesce(RefNo, '<null>') from dbo.HuntGroupCancel order by LineID")));
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1: %2 %3 %4").arg(q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsString(),
                                                        q->Fields(3).AsString());
        return rows;
    }
    static inline std::unique_ptr<smtptest::TSmtpRecorder> Smtp;
    // Made of the fixed time and the group name Sales; it has to change with either.
    static inline const QString FileName = QStringLiteral("Hunt_Group_Cancellation_Sales_20240615-100509.xlsx");
};

TEST_F(HuntGroupCancelTest, TheWorkbookIsFiledMailedOnceAndTheRequestStoredForTheHuntGroupsLines)
{
    int refreshed = 0;
    // Counts how often the attachments window is told to refresh; one filing must give one call.
    orvotest::ScopedHook refresh(TfmCustAttachments::RefreshAttachments, [&] { ++refreshed; });
    THuntGroupCancel::DoProcessHuntGroupCancellation(Cust, LineID);

    EXPECT_EQ(Requests(), (QStringList{"7: " + FileName + " 1 ", "8: " + FileName + " 1 "}));
    std::unique_ptr<db::Query> a(Open(QStringLiteral(
        "select FileName, TypeID, CompressTypeId, Subject, AttachmentSize, CustID from dbo.Attachments")));
    ASSERT_FALSE(a->Eof());
    EXPECT_EQ(a->Fields(0).AsString(), FileName);
    EXPECT_EQ(a->Fields(1).AsInteger(), 27);
    EXPECT_EQ(a->Fields(2).AsInteger(), 2);
    EXPECT_EQ(a->Fields(3).AsString(), QStringLiteral("Hunt Group Cancellation: Sales"));
    EXPECT_GT(a->Fields(4).AsInteger(), 0);
    EXPECT_EQ(a->Fields(5).AsInteger(), Cust);
    EXPECT_EQ(refreshed, 1);

    const QList<QJsonObject> sent = Smtp->Messages();
    // Two lines but one mail: it is sent per hunt group and not per line.
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject& mail = sent[0];
    EXPECT_EQ(mail["rcpt"].toArray().toVariantList(), QVariantList{"hunt.queue@example.com"});
    EXPECT_EQ(mail["from"].toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(mail["subject"].toString(), QStringLiteral("Hunt_Group_Cancellation_Sales_20240615-100509"));
    EXPECT_EQ(mail["body"].toString().trimmed(), QStringLiteral("Attached"));
    const QJsonArray files = mail["attachments"].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0]["name"].toString(), FileName);

    QTemporaryDir dir;
    const QString copy = dir.filePath(FileName);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The recorder hands the attachment over as base64, and the reader wants a path, so the bytes
    // go back into a file first.
    f.write(QByteArray::fromBase64(files[0]["data"].toString().toLatin1()));
    // Closing writes out what is still buffered; reading the copy before that could find it
    // incomplete.
    f.close();
    const office::XlsxSheet sheet = office::ReadXlsxFirstSheet(copy);
    EXPECT_EQ(sheet.Name, QStringLiteral("Hunt Group Cancellation"));
    ASSERT_EQ(sheet.ColCount, 3);
    // Row 0 is the header and the checks go as far as row 3, so at least four rows are needed.
    ASSERT_GE(sheet.RowCount, 4);
    EXPECT_EQ(sheet.Value(0, 0).toString(), QStringLiteral("Description"));
    EXPECT_EQ(sheet.Value(0, 1).toString(), QStringLiteral("Value"));
    EXPECT_EQ(sheet.Value(0, 2).toString(), QStringLiteral("Sim Serial"));
    EXPECT_EQ(sheet.Value(1, 0).toString(), QStringLiteral("Account No"));
    EXPECT_EQ(sheet.Value(1, 1).toString(), QStringLiteral("AC001"));
    EXPECT_EQ(sheet.Value(3, 0).toString(), QStringLiteral("Line No"));
    // A number stays text.
    EXPECT_EQ(sheet.Value(3, 1).typeId(), QMetaType::QString);
    // Read as a number, this would lose its leading zero and become 821110001.
    EXPECT_EQ(sheet.Value(3, 1).toString(), QStringLiteral("0821110001"));
    EXPECT_EQ(sheet.Value(3, 2).toString(), QStringLiteral("SIM-600"));
    // Format 49 is the built-in text format of the xlsx standard; both a header cell and a data
    // cell must have it.
    EXPECT_EQ(sheet.NumFmtId(0, 0), 49);
    EXPECT_EQ(sheet.NumFmtId(3, 1), 49);
    // A1 belongs to the header and A2 to the first data row.
    EXPECT_EQ(BoldOfFirstCells(copy), QStringLiteral("bold plain"));
    // Nothing of the workbook stays in the temporary folder.
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("Hunt_Group_Cancellation_*")}, QDir::Files).isEmpty());
}

TEST_F(HuntGroupCancelTest, TheQueueSettingNamesTheSignedInUserInAnyCaseAndTheNotificationsGetABlindCopy)
{
    struct TCase {
        const char* Name;
        QString Queue, Notifications;
        QVariantList Rcpt;
    };
    const TCase cases[] = {
        {"the signed-in user", "OrvoCurrentUser", "", {"ann@example.com"}},
        {"in another case", "orvocurrentUSER", "", {"ann@example.com"}},
        {"with a blind copy", "hunt.queue@example.com", "notify@example.com", {"hunt.queue@example.com", "notify@example.com"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this the line would already have a record from the case before, and would be
        // left alone without a mail.
        Exec("delete from dbo.HuntGroupCancel");
        // The recorder is shared, so it is emptied to count this case's mail alone.
        Smtp->Clear();
        Setting("RTQueueHuntGroupCancelEmail", c.Queue);
        Setting("C_EMAIL_Notifications", c.Notifications);
        THuntGroupCancel::DoProcessHuntGroupCancellation(Cust, LineID);
        const QList<QJsonObject> sent = Smtp->Messages();
        ASSERT_EQ(sent.size(), 1);
        // The notification address appears among the envelope's recipients, while the next check
        // makes sure that no header gives it away.
        EXPECT_EQ(sent[0]["rcpt"].toArray().toVariantList(), c.Rcpt);
        EXPECT_FALSE(sent[0]["bcc_header"].toBool());
        EXPECT_EQ(Requests().size(), 2);
    }
}

TEST_F(HuntGroupCancelTest, ALineThatAlreadyHasARecordIsLeftAlone)
{
    Exec("insert into dbo.HuntGroupCancel (LineID, ExcelSpreadsheetName, StatusID, RefNo) values (7, 'old.xlsx', 1, 'R-1')");
    THuntGroupCancel::DoProcessHuntGroupCancellation(Cust, LineID);
    EXPECT_EQ(Requests(), QStringList{"7: old.xlsx 1 R-1"});
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Attachments")), 0);
    EXPECT_TRUE(Smtp->Messages().isEmpty());
}

TEST_F(HuntGroupCancelTest, ASendThatFailsStoresNoRequestAndLeavesNoWorkbook)
{
    // Nothing listens on this port, so the connection is refused. The row is changed directly and
    // not through Setting(), so the registry has to be freed by hand.
    Db().ExecSQL(QStringLiteral("update dbo.Defaults set Value = :v where description = 'SMTPPort'"), {QString::number(smtptest::ClosedPort())});
    TOrvoRegistry::FreeInstance();
    // Only the fact of an error is checked, since its wording comes from the mail sending.
    EXPECT_NE(ErrorOf([] { THuntGroupCancel::DoProcessHuntGroupCancellation(Cust, LineID); }), QStringLiteral("no error"));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("Hunt_Group_Cancellation_*")}, QDir::Files).isEmpty());
}

TEST_F(HuntGroupCancelTest, AWorkbookThatCannotBeWrittenIsReportedAndNothingIsStored)
{
    // No file may grow while the workbook is written (the hunt group's column is too short for a name no file system takes).
    struct NoFileGrows {
        rlimit Before{};
        NoFileGrows()
        {
            // The old limit is kept for the destructor to restore.
            getrlimit(RLIMIT_FSIZE, &Before);
            // By default this signal ends the process when a file passes the limit. Ignored, it
            // lets the write fail with an error the program can report.
            signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit drops to 0. The hard limit stays, because a process without
            // privileges could not raise it again.
            const rlimit none{0, Before.rlim_max};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        ~NoFileGrows()
        {
            // The limit goes back before the signal does; the other way round, a write in between
            // would end the process.
            setrlimit(RLIMIT_FSIZE, &Before);
            signal(SIGXFSZ, SIG_DFL);
        }
    };
    // The lambda confines the limit to this one call, so it is lifted before the checks below,
    // whose output may go to a file.
    const QString error = [] {
        const NoFileGrows scope;
        return ErrorOf([] { THuntGroupCancel::DoProcessHuntGroupCancellation(Cust, LineID); });
    }();
    EXPECT_EQ(error, QStringLiteral("The hunt group cancellation workbook \"%1\" could not be written.").arg(FileName));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Attachments")), 0);
    EXPECT_TRUE(Smtp->Messages().isEmpty());
}

TEST(HuntGroupCancelFileName, TheHuntGroupNameIsMadeSafeForAFileName)
{
    struct TCase {
        const char* HuntGroup;
        const char* Expected;
    };
    // Slashes, backslashes, colons, stars and question marks each become an underscore, and so
    // does each pair of dots. "../../etc" thus gives four underscores before "etc", after the one
    // that separates the name. The single dot in "v1.2" stays.
    const TCase cases[] = {
        {"Sales", "Hunt_Group_Cancellation_Sales_20240615-100509.xlsx"},
        {"Sales/Support", "Hunt_Group_Cancellation_Sales_Support_20240615-100509.xlsx"},
        {"../../etc", "Hunt_Group_Cancellation_____etc_20240615-100509.xlsx"},
        {"a\\b:c*?", "Hunt_Group_Cancellation_a_b_c___20240615-100509.xlsx"},
        {"v1.2", "Hunt_Group_Cancellation_v1.2_20240615-100509.xlsx"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.HuntGroup);
        // The time is passed in, so the name can be checked without setting a clock.
        EXPECT_EQ(TdmHuntGroupCancel::SpreadsheetFileName(QString::fromUtf8(c.HuntGroup), Now()), QString::fromUtf8(c.Expected));
    }
}

} // namespace
