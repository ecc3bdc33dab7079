// The core procedures as a SQL Server client calls them.
#include "dbengine/EngineApi.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include <QSysInfo>

namespace {
// Calls the audit, audit search and computer log procedures through the client's query classes and
// reads the tables back to see what was stored. The session's contact is the state that links the
// calls: once spSetUserContactIdToContextInfo has set it, later log rows on that connection take
// their contact from it. The tests therefore depend on the order of their statements, and the
// first one also on audit IDs counting up from 1 in an empty table.
class CoreProcTest : public OrvoDbTest {
protected:
    QVariant Scalar(const QString& sql, const QVariantList& v = {}) { return Db().ExecSQLScalar(sql, v); }
};
} // namespace

TEST_F(CoreProcTest, AuditRowsAreCompletedFromTheConnectionsContact)
{
    // The server's clock is fixed at 07:08:09 on 6 May 2024, so the time stamped on a row can be
    // compared with an exact value.
    dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 0); });
    Db().ExecSQL(QStringLiteral("exec dbo.spAudit @Desc = :d, @AuditTypeID = :t, @EntityName = :e"), {"no contact", 5, "Logged on"});
    // No contact has been set on the session yet, so row 1 has none. This check needs the first
    // audit to run before the call that sets contact 31.
    EXPECT_TRUE(Scalar(QStringLiteral("select contactID from dbo.Audit where AuditID = 1")).isNull());
    // The workstation comes from the connection, as HOST_NAME() does.
    EXPECT_EQ(Scalar(QStringLiteral("select WSID from dbo.Audit where AuditID = 1")).toString(), QSysInfo::machineHostName());
    Db().ExecSQL(QStringLiteral("exec [dbo].[spSetUserContactIdToContextInfo] @contactID = :contactID"), {31});
    Db().ExecSQL(QStringLiteral("exec dbo.spAudit @Desc = :d, @AuditTypeID = :t, @EntityName = :e"), {"tagged", 6, "Logged off"});
    EXPECT_EQ(Scalar(QStringLiteral("select contactID from dbo.Audit where AuditID = 2")).toInt(), 31);
    EXPECT_DOUBLE_EQ(db::VarToDateTime(Scalar(QStringLiteral("select TimeStamped from dbo.Audit where AuditID = 2"))).Value,
                     rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 0).Value);
    // A value the client does send is kept.
    Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditTypeID, contactID) values (4, 8)"));
    // The session still acts for 31, yet the row keeps the 8 given in the insert; the session's
    // contact fills in just a missing value.
    EXPECT_EQ(Scalar(QStringLiteral("select contactID from dbo.Audit where AuditID = 3")).toInt(), 8);
    Db().ExecSQL(QStringLiteral("exec dbo.spAuditReportPrinted @ReportName = :n, @AuditDescr = :d"), {"Statement", "printed"});
    // The call names no audit type and the row gets type 4. The row is looked up by its entity
    // name because the direct insert above also used type 4.
    EXPECT_EQ(Scalar(QStringLiteral("select AuditTypeID from dbo.Audit where EntityName = 'Statement'")).toInt(), 4);
}

TEST_F(CoreProcTest, ViewAuditMapsSearchColumnsAndBindsTheText)
{
    // The doubled quote stores the name as a'b, which gives the search below a value with a quote
    // in it.
    Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditTypeID, EntityName, WSID) values (5, 'a''b', 'ws1'), (9, 'c', 'ws2')"));
    // Runs one search and returns its row count, with all four values bound as parameters. The
    // category and type are sent as null strings, which filter nothing: the first call below gets
    // both rows.
    auto count = [&](const QString& column, const QString& text) {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("EXEC dbo.spViewAudit @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                "@AuditCatID = :CatID, @AuditTypeID = :TypeID"));
        q.ParamByName(QStringLiteral("SearchColumn")).SetAsString(column);
        q.ParamByName(QStringLiteral("SearchText")).SetAsString(text);
        q.ParamByName(QStringLiteral("CatID")).SetAsString(QString());
        q.ParamByName(QStringLiteral("TypeID")).SetAsString(QString());
        q.Open();
        return q.RecordCount();
    };
    EXPECT_EQ(count(QString(), QString()), 2);
    // The column name is accepted in lower case, and the bound text a'% finds a'b without any
    // doubling of the quote.
    EXPECT_EQ(count(QStringLiteral("entityname"), QStringLiteral("a'%")), 1);
    EXPECT_EQ(count(QStringLiteral("WSID"), QStringLiteral("ws%")), 2);
    // The row was stored with type number 5 and no text, so the match on 'Logged on' comes through
    // the type's description.
    EXPECT_EQ(count(QStringLiteral("AuditType"), QStringLiteral("Logged on")), 1);
    // Bound text is just a value to look for. No entity name equals it, so the count is 0 and not
    // 2.
    EXPECT_EQ(count(QStringLiteral("EntityName"), QStringLiteral("' or 1=1 --")), 0);
    // A column cannot be bound like the text, so a name that is not one of the known search
    // columns must raise an error.
    EXPECT_THROW(count(QStringLiteral("1=1 or EntityName"), QStringLiteral("%")), db::EDatabaseError);
}

// The log names the person the session acts for, whatever the caller names;
// a session acting for nobody logs no one.
TEST_F(CoreProcTest, ComputerInfoLogStoresTheSessionsUser)
{
    // Two sessions times four named contacts make eight rows. The session is set again on each
    // pass, just before the log call that reads it.
    for (const int session : {0, 12})
        for (const int id : {0, -1, 12, 30}) {
            Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {session});
            Db().ExecSQL(QStringLiteral("exec [dbo].[spLogOrvoComputerInfo] @contactID = :c, @Manufacturer = :m, @Model = :o, "
                                        "@SerialNo = :s, @ComputerName = :n, @LastRebooted = :r"),
                         {id, "Acme", "M7", QVariant(), "pc1", QVariant::fromValue(rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5, 0))});
        }
    // These are the four rows logged while the session was 0, including the ones where the caller
    // named 12 and 30.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.OrvoComputerInfoLog where contactID is null")).toInt(), 4);
    // All four rows of session 12 carry 12, also where the caller passed 0, -1 or 30.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.OrvoComputerInfoLog where contactID = 12")).toInt(), 4);
    // The four rows hold the same restart time, so max serves to bring back one value.
    EXPECT_DOUBLE_EQ(db::VarToDateTime(Scalar(QStringLiteral("select max(LastRebooted) from dbo.OrvoComputerInfoLog where contactID = 12"))).Value,
                     rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5, 0).Value);
}
