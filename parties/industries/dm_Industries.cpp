/*
 * Declares two stored procedures once, in the constructor, and runs them from two save methods
 * that work alike: fill the parameters, execute, read the ID back. The id parameter travels both
 * ways, so the caller sends the ID it knows and gets the stored one from the same place. Nothing
 * here opens a transaction; the caller wraps the calls on this module's connection and saves an
 * industry before the sub-industries under it.
 */
#include "dm_Industries.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace {

constexpr int IndustryNameSize = 50;

} // namespace

// Parameters set after their statements are declared.
namespace IndustriesParam {
// The same constants name a parameter in its declaration and in ParamByName, so the two spellings
// cannot drift apart.
const QString ID = QStringLiteral("id");
const QString Description = QStringLiteral("Description");
const QString IndustryID = QStringLiteral("industryID");
} // namespace IndustriesParam

TdmIndustries::TdmIndustries()
{
    spSaveIndustry = AddStoredProc(QStringLiteral("spSaveIndustry"), QStringLiteral("dbo.spSaveIndustry"),
                                   {db::ReturnValue,
                                    {IndustriesParam::ID, FieldType::Integer, ParamDirection::InputOutput},
                                    {IndustriesParam::Description, FieldType::WideString, ParamDirection::Input, IndustryNameSize}});
    spSaveSubindustry = AddStoredProc(QStringLiteral("spSaveSubindustry"), QStringLiteral("dbo.spSaveSubIndustry"),
                                      {db::ReturnValue,
                                       {IndustriesParam::ID, FieldType::Integer, ParamDirection::InputOutput},
                                       {IndustriesParam::Description, FieldType::WideString, ParamDirection::Input, IndustryNameSize},
                                       {IndustriesParam::IndustryID, FieldType::Integer}});
}

int TdmIndustries::SaveIndustry(int Id, const QString& Description)
{
    spSaveIndustry->ParamByName(IndustriesParam::ID).SetAsInteger(Id);
    spSaveIndustry->ParamByName(IndustriesParam::Description).SetAsString(Description);
    spSaveIndustry->ExecProc();
    // Read after ExecProc, when id holds the procedure's answer: -1 sent for a new industry comes
    // back as its database ID.
    return spSaveIndustry->ParamByName(IndustriesParam::ID).AsInteger();
}

int TdmIndustries::SaveSubindustry(int Id, const QString& Description, int IndustryID)
{
    spSaveSubindustry->ParamByName(IndustriesParam::ID).SetAsInteger(Id);
    spSaveSubindustry->ParamByName(IndustriesParam::Description).SetAsString(Description);
    // This must be a stored industry's ID, so a new industry has to go through SaveIndustry first
    // and pass on the ID it returned.
    spSaveSubindustry->ParamByName(IndustriesParam::IndustryID).SetAsInteger(IndustryID);
    spSaveSubindustry->ExecProc();
    return spSaveSubindustry->ParamByName(IndustriesParam::ID).AsInteger();
}
