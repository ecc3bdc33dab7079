#include "dm_Industries.h"
#include "platform/data/DataSet.h"

namespace {

constexpr int IndustryNameSize = 50;

db::StoredProc& IndustrySaveParams(db::StoredProc& Proc)
{
    Proc.Params().Add(QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result);
    Proc.Params().Add(QStringLiteral("@id"), db::FieldType::Integer, db::ParamDirection::InputOutput);
    Proc.Params().Add(QStringLiteral("@Description"), db::FieldType::WideString, db::ParamDirection::Input, IndustryNameSize);
    return Proc;
}

} // namespace

TdmIndustries::TdmIndustries()
{
    spSaveIndustry = &IndustrySaveParams(*AddStoredProc(QStringLiteral("spSaveIndustry"), QStringLiteral("dbo.spSaveIndustry")));
    spSaveSubindustry = &IndustrySaveParams(*AddStoredProc(QStringLiteral("spSaveSubindustry"), QStringLiteral("dbo.spSaveSubIndustry")));
    spSaveSubindustry->Params().Add(QStringLiteral("@industryID"), db::FieldType::Integer);
}

int TdmIndustries::SaveIndustry(int Id, const QString& Description)
{
    spSaveIndustry->ParamByName(QStringLiteral("@id")).SetAsInteger(Id);
    spSaveIndustry->ParamByName(QStringLiteral("@Description")).SetAsString(Description);
    spSaveIndustry->ExecProc();
    return spSaveIndustry->ParamByName(QStringLiteral("@id")).AsInteger();
}

int TdmIndustries::SaveSubindustry(int Id, const QString& Description, int IndustryID)
{
    spSaveSubindustry->ParamByName(QStringLiteral("@id")).SetAsInteger(Id);
    spSaveSubindustry->ParamByName(QStringLiteral("@Description")).SetAsString(Description);
    spSaveSubindustry->ParamByName(QStringLiteral("@industryID")).SetAsInteger(IndustryID);
    spSaveSubindustry->ExecProc();
    return spSaveSubindustry->ParamByName(QStringLiteral("@id")).AsInteger();
}
