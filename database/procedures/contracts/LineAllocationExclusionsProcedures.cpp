// Procedures of the exclusion catalogue: save a status or a detail, and move
// one among its siblings. A display order is the position among the siblings
// (counted from 0, in the order the client lists them) before which the row
// goes; the number of siblings or more places it last, less than 0 first.
// The siblings are then renumbered 0, 1, 2, ...
#include "LineAllocationExclusionsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

#include <QList>
#include <climits>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

struct Level {
    QString Table;
    QString ParentColumn;   // empty for the statuses
    QString Noun;
};

const Level Statuses{QStringLiteral("dbo.LineAllocationExclusionStatus"), QString(), QStringLiteral("status")};
const Level Details{QStringLiteral("dbo.LineAllocationExclusionDetail"), QStringLiteral("LineAllocationExclusionStatusID"),
                    QStringLiteral("detail")};

// The siblings' IDs in the order the client lists them.
QList<qint64> Siblings(ProcContext& c, const Level& level, const QVariant& parent)
{
    QString sql = QStringLiteral("select id from %1").arg(level.Table);
    QVariantList values;
    if (!level.ParentColumn.isEmpty()) {
        sql += QStringLiteral(" where %1 = ?").arg(level.ParentColumn);
        values << parent;
    }
    sql += QStringLiteral(" order by displayOrder, Description, id");
    const db::RowStore rows = c.Query(sql, values);
    QList<qint64> ids;
    for (int r = 0; r < rows.RowCount(); ++r)
        ids << rows.Int(r, 0);
    return ids;
}

// Places the row before the sibling at Position and renumbers the siblings.
void Place(ProcContext& c, const Level& level, const QVariant& parent, qint64 id, int position)
{
    QList<qint64> ids = Siblings(c, level, parent);
    const qint64 anchor = position < 0 ? (ids.isEmpty() ? -1 : ids.first()) : (position < ids.size() ? ids.at(position) : -1);
    if (anchor != id) {
        ids.removeAll(id);
        const qsizetype at = anchor < 0 ? ids.size() : ids.indexOf(anchor);
        ids.insert(at, id);
    }
    for (qsizetype i = 0; i < ids.size(); ++i)
        c.Exec(QStringLiteral("update %1 set displayOrder = ? where id = ?").arg(level.Table), {int(i), ids.at(i)});
}

// The row's parent (NULL for a status); error 50000 for an unknown row.
QVariant ParentOf(ProcContext& c, const Level& level, const QVariant& id)
{
    const QString column = level.ParentColumn.isEmpty() ? QStringLiteral("null") : level.ParentColumn;
    const db::RowStore rows = c.Query(QStringLiteral("select %1 from %2 where id = ?").arg(column, level.Table), {id});
    if (rows.RowCount() == 0)
        c.RaiseError(QStringLiteral("Line allocation exclusion %1 %2 does not exist.").arg(level.Noun, id.toString()));
    return rows.Value(0, 0);
}

int DisplayOrderArg(ProcContext& c)
{
    return c.IsNull(QStringLiteral("@displayOrder")) ? INT_MAX : c.ArgInt(QStringLiteral("@displayOrder"));
}

// The maintenance window's right; no other command writes the catalogue.
void RequireExclusionsRight(ProcContext& c)
{
    constexpr int LineAllocationExclusionsPermission = 472;
    RequireSessionViewPermission(c, LineAllocationExclusionsPermission,
                                 QStringLiteral("You do not have permission to change line allocation exclusions."));
}

} // namespace

void RegisterLineAllocationExclusionsProcedures()
{
    // A new status when @id is -1 or NULL; the new ID comes back in @id.
    RegisterProcedure(QStringLiteral("dbo.spSaveLineAllocationExclusionStatus"),
                      {Int("@id").Output().Opt(), Text("@Description", 50).Opt(), Int("@displayOrder").Opt()},
                      [](ProcContext& c) {
                          RequireExclusionsRight(c);
                          const QVariant description = c.Arg(QStringLiteral("@Description"));
                          qint64 id = 0;
                          if (HasId(c, QStringLiteral("@id"))) {
                              id = c.ArgInt(QStringLiteral("@id"));
                              ParentOf(c, Statuses, id);
                              c.Exec(QStringLiteral("update dbo.LineAllocationExclusionStatus set Description = ? where id = ?"),
                                     {description, id});
                          } else {
                              c.Exec(QStringLiteral("insert into dbo.LineAllocationExclusionStatus (Description, displayOrder) "
                                                    "values (?, 2147483647)"),
                                     {description});
                              id = c.LastIdentity();
                          }
                          Place(c, Statuses, {}, id, DisplayOrderArg(c));
                          c.SetOutput(QStringLiteral("@id"), id);
                      });

    // A new detail when @id is -1 or NULL; a detail given another status
    // moves there and both statuses' details are renumbered.
    RegisterProcedure(QStringLiteral("dbo.spSaveLineAllocationExclusionDetail"),
                      {Int("@id").Output().Opt(), Int("@LineAllocationExclusionStatusID"), Text("@Description", 50).Opt(),
                       Int("@displayOrder").Opt()},
                      [](ProcContext& c) {
                          RequireExclusionsRight(c);
                          const QVariant status = c.Arg(QStringLiteral("@LineAllocationExclusionStatusID"));
                          if (c.IsNull(QStringLiteral("@LineAllocationExclusionStatusID")))
                              c.RaiseError(QStringLiteral("A line allocation exclusion detail needs its status."));
                          ParentOf(c, Statuses, status);
                          const QVariant description = c.Arg(QStringLiteral("@Description"));
                          qint64 id = 0;
                          if (HasId(c, QStringLiteral("@id"))) {
                              id = c.ArgInt(QStringLiteral("@id"));
                              const QVariant oldStatus = ParentOf(c, Details, id);
                              c.Exec(QStringLiteral("update dbo.LineAllocationExclusionDetail set Description = ?, "
                                                    "LineAllocationExclusionStatusID = ? where id = ?"),
                                     {description, status, id});
                              if (oldStatus.toLongLong() != status.toLongLong()) {
                                  c.Exec(QStringLiteral("update dbo.LineAllocationExclusionDetail set displayOrder = 2147483647 "
                                                        "where id = ?"),
                                         {id});
                                  const QList<qint64> rest = Siblings(c, Details, oldStatus);
                                  if (!rest.isEmpty())
                                      Place(c, Details, oldStatus, rest.first(), 0);
                              }
                          } else {
                              c.Exec(QStringLiteral("insert into dbo.LineAllocationExclusionDetail "
                                                    "(Description, LineAllocationExclusionStatusID, displayOrder) values (?, ?, 2147483647)"),
                                     {description, status});
                              id = c.LastIdentity();
                          }
                          Place(c, Details, status, id, DisplayOrderArg(c));
                          c.SetOutput(QStringLiteral("@id"), id);
                      });

    RegisterProcedure(QStringLiteral("dbo.spLineAllocExclusionStatusChangeDisplayOrder"),
                      {Int("@ID"), Int("@displayOrder")}, [](ProcContext& c) {
                          RequireExclusionsRight(c);
                          const QVariant id = c.Arg(QStringLiteral("@ID"));
                          ParentOf(c, Statuses, id);
                          Place(c, Statuses, {}, id.toLongLong(), DisplayOrderArg(c));
                      });

    RegisterProcedure(QStringLiteral("dbo.spLineAllocExclusionDetailChangeDisplayOrder"),
                      {Int("@ID"), Int("@displayOrder")}, [](ProcContext& c) {
                          RequireExclusionsRight(c);
                          const QVariant id = c.Arg(QStringLiteral("@ID"));
                          const QVariant status = ParentOf(c, Details, id);
                          Place(c, Details, status, id.toLongLong(), DisplayOrderArg(c));
                      });
}
