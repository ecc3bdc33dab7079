/*
 * Stores the reasons for move and finds a reason's ID from its description. The record refuses
 * blank text and loads itself through the front class, which picks one of two stored procedures;
 * the data module runs either through the same helper. The procedures share their parameters, so
 * each run sets the input and clears the old result first.
 */
#include "un_InventoryTranEntryDescs.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace InventoryTranEntryDescsParam {
const QString Description = QStringLiteral("@Description");
const QString DescID = QStringLiteral("@DescID");
} // namespace InventoryTranEntryDescsParam

void CheckInventoryTranEntryDescription(const QString& Value)
{
    // Text of spaces only counts as blank and throws; the value itself is not changed.
    if (Value.trimmed().isEmpty())
        throw ECannotBeEmpty(InventoryTranEntryDescCaption);
}

TOrvoInventoryTranEntryDesc::TOrvoInventoryTranEntryDesc()
    : TOrvoLookupID(DataModuleClassOf<TdmInventoryTranEntryDescs>(), {QStringLiteral("Description"), false, QString()})
{
}

void TOrvoInventoryTranEntryDesc::SetDescription(const QString& Value)
{
    // Checked before the base class stores it, so a refused description leaves the earlier one in
    // place.
    CheckInventoryTranEntryDescription(Value);
    TOrvoLookupID::SetDescription(Value);
}

void TOrvoInventoryTranEntryDesc::LoadFromDescription(const QString& Description)
{
    // The search runs in a temporary front with its own data module, so this record's module is
    // not disturbed when nothing is found.
    const int id = TOrvoInventoryTranEntryDescs().GetDescIdFromDesc(Description);
    if (id != -1)
        Load(id);
}

TdmInventoryTranEntryDescs::TdmInventoryTranEntryDescs()
    : TdmLookup({LookupClassOf<TOrvoInventoryTranEntryDesc>(), QStringLiteral("InventoryTranDesc"),
                 QStringLiteral("exec dbo.spGetInventoryTranEntryDesc @DescID = :InventoryTranEntryDescID"),
                 QStringLiteral("InventoryTranEntryDescID"),
                 QStringLiteral("exec dbo.spViewInventoryTranEntryDescs @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmInventoryTranEntryDescs")})
{
    using namespace InventoryTranEntryDescsParam;
    // The setting's name is the module's table name; the row goes to the reasons' own table.
    qryGet->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.InventoryTranEntryDesc");
    // Both procedures take the same parameters and differ only in name, so one builder serves them
    // and RunDescIDLookup can run either.
    const auto lookup = [this](const char* Name) {
        return AddStoredProc(QString::fromLatin1(Name), QStringLiteral("dbo.") + QString::fromLatin1(Name),
                             {db::ReturnValue,
                              {Description, db::FieldType::WideString, db::ParamDirection::Input, 50},
                              {DescID, db::FieldType::Integer, db::ParamDirection::InputOutput}});
    };
    spGetInventoryTranEntryDescID = lookup("spGetInventoryTranEntryDescID");
    spGetInventoryTranEntryDescIdFromDesc = lookup("spGetInventoryTranEntryDescIdFromDesc");
}

int TdmInventoryTranEntryDescs::RunDescIDLookup(db::StoredProc& Proc, const QString& Description)
{
    using namespace InventoryTranEntryDescsParam;
    // The qualified name is needed: the function's own argument Description hides the constant of
    // the same name.
    Proc.ParamByName(InventoryTranEntryDescsParam::Description).SetAsString(Description);
    // @DescID goes in as well as out, so without clearing it the ID found by the last run would be
    // sent along with the next.
    Proc.ParamByName(DescID).Clear();
    Proc.ExecProc();
    return dbproc::GetDBIntParamValue(Proc.ParamByName(DescID));
}

int TOrvoInventoryTranEntryDescs::GetDescID(const QString& Description)
{
    auto& dm = Module<TdmInventoryTranEntryDescs>();
    return dm.RunDescIDLookup(*dm.spGetInventoryTranEntryDescID, Description);
}

int TOrvoInventoryTranEntryDescs::GetDescIdFromDesc(const QString& Description)
{
    // Same steps as GetDescID but through the other procedure; both LoadFromDescription methods
    // use this one.
    auto& dm = Module<TdmInventoryTranEntryDescs>();
    return dm.RunDescIDLookup(*dm.spGetInventoryTranEntryDescIdFromDesc, Description);
}
