// The debit order days (the setting "ValidDebitOrderDates", comma-separated
// days; every day from 1 to 28 when it is missing or holds none) and the
// industry and sub-industry names of one sub-industry.
#include "CustomerFormDatabase.h"
#include "dbengine/ProcToolkit.h"

#include <QStringList>

#include <algorithm>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

QList<int> ValidDebitDays(ProcContext& c)
{
    const QString setting = c.Scalar(QStringLiteral("select Value from dbo.Defaults where lower(description) = "
                                                    "lower('ValidDebitOrderDates')"))
                                .toString();
    QList<int> days;
    for (const QString& part : setting.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int day = part.trimmed().toInt(&ok);
        if (ok && day >= 1 && day <= 31 && !days.contains(day))
            days << day;
    }
    if (days.isEmpty())
        for (int day = 1; day <= 28; ++day)
            days << day;
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace

void RegisterCustomerFormProcedures()
{
    // The same days for every customer, company and user here; the server
    // may narrow them by company.
    RegisterProcedure(QStringLiteral("dbo.spViewValidDebitDays"),
                      {Int("@custID").Opt(), Int("@companyID").Opt(), Int("@contactID").Opt()}, [](ProcContext& c) {
                          QStringList rows;
                          QVariantList values;
                          for (int day : ValidDebitDays(c)) {
                              rows << QStringLiteral("select ? as description, ? as day");
                              values << QString::number(day) << day;
                          }
                          c.Select(rows.join(QStringLiteral(" union all ")) + QStringLiteral(" order by day"), values);
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetIndustryAndSubIndustryDescr"), {Int("@SubIndustryID").Opt()}, [](ProcContext& c) {
        c.Select(QStringLiteral("select i.Description as Industry, s.Description as SubIndustry from dbo.SubIndustry s "
                                "join dbo.Industry i on i.ID = s.IndustryID where s.ID = ?"),
                 {IdOrNull(c, QStringLiteral("@SubIndustryID"))});
    });
}
