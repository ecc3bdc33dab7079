// Procedures of the profile data values of customers and persons: get one
// value with its type, list an owner's values, insert, update and delete.
// Both kinds share one shape; only their table, key and owner differ.
#include "ProfileDataDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Describes one kind of value owner. The table, column and procedure names are pasted into the SQL
// text, since identifiers can't be bound, so they must stay constants from code; what a caller
// passes is bound through ? instead.
struct ProfValueTable {
    QString Table;      // "dbo.ProfDataCust"
    QString Key;        // "ProfDataCustID"
    QString Owner;      // "CustID"
    QString GetProc;
    QString ViewProc;
    QString InsertProc;
    QString UpdateProc;
    QString DeleteProc;
    // Asked for by both the insert and the update procedure, with Refusal as the message.
    int SaveRight;      // of the value form's save
    QString Refusal;
    int DeleteRight;    // of the workbench's Delete of a value
    QString DeleteRefusal;
};

// Registers the five procedures of one kind. The lambdas capture t and the parameter names by
// copy, because they run long after the temporary handed in here is gone; a capture by reference
// would dangle.
void RegisterProfValueProcedures(const ProfValueTable& t)
{
    // Parameter names follow the column names, so the customer kind gets @ProfDataCustID and
    // @CustID.
    const QString key = QLatin1Char('@') + t.Key;
    const QString owner = QLatin1Char('@') + t.Owner;

    RegisterProcedure(t.GetProc, {Int(key)}, [t, key](ProcContext& c) {
        // The left join keeps a value whose type row is missing; its name, group and base type are
        // then null.
        c.Select(QStringLiteral("select v.%1, v.%2, v.ProfDataTypeID, v.Value, p.Name, p.ProfDataTypeGroupID, "
                                "p.BaseTypeID as ProfBaseDataTypeID "
                                "from %3 v left join dbo.ProfDataType p on p.ProfDataTypeID = v.ProfDataTypeID "
                                "where v.%1 = ?")
                     .arg(t.Key, t.Owner, t.Table),
                 {c.Arg(key)}, {IntColumn("ProfBaseDataTypeID"), IntColumn("ProfDataTypeGroupID"), TextColumn("Name")});
    });

    // The owner is optional: a null one matches no row, because = with null is never true, so the
    // list comes back empty. Values of the same type name are ordered by their key, which keeps
    // the order stable.
    RegisterProcedure(t.ViewProc, {Int(owner).Opt()}, [t, owner](ProcContext& c) {
        c.Select(QStringLiteral("select v.%1, p.Name, v.Value, v.ProfDataTypeID, p.BaseTypeID as ProfBaseDataTypeID "
                                "from %3 v left join dbo.ProfDataType p on p.ProfDataTypeID = v.ProfDataTypeID "
                                "where v.%2 = ? order by p.Name, v.%1")
                     .arg(t.Key, t.Owner, t.Table),
                 {c.Arg(owner)}, {IntColumn("ProfBaseDataTypeID"), TextColumn("Name")});
    });

    // The new value's ID comes back in the key parameter, so that a second
    // save of the same value updates it.
    RegisterProcedure(t.InsertProc, {Int(owner), Int("@ProfDataTypeID"), Text("@DataValue", 4000), Int(key).Output().Opt()},
                      [t, key, owner](ProcContext& c) {
                          // Asked before the arguments are looked at, so a user without the right
                          // gets the refusal and not a message about the data.
                          RequireSessionViewPermission(c, t.SaveRight, t.Refusal);
                          if (!HasId(c, owner))
                              c.RaiseError(QStringLiteral("A profile data value needs its %1.").arg(t.Owner));
                          // Becomes null when no type was chosen, and the lookup is then skipped.
                          const QVariant type = IdOrNull(c, QStringLiteral("@ProfDataTypeID"));
                          const QVariant found = type.isNull() ? QVariant()
                                                               : c.Scalar(QStringLiteral("select ProfDataTypeID from dbo.ProfDataType "
                                                                                         "where ProfDataTypeID = ?"),
                                                                          {type});
                          // Covers both a missing choice and an unknown type. Type 7 without a row
                          // gives "Profile data type 7 does not exist."; no choice gives -1 in the
                          // message, where toInt() on the null would have shown 0.
                          if (!found.isValid() || found.isNull())
                              c.RaiseError(QStringLiteral("Profile data type %1 does not exist.").arg(type.isNull() ? -1 : type.toInt()));
                          // The bound values follow the column list: owner, type, value. Nothing
                          // here stops an owner from having several values of one type.
                          c.Exec(QStringLiteral("insert into %1 (%2, ProfDataTypeID, Value) values (?, ?, ?)").arg(t.Table, t.Owner),
                                 {c.Arg(owner), type, c.ArgStr(QStringLiteral("@DataValue"))});
                          // Has to follow the insert directly, since another insert in between
                          // would change the last identity.
                          c.SetOutput(key, c.LastIdentity());
                      });

    // Only the text changes; a value keeps its owner and its type, so moving it to another type
    // takes a delete and an insert.
    RegisterProcedure(t.UpdateProc, {Int(key), Text("@DataValue", 4000)}, [t, key](ProcContext& c) {
        RequireSessionViewPermission(c, t.SaveRight, t.Refusal);
        // Exec gives the number of rows matched, so 0 means that the key is gone, for example
        // deleted elsewhere while the form was open.
        if (c.Exec(QStringLiteral("update %1 set Value = ? where %2 = ?").arg(t.Table, t.Key),
                   {c.ArgStr(QStringLiteral("@DataValue")), c.Arg(key)}) == 0)
            c.RaiseError(QStringLiteral("Profile data value %1 does not exist.").arg(c.ArgInt(key)));
    });

    RegisterProcedure(t.DeleteProc, {Int(key)}, [t, key](ProcContext& c) {
        RequireSessionViewPermission(c, t.DeleteRight, t.DeleteRefusal);
        // Unlike the update, deleting a value that is already gone raises nothing.
        c.Exec(QStringLiteral("delete from %1 where %2 = ?").arg(t.Table, t.Key), {c.Arg(key)});
    });
}

} // namespace

// The initialisers are positional and must keep the field order of ProfValueTable. Ten of the
// twelve fields are strings, so two swapped names would still compile and only fail when a
// procedure runs.
void RegisterProfileValueProcedures()
{
    RegisterProfValueProcedures({QStringLiteral("dbo.ProfDataCust"), QStringLiteral("ProfDataCustID"), QStringLiteral("CustID"),
                                 QStringLiteral("dbo.spGetProfDataCust"), QStringLiteral("dbo.spViewProfDataCust"),
                                 QStringLiteral("dbo.spInsertProfDataCust"), QStringLiteral("dbo.spUpdateCustProfileData"),
                                 QStringLiteral("dbo.spProfDataCust_Delete"), 115,
                                 QStringLiteral("You do not have permission to save customer profile data."), 124,
                                 QStringLiteral("You do not have permission to delete customer profile data.")});
    // The names don't follow the customer pattern: the table is CustContactProfileData while its
    // key is ProfDataCustContactID. That is why each name is spelled out and not built from the
    // owner.
    RegisterProfValueProcedures({QStringLiteral("dbo.CustContactProfileData"), QStringLiteral("ProfDataCustContactID"),
                                 QStringLiteral("CustContactID"), QStringLiteral("dbo.spGetProfDataCustContact"),
                                 QStringLiteral("dbo.spViewProfDataCustContact"), QStringLiteral("dbo.spInsertProfDataCustContact"),
                                 QStringLiteral("dbo.spUpdateCustContactProfileData"), QStringLiteral("dbo.spProfDataCustContact_Delete"),
                                 116, QStringLiteral("You do not have permission to save person profile data."), 123,
                                 QStringLiteral("You do not have permission to delete person profile data.")});
}
