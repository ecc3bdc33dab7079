/*
 * Reads the sales indicators from the database with one query and returns them as a list.
 */
#include "un_SalesIndicators.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_ColorBox.h"

QList<TSalesIndicator> LoadSalesIndicators()
{
    QList<TSalesIndicator> list;
    dbproc::QueryDatabase(QStringLiteral("select*from dbo.SalesIndicator order by seq"), [&list](db::DataSet& Row) {
        // The null test keeps a missing colour apart from a stored 0, which is black.
        const db::Field& colour = Row.FieldByName(QStringLiteral("Colour"));
        list.append({Row.FieldByName(QStringLiteral("id")).AsInteger(), Row.FieldByName(QStringLiteral("Description")).AsString(),
                     colour.IsNull() ? QColor() : ui::ToQColor(rtl::TColor(colour.AsInteger()))});
    });
    return list;
}
