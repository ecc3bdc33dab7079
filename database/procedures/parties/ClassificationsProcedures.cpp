// Get and list procedures of the maintained classification lookups: the
// origins and the business and volume profiles. The lists answer the ID
// first and the description second.
#include "ClassificationsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Registers a get procedure with one integer parameter, whose value is bound to the single
// placeholder of the where clause. Select has to arrive without a where clause, since one is
// appended here. Key is the table's own key column and only needs passing when that column is not
// called ID.
void ClassificationGet(const QString& Name, const QString& Param, const QString& Select, const QString& Key = QStringLiteral("ID"))
{
    // For the origins the text ends in "from dbo.CustomerOrigin where CustomerOriginID = ?"; for
    // the two profiles it ends in "where ID = ?".
    const QString sql = Select + QStringLiteral(" where %1 = ?").arg(Key);
    // Param and sql are captured by value because the handler runs after this function has
    // returned.
    RegisterProcedure(Name, {Int(Param)}, [Param, sql](ProcContext& c) { c.Select(sql, {c.Arg(Param)}); });
}

} // namespace

void RegisterClassificationsProcedures()
{
    // The origin's key is answered as ID, the field the origin list window reads.
    const QString origins = QStringLiteral("select CustomerOriginID as ID, description from dbo.CustomerOrigin");
    // ID is only an alias in the origins' select list, so the condition names the real column.
    ClassificationGet(QStringLiteral("dbo.spGetCustomerOrigin"), QStringLiteral("@CustomerOriginID"), origins,
                      QStringLiteral("CustomerOriginID"));
    // The condition that is true for every row gives the list a where clause to which search
    // conditions can be added with "and".
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCustomerOrigins"),
                        .Select = origins + QStringLiteral(" where 1 = 1"),
                        .Columns = {{QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description")});

    const QString businesses = QStringLiteral("select ID, Description, Precedence, custProfilePrecedenceId from dbo.CustProfileBusiness");
    ClassificationGet(QStringLiteral("dbo.spGetCustProfileBusiness"), QStringLiteral("@ID"), businesses);
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCustProfileBusinesses"),
                        .Select = businesses + QStringLiteral(" where 1 = 1"),
                        .Columns = {{QStringLiteral("Description"), QStringLiteral("Description")},
                                    {QStringLiteral("Precedence"), QStringLiteral("Precedence")}},
                        .OrderBy = QStringLiteral("order by Description")});

    const QString volumes =
        QStringLiteral("select ID, description, amountFrom, amountTo, custProfilePrecedenceId from dbo.CustProfileVolume");
    ClassificationGet(QStringLiteral("dbo.spGetCustProfileVolume"), QStringLiteral("@ID"), volumes);
    // Sorting by amountFrom lists the volume bands from the lowest amount up; the description only
    // decides between bands that start at the same amount.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCustProfileVolumes"),
                        .Select = volumes + QStringLiteral(" where 1 = 1"),
                        .Columns = {{QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by amountFrom, description")});
}
