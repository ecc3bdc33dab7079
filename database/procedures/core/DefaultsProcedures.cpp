// The settings procedures and the server clock.
#include "CoreDatabase.h"
#include "SearchViews.h"

using namespace dbengine;
using db::FieldType;

void RegisterDefaultsProcedures()
{
    // A missing key gives a null @Value.
    RegisterProcedure(QStringLiteral("dbo.spGetDefaultValue"),
                      {In(QStringLiteral("@Description"), FieldType::WideString, 255),
                       InOut(QStringLiteral("@Value"), FieldType::WideString, 128)},
                      [](ProcContext& c) {
                          c.SetOutput(QStringLiteral("@Value"),
                                      c.Scalar(QStringLiteral("select Value from dbo.Defaults where description = ?"),
                                               {c.ArgStr(QStringLiteral("@Description"))}));
                          c.SetReturnValue(0);
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetDefaultID"),
                      {In(QStringLiteral("@Description"), FieldType::WideString, 100),
                       InOut(QStringLiteral("@ID"), FieldType::Integer)},
                      [](ProcContext& c) {
                          c.SetOutput(QStringLiteral("@ID"),
                                      c.Scalar(QStringLiteral("select DefaultID from dbo.Defaults where description = ?"),
                                               {c.ArgStr(QStringLiteral("@Description"))}));
                          c.SetReturnValue(0);
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetDefault"), {In(QStringLiteral("@DefaultID"), FieldType::Integer)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select DefaultID, description, Value, Notes from dbo.Defaults where DefaultID = ?"),
                 {c.Arg(QStringLiteral("@DefaultID"))});
    });
    dbviews::RegisterSearchView({QStringLiteral("dbo.spViewDefaults"),
                                 QStringLiteral("select DefaultID, description, Value, Notes from dbo.Defaults where 1 = 1"),
                                 {{QStringLiteral("DefaultID"), QStringLiteral("DefaultID")},
                                  {QStringLiteral("description"), QStringLiteral("description")},
                                  {QStringLiteral("Value"), QStringLiteral("Value")},
                                  {QStringLiteral("Notes"), QStringLiteral("Notes")}},
                                 QStringLiteral("order by description")});

    RegisterProcedure(QStringLiteral("dbo.spGetDateTimeFromServer"), {InOut(QStringLiteral("@TheDateTime"), FieldType::DateTime)},
                      [](ProcContext& c) {
                          c.SetOutput(QStringLiteral("@TheDateTime"), QVariant::fromValue(ServerNow()));
                          c.SetReturnValue(0);
                      });
}
