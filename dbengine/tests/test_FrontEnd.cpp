// The statements the client sends, verbatim, and the errors for bad input.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include "dbengine/EngineApi.h"
#include <functional>

namespace {

// Tests run a text through Run and then look at its effects through Db(). That works because the
// connection name used in Run leads to the same session: the contact id set by one statement below
// is read back through Db() as 77.
class FrontEnd : public OrvoDbTest {
protected:
    // Runs a text; opens it when it returns rows.
    std::unique_ptr<db::Query> Run(const QString& sql, const QVariantList& values = {}, bool open = true)
    {
        // The text has to be set before the values, because the parameters being filled come from
        // the placeholders in it. Values go in by position, so the first one belongs to the first
        // placeholder, whatever its name.
        auto q = std::make_unique<db::Query>();
        q->SetConnectionName(QStringLiteral("DRMQ"));
        q->SetSQL(sql);
        for (int i = 0; i < values.size(); ++i)
            q->Params()[i].SetValue(values[i]);
        // A statement that gives no rows, such as SET NOCOUNT ON, has to be executed rather than
        // opened, so the caller says which it is.
        if (open)
            q->Open();
        else
            q->ExecSQL();
        // The caller gets the query itself, still open if it was opened, so it can read fields or
        // the output parameters written back to it.
        return q;
    }
};

// One statement with its values in placeholder order. Check may be null, and then running without
// an exception is the whole test.
struct StatementCase {
    const char* Text;
    QVariantList Values;
    bool Opens;
    std::function<void(db::Query&, db::Connection&)> Check;
};

TEST_F(FrontEnd, AcceptsTheClientStatementsVerbatim)
{
    // The statements run in order on one session, so whatever one leaves behind is seen by the
    // next. A case that changes session state has to restore it, and one that adds rows would
    // upset the counts expected further down.
    const StatementCase cases[] = {
        {"EXEC dbo.spGetAudit @AuditID = :AuditID", {1}, true,
         [](db::Query& q, db::Connection&) {
             // A failed ASSERT inside a lambda leaves only that lambda, so the remaining fields
             // are skipped but the loop goes on to the next statement.
             ASSERT_EQ(q.RecordCount(), 1);
             EXPECT_EQ(q.FieldByName("description").AsString(), "first");
             EXPECT_EQ(q.FieldByName("Amount").DataType(), db::FieldType::Currency);
             // The raw value counts ten-thousandths, so 123456 stands for 12.3456. Comparing raw
             // values keeps floating-point rounding out of the test.
             EXPECT_EQ(q.FieldByName("Amount").AsCurrency(), rtl::Currency::FromRaw(123456));
             EXPECT_EQ(q.FieldByName("Flag").DataType(), db::FieldType::Boolean);
             EXPECT_TRUE(q.FieldByName("Flag").AsBoolean());
             EXPECT_EQ(q.FieldByName("TimeStamped").DataType(), db::FieldType::DateTime);
             EXPECT_EQ(rtl::DateTimeToISO(q.FieldByName("TimeStamped").AsDateTime()), "2024-03-01T10:30:00.000");
             EXPECT_EQ(q.FieldByName("AuditTypeDescription").AsString(), "Logged on");
             EXPECT_TRUE(q.FieldByName("WSID").IsNull());
             // A null reads as an empty string, which is why IsNull is checked separately: the
             // text alone could not tell the two apart.
             EXPECT_EQ(q.FieldByName("WSID").AsString(), "");
         }},
        {"exec dbo.spgetaudit @auditid = :auditid", {1}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.RecordCount(), 1); }},
        {"exec [dbo].[spSetUserContactIdToContextInfo] @contactID = :contactID", {77}, false,
         [](db::Query&, db::Connection& c) {
             // A second query on the same connection reads the id back, which shows that the value
             // belongs to the session and outlives the statement that set it.
             db::Query q;
             q.SetConnection(&c);
             q.SetSQL("exec dbo.spGetContextContact");
             q.Open();
             EXPECT_EQ(q.Fields(0).AsInteger(), 77);
         }},
        {"exec dbo.spViewIdDescrTableData @IdDescrTableId= :IdDescrTableId", {1}, true,
         [](db::Query& q, db::Connection&) {
             EXPECT_EQ(q.RecordCount(), 2);
             EXPECT_EQ(q.Fields(1).AsString(), "one");
         }},
        {"exec dbo.spGetTaskSubCategory @CustHistSubCatID = :ID", {1}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("Description").AsString(), "Install"); }},
        {"exec  dbo.spViewPABXTechDetailForJobsheet", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("Detail").AsString(), "PABX"); }},
        {"EXEC dbo.spGetCompaniesOffices", {}, true,
         [](db::Query& q, db::Connection&) {
             ASSERT_EQ(q.RecordCount(), 3);
             // By character code 'B' (66) would come before 'a' (97), so finding alpha first
             // proves that the sort ignores case.
             EXPECT_EQ(q.Fields(1).AsString(), "alpha");   // case-insensitive order
             q.Next();
             EXPECT_EQ(q.Fields(1).AsString(), "Beta");
         }},
        {"exec dbo.spCheckThing @ID = 5, @CheckOnly = 'FALSE'", {}, true,
         [](db::Query& q, db::Connection&) {
             // The quoted text 'FALSE' has to arrive as a Boolean false. The next case leaves the
             // argument out and expects true, so false here cannot simply be the default.
             EXPECT_FALSE(q.FieldByName("CheckOnly").AsBoolean());
             EXPECT_EQ(q.FieldByName("ID").AsInteger(), 5);
         }},
        {"exec dbo.spCheckThing 6", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_TRUE(q.FieldByName("CheckOnly").AsBoolean()); }},
        {"select spid = @@spid", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_GE(q.FieldByName("spid").AsInteger(), 51); }},
        {"select TranCount = @@trancount", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("TranCount").AsInteger(), 0); }},
        {"while @@trancount > 0 commit tran", {}, false, nullptr},
        {"while @@trancount > 0 rollback tran", {}, false, nullptr},
        {"select scope_identity()", {}, true, [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldCount(), 1); }},
        {"SET NOCOUNT ON", {}, false, nullptr},
        {"SET ROWCOUNT 1;", {}, false,
         [](db::Query&, db::Connection& c) {
             // The row limit belongs to the session, so it also applies to a query created after
             // it was set: one of the three companies comes back.
             db::Query q;
             q.SetConnection(&c);
             q.SetSQL("select * from dbo.company");
             q.Open();
             EXPECT_EQ(q.RecordCount(), 1);
             // Zero lifts the limit. Without this line the later cases on this session would be
             // cut as well, for example the Customer query that expects two rows.
             c.ExecSQL("SET ROWCOUNT 0");
             q.Close();
             // Closing and opening runs the statement again, now without the limit, so the same
             // query object gives all three rows.
             q.Open();
             EXPECT_EQ(q.RecordCount(), 3);
         }},
        {"select Unlockable = dbo.fnIsNonUnlockableEmailDomain(:domain)", {"EXAMPLE.com"}, true,
         [](db::Query& q, db::Connection&) { EXPECT_TRUE(q.FieldByName("Unlockable").AsBoolean()); }},
        {"select ReportingMainURL from  dbo.fnGetReportingMainURL()", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("ReportingMainURL").AsString(), "http://127.0.0.1:8099/"); }},
        {"select *from dbo.company order by 2", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("CompanyName").AsString(), "alpha"); }},
        {"select*from dbo.MassUpdate order by [Description]", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("Description").AsString(), "A update"); }},
        {"select top(10)*from dbo.Customer where OfficeId = :OfficeID", {1}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.RecordCount(), 2); }},
        {"select top 1 Name from dbo.Customer order by Name", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.RecordCount(), 1); }},
        {"select Value from dbo.Defaults where Description = :Description", {"minsearchlen_audit"}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.FieldByName("Value").AsString(), "3"); }},
        {"exec dbo.spGetRatesForRateset @RateSetID = 4", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.Fields(0).AsInteger(), 4); }},
        {"exec dbo.spGetRatesForRateSet @RateSetID = 4", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.Fields(0).AsInteger(), 4); }},
        {"select isnull(null, N'x') as V", {}, true,
         [](db::Query& q, db::Connection&) { EXPECT_EQ(q.Fields(0).AsString(), "x"); }},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.Text);
        std::unique_ptr<db::Query> q;
        // The query is declared outside the macro so that it survives for the check. A throw ends
        // the whole test here, since there would be no query to hand to Check.
        ASSERT_NO_THROW(q = Run(QString::fromUtf8(c.Text), c.Values, c.Opens));
        if (c.Check)
            c.Check(*q, Db());
    }
}

// A text that must fail, with the exact message and error number expected from it.
struct BadCase {
    const char* Text;
    QVariantList Values;
    const char* Message;
    int Code;
};

TEST_F(FrontEnd, BadInputGivesTheServerErrorAndChangesNothing)
{
    const BadCase cases[] = {
        {"exec dbo.spX", {}, "Could not find stored procedure 'dbo.spX'.", 2812},
        {"exec [dbo].[spNoSuch] @A = 1", {}, "Could not find stored procedure 'dbo.spNoSuch'.", 2812},
        {"EXEC dbo.spGetAudit", {}, "Procedure or function 'spGetAudit' expects parameter '@AuditID', which was not supplied.", 201},
        {"exec dbo.spGetAudit 1, 2", {}, "Procedure or function spGetAudit has too many arguments specified.", 8144},
        {"exec dbo.spGetAudit @AuditID = :AuditID", {"abc"}, "Error converting data type nvarchar to int.", 8114},
        {"exec dbo.spGetAudit @AuditID = 'x'", {}, "Error converting data type nvarchar to int.", 8114},
        {"exec dbo.spGetAudit @Nope = 1", {}, "@Nope is not a parameter for procedure spGetAudit.", 8145},
        {"exec dbo.spGetAudit @AuditID = 1 2", {}, "Incorrect syntax near '2'.", 102},
        {"select * fro dbo.company", {}, "Incorrect syntax near 'fro'.", 102},
        {"select * from dbo.Nowhere", {}, "Invalid object name 'dbo.Nowhere'.", 208},
        {"exec dbo.spWriteThenFail @Name = 'ghost'", {}, "FORCE_UPDATE: this version is retired", 50001},
        {"exec dbo.spViewCustomers @SearchColumn = 'Name; drop table Customer', @SearchText = '%'", {},
         "Invalid column name 'Name; drop table Customer'.", 207},
        {"COMMIT TRAN", {}, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3902},
    };
    // The first pass runs outside a transaction and the second inside one, so inTran is also the
    // transaction count expected after each error.
    for (int inTran = 0; inTran < 2; ++inTran) {
        if (inTran)
            Db().StartTransaction();
        for (const BadCase& c : cases) {
            // With a transaction open, COMMIT TRAN is valid: it would raise no error and would end
            // the transaction that the other cases of this pass need.
            if (inTran && c.Code == 3902)
                continue;
            SCOPED_TRACE(c.Text);
            try {
                Run(QString::fromUtf8(c.Text), c.Values);
                // Reached only if nothing was thrown. ADD_FAILURE records that and lets the loop
                // go on, so one run reports every text that was wrongly accepted.
                ADD_FAILURE() << "no error";
            } catch (const db::EDatabaseError& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
                EXPECT_EQ(e.ErrorCode(), c.Code);
                // The error carries the statement as the caller wrote it, with placeholders such
                // as :AuditID still in place.
                EXPECT_EQ(e.CommandText(), QString::fromUtf8(c.Text));
            }
            // A failed statement may neither open nor close a transaction: the count stays 0 in
            // the first pass and 1 in the second.
            EXPECT_EQ(Db().TransactionCount(), inTran);
        }
        if (inTran)
            Db().Rollback();
    }
    // The rollback above would remove a ghost row written in the second pass, so this count really
    // tests the first one, where the failing procedure has no outer transaction around it.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'ghost'").toInt(), 0);
    // The customer table still exists with its three rows, so the column name containing a drop
    // statement was never run as SQL.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.Customer").toInt(), 3);
}

TEST_F(FrontEnd, ValuesAreDataNeverSql)
{
    // The quote would end a string literal and let the delete run if the value were pasted into
    // the statement.
    const QString hostile = QStringLiteral("x'; delete from dbo.Customer; --");
    auto q = Run(QStringLiteral("exec dbo.spViewCustomers @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 {QStringLiteral("Name"), hostile});
    // Taken as a plain search text it matches no customer, and the call succeeds with an empty
    // result instead of a syntax error.
    EXPECT_EQ(q->RecordCount(), 0);
    // The counterpart to the search above: a quote inside the value and the % wildcard both have
    // to work, and neither the column name nor the text depends on case.
    q = Run(QStringLiteral("exec dbo.spViewCustomers @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
            {QStringLiteral("name"), QStringLiteral("o'%")});
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Name").AsString(), "O'Brien");
    // The count is taken after both searches and shows that the delete inside the first value did
    // not run.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.Customer").toInt(), 3);
}

TEST_F(FrontEnd, CaseInsensitiveComparisonAndTsqlLike)
{
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'ZETA'").toInt(), 1);
    // Trailing spaces do not count in a comparison, so 'zeta  ' finds the same row as 'ZETA'
    // above.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'zeta  '").toInt(), 1);
    // The pairs cover sets, negated sets, ranges and wildcards. An underscore takes exactly one
    // character, so "h_lo" needs four and fails on "Hello". A bracketed percent sign is a literal
    // one, and a bracket that is never closed matches itself. Case is ignored beyond ASCII too, as
    // the Ä pair shows.
    struct { const char* Value; const char* Pattern; bool Match; } like[] = {
        {"Line 1", "line [12]", true}, {"Line 3", "line [12]", false}, {"abc", "[^a]bc", false},
        {"xbc", "[^a]bc", true}, {"Mbc", "[a-z]bc", true}, {"5bc", "[a-z]bc", false},
        {"Hello", "h%", true}, {"Hello", "h_llo", true}, {"Hello", "h_lo", false}, {"ÄRGER", "ä%", true},
        {"50%", "50[%]", true}, {"a[b", "a[b", true},
    };
    for (const auto& c : like) {
        SCOPED_TRACE(std::string(c.Value) + " / " + c.Pattern);
        // Value and pattern are bound rather than written into the text, so the result depends on
        // LIKE alone and not on quoting.
        EXPECT_EQ(Db().ExecSQLScalar("select case when :v like :p then 1 else 0 end",
                                     {QString::fromUtf8(c.Value), QString::fromUtf8(c.Pattern)}).toInt(),
                  c.Match ? 1 : 0);
    }
}

TEST_F(FrontEnd, TransactionCountFollowsServerNesting)
{
    EXPECT_EQ(Db().TransactionCount(), 0);
    // The procedure returns with two transactions still open, and the connection has to take over
    // that count although its own StartTransaction was never called.
    Db().ExecSQL("exec dbo.spOpenTwoTransactions");
    EXPECT_EQ(Db().ExecSQLScalar("select TranCount = @@trancount").toInt(), 2);
    Db().Commit();   // one level, as the server's COMMIT
    EXPECT_EQ(Db().TransactionCount(), 1);
    // Commits the one level still open, which makes the procedure's row permanent, as the count
    // two lines down confirms.
    Db().ExecSQL("while @@trancount > 0 commit tran");
    EXPECT_EQ(Db().TransactionCount(), 0);
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'from proc'").toInt(), 1);

    // The same procedure again, but rolled back: the count has to stay at 1, the row kept from the
    // first run, and not become 2.
    Db().ExecSQL("exec dbo.spOpenTwoTransactions");
    Db().ExecSQL("while @@trancount > 0 rollback tran");
    EXPECT_EQ(Db().TransactionCount(), 0);
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'from proc'").toInt(), 1);

    Db().StartTransaction();
    // The second start raises the count to 2, so the Commit below only lowers it to 1 and the
    // inserted row is still not permanent.
    Db().StartTransaction();
    Db().ExecSQL("insert into dbo.company (CompanyName) values ('nested')");
    Db().Commit();
    Db().Rollback();   // everything
    EXPECT_EQ(Db().TransactionCount(), 0);
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'nested'").toInt(), 0);
}

TEST_F(FrontEnd, StoredProcFetchesParametersAndReturnsOutputs)
{
    db::StoredProc sp;
    sp.SetConnectionName("DRMQ");
    sp.SetStoredProcName("dbo.spGetCustContactIdFromLogin");
    // Prepare fills the parameter list from the procedure's definition, so it has to come before
    // any parameter is looked up or set.
    sp.Prepare();
    // An ASSERT, because the next lines index into the list. The three entries are the return
    // value and the two declared parameters.
    ASSERT_EQ(sp.Params().Count(), 3);
    EXPECT_EQ(sp.Params()[0].Name(), "@RETURN_VALUE");
    EXPECT_EQ(sp.Params()[0].ParamType(), db::ParamDirection::Result);
    // A parameter is found with or without the leading @, as this line and the next one show.
    EXPECT_EQ(sp.ParamByName("login").Size(), 100);
    EXPECT_EQ(sp.ParamByName("@contactID").ParamType(), db::ParamDirection::InputOutput);
    sp.ParamByName("@login").SetAsString("jdoe");
    sp.ExecProc();
    EXPECT_EQ(sp.ParamByName("@contactID").AsInteger(), 42);
    EXPECT_EQ(sp.ParamByName("@RETURN_VALUE").AsInteger(), 3);

    // The company id goes in as null and is marked output in the text, so the value the procedure
    // assigns comes back in the query's own parameter after ExecSQL.
    auto q = Run("exec dbo.spSaveCompany @CompanyID = :CompanyID output, @CompanyName = :Name", {QVariant(), "Omega"}, false);
    const int id = q->ParamByName("CompanyID").AsInteger();
    // The table starts with three companies, so a new one is expected above 3. Reading the row
    // back by this id proves that it belongs to Omega.
    EXPECT_GT(id, 3);
    EXPECT_EQ(Db().ExecSQLScalar("select CompanyName from dbo.company where CompanyID = :id", {id}).toString(), "Omega");

    db::StoredProc missing;
    missing.SetConnectionName("DRMQ");
    missing.SetStoredProcName("dbo.spNothing");
    try {
        // The missing procedure has to be reported here already, when its parameters are fetched,
        // and not first at ExecProc.
        missing.Prepare();
        ADD_FAILURE();
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Could not find stored procedure 'dbo.spNothing'.");
    }
}

TEST_F(FrontEnd, ServerClockAndIdentity)
{
    // A fixed clock makes getdate() predictable. The fraction .5 is half a day, so the expected
    // time is noon, and both sides are compared as ISO text.
    dbengine::SetServerClock([] { return rtl::TDateTime(45000.5); });
    EXPECT_EQ(rtl::DateTimeToISO(db::VarToDateTime(Db().ExecSQLScalar("select getdate()"))), rtl::DateTimeToISO(45000.5));
    Db().ExecSQL("insert into dbo.company (CompanyName) values (:n)", {"Id test"});
    // Has to run on the connection that did the insert, with no other insert in between, because
    // it gives that session's latest identity.
    const int id = Db().ExecSQLScalar("select scope_identity()").toInt();
    EXPECT_EQ(Db().ExecSQLScalar("select CompanyID from dbo.company where CompanyName = 'Id test'").toInt(), id);
}

TEST_F(FrontEnd, ConnectionsOfOneTestShareTheDatabaseButNotTheSession)
{
    // A second session on the same database, to tell what is stored in the tables from what is
    // stored per connection.
    auto other = Database().NewConnection();
    Db().ExecSQL("exec [dbo].[spSetUserContactIdToContextInfo] @contactID = :contactID", {5});
    // No transaction is open on this connection, so the row is visible to the other one at once.
    other->ExecSQL("insert into dbo.company (CompanyName) values ('seen')");
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'seen'").toInt(), 1);
    // The contact id was set on the first session alone, so this one still reports 0 while the
    // first reports 5.
    EXPECT_EQ(other->ExecSQLScalar("exec dbo.spGetContextContact").toInt(), 0);
    EXPECT_EQ(Db().ExecSQLScalar("exec dbo.spGetContextContact").toInt(), 5);
}

} // namespace
