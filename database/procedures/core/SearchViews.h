#pragma once
// The common shape of a list procedure: @SearchColumn names one of the view's
// search columns (refused otherwise), @SearchText is matched with LIKE and
// always bound; an empty search column lists every row.
#include "database/engine/EngineApi.h"

namespace dbviews {

struct SearchView {
    QString Name;                                   // "dbo.spViewX"
    QString Select;                                 // ends in a where clause, e.g. "... where 1 = 1"
    dbengine::SearchColumns Columns;
    QString OrderBy;                                // "order by ..." or empty
    dbengine::ColumnTypes Types = {};               // declared types of computed columns
    std::vector<dbengine::ProcParam> Extra = {};    // further optional parameters
    // Adds the further filters (" and x = ?") with their values.
    std::function<void(dbengine::ProcContext&, QString&, QVariantList&)> Filter = {};
};

void RegisterSearchView(SearchView view);

// An ID/description lookup table: "<table>" with its key column and `description`.
void RegisterIdDescriptionView(const QString& name, const QString& table, const QString& idColumn);

} // namespace dbviews
