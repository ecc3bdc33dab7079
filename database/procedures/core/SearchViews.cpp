/*
 * Turns a SearchView description into a registered list procedure. At registration the two search
 * parameters go in front of the view's own Extra ones. At each call the handler extends the SQL in
 * the order search, Filter, OrderBy and adds the values in that same order, because placeholders
 * are matched by position.
 */
#include "SearchViews.h"

using namespace dbengine;
using db::FieldType;

namespace dbviews {

void RegisterSearchView(SearchView view)
{
    std::vector<ProcParam> params{InOpt(QStringLiteral("@SearchColumn"), FieldType::WideString, QString(), 50),
                                  InOpt(QStringLiteral("@SearchText"), FieldType::WideString, QString(), 100)};
    params.insert(params.end(), view.Extra.begin(), view.Extra.end());
    // Copied first because the next line moves view away.
    const QString name = view.Name;
    // Shared ownership keeps the view alive for the handler after this function has returned.
    auto shared = std::make_shared<SearchView>(std::move(view));
    RegisterProcedure(name, std::move(params), [shared](ProcContext& c) {
        QString sql = shared->Select;
        QVariantList values;
        const QString column = c.ArgStr(QStringLiteral("@SearchColumn")).trimmed();
        if (!column.isEmpty()) {
            // The caller's column name is looked up in Columns and the mapped expression is used;
            // the search text is bound.
            sql += QStringLiteral(" and ") + shared->Columns.Column(column) + QStringLiteral(" like ?");
            values << c.ArgStr(QStringLiteral("@SearchText"));
        }
        if (shared->Filter)
            shared->Filter(c, sql, values);
        if (!shared->OrderBy.isEmpty())
            sql += QLatin1Char(' ') + shared->OrderBy;
        c.Select(sql, values, shared->Types);
    });
}

void RegisterIdDescriptionView(const QString& name, const QString& table, const QString& idColumn)
{
    // table and idColumn are written into the SQL as they are, so they must be names fixed in
    // code.
    RegisterSearchView({name,
                        QStringLiteral("select %1, description from dbo.%2 where 1 = 1").arg(idColumn, table),
                        {{idColumn, idColumn}, {QStringLiteral("description"), QStringLiteral("description")}},
                        QStringLiteral("order by description")});
}

} // namespace dbviews
