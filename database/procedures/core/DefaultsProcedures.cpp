// The settings procedures and the server clock.
#include "CoreDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// A setting is read by description, as a single value in an output parameter, or by DefaultID, as
// a whole row in a result set. A caller that knows just the description can take the key from
// spGetDefaultID and pass it to spGetDefault.
void RegisterDefaultsProcedures()
{
    // A missing key gives a null @Value.
    RegisterProcedure(QStringLiteral("dbo.spGetDefaultValue"),
                      {Text("@Description", 255), Text("@Value", 128).Output()},
                      [](ProcContext& c) {
                          // A setting stored with a null Value gives the same output as a missing
                          // one, so callers cannot tell the two apart here.
                          c.SetOutput(QStringLiteral("@Value"),
                                      c.Scalar(QStringLiteral("select Value from dbo.Defaults where description = ?"),
                                               {c.ArgStr(QStringLiteral("@Description"))}));
                          c.SetReturnValue(0);
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetDefaultID"),
                      {Text("@Description", 100), Int("@ID").Output()},
                      [](ProcContext& c) {
                          // An unknown description leaves @ID null; passed on to spGetDefault it
                          // matches no row, since a comparison with null is not true.
                          c.SetOutput(QStringLiteral("@ID"),
                                      c.Scalar(QStringLiteral("select DefaultID from dbo.Defaults where description = ?"),
                                               {c.ArgStr(QStringLiteral("@Description"))}));
                          c.SetReturnValue(0);
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetDefault"), {Int("@DefaultID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select DefaultID, description, Value, Notes from dbo.Defaults where DefaultID = ?"),
                 {c.Arg(QStringLiteral("@DefaultID"))});
    });
    // The closing "where 1 = 1" lets further conditions be appended as " and ...".
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewDefaults"),
                        .Select = QStringLiteral("select DefaultID, description, Value, Notes from dbo.Defaults where 1 = 1"),
                        .Columns = {{QStringLiteral("DefaultID"), QStringLiteral("DefaultID")},
                                    {QStringLiteral("description"), QStringLiteral("description")},
                                    {QStringLiteral("Value"), QStringLiteral("Value")},
                                    {QStringLiteral("Notes"), QStringLiteral("Notes")}},
                        .OrderBy = QStringLiteral("order by description")});

    RegisterProcedure(QStringLiteral("dbo.spGetDateTimeFromServer"), {DateTime("@TheDateTime").Output()},
                      [](ProcContext& c) {
                          // Clients get the clock that the customer procedures also use, through
                          // ServerNow(), to tell ended contracts from pending ones; a
                          // workstation's own clock could disagree with it.
                          c.SetOutput(QStringLiteral("@TheDateTime"), QVariant::fromValue(ServerNow()));
                          c.SetReturnValue(0);
                      });
}
