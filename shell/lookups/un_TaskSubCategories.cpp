/*
 * Implements the task sub-category record and its data module. The module holds one query for a
 * single record and one for the list. The filter accessors have no fields of their own: they read
 * and write the parameters of the list query. Setting a filter does not open or refresh the list.
 */
#include "un_TaskSubCategories.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

void CopyOrvoTaskSubcategory(const IOrvoTaskSubcategory& Source, IOrvoTaskSubcategory& Destination)
{
    // Works through the interface, so the record and the edit form, which both implement it, can
    // each be source or destination.
    Destination.SetCategoryID(Source.GetCategoryID());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetSystemUse(Source.GetSystemUse());
    Destination.SetDeprecated(Source.GetDeprecated());
}

TOrvoTasksubCategory::TOrvoTasksubCategory() : TOrvoID(DataModuleClassOf<TdmTaskSubCategories>())
{
    // A new record starts with -1 for both IDs; the edit form also reports -1 when no category is
    // selected.
    SetCategoryID(-1);
    SetID(-1);
}

void TOrvoTasksubCategory::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source of another kind gives only what the base class copies.
    if (const auto* src = dynamic_cast<const IOrvoTaskSubcategory*>(&Source))
        CopyOrvoTaskSubcategory(*src, *this);
}

// Parameters set after their statements are declared.
namespace TaskSubCategoriesParam {
// Used by the declaration and the accessors alike, so these cannot differ. The statement spells
// the names out itself and must be changed along with them.
const QString TaskCategoryID = QStringLiteral("TaskCategoryID");
const QString ViewSystemUse = QStringLiteral("ViewSystemUse");
const QString DeprecatedFilter = QStringLiteral("DeprecatedFilter");
} // namespace TaskSubCategoriesParam

TdmTaskSubCategories::TdmTaskSubCategories()
{
    qryGetTaskSubCategory = AddQuery(QStringLiteral("qryGetTaskSubCategory"),
                                     QStringLiteral("exec dbo.spGetTaskSubCategory @CustHistSubCatID = :ID"),
                                     {{"ID", db::FieldType::Integer}}, dbproc::MainConnectionName);
    // The row comes from a stored procedure, so the table that changes are written to has to be
    // named.
    qryGetTaskSubCategory->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.TaskSubCategory");
    // Of the three filters only system use is given a starting value, false.
    qryViewTaskSubCategories = AddQuery(
        QStringLiteral("qryViewTaskSubCategories"),
        QStringLiteral("exec dbo.spViewTaskSubCategories @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                       "@TaskCategoryID = :TaskCategoryID, @ViewSystemUse = :ViewSystemUse, @DeprecatedFilter = :DeprecatedFilter"),
        {SearchColumnParam,
         SearchTextParam,
         {TaskSubCategoriesParam::TaskCategoryID, db::FieldType::Integer},
         {TaskSubCategoriesParam::ViewSystemUse, db::FieldType::Boolean, false},
         {TaskSubCategoriesParam::DeprecatedFilter, db::FieldType::Integer}},
        dbproc::MainConnectionName);
}

TdmDataDef TdmTaskSubCategories::GetDataDef() const
{
    return {OrvoClassOf<TOrvoTasksubCategory>(), QStringLiteral("TaskSubCategory")};
}

db::DataSet* TdmTaskSubCategories::GetDataSet() { return qryGetTaskSubCategory; }
db::DataSet* TdmTaskSubCategories::GetViewDataset() { return qryViewTaskSubCategories; }

int TdmTaskSubCategories::GetCategoryID() const
{
    const db::Param& p = qryViewTaskSubCategories->ParamByName(TaskSubCategoriesParam::TaskCategoryID);
    return p.IsNull() ? -1 : p.AsInteger();
}

void TdmTaskSubCategories::SetCategoryID(int Value)
{
    // Stores the number as it is: after SetCategoryID(-1) the getter returns -1, as it did before,
    // but the parameter is no longer null.
    qryViewTaskSubCategories->ParamByName(TaskSubCategoriesParam::TaskCategoryID).SetAsInteger(Value);
}

bool TdmTaskSubCategories::GetViewSystemUse() const
{
    const db::Param& p = qryViewTaskSubCategories->ParamByName(TaskSubCategoriesParam::ViewSystemUse);
    // A parameter that is null counts as false.
    return !p.IsNull() && p.AsInteger() == 1;
}

void TdmTaskSubCategories::SetViewSystemUse(bool Value)
{
    qryViewTaskSubCategories->ParamByName(TaskSubCategoriesParam::ViewSystemUse).SetAsBoolean(Value);
}

std::optional<TDeprecatedTaskSubCatInclusionLevel> TdmTaskSubCategories::GetDeprecatedFilter() const
{
    const db::Param& p = qryViewTaskSubCategories->ParamByName(TaskSubCategoriesParam::DeprecatedFilter);
    if (p.IsNull())
        return std::nullopt;
    return TDeprecatedTaskSubCatInclusionLevel(p.AsInteger());
}

void TdmTaskSubCategories::SetDeprecatedFilter(TDeprecatedTaskSubCatInclusionLevel Value)
{
    // The enumerator's number goes to the procedure, so renumbering the enum would change what the
    // list shows.
    qryViewTaskSubCategories->ParamByName(TaskSubCategoriesParam::DeprecatedFilter).SetAsInteger(int(Value));
}
