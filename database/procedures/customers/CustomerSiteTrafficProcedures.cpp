// Writing a customer's traffic flags. The site information needs no
// procedure: the client reads and writes its link tables with plain
// statements.
#include "CustomerSiteTrafficDatabase.h"
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "dbengine/ProcToolkit.h"

#include <QStringList>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The flag columns, in the procedure's parameter order.
const QStringList& TrafficFlagColumns()
{
    static const QStringList columns = [] {
        QStringList names;
        for (const char* row : {"Vosk", "ThirdParty"})
            for (const char* kind : {"OutFixedLine", "OutMobile", "OutInternational", "OutOther", "OutOverflow", "InAll",
                                     "InPartial", "InForward", "InCallback", "InCUG"})
                names << QString::fromLatin1(row) + QString::fromLatin1(kind);
        return names;
    }();
    return columns;
}

} // namespace

void RegisterCustomerSiteTrafficProcedures()
{
    std::vector<ProcParam> params{Int("@custID")};
    for (const QString& column : TrafficFlagColumns())
        params.push_back(Bit(QLatin1Char('@') + column).Opt(false));
    // One row per customer: replaced whole on every save. A missing flag is
    // not set; a customer that does not exist is refused.
    RegisterProcedure(QStringLiteral("dbo.spSaveCustTrafficFlags"), params, [](ProcContext& c) {
        RequireCustomerFormSaveRight(c);
        const int custID = c.ArgInt(QStringLiteral("@custID"));
        if (c.IsNull(QStringLiteral("@custID"))
            || c.Scalar(QStringLiteral("select count(*) from dbo.Customer where CustID = ?"), {custID}).toInt() == 0)
            c.RaiseError(QStringLiteral("Unknown customer %1.").arg(c.IsNull(QStringLiteral("@custID")) ? QStringLiteral("NULL")
                                                                                                       : QString::number(custID)));
        QVariantList values{custID};
        for (const QString& column : TrafficFlagColumns())
            values << (c.IsNull(QLatin1Char('@') + column) ? false : c.ArgBool(QLatin1Char('@') + column));
        c.Exec(QStringLiteral("insert or replace into dbo.CustTrafficFlags (custID, %1) values (?, %2)")
                   .arg(TrafficFlagColumns().join(QStringLiteral(", ")), Placeholders(TrafficFlagColumns().size())),
               values);
        c.SetReturnValue(0);
    });
}
