/*
 * Sets up a small database for the engine's tests by registering scripts, procedures and functions
 * under one module. The scripts supply the tables, the seed rows and the fixed rows, and the
 * procedures query or change those rows or return constants. The procedures differ on purpose in
 * what they exercise: parameter directions, defaults, result types, transactions and errors. Seed
 * values and procedure bodies depend on each other, so a change to a row can change what a
 * procedure returns.
 */
#include "TestDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;
using db::FieldType;

void RegisterEngineTestDatabase()
{
    // When BeginModule returns false nothing below is registered, so the scripts and procedures
    // are added as a whole or not at all.
    if (!BeginModule(QStringLiteral("enginetests")))
        return;
    // EntityName is NOT NULL with a default: an insert that leaves it out gets 'x', while an
    // explicit NULL is refused. The single-column INTEGER PRIMARY KEYs let SQLite number the rows
    // when an insert gives no key.
    RegisterSchemaScript(QStringLiteral("enginetests"), QStringLiteral("tables"), QStringLiteral(R"(
        CREATE TABLE AuditType (AuditTypeID INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE TABLE Audit (AuditID INTEGER PRIMARY KEY, AuditTypeID INT, Description NVARCHAR(200),
            EntityName NVARCHAR(50) NOT NULL DEFAULT 'x', TimeStamped DATETIME, contactID INT, WSID NVARCHAR(100),
            Amount MONEY, Flag BIT);
        CREATE TABLE Defaults (DefaultID INTEGER PRIMARY KEY, Description NVARCHAR(100), Value NVARCHAR(255));
        CREATE TABLE company (CompanyID INTEGER PRIMARY KEY, CompanyName NVARCHAR(100));
        CREATE TABLE MassUpdate (MassUpdateID INTEGER PRIMARY KEY, Description NVARCHAR(100), ProcName NVARCHAR(100));
        CREATE TABLE Customer (CustID INTEGER PRIMARY KEY, OfficeId INT, Name NVARCHAR(100));
        CREATE TABLE IdDescr (ID INTEGER PRIMARY KEY, TableId INT, Description NVARCHAR(100));
        CREATE TABLE TaskSubCategory (CustHistSubCatID INTEGER PRIMARY KEY, Description NVARCHAR(100));
        CREATE TABLE FixedRow (ID INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE INDEX ixCustomerOffice ON dbo.Customer (OfficeId);
        CREATE VIEW vwCustomer AS SELECT c.CustID, c.Name, c.OfficeId FROM dbo.Customer c;
    )"));
    // The audit row uses type 5, so spGetAudit finds 'Logged on' for it; WSID is left out and
    // stays NULL. The company names mix case so that sort order shows: ignoring case gives alpha,
    // Beta, Zeta, while a binary order puts alpha last.
    RegisterSeedScript(QStringLiteral("enginetests"), QStringLiteral("rows"), QStringLiteral(R"(
        INSERT INTO dbo.AuditType (AuditTypeID, Description) VALUES (5, N'Logged on'), (6, N'Logged off');
        INSERT INTO dbo.Audit (AuditTypeID, Description, EntityName, TimeStamped, contactID, Amount, Flag)
            VALUES (5, N'first', N'Logged on', '2024-03-01T10:30:00.000', 7, 12.3456, 1);
        INSERT INTO dbo.Defaults (Description, Value) VALUES ('ReportingMainURL', 'http://127.0.0.1:8099/'),
            ('MinSearchLen_Audit', '3');
        INSERT INTO dbo.company (CompanyName) VALUES ('Zeta'), ('alpha'), ('Beta');
        INSERT INTO dbo.MassUpdate (Description, ProcName) VALUES ('b update', 'spB'), ('A update', 'spA');
        INSERT INTO dbo.Customer (OfficeId, Name) VALUES (1, 'O''Brien'), (1, 'Smith'), (2, 'Jones');
        INSERT INTO dbo.IdDescr (TableId, Description) VALUES (1, 'one'), (1, 'two'), (2, 'other');
        INSERT INTO dbo.TaskSubCategory (Description) VALUES ('Install');
    )"));

    // The keys are explicit and existing ones are ignored, so the script can run again without
    // adding duplicates. A row already present keeps its Description, even if it differs from the
    // one here.
    RegisterFixedRowsScript(QStringLiteral("enginetests"), QStringLiteral("fixed"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.FixedRow (ID, Description) VALUES (1, N'one'), (2, N'two');
    )"));

    // The left join keeps an audit row whose type is missing from AuditType; its
    // AuditTypeDescription is then NULL.
    RegisterProcedure(QStringLiteral("dbo.spGetAudit"), {In("@AuditID", FieldType::Integer)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select a.AuditID, a.AuditTypeID, a.Description, a.EntityName, a.TimeStamped, a.contactID, "
                                "a.WSID, a.Amount, a.Flag, t.Description as AuditTypeDescription "
                                "from dbo.Audit a left join dbo.AuditType t on t.AuditTypeID = a.AuditTypeID "
                                "where a.AuditID = @AuditID"));
    });
    // The SQL refers to the parameter with a colon although it is declared with @, unlike the
    // other procedures. For table 1 the seed gives 'one' and 'two'.
    RegisterProcedure(QStringLiteral("dbo.spViewIdDescrTableData"), {In("@IdDescrTableId", FieldType::Integer)},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select ID, Description from dbo.IdDescr where TableId = :IdDescrTableId order by ID"));
                      });
    // The one procedure registered without the dbo. prefix.
    RegisterProcedure(QStringLiteral("spGetTaskSubCategory"), {In("@CustHistSubCatID", FieldType::Integer)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select * from dbo.TaskSubCategory where CustHistSubCatID = @CustHistSubCatID"));
    });
    // Needs no table. Both columns are expressions, for which SQLite has no declared type.
    RegisterProcedure(QStringLiteral("dbo.spViewPABXTechDetailForJobsheet"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select 1 as TechID, 'PABX' as Detail"));
    });
    RegisterProcedure(QStringLiteral("dbo.spGetCompaniesOffices"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select CompanyID, CompanyName from dbo.company order by CompanyName"));
    });
    // CheckOnly is true when the caller leaves it out. Its column comes from a bound value and so
    // has no declared type; the hint makes it Boolean, and ID goes without one.
    RegisterProcedure(QStringLiteral("dbo.spCheckThing"),
                      {In("@ID", FieldType::Integer), InOpt("@CheckOnly", FieldType::Boolean, true)},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select ? as CheckOnly, ? as ID"), {c.ArgBool("@CheckOnly") ? 1 : 0, c.ArgInt("@ID")},
                                   {{QStringLiteral("CheckOnly"), FieldType::Boolean}});
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetRatesForRateSet"), {In("@RateSetID", FieldType::Integer)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select @RateSetID as RateSetID"), {}, {{QStringLiteral("RateSetID"), FieldType::Integer}});
    });
    // One login gives 42 and any other -1, compared with case. The return value is 3 either way,
    // different from both outputs, so mixing the two up would show.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactIdFromLogin"),
                      {In("@login", FieldType::WideString, 100), InOut("@contactID", FieldType::Integer)},
                      [](ProcContext& c) {
                          c.SetOutput("@contactID", c.ArgStr("@login") == QLatin1String("jdoe") ? 42 : -1);
                          c.SetReturnValue(3);
                      });
    // Returns what the session holds as its context contact, with no table involved.
    RegisterProcedure(QStringLiteral("dbo.spGetContextContact"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ? as ContactID"), {c.GetSession().ContextContactId()});
    });
    // Returns with both transactions still open and a row written between the two calls; nothing
    // here commits or rolls back.
    RegisterProcedure(QStringLiteral("dbo.spOpenTwoTransactions"), {}, [](ProcContext& c) {
        c.GetSession().BeginTran();
        c.Exec(QStringLiteral("insert into dbo.company (CompanyName) values ('from proc')"));
        c.GetSession().BeginTran();
    });
    // The insert comes first, so a write has already been made when the error is raised.
    RegisterProcedure(QStringLiteral("dbo.spWriteThenFail"), {In("@Name", FieldType::WideString, 100)}, [](ProcContext& c) {
        c.Exec(QStringLiteral("insert into dbo.company (CompanyName) values (@Name)"));
        c.RaiseError(QStringLiteral("FORCE_UPDATE: this version is retired"), 50001, 16, 1);
    });
    RegisterProcedure(QStringLiteral("dbo.spSaveCompany"),
                      {Out("@CompanyID", FieldType::Integer), In("@CompanyName", FieldType::WideString, 100)},
                      [](ProcContext& c) {
                          // The output parameter is also read as input: NULL, 0 or a negative
                          // number means a new company.
                          if (c.IsNull("@CompanyID") || c.ArgInt("@CompanyID") <= 0) {
                              c.Exec(QStringLiteral("insert into dbo.company (CompanyName) values (@CompanyName)"));
                              // Read directly after the insert, before another one could change
                              // it. The update branch sets no output, and an id without a row
                              // changes nothing and raises no error.
                              c.SetOutput("@CompanyID", c.LastIdentity());
                          } else {
                              c.Exec(QStringLiteral("update dbo.company set CompanyName = @CompanyName where CompanyID = @CompanyID"));
                          }
                      });
    RegisterProcedure(QStringLiteral("dbo.spViewCustomers"),
                      {InOpt("@SearchColumn", FieldType::WideString, QString(), 50),
                       InOpt("@SearchText", FieldType::WideString, QString(), 100)},
                      [](ProcContext& c) {
                          static const SearchColumns columns{{QStringLiteral("Name"), QStringLiteral("Name")},
                                                             {QStringLiteral("CustID"), QStringLiteral("CustID")}};
                          QString sql = QStringLiteral("select CustID, Name, OfficeId from dbo.vwCustomer");
                          // A column name cannot be bound as a parameter, so it is looked up in
                          // columns and put into the SQL, while the search text stays bound. An
                          // empty column returns all customers and ignores the text.
                          if (!c.ArgStr("@SearchColumn").isEmpty())
                              sql += QStringLiteral(" where ") + columns.Column(c.ArgStr("@SearchColumn")) + QStringLiteral(" like @SearchText");
                          c.Select(sql + QStringLiteral(" order by CustID"));
                      });
    // A NULL argument reads as an empty string and gives false. EXAMPLE.com gives true,
    // mail.example.com false, since the whole text is compared.
    RegisterScalarFunction(QStringLiteral("dbo.fnIsNonUnlockableEmailDomain"), 1, [](Session&, const QVariantList& a) {
        return QVariant(a.value(0).toString().compare(QLatin1String("example.com"), Qt::CaseInsensitive) == 0);
    });
    // Reads the row seeded in Defaults. If that row is gone, the result is empty rather than one
    // row with NULL.
    RegisterTableFunction(QStringLiteral("dbo.fnGetReportingMainURL"), [](ProcContext& c, const QVariantList&) {
        c.Select(QStringLiteral("select Value as ReportingMainURL from dbo.Defaults where Description = 'ReportingMainURL'"));
    });
}
