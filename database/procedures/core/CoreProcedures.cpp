/*
 * Registers the core subsystem's scalar function and audit procedures and, through
 * RegisterCoreDatabase, the subsystem as a whole. RegisterCoreDatabase passes BeginModule first,
 * then registers two schemas followed by two sets of procedures. The handlers are lambdas without
 * captures that reach their arguments and their connection through ProcContext. Both procedures
 * that write audit rows go through InsertAudit, so a row has the same shape whichever of them
 * stored it, and spGetAudit and spViewAudit read those rows back.
 */
#include "CoreDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The insert names three columns; TimeStamped, contactID and WSID, which the reading procedures
// select, are not set here but left to the table. The order is type, description, entity name, and
// callers must keep to it because the three arguments share one type.
void InsertAudit(ProcContext& c, const QVariant& typeID, const QVariant& description, const QVariant& entityName)
{
    c.Exec(QStringLiteral("insert into dbo.Audit (AuditTypeID, Description, EntityName) values (?, ?, ?)"),
           {typeID, description, entityName});
}

} // namespace

void RegisterCoreProcedures()
{
    // The contact the connection was tagged with; NULL when none.
    RegisterScalarFunction(QStringLiteral("dbo.fnContextContactID"), 0, [](Session& s, const QVariantList&) {
        const int id = s.ContextContactId();
        // An ID of 0 or less becomes NULL, while 57 comes back as 57; SQL that tests for null
        // would otherwise take 0 for a real contact.
        return id > 0 ? QVariant(id) : QVariant();
    });

    RegisterProcedure(QStringLiteral("dbo.spGetAudit"), {Int("@AuditID")}, [](ProcContext& c) {
        // The SQL names @AuditID itself, so no value list is passed.
        c.Select(QStringLiteral("select a.AuditID, a.AuditTypeID, a.Description, a.EntityName, a.TimeStamped, a.contactID, a.WSID "
                                "from dbo.Audit a where a.AuditID = @AuditID"));
    });

    // The left join keeps audit rows whose type is missing from dbo.AuditType. A filter on
    // @AuditCatID does drop them, since their null AuditCatID equals nothing.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewAudit"),
                        .Select = QStringLiteral("select a.AuditID, a.EntityName, t.Description as AuditType, a.Description, "
                                                 "a.TimeStamped, a.contactID, a.WSID, a.AuditTypeID, t.AuditCatID "
                                                 "from dbo.Audit a left join dbo.AuditType t on t.AuditTypeID = a.AuditTypeID "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("AuditID"), QStringLiteral("a.AuditID")},
                                    {QStringLiteral("EntityName"), QStringLiteral("a.EntityName")},
                                    {QStringLiteral("AuditType"), QStringLiteral("t.Description")},
                                    {QStringLiteral("Description"), QStringLiteral("a.Description")},
                                    {QStringLiteral("TimeStamped"), QStringLiteral("a.TimeStamped")},
                                    {QStringLiteral("contactID"), QStringLiteral("a.contactID")},
                                    {QStringLiteral("WSID"), QStringLiteral("a.WSID")}},
                        .OrderBy = QStringLiteral("order by a.AuditID desc"),
                        .Types = {TextColumn("AuditType"), IntColumn("AuditCatID")},
                        // The two filters arrive as text; empty means none.
                        .Extra = {Text("@AuditCatID", 20).Opt(QString()), Text("@AuditTypeID", 20).Opt(QString())},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // Text and value are added together, category before type, so
                            // placeholders and values stay in step: with 2 and 7 given, the list
                            // ends in 2, 7.
                            if (const auto cat = IntFromTextArg(c, QStringLiteral("@AuditCatID"))) {
                                sql += QStringLiteral(" and t.AuditCatID = ?");
                                values << *cat;
                            }
                            if (const auto type = IntFromTextArg(c, QStringLiteral("@AuditTypeID"))) {
                                sql += QStringLiteral(" and a.AuditTypeID = ?");
                                values << *type;
                            }
                        }});

    RegisterProcedure(QStringLiteral("dbo.spAudit"),
                      {Text("@Desc", 8000), Int("@AuditTypeID"), Text("@EntityName", 256)},
                      [](ProcContext& c) {
                          // The procedure takes @Desc first but InsertAudit takes the type first,
                          // hence the changed order here.
                          InsertAudit(c, c.Arg(QStringLiteral("@AuditTypeID")), c.Arg(QStringLiteral("@Desc")),
                                      c.Arg(QStringLiteral("@EntityName")));
                          c.SetReturnValue(0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spAuditReportPrinted"),
                      {Text("@ReportName", 50), Text("@AuditDescr", 8000)},
                      [](ProcContext& c) {
                          // The audit type is fixed at 4 and the report's name is stored as the
                          // entity name, so spViewAudit finds such a row by its EntityName.
                          InsertAudit(c, 4, c.Arg(QStringLiteral("@AuditDescr")), c.Arg(QStringLiteral("@ReportName")));
                          c.SetReturnValue(0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spLogOrvoComputerInfo"),
                      {Int("@contactID"), Text("@Manufacturer", 256), Text("@Model", 256), Text("@SerialNo", 256),
                       Text("@ComputerName", 256), DateTime("@LastRebooted")},
                      [](ProcContext& c) {
                          // The log-in sets the session's user first; @contactID is kept for the client.
                          const QVariant contact = SessionUserOrNull(c);
                          // Logged comes from the server's getdate(), while LastRebooted is what
                          // the caller passed in.
                          c.Exec(QStringLiteral("insert into dbo.OrvoComputerInfoLog (contactID, Manufacturer, Model, SerialNo, "
                                                "ComputerName, LastRebooted, Logged) values (?, ?, ?, ?, ?, ?, getdate())"),
                                 {contact, c.Arg(QStringLiteral("@Manufacturer")), c.Arg(QStringLiteral("@Model")),
                                  c.Arg(QStringLiteral("@SerialNo")), c.Arg(QStringLiteral("@ComputerName")),
                                  c.Arg(QStringLiteral("@LastRebooted"))});
                      });
}

void RegisterCoreDatabase()
{
    // A false result ends the call before anything is registered, which is what makes a repeated
    // call harmless.
    if (!BeginModule(QStringLiteral("core")))
        return;
    // The tables are registered ahead of the procedures whose SQL names them, such as dbo.Audit
    // for spGetAudit and dbo.Defaults for spGetDefault.
    RegisterCoreSchema();
    RegisterDefaultsSchema();
    RegisterCoreProcedures();
    RegisterDefaultsProcedures();
}
