#pragma once
// What every procedure file of the back-office database repeats, once: typed
// parameter declarations, ID lists, LIKE patterns, the search-column block of
// list procedures, result-column types, and tables and columns named by data rows.
// Procedure files keep their business rules and use these for the mechanics.
//
//     RegisterProcedure(QStringLiteral("dbo.spViewThings"),
//                       {Int("@OfficeID").Opt(), Text("@DeptIDs", 4000).Opt(QString())},
//                       [](ProcContext& c) {
//                           QString sql = QStringLiteral("select ThingID, Name from dbo.Thing where 1 = 1");
//                           QVariantList values;
//                           const QVariantList depts = IdListArg(c, QStringLiteral("@DeptIDs"));
//                           if (!depts.isEmpty()) {
//                               sql += QStringLiteral(" and DeptID in (%1)").arg(Placeholders(depts.size()));
//                               values << depts;
//                           }
//                           c.Select(sql, values, {TextColumn("Name")});
//                       });
//
// A list with the usual @SearchColumn/@SearchText pair is one RegisterSearchView call.
#include "dbengine/EngineApi.h"
#include <optional>

// Procedure files say `using namespace dbengine::proc;` beside `using namespace dbengine;`;
// the short names stay out of the engine's own namespace.
namespace dbengine::proc {

// ---- parameter declarations

// A parameter declared by its type, e.g. Int("@CustID"), Text("@Name", 50).Opt(QString()),
// Int("@ID").Output().Opt().
struct Param : ProcParam {
    // Optional: an omitted argument takes `defaultValue` (NULL unless given).
    Param Opt(const QVariant& defaultValue = {}) const;
    // OUTPUT; still required unless Opt() as well.
    Param Output() const;
};

Param Int(const QString& name);
Param BigInt(const QString& name);
Param Bit(const QString& name);
Param Float(const QString& name);
Param Money(const QString& name);
Param DateTime(const QString& name);
Param Text(const QString& name, int size);       // nvarchar(size)
Param VarChar(const QString& name, int size);    // varchar(size)
Param Memo(const QString& name);                 // varchar(max)

// ---- arguments

// Whether an ID argument names a row: the client sends -1, or NULL, for none.
bool HasId(ProcContext& c, const QString& name);
QVariant IdOrNull(ProcContext& c, const QString& name);   // the ID, or NULL for none
// For the callers that send 0 (or any number below 1) for none as well.
QVariant PositiveIdOrNull(ProcContext& c, const QString& name);

// Text as the server converts it to int: blanks around it are allowed (a blank
// text gives 0); anything else raises 245 "Conversion failed when converting
// the nvarchar value 'x' to data type int." (varchar for a varchar source), and
// a number outside int raises 248 "The conversion of the nvarchar value 'x'
// overflowed an int column.".
int TextToInt(const QString& text, db::FieldType sourceType = db::FieldType::WideString);
// An integer filter that arrives as text; empty (or blank) means none.
std::optional<int> IntFromTextArg(ProcContext& c, const QString& name);

// ---- ID lists ("@DeptIDs = '3, 7,12'")

// Comma-separated integers; blank parts are skipped, any other part is refused
// as TextToInt refuses it. The IDs are for binding, never for the SQL text.
QVariantList ParseIdList(const QString& text, db::FieldType sourceType = db::FieldType::WideString);
QVariantList IdListArg(ProcContext& c, const QString& name);
// "?, ?, ?" for an IN list of `count` bound values.
QString Placeholders(qsizetype count);

// ---- LIKE patterns

// The lists send their own patterns: a text holding % is used as it is; any
// other text matches inside ("%text%"). Blanks around it are dropped; _ and []
// keep their LIKE meaning, as they have on the server.
QString LikePattern(const QString& text);

// ---- rows that must exist

// Raises `message` (error 50000) unless `sql` answers at least one row; `sql`
// is the procedure's own text, its values bound:
//   RequireRow(c, QStringLiteral("select 1 from dbo.Industry where ID = ?"), {id},
//              QStringLiteral("Industry %1 does not exist.").arg(id.toInt()));
void RequireRow(ProcContext& c, const QString& sql, const QVariantList& values, const QString& message);

// ---- the search-column block of list procedures

// The parameters every list takes; optional, empty by default.
Param SearchColumnParam(int size = 50);
Param SearchTextParam(int size = 100);
// Adds " and <column> like ?" with @SearchText bound when @SearchColumn names
// one of `columns`; any other name raises 207 "Invalid column name 'x'.". An
// empty @SearchColumn adds nothing, or searches `defaultColumn` when a text
// comes without a column and one is given.
void AddSearch(ProcContext& c, const SearchColumns& columns, QString& sql, QVariantList& values,
               const QString& defaultColumn = {});

// The common shape of a list procedure: @SearchColumn, @SearchText, then Extra.
struct SearchView {
    QString Name;                                   // "dbo.spViewX"
    QString Select;                                 // ends in a where clause, e.g. "... where 1 = 1"
    SearchColumns Columns;
    QString OrderBy;                                // "order by ..." or empty
    ColumnTypes Types = {};                         // declared types of computed columns
    std::vector<ProcParam> Extra = {};              // further parameters
    // Adds the further filters (" and x = ?") with their values.
    std::function<void(ProcContext&, QString&, QVariantList&)> Filter = {};
    int ColumnSize = 50;                            // of @SearchColumn
    int TextSize = 100;                             // of @SearchText
    QString DefaultColumn = {};                     // see AddSearch
};
void RegisterSearchView(SearchView view);

// An ID/description lookup table: "<table>" with its key column and `description`.
void RegisterIdDescriptionView(const QString& name, const QString& table, const QString& idColumn);

// ---- result columns

// Declared types of computed result columns: c.Select(sql, values, {TextColumn("Name")}).
ColumnTypes::value_type IntColumn(const QString& name);
ColumnTypes::value_type TextColumn(const QString& name);
ColumnTypes::value_type BitColumn(const QString& name);
ColumnTypes::value_type FloatColumn(const QString& name);
ColumnTypes::value_type DateColumn(const QString& name);
// A column of a result set a procedure fills itself (ProcContext::AddResultSet).
db::ColumnDesc ResultColumn(const QString& name, db::FieldType type, int size = 0);

// ---- tables and columns that data rows name

// The catalogue decides what such a name means; the text itself never reaches SQL.
// The table as the schema spells it; the name may carry "dbo." and brackets.
// Raises 208 "Invalid object name 'x'." for a table that does not exist.
QString CatalogTable(ProcContext& c, const QString& name);
QStringList CatalogColumns(ProcContext& c, const QString& table);
// The column as the table spells it (matched without regard to case); empty when none.
QString FindColumn(const QStringList& columns, const QString& name);
// A name quoted for SQL: "x", quotes inside doubled.
QString QuotedName(const QString& name);

// ---- documents that arrive as text (XML a client builds)

// The most such a document may hold. CheckSize runs before the document is
// read, CheckItems as each item is read, so an oversized one is refused
// without reading, or writing, the rest of it.
struct DocumentBound {
    QString Name;          // as the messages name it: "The CUG document"
    qsizetype MaxChars;
    qsizetype MaxItems;
    // Raises "<Name> may hold at most N characters." for a longer text.
    void CheckSize(ProcContext& c, const QString& text) const;
    // Raises "<Name> may hold at most N items." once count passes MaxItems.
    void CheckItems(ProcContext& c, qsizetype count) const;
};

} // namespace dbengine::proc
