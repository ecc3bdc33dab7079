/*
 * Registers one procedure that hands the customers of one person over to others, role by role. The
 * call passes the permission check, then a pass that validates the new people, then a pass that
 * updates dbo.Customer.
 */
#include "MoveCustContactCustomersDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The People tab's Move Customers.
constexpr int MoveCustomersPermission = 225;

void RegisterMoveCustContactCustomersProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spMoveCustContactCustomers"),
                      {Int("@contactID"), Int("@newOwnerID"), Int("@newServicerID"), Int("@newOpsPersonID"),
                       Int("@newDebtCollectorID")},
                      [](ProcContext& c) {
                          RequireSessionViewPermission(c, MoveCustomersPermission,
                                                       QStringLiteral("You do not have permission to move a person's customers."));
                          // Without a source person there is nothing to match, so the call ends
                          // quietly, with no error and no update.
                          if (!HasId(c, QStringLiteral("@contactID")))
                              return;
                          const int from = c.ArgInt(QStringLiteral("@contactID"));
                          // Pairs each parameter with the dbo.Customer column it replaces. Both
                          // loops walk this table, so a further role needs a row here and a
                          // parameter above.
                          const std::pair<const char*, const char*> roles[] = {{"@newOwnerID", "UOwnerID"},
                                                                               {"@newServicerID", "UServiceID"},
                                                                               {"@newOpsPersonID", "UTechID"},
                                                                               {"@newDebtCollectorID", "UDebtCollectorID"}};
                          // Every new person is checked before any role moves.
                          for (const auto& [argument, column] : roles) {
                              const QString name = QLatin1String(argument);
                              if (HasId(c, name) &&
                                  c.Scalar(QStringLiteral("select count(*) from dbo.CustContact where contactID = ?"), {c.ArgInt(name)})
                                          .toInt() == 0)
                                  c.RaiseError(QStringLiteral("Unknown person %1.").arg(c.ArgInt(name)));
                          }
                          for (const auto& [argument, column] : roles) {
                              const QString name = QLatin1String(argument);
                              // The column name comes from the fixed table and fills both %1
                              // marks; the IDs are bound. With @contactID 7 and @newOwnerID 9,
                              // customers whose UOwnerID is 7 get 9, while a customer that has 7
                              // only as UServiceID is left alone by this statement.
                              if (HasId(c, name))
                                  c.Exec(QStringLiteral("update dbo.Customer set %1 = ? where %1 = ?").arg(QLatin1String(column)),
                                         {c.ArgInt(name), from});
                          }
                      });
}

} // namespace

void RegisterMoveCustContactCustomersDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterMoveCustContactCustomersProcedures();
}
