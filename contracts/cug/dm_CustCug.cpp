#include "dm_CustCug.h"
#include "platform/data/DataSet.h"

namespace dm_CustCugParam {
const QString DescriptionId = QStringLiteral("@DescriptionId");
const QString xmlStr = QStringLiteral("@xmlStr");
} // namespace dm_CustCugParam

TdmCustCug::TdmCustCug()
{
    using db::FieldType;
    using db::ParamDirection;
    spCreateNewCugDescription =
        AddStoredProc(QStringLiteral("spCreateNewCugDescription"), QStringLiteral("dbo.spCreateNewCugDescription"),
                      {db::ReturnValue, {dm_CustCugParam::DescriptionId, FieldType::Integer, ParamDirection::InputOutput}});
    spUpdateCustCugs = AddStoredProc(QStringLiteral("spUpdateCustCugs"), QStringLiteral("dbo.spUpdateCustCugs"),
                                     {db::ReturnValue, {dm_CustCugParam::xmlStr, FieldType::WideMemo, ParamDirection::InputOutput}});
}

void TdmCustCug::SetDatabaseConnection(db::Connection* Value)
{
    TdmBasic::SetDatabaseConnection(Value);
    spCreateNewCugDescription->SetConnection(GetDatabaseConnection());
    spUpdateCustCugs->SetConnection(GetDatabaseConnection());
}

int TdmCustCug::CreateNewCugDescription()
{
    spCreateNewCugDescription->ParamByName(dm_CustCugParam::DescriptionId).Clear();
    spCreateNewCugDescription->ExecProc();
    return spCreateNewCugDescription->ParamByName(dm_CustCugParam::DescriptionId).AsInteger();
}

void TdmCustCug::UpdateCustCugs(const QString& Document)
{
    spUpdateCustCugs->ParamByName(dm_CustCugParam::xmlStr).SetAsMemo(Document);
    spUpdateCustCugs->ExecProc();
}
