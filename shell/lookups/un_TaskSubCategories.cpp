#include "un_TaskSubCategories.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

void CopyOrvoTaskSubcategory(const IOrvoTaskSubcategory& Source, IOrvoTaskSubcategory& Destination)
{
    Destination.SetCategoryID(Source.GetCategoryID());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetSystemUse(Source.GetSystemUse());
    Destination.SetDeprecated(Source.GetDeprecated());
}

TOrvoTasksubCategory::TOrvoTasksubCategory() : TOrvoID(DataModuleClassOf<TdmTaskSubCategories>())
{
    SetCategoryID(-1);
    SetID(-1);
}

void TOrvoTasksubCategory::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoTaskSubcategory*>(&Source))
        CopyOrvoTaskSubcategory(*src, *this);
}

TdmTaskSubCategories::TdmTaskSubCategories()
{
    qryGetTaskSubCategory = AddQuery(QStringLiteral("qryGetTaskSubCategory"),
                                     QStringLiteral("exec dbo.spGetTaskSubCategory @CustHistSubCatID = :ID"), QStringLiteral("DRMQ"));
    qryGetTaskSubCategory->ParamByName(QStringLiteral("ID")).SetDataType(db::FieldType::Integer);
    qryGetTaskSubCategory->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.TaskSubCategory");
    qryViewTaskSubCategories = AddQuery(
        QStringLiteral("qryViewTaskSubCategories"),
        QStringLiteral("exec dbo.spViewTaskSubCategories @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                       "@TaskCategoryID = :TaskCategoryID, @ViewSystemUse = :ViewSystemUse, @DeprecatedFilter = :DeprecatedFilter"),
        QStringLiteral("DRMQ"));
    for (const char* name : {"SearchColumn", "SearchText"})
        qryViewTaskSubCategories->ParamByName(QString::fromLatin1(name)).SetAsString(QString());
    qryViewTaskSubCategories->ParamByName(QStringLiteral("TaskCategoryID")).SetDataType(db::FieldType::Integer);
    qryViewTaskSubCategories->ParamByName(QStringLiteral("ViewSystemUse")).SetDataType(db::FieldType::Boolean);
    qryViewTaskSubCategories->ParamByName(QStringLiteral("DeprecatedFilter")).SetDataType(db::FieldType::Integer);
    SetViewSystemUse(false);
}

TdmDataDef TdmTaskSubCategories::GetDataDef() const
{
    return {OrvoClassOf<TOrvoTasksubCategory>(), QStringLiteral("TaskSubCategory")};
}

db::DataSet* TdmTaskSubCategories::GetDataSet() { return qryGetTaskSubCategory; }
db::DataSet* TdmTaskSubCategories::GetViewDataset() { return qryViewTaskSubCategories; }

int TdmTaskSubCategories::GetCategoryID() const
{
    const db::Param& p = qryViewTaskSubCategories->ParamByName(QStringLiteral("TaskCategoryID"));
    return p.IsNull() ? -1 : p.AsInteger();
}

void TdmTaskSubCategories::SetCategoryID(int Value)
{
    qryViewTaskSubCategories->ParamByName(QStringLiteral("TaskCategoryID")).SetAsInteger(Value);
}

bool TdmTaskSubCategories::GetViewSystemUse() const
{
    const db::Param& p = qryViewTaskSubCategories->ParamByName(QStringLiteral("ViewSystemUse"));
    return !p.IsNull() && p.AsInteger() == 1;
}

void TdmTaskSubCategories::SetViewSystemUse(bool Value)
{
    qryViewTaskSubCategories->ParamByName(QStringLiteral("ViewSystemUse")).SetAsBoolean(Value);
}

std::optional<TDeprecatedTaskSubCatInclusionLevel> TdmTaskSubCategories::GetDeprecatedFilter() const
{
    const db::Param& p = qryViewTaskSubCategories->ParamByName(QStringLiteral("DeprecatedFilter"));
    if (p.IsNull())
        return std::nullopt;
    return TDeprecatedTaskSubCatInclusionLevel(p.AsInteger());
}

void TdmTaskSubCategories::SetDeprecatedFilter(TDeprecatedTaskSubCatInclusionLevel Value)
{
    qryViewTaskSubCategories->ParamByName(QStringLiteral("DeprecatedFilter")).SetAsInteger(int(Value));
}
