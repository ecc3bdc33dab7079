#include "CoreDatabase.h"
#include "database/engine/EngineApi.h"

using namespace dbengine;
using db::FieldType;

namespace {

// An optional integer filter that arrives as text: empty means none.
bool IntFilter(ProcContext& c, const QString& name, qint64& value)
{
    const QString text = c.ArgStr(name).trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    if (!ok)
        RaiseSqlError(245, QStringLiteral("Conversion failed when converting the nvarchar value '%1' to data type int.").arg(text));
    return true;
}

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
        return id > 0 ? QVariant(id) : QVariant();
    });

    RegisterProcedure(QStringLiteral("dbo.spGetAudit"), {In(QStringLiteral("@AuditID"), FieldType::Integer)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select a.AuditID, a.AuditTypeID, a.Description, a.EntityName, a.TimeStamped, a.contactID, a.WSID "
                                "from dbo.Audit a where a.AuditID = @AuditID"));
    });

    RegisterProcedure(QStringLiteral("dbo.spViewAudit"),
                      {InOpt(QStringLiteral("@SearchColumn"), FieldType::WideString, QString(), 50),
                       InOpt(QStringLiteral("@SearchText"), FieldType::WideString, QString(), 100),
                       InOpt(QStringLiteral("@AuditCatID"), FieldType::WideString, QString(), 20),
                       InOpt(QStringLiteral("@AuditTypeID"), FieldType::WideString, QString(), 20)},
                      [](ProcContext& c) {
                          static const SearchColumns columns{
                              {QStringLiteral("AuditID"), QStringLiteral("a.AuditID")},
                              {QStringLiteral("EntityName"), QStringLiteral("a.EntityName")},
                              {QStringLiteral("AuditType"), QStringLiteral("t.Description")},
                              {QStringLiteral("Description"), QStringLiteral("a.Description")},
                              {QStringLiteral("TimeStamped"), QStringLiteral("a.TimeStamped")},
                              {QStringLiteral("contactID"), QStringLiteral("a.contactID")},
                              {QStringLiteral("WSID"), QStringLiteral("a.WSID")},
                          };
                          QString sql = QStringLiteral(
                              "select a.AuditID, a.EntityName, t.Description as AuditType, a.Description, a.TimeStamped, "
                              "a.contactID, a.WSID, a.AuditTypeID, t.AuditCatID "
                              "from dbo.Audit a left join dbo.AuditType t on t.AuditTypeID = a.AuditTypeID where 1 = 1");
                          QVariantList values;
                          const QString column = c.ArgStr(QStringLiteral("@SearchColumn")).trimmed();
                          if (!column.isEmpty()) {
                              sql += QStringLiteral(" and ") + columns.Column(column) + QStringLiteral(" like ?");
                              values << c.ArgStr(QStringLiteral("@SearchText"));
                          }
                          qint64 id = 0;
                          if (IntFilter(c, QStringLiteral("@AuditCatID"), id)) {
                              sql += QStringLiteral(" and t.AuditCatID = ?");
                              values << id;
                          }
                          if (IntFilter(c, QStringLiteral("@AuditTypeID"), id)) {
                              sql += QStringLiteral(" and a.AuditTypeID = ?");
                              values << id;
                          }
                          c.Select(sql + QStringLiteral(" order by a.AuditID desc"), values,
                                   {{QStringLiteral("AuditType"), FieldType::WideString},
                                    {QStringLiteral("AuditCatID"), FieldType::Integer}});
                      });

    RegisterProcedure(QStringLiteral("dbo.spAudit"),
                      {In(QStringLiteral("@Desc"), FieldType::WideString, 8000), In(QStringLiteral("@AuditTypeID"), FieldType::Integer),
                       In(QStringLiteral("@EntityName"), FieldType::WideString, 256)},
                      [](ProcContext& c) {
                          InsertAudit(c, c.Arg(QStringLiteral("@AuditTypeID")), c.Arg(QStringLiteral("@Desc")),
                                      c.Arg(QStringLiteral("@EntityName")));
                          c.SetReturnValue(0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spAuditReportPrinted"),
                      {In(QStringLiteral("@ReportName"), FieldType::WideString, 50),
                       In(QStringLiteral("@AuditDescr"), FieldType::WideString, 8000)},
                      [](ProcContext& c) {
                          InsertAudit(c, 4, c.Arg(QStringLiteral("@AuditDescr")), c.Arg(QStringLiteral("@ReportName")));
                          c.SetReturnValue(0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spLogOrvoComputerInfo"),
                      {In(QStringLiteral("@contactID"), FieldType::Integer),
                       In(QStringLiteral("@Manufacturer"), FieldType::WideString, 256),
                       In(QStringLiteral("@Model"), FieldType::WideString, 256),
                       In(QStringLiteral("@SerialNo"), FieldType::WideString, 256),
                       In(QStringLiteral("@ComputerName"), FieldType::WideString, 256),
                       In(QStringLiteral("@LastRebooted"), FieldType::DateTime)},
                      [](ProcContext& c) {
                          QVariant contact = c.Arg(QStringLiteral("@contactID"));
                          if (!c.IsNull(QStringLiteral("@contactID")) && c.ArgInt(QStringLiteral("@contactID")) <= 0)
                              contact = QVariant();
                          c.Exec(QStringLiteral("insert into dbo.OrvoComputerInfoLog (contactID, Manufacturer, Model, SerialNo, "
                                                "ComputerName, LastRebooted, Logged) values (?, ?, ?, ?, ?, ?, getdate())"),
                                 {contact, c.Arg(QStringLiteral("@Manufacturer")), c.Arg(QStringLiteral("@Model")),
                                  c.Arg(QStringLiteral("@SerialNo")), c.Arg(QStringLiteral("@ComputerName")),
                                  c.Arg(QStringLiteral("@LastRebooted"))});
                      });
}

void RegisterCoreDatabase()
{
    if (!BeginModule(QStringLiteral("core")))
        return;
    RegisterCoreSchema();
    RegisterDefaultsSchema();
    RegisterCoreProcedures();
    RegisterDefaultsProcedures();
}
