// Procedures of the profile data types: get, list, write and delete a type,
// its base types, and its list items.
#include "ProfileDataDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// A null flag becomes 0, so callers get 1 or 0 and the flag columns are never written as null.
int ProfDataBit(ProcContext& c, const QString& Param)
{
    return !c.IsNull(Param) && c.ArgBool(Param) ? 1 : 0;
}

// Blank text becomes null, so a name of spaces is not stored as if it were one. Other text is
// returned as given, including spaces around it: " Size " stays " Size ".
QVariant ProfDataText(ProcContext& c, const QString& Param)
{
    const QString text = c.ArgStr(Param);
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

// The profile data type form's Save writes the type and its list items.
void RequireSaveProfDataTypes(ProcContext& c)
{
    RequireSessionViewPermission(c, 122, QStringLiteral("You do not have permission to save profile data types."));
}

} // namespace

// A type and its list items are saved by separate calls. The type has to be written first, because
// spProfDataTypeUpdate returns the ID that spProfDataListItemAdd needs.
void RegisterProfileDataProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetProfileDataType"), {Int("@ProfDataTypeID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select ProfDataTypeID, Name, BaseTypeID, AllowMultiple, AllowNull, ApplicableCust, "
                                                  "ApplicableContact, ProfDataTypeGroupID from dbo.ProfDataType "
                                                  "where ProfDataTypeID = ?"),
                                   {c.Arg(QStringLiteral("@ProfDataTypeID"))});
                      });

    // The flags pick the types that apply to what is ticked (customers,
    // persons, either); with neither flag set nothing is filtered.
    RegisterSearchView(
        {.Name = QStringLiteral("dbo.spViewProfDataTypes"),
         .Select = QStringLiteral("select t.ProfDataTypeID, t.Name, t.BaseTypeID, b.Name as BaseTypeName, t.ProfDataTypeGroupID "
                                  "from dbo.ProfDataType t left join dbo.ProfBaseDataType b on b.ProfBaseDataTypeID = t.BaseTypeID "
                                  "where 1 = 1"),
         .Columns = {{QStringLiteral("Name"), QStringLiteral("t.Name")}, {QStringLiteral("BaseTypeName"), QStringLiteral("b.Name")}},
         .OrderBy = QStringLiteral("order by t.Name"),
         .Types = {TextColumn("BaseTypeName")},
         .Extra = {Bit("@ForCust").Opt(), Bit("@ForContact").Opt()},
         .Filter = [](ProcContext& c, QString& sql, QVariantList&) {
             // A flag left null counts as not ticked. Ticking both widens the list and does not
             // narrow it: a type for customers only is listed with both flags set, next to one for
             // persons only. The conditions are fixed text, so no values are added.
             const bool forCust = ProfDataBit(c, QStringLiteral("@ForCust")) == 1;
             const bool forContact = ProfDataBit(c, QStringLiteral("@ForContact")) == 1;
             if (forCust && forContact)
                 sql += QStringLiteral(" and (t.ApplicableCust = 1 or t.ApplicableContact = 1)");
             else if (forCust)
                 sql += QStringLiteral(" and t.ApplicableCust = 1");
             else if (forContact)
                 sql += QStringLiteral(" and t.ApplicableContact = 1");
         }});

    // Base types a type can be given; "None" takes no value and is not offered.
    // No type groups are kept, so the group does not narrow the list.
    RegisterProcedure(QStringLiteral("dbo.spViewProfBaseDataTypes"),
                      {Int("@ProfDataTypeGroupID").Opt()}, [](ProcContext& c) {
                          c.Select(QStringLiteral("select ProfBaseDataTypeID, Name from dbo.ProfBaseDataType "
                                                  "where ProfBaseDataTypeID > 0 order by ProfBaseDataTypeID"));
                      });

    // The items of a type under one parent; a null parent gives the top level.
    RegisterProcedure(QStringLiteral("dbo.spViewProfDataListItems"),
                      {Int("@ProfDataTypeID").Opt(), Int("@ParentProfListItemID").Opt()},
                      [](ProcContext& c) {
                          const QString columns = QStringLiteral("select ProfListItemID, Name, ParentProfListItemID "
                                                                 "from dbo.ProfListItem where ProfDataTypeID = ?");
                          const QString order = QStringLiteral(" order by ProfListItemID");
                          const QVariant type = c.Arg(QStringLiteral("@ProfDataTypeID"));
                          // In SQL "= null" is true for no row, so the top level needs its own "is
                          // null" form; binding a null parent to the other form would return an
                          // empty list.
                          if (c.IsNull(QStringLiteral("@ParentProfListItemID")))
                              c.Select(columns + QStringLiteral(" and ParentProfListItemID is null") + order, {type});
                          else
                              c.Select(columns + QStringLiteral(" and ParentProfListItemID = ?") + order,
                                       {type, c.Arg(QStringLiteral("@ParentProfListItemID"))});
                      });

    // Inserts a type for ID -1 (or null), else updates it; the ID comes back
    // in @ProfDataTypeID.
    RegisterProcedure(
        QStringLiteral("dbo.spProfDataTypeUpdate"),
        {Int("@ProfDataTypeID").Output(), Int("@BaseTypeID"), Text("@Name", 50), Bit("@AllowMultiple"), Bit("@AllowNull"),
         Bit("@ApplicableCust"), Bit("@ApplicableContact")},
        [](ProcContext& c) {
            // Comes before both the insert and the update, so a refusal leaves the table
            // untouched.
            RequireSaveProfDataTypes(c);
            const QVariant baseType = IdOrNull(c, QStringLiteral("@BaseTypeID"));
            // The order follows the column lists of both statements below, so a new column has to
            // be added here and in both of them at the same place.
            const QVariantList values{baseType,
                                      ProfDataText(c, QStringLiteral("@Name")),
                                      ProfDataBit(c, QStringLiteral("@AllowMultiple")),
                                      ProfDataBit(c, QStringLiteral("@AllowNull")),
                                      ProfDataBit(c, QStringLiteral("@ApplicableCust")),
                                      ProfDataBit(c, QStringLiteral("@ApplicableContact"))};
            // Without an ID the type is new. The return at the end of this branch keeps it from
            // running on into the update.
            if (!HasId(c, QStringLiteral("@ProfDataTypeID"))) {
                c.Exec(QStringLiteral("insert into dbo.ProfDataType (BaseTypeID, Name, AllowMultiple, AllowNull, ApplicableCust, "
                                      "ApplicableContact) values (?, ?, ?, ?, ?, ?)"),
                       values);
                // Read directly after the insert, because a later insert would replace the last
                // identity.
                c.SetOutput(QStringLiteral("@ProfDataTypeID"), c.LastIdentity());
                return;
            }
            const int id = c.ArgInt(QStringLiteral("@ProfDataTypeID"));
            QVariantList update = values;
            // The ID goes last, as its marker stands in the where clause after the six column
            // values.
            update << id;
            // Exec gives the number of rows changed. Zero means no type has this ID, and without
            // the test a save to a deleted type would look like a success.
            if (c.Exec(QStringLiteral("update dbo.ProfDataType set BaseTypeID = ?, Name = ?, AllowMultiple = ?, AllowNull = ?, "
                                      "ApplicableCust = ?, ApplicableContact = ? where ProfDataTypeID = ?"),
                       update) == 0)
                c.RaiseError(QStringLiteral("Profile data type %1 does not exist.").arg(id));
            // Set here as well, so the caller can read the ID from the same parameter after an
            // insert or an update.
            c.SetOutput(QStringLiteral("@ProfDataTypeID"), id);
        });

    // A type that values still use stays, and @DependantsExists says so;
    // otherwise the type goes with its list items.
    RegisterProcedure(QStringLiteral("dbo.spDeleteProfDataType"),
                      {Int("@ProfDataTypeID"), Bit("@DependantsExists").Output()},
                      [](ProcContext& c) {
                          RequireSessionViewPermission(c, 122, QStringLiteral("You do not have permission to delete profile data types."));
                          const QVariant id = c.Arg(QStringLiteral("@ProfDataTypeID"));
                          // Looks for values in both places, those of customers and those of
                          // persons, which is why the ID is bound twice. One value in either is
                          // enough.
                          const bool used = c.Scalar(QStringLiteral("select case when exists (select 1 from dbo.ProfDataCust where ProfDataTypeID = ?) "
                                                                    "or exists (select 1 from dbo.CustContactProfileData where ProfDataTypeID = ?) "
                                                                    "then 1 else 0 end"),
                                                     {id, id})
                                                .toInt() == 1;
                          // Set before the early return, so the caller learns the outcome in both
                          // cases; a type in use is reported through this flag and not as an
                          // error.
                          c.SetOutput(QStringLiteral("@DependantsExists"), used);
                          if (used)
                              return;
                          // The items go before the type they refer to. The other way round, they
                          // would for a moment name a type that no longer exists, which a foreign
                          // key may refuse.
                          c.Exec(QStringLiteral("delete from dbo.ProfListItem where ProfDataTypeID = ?"), {id});
                          c.Exec(QStringLiteral("delete from dbo.ProfDataType where ProfDataTypeID = ?"), {id});
                      });

    // The new item's ID comes back in @ProfListItemID, so that the next save
    // of the type updates the item instead of adding it again.
    RegisterProcedure(QStringLiteral("dbo.spProfDataListItemAdd"),
                      {Int("@ProfDataTypeID"), Text("@Name", 50), Int("@ProfListItemID").Output().Opt()},
                      [](ProcContext& c) {
                          RequireSaveProfDataTypes(c);
                          const QVariant type = c.Arg(QStringLiteral("@ProfDataTypeID"));
                          // Looks the type up first, so an item for a missing type is refused with
                          // a message that names the ID, before anything is written.
                          const QVariant found = c.Scalar(QStringLiteral("select ProfDataTypeID from dbo.ProfDataType where ProfDataTypeID = ?"), {type});
                          if (!found.isValid() || found.isNull())
                              c.RaiseError(QStringLiteral("Profile data type %1 does not exist.").arg(type.toInt()));
                          // No parent is named here, so this procedure does not place an item
                          // below another one.
                          c.Exec(QStringLiteral("insert into dbo.ProfListItem (ProfDataTypeID, Name) values (?, ?)"),
                                 {type, c.ArgStr(QStringLiteral("@Name"))});
                          c.SetOutput(QStringLiteral("@ProfListItemID"), c.LastIdentity());
                      });

    // An item removed from its type goes with every item below it. Values keep
    // the item's name as text, so none of them is touched.
    RegisterProcedure(QStringLiteral("dbo.spProfDataListItemDelete"), {Int("@ProfListItemID")},
                      [](ProcContext& c) {
                          RequireSaveProfDataTypes(c);
                          // Collects the item and its descendants one level at a time. If item 1
                          // has children 2 and 3, and 4 lies below 2, the levels are {1}, {2, 3}
                          // and {4}, so `all` becomes 1, 2, 3, 4.
                          QVariantList level{c.Arg(QStringLiteral("@ProfListItemID"))};
                          QVariantList all;
                          // Ends at the first level without children. This relies on the parent
                          // links forming a tree: an item that was its own ancestor would keep
                          // supplying new levels.
                          while (!level.isEmpty()) {
                              all << level;
                              QVariantList next;
                              // One query fetches the children of a whole level, with as many
                              // markers as the level has IDs. The loop condition ensures that the
                              // list is not empty.
                              const db::RowStore children = c.Query(QStringLiteral("select ProfListItemID from dbo.ProfListItem "
                                                                                   "where ParentProfListItemID in (%1)")
                                                                        .arg(Placeholders(level.size())),
                                                                    level);
                              for (int row = 0; row < children.RowCount(); ++row)
                                  next << children.Value(row, 0);
                              level = next;
                          }
                          // Deletes from the end, so children go before their parents; in the
                          // example above the order is 4, 3, 2, 1. The index is signed, so it can
                          // fall to -1 and end the loop.
                          for (qsizetype i = all.size() - 1; i >= 0; --i)
                              c.Exec(QStringLiteral("delete from dbo.ProfListItem where ProfListItemID = ?"), {all.at(i)});
                      });

    RegisterProcedure(QStringLiteral("dbo.spProfDataListItemUpdate"),
                      {Int("@ProfListItemID"), Text("@Name", 50)},
                      [](ProcContext& c) {
                          RequireSaveProfDataTypes(c);
                          // Renames the item only. Values hold the name as text, so those already
                          // stored keep the old one. Unlike the update of a type, an unknown ID
                          // changes no row and raises no error.
                          c.Exec(QStringLiteral("update dbo.ProfListItem set Name = ? where ProfListItemID = ?"),
                                 {c.ArgStr(QStringLiteral("@Name")), c.Arg(QStringLiteral("@ProfListItemID"))});
                      });
}
