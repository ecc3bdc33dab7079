// Procedures of the master statuses: get and list a status, its user groups
// with their ticks, every pair, and the replacement of a status's groups.
#include "MasterStatusDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterMasterStatusProcedures()
{
    // Returns Stage too, which the list view below leaves out. Column names are the table's own
    // here, while the list renames some of them, for example custCategoryStatusID to ID.
    RegisterProcedure(QStringLiteral("dbo.spGetCustCategoryStatus"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select custCategoryStatusID, description, colour, CheckCustData, Stage, AllowForActiveContracts "
                                "from dbo.CustCategoryStatus where custCategoryStatusID = ?"),
                 {c.Arg(QStringLiteral("@ID"))});
    });

    // The search columns are the list window's fields.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCustCategoryStatuses"),
                        .Select = QStringLiteral("select custCategoryStatusID as ID, description as Description, colour as Colour, "
                                                 "CheckCustData, AllowForActiveContracts from dbo.CustCategoryStatus where 1 = 1"),
                        .Columns = {{QStringLiteral("ID"), QStringLiteral("custCategoryStatusID")},
                                    {QStringLiteral("Description"), QStringLiteral("description")},
                                    {QStringLiteral("Colour"), QStringLiteral("colour")},
                                    {QStringLiteral("CheckCustData"), QStringLiteral("CheckCustData")},
                                    {QStringLiteral("AllowForActiveContracts"), QStringLiteral("AllowForActiveContracts")}},
                        .OrderBy = QStringLiteral("order by description")});

    // Takes no argument and returns the pairs sorted by status, so the groups of one status come
    // together. A status without any pair does not appear, which means that it is unrestricted.
    RegisterProcedure(QStringLiteral("dbo.spGetAllCustCatStatGroups"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select CustCatStatID, GroupID from dbo.CustCatStatGroup order by CustCatStatID, GroupID"));
    });

    // Every user group, ticked when it is paired with the status (none for an
    // unknown status or -1).
    RegisterProcedure(QStringLiteral("dbo.spGetCustCatStatGroups"), {Int("@CustCatStatID")}, [](ProcContext& c) {
        // The status is compared in the join condition and not in a where clause; in a where
        // clause it would drop the groups that have no pair, and the unticked rows would be
        // missing. With groups 1, 2 and 3 and a status paired only with 2, Selected comes back as
        // 0, 1, 0.
        c.Select(QStringLiteral("select g.GroupID, g.Description as description, "
                                "case when l.GroupID is null then 0 else 1 end as Selected "
                                "from dbo.GroupContactControl g left join dbo.CustCatStatGroup l "
                                "on l.GroupID = g.GroupID and l.CustCatStatID = ? order by g.Description"),
                 {c.Arg(QStringLiteral("@CustCatStatID"))}, {BitColumn("Selected")});
    });

    // The listed groups become the status's whole set; an empty list leaves
    // it without restriction. The list is bound ID by ID.
    RegisterProcedure(QStringLiteral("dbo.spSetCustCatStatGroups"), {Int("@CustCatStatID"), Text("@GroupIDList", 1000)},
                      [](ProcContext& c) {
                          constexpr int CustCategoryStatusPermission = 109;
                          // Comes before the arguments are examined, so a session without the
                          // right learns nothing about which statuses or groups exist.
                          RequireSessionViewPermission(c, CustCategoryStatusPermission,
                                                       QStringLiteral("You do not have permission to edit customer category statuses."));
                          const QVariantList groups = IdListArg(c, QStringLiteral("@GroupIDList"));
                          const QVariant status = c.Arg(QStringLiteral("@CustCatStatID"));
                          // An unknown status must stop here, because with an empty list the rest
                          // would run through without any error. A null ID counts 0 rows as well
                          // and is named NULL in the message.
                          if (c.Scalar(QStringLiteral("select count(*) from dbo.CustCategoryStatus where custCategoryStatusID = ?"),
                                       {status})
                                  .toInt()
                              == 0)
                              c.RaiseError(QStringLiteral("Customer category status %1 does not exist.")
                                               .arg(c.IsNull(QStringLiteral("@CustCatStatID")) ? QStringLiteral("NULL")
                                                                                                 : status.toString()));
                          // All groups are checked in a loop of their own before anything is
                          // deleted. If 5 exists and 99 does not, the call fails on 99 and the
                          // status keeps the groups it had.
                          for (const QVariant& group : groups)
                              if (c.Scalar(QStringLiteral("select count(*) from dbo.GroupContactControl where GroupID = ?"), {group})
                                      .toInt()
                                  == 0)
                                  c.RaiseError(QStringLiteral("User group %1 does not exist.").arg(group.toInt()));
                          // Removes every pair of the status, including those about to be written
                          // again. A status with groups 2 and 5 that gets the list 5, 7 ends up
                          // with 5 and 7.
                          c.Exec(QStringLiteral("delete from dbo.CustCatStatGroup where CustCatStatID = ?"), {status});
                          // For an empty list the loop does not run and the status is left without
                          // pairs. "or ignore" skips a pair that would break a uniqueness
                          // constraint, where a plain insert would fail.
                          for (const QVariant& group : groups)
                              c.Exec(QStringLiteral("insert or ignore into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (?, ?)"),
                                     {status, group});
                      });
}
