// Procedures of the task view permissions: every viewer, the persons one
// viewer may see, and the add and delete of a pair. Names read
// "Surname, First name" as the person lists do.
#include "TasksDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace taskviewperms {

// The Task View Permissions window's, whose pairs say who sees whose tasks.
constexpr int WindowPermission = 160;

// Run first by the add and the delete, before they read or write a pair, so a refused session
// changes nothing.
void RequireWindowRight(ProcContext& c)
{
    RequireSessionViewPermission(c, WindowPermission,
                                 QStringLiteral("You do not have permission to change who may view other users' tasks."));
}

} // namespace taskviewperms

void RegisterTaskViewPermissionsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewContactsWithTaskViewPerms"), {}, [](ProcContext& c) {
        // The alias must be the one the join below gives CustContact, as the name expression reads
        // its columns through it.
        const QString name = ShellFullNameSql(QStringLiteral("p"));
        // distinct works before the join, so a viewer with five pairs is listed once. The left
        // join keeps a viewer without a contact row, and contactID orders people who share a name.
        c.Select(QStringLiteral("select v.contactID, %1 as contactName from (select distinct contactID from dbo.ContactTaskViewPermission) v "
                                "left join dbo.CustContact p on p.contactID = v.contactID order by %1, v.contactID")
                     .arg(name),
                 {}, {TextColumn("contactName")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewContactTaskViewPermissions"), {Int("@contactID")}, [](ProcContext& c) {
        const QString name = ShellFullNameSql(QStringLiteral("p"));
        // contactID in the result is the person viewed, while contactID in the where is the
        // viewer. %1 stands twice, for the column and for the sort, and arg fills both.
        c.Select(QStringLiteral("select v.contactIDViewed as contactID, %1 as contactName from dbo.ContactTaskViewPermission v "
                                "left join dbo.CustContact p on p.contactID = v.contactIDViewed "
                                "where v.contactID = ? order by %1, v.contactIDViewed")
                     .arg(name),
                 {c.Arg(QStringLiteral("@contactID"))}, {TextColumn("contactName")});
    });

    RegisterProcedure(QStringLiteral("dbo.spAddContactTaskViewPermission"), {Int("@contactId"), Int("@contactIdViewed")},
                      [](ProcContext& c) {
                          taskviewperms::RequireWindowRight(c);
                          // Viewer first, then viewed: the check and the insert share this list,
                          // and both statements name their columns in that order.
                          const QVariantList pair{c.Arg(QStringLiteral("@contactId")), c.Arg(QStringLiteral("@contactIdViewed"))};
                          // A pair already held is refused before the insert, so adding 5 and 9
                          // twice leaves one row. 9 and 5 is a different pair.
                          if (c.Scalar(QStringLiteral("select count(*) from dbo.ContactTaskViewPermission "
                                                      "where contactID = ? and contactIDViewed = ?"),
                                       pair)
                                  .toInt() > 0)
                              c.RaiseError(QStringLiteral("The person may already view these tasks."));
                          c.Exec(QStringLiteral("insert into dbo.ContactTaskViewPermission (contactID, contactIDViewed) values (?, ?)"),
                                 pair);
                      });

    RegisterProcedure(QStringLiteral("dbo.spDeleteContactTaskViewPermission"), {Int("@contactId"), Int("@contactIdViewed")},
                      [](ProcContext& c) {
                          taskviewperms::RequireWindowRight(c);
                          // A pair that is not there deletes 0 rows and passes without an error.
                          c.Exec(QStringLiteral("delete from dbo.ContactTaskViewPermission where contactID = ? and contactIDViewed = ?"),
                                 {c.Arg(QStringLiteral("@contactId")), c.Arg(QStringLiteral("@contactIdViewed"))});
                      });
}
