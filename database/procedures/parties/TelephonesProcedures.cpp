// Procedures of the telephone types (get and list) and of the persons'
// telephone numbers (get, list of one person, delete).
#include "TelephonesDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

// The types are only read here, while the numbers can also be deleted. Each procedure stands alone
// and shares nothing with the others but the two tables.
void RegisterTelephonesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetTelephoneType"), {Int("@TelephoneTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select TelephoneTypeID, description, ShortDesc from dbo.TelephoneType where TelephoneTypeID = ?"),
                 {c.Arg(QStringLiteral("@TelephoneTypeID"))});
    });
    // The condition 1 = 1 is true for every row and gives further "and" conditions a where clause
    // to attach to. The order is kept apart in OrderBy because it has to come after them.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewTelephoneTypes"),
                        .Select = QStringLiteral("select TelephoneTypeID, description, ShortDesc from dbo.TelephoneType where 1 = 1"),
                        .Columns = {{QStringLiteral("description"), QStringLiteral("description")},
                                    {QStringLiteral("ShortDesc"), QStringLiteral("ShortDesc")}},
                        .OrderBy = QStringLiteral("order by description")});

    // Looks a number up by its own row ID, not by the person or the type; an unknown ID gives no
    // row.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactTelephoneType"), {Int("@CustContactTelephoneTypeID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select CustContactTelephoneTypeID, ContactID, Number, TelephoneTypeID "
                                                  "from dbo.CustContactTelephoneType where CustContactTelephoneTypeID = ?"),
                                   {c.Arg(QStringLiteral("@CustContactTelephoneTypeID"))});
                      });
    // A person's numbers with the name of their type, in type order.
    RegisterProcedure(QStringLiteral("dbo.spViewCustContactTelNos"), {Int("@CustContactID")}, [](ProcContext& c) {
        // The left join keeps numbers whose type is null or no longer exists. Their Description is
        // null, which SQLite sorts first, so they head the list. Two numbers of one type, such as
        // rows 4 and 9, come in the order of their IDs.
        c.Select(QStringLiteral("select n.CustContactTelephoneTypeID, n.Number, n.TelephoneTypeID, t.description as Description "
                                "from dbo.CustContactTelephoneType n left join dbo.TelephoneType t on t.TelephoneTypeID = n.TelephoneTypeID "
                                "where n.ContactID = ? order by t.description, n.CustContactTelephoneTypeID"),
                 {c.Arg(QStringLiteral("@CustContactID"))}, {TextColumn("Description")});
    });
    // Removed numbers go with the person form's Save.
    RegisterProcedure(QStringLiteral("dbo.spDeleteCustContactTelephoneType"), {Int("@CustContactTelephoneTypeID")},
                      [](ProcContext& c) {
                          // Uses the right to save persons, so there is no separate right for
                          // removing a number. It must come before the delete.
                          RequireSessionViewPermission(c, 107, QStringLiteral("You do not have permission to save persons."));
                          // An ID that no longer exists deletes nothing and raises no error, so a
                          // repeated removal does no harm.
                          c.Exec(QStringLiteral("delete from dbo.CustContactTelephoneType where CustContactTelephoneTypeID = ?"),
                                 {c.Arg(QStringLiteral("@CustContactTelephoneTypeID"))});
                      });
}
