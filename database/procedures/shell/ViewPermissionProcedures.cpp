/*
 * Answers whether a person holds a view permission and lets other procedures refuse a session that
 * lacks it. Rights come through groups: HoldsViewPermission looks for a grant to a group the
 * person belongs to, the session versions put the session's acting contact in the person's place,
 * and the Require versions turn a no into a raised error. The permission records themselves get a
 * read and a list procedure.
 */
#include "ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

bool HoldsViewPermission(ProcContext& c, int ContactID, int PermissionID)
{
    constexpr int AllRights = 0;
    // The exists test keeps duplicates from mattering: a right granted by three of the person's
    // groups still gives 1. A person in no group gives 0.
    return c.Scalar(QStringLiteral("select case when exists (select 1 from dbo.GroupViewPermission p "
                                   "join dbo.GroupContactControlContact m on m.GroupID = p.GroupID "
                                   "where m.ContactID = ? and p.ViewPermissionID in (?, ?)) then 1 else 0 end"),
                    {ContactID, PermissionID, AllRights})
               .toInt()
        == 1;
}

QVariant SessionUserOrNull(ProcContext& c)
{
    const int acting = c.GetSession().ContextContactId();
    return acting > 0 ? QVariant(acting) : QVariant();
}

bool SessionHoldsViewPermission(ProcContext& c, int PermissionID)
{
    const int acting = c.GetSession().ContextContactId();
    // An acting ID of 0 or less stands for nobody, and the && then skips the query.
    return acting > 0 && HoldsViewPermission(c, acting, PermissionID);
}

void RequireSessionViewPermission(ProcContext& c, int PermissionID, const QString& Refusal)
{
    if (!SessionHoldsViewPermission(c, PermissionID))
        c.RaiseError(Refusal);
}

void RequireAnySessionViewPermission(ProcContext& c, std::initializer_list<int> PermissionIDs, const QString& Refusal)
{
    // Runs one query per right until one is held. With an empty list the loop does nothing and the
    // refusal is raised.
    for (const int id : PermissionIDs)
        if (SessionHoldsViewPermission(c, id))
            return;
    c.RaiseError(Refusal);
}

void RegisterViewPermissionProcedures()
{
    // Kept between calls, so a later call returns before registering anything.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    RegisterProcedure(QStringLiteral("dbo.spGetViewPermission"), {Int("@ID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly "
                                                  "from dbo.ViewPermission v where v.ViewPermissionID = @ID"));
                      });

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewViewPermissions"),
                        .Select = QStringLiteral("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly "
                                                 "from dbo.ViewPermission v where 1 = 1"),
                        .Columns = {{QStringLiteral("ViewPermissionID"), QStringLiteral("v.ViewPermissionID")},
                                    {QStringLiteral("Description"), QStringLiteral("v.Description")},
                                    {QStringLiteral("TestDatabaseOnly"), QStringLiteral("v.TestDatabaseOnly")}},
                        .OrderBy = QStringLiteral("order by v.ViewPermissionID"),
                        .ColumnSize = 100,
                        .TextSize = 255});
}
