#include "dm_ProfileDataTypes.h"
#include "un_ProfileDataTypes.h"
#include "core/types/un_Types.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"

#include <vector>

using db::FieldType;
using db::ParamDirection;

namespace {

constexpr int ProfDataListBaseType = int(TOrvoProfBaseDataType::pdtList);

} // namespace

TdmProfileDataTypes::TdmProfileDataTypes()
{
    const QString drmq = QStringLiteral("DRMQ");
    qryGetProfDataType = AddQuery(QStringLiteral("qryGetProfDataType"),
                                  QStringLiteral("exec dbo.spGetProfileDataType @ProfDataTypeID = :ProfDataTypeID"), drmq);
    qryGetProfDataType->ParamByName(QStringLiteral("ProfDataTypeID")).SetDataType(FieldType::Integer);
    // The row is written by spProfDataTypeUpdate in BeforeSave; the generic
    // update step must write nothing.
    qryGetProfDataType->SetCachedUpdates(true);
    qryGetProfDataType->OnUpdateRecord = [](db::DataSet&, db::UpdateRequest, db::UpdateAction& Action) {
        Action = db::UpdateAction::Applied;
    };

    qryViewProfDataTypes = AddQuery(QStringLiteral("qryViewProfDataTypes"),
                                    QStringLiteral("exec dbo.spViewProfDataTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                                   "@ForCust = :ForCust, @ForContact = :ForContact"),
                                    drmq);
    for (const char* name : {"SearchColumn", "SearchText"})
        qryViewProfDataTypes->ParamByName(QString::fromLatin1(name)).SetAsString(QString());
    for (const char* name : {"ForCust", "ForContact"})
        qryViewProfDataTypes->ParamByName(QString::fromLatin1(name)).SetAsBoolean(false);

    qryViewProfListItems = AddQuery(QStringLiteral("qryViewProfListItems"),
                                    QStringLiteral("exec dbo.spViewProfDataListItems @ProfDataTypeID = :ProfDataTypeID, "
                                                   "@ParentProfListItemID = :ParentProfListItemID"),
                                    drmq);
    for (const char* name : {"ProfDataTypeID", "ParentProfListItemID"})
        qryViewProfListItems->ParamByName(QString::fromLatin1(name)).SetDataType(FieldType::Integer);

    qryViewProfBaseDataTypes = AddQuery(QStringLiteral("qryViewProfBaseDataTypes"),
                                        QStringLiteral("exec dbo.spViewProfBaseDataTypes @ProfDataTypeGroupID = :ProfDataTypeGroupID"),
                                        drmq);
    qryViewProfBaseDataTypes->ParamByName(QStringLiteral("ProfDataTypeGroupID")).SetDataType(FieldType::Integer);

    spProfDataTypeUpdate = AddStoredProc(QStringLiteral("spProfDataTypeUpdate"), QStringLiteral("dbo.spProfDataTypeUpdate"));
    spProfDataTypeUpdate->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spProfDataTypeUpdate->Params().Add(QStringLiteral("@ProfDataTypeID"), FieldType::Integer, ParamDirection::InputOutput);
    spProfDataTypeUpdate->Params().Add(QStringLiteral("@BaseTypeID"), FieldType::Integer);
    spProfDataTypeUpdate->Params().Add(QStringLiteral("@Name"), FieldType::WideString, ParamDirection::Input, 50);
    for (const char* name : {"@AllowMultiple", "@AllowNull", "@ApplicableCust", "@ApplicableContact"})
        spProfDataTypeUpdate->Params().Add(QString::fromLatin1(name), FieldType::Boolean);

    spDeleteProfDataType = AddStoredProc(QStringLiteral("spDeleteProfDataType"), QStringLiteral("dbo.spDeleteProfDataType"));
    spDeleteProfDataType->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spDeleteProfDataType->Params().Add(QStringLiteral("@ProfDataTypeID"), FieldType::Integer);
    spDeleteProfDataType->Params().Add(QStringLiteral("@DependantsExists"), FieldType::Boolean, ParamDirection::InputOutput);
    spDeleteProfDataType->ParamByName(QStringLiteral("@DependantsExists")).SetAsBoolean(false);

    spProfDataListItemAdd = AddStoredProc(QStringLiteral("spProfDataListItemAdd"), QStringLiteral("dbo.spProfDataListItemAdd"));
    spProfDataListItemAdd->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spProfDataListItemAdd->Params().Add(QStringLiteral("@ProfDataTypeID"), FieldType::Integer);
    spProfDataListItemAdd->Params().Add(QStringLiteral("@Name"), FieldType::WideString, ParamDirection::Input, 50);

    spProfDataListItemUpdate = AddStoredProc(QStringLiteral("spProfDataListItemUpdate"), QStringLiteral("dbo.spProfDataListItemUpdate"));
    spProfDataListItemUpdate->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spProfDataListItemUpdate->Params().Add(QStringLiteral("@ProfListItemID"), FieldType::Integer);
    spProfDataListItemUpdate->Params().Add(QStringLiteral("@Name"), FieldType::WideString, ParamDirection::Input, 50);
}

db::DataSet* TdmProfileDataTypes::GetViewDataset() { return qryViewProfDataTypes; }

TdmDataDef TdmProfileDataTypes::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoProfileDataType>()); }, QString()};
}

db::DataSet* TdmProfileDataTypes::GetDataSet() { return qryGetProfDataType; }
db::DataSet* TdmProfileDataTypes::ItemViewDataSet() const { return qryViewProfListItems; }

void TdmProfileDataTypes::BeforeSave(IOrvoPersistentObject& Object)
{
    TdmData::BeforeSave(Object);
    auto& type = dynamic_cast<IOrvoProfileDataType&>(Object);
    spProfDataTypeUpdate->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(Object.GetID());
    dbproc::SetDBIntParamValue(spProfDataTypeUpdate->ParamByName(QStringLiteral("@BaseTypeID")), type.GetBaseTypeID());
    dbproc::SetDbParamValue(spProfDataTypeUpdate->ParamByName(QStringLiteral("@Name")), type.GetName());
    spProfDataTypeUpdate->ParamByName(QStringLiteral("@AllowMultiple")).SetAsBoolean(type.GetAllowMultiple());
    spProfDataTypeUpdate->ParamByName(QStringLiteral("@AllowNull")).SetAsBoolean(type.GetAllowNull());
    spProfDataTypeUpdate->ParamByName(QStringLiteral("@ApplicableCust")).SetAsBoolean(type.GetApplicCust());
    spProfDataTypeUpdate->ParamByName(QStringLiteral("@ApplicableContact")).SetAsBoolean(type.GetApplicContact());
    spProfDataTypeUpdate->ExecProc();
    const int id = spProfDataTypeUpdate->ParamByName(QStringLiteral("@ProfDataTypeID")).AsInteger();
    Object.SetID(id);
    // The base save takes a new object's ID from the row's first column.
    db::DataSet& row = *qryGetProfDataType;
    if (row.FieldByName(QStringLiteral("ProfDataTypeID")).IsNull() || row.FieldByName(QStringLiteral("ProfDataTypeID")).AsInteger() != id) {
        row.Edit();
        row.FieldByName(QStringLiteral("ProfDataTypeID")).SetAsInteger(id);
        row.Post();
    }

    if (type.GetBaseTypeID() != ProfDataListBaseType)
        return;
    const IOwnedItemListPtr items = type.GetProfListItems();
    for (int i = 0; i < items->Count(); ++i) {
        const auto item = IntfCast<IIDStringWithSubItems>(items->Item(i));
        if (item->getId() == -1) {
            spProfDataListItemAdd->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(id);
            spProfDataListItemAdd->ParamByName(QStringLiteral("@Name")).SetAsString(item->getDescription());
            spProfDataListItemAdd->ExecProc();
        } else {
            spProfDataListItemUpdate->ParamByName(QStringLiteral("@ProfListItemID")).SetAsInteger(item->getId());
            spProfDataListItemUpdate->ParamByName(QStringLiteral("@Name")).SetAsString(item->getDescription());
            spProfDataListItemUpdate->ExecProc();
        }
    }
}

void TdmProfileDataTypes::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    LoadProfDataListSubItems(dynamic_cast<IOrvoProfileDataType&>(Object), nullptr);
    // Back to the top level, where GetProfDataListItems expects it.
    qryViewProfListItems->ParamByName(QStringLiteral("ParentProfListItemID")).Clear();
}

void TdmProfileDataTypes::LoadProfDataListSubItems(IOrvoProfileDataType& Type, const IIDStringWithSubItemsPtr& Parent)
{
    db::Query& q = *qryViewProfListItems;
    q.ParamByName(QStringLiteral("ProfDataTypeID")).SetAsInteger(Type.GetID());
    IOwnedItemListPtr target;
    if (!Parent) {
        target = Type.GetProfListItems();
        target->Clear();
        q.ParamByName(QStringLiteral("ParentProfListItemID")).Clear();
    } else {
        q.ParamByName(QStringLiteral("ParentProfListItemID")).SetAsInteger(Parent->getId());
    }
    std::vector<IIDStringWithSubItemsPtr> created;
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const IIDStringWithSubItemsPtr item =
            Parent ? Parent->AddSubItem() : IntfCast<IIDStringWithSubItems>(target->Add());
        item->setId(q.FieldByName(QStringLiteral("ProfListItemID")).AsInteger());
        item->setDescription(q.FieldByName(QStringLiteral("Name")).AsString());
        created.push_back(item);
    }
    q.Close();
    for (const IIDStringWithSubItemsPtr& item : created)
        LoadProfDataListSubItems(Type, item);
}

void TdmProfileDataTypes::GetBaseTypes(rtl::TStringList& List)
{
    db::Query& q = *qryViewProfBaseDataTypes;
    q.ParamByName(QStringLiteral("ProfDataTypeGroupID")).SetAsInteger(-1);
    q.Close();
    q.Open();
    List.BeginUpdate();
    try {
        for (q.First(); !q.Eof(); q.Next())
            List.AddObject(q.FieldByName(QStringLiteral("Name")).AsString(),
                           rtl::TStringList::ObjectSlot(q.FieldByName(QStringLiteral("ProfBaseDataTypeID")).AsInteger()));
    } catch (...) {
        List.EndUpdate();
        q.Close();
        throw;
    }
    List.EndUpdate();
    q.Close();
}

void TdmProfileDataTypes::GetProfDataListItems(int ProfDataListID, rtl::TStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewProfListItems;
    q.ParamByName(QStringLiteral("ProfDataTypeID")).SetAsInteger(ProfDataListID);
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        List.AddObject(q.FieldByName(QStringLiteral("Name")).AsString(),
                       rtl::TStringList::ObjectSlot(q.FieldByName(QStringLiteral("ProfListItemID")).AsInteger()));
    q.Close();
}

void TdmProfileDataTypes::GetProfDataTypes(TOrvoProfDataTypeInfoList& AList, bool ForCust, bool ForContact)
{
    AList.Clear();
    db::Query& q = *qryViewProfDataTypes;
    if (ForCust || ForContact)
        q.ParamByName(QStringLiteral("SearchColumn")).SetAsString(QString());
    q.ParamByName(QStringLiteral("SearchText")).SetAsString(QStringLiteral("%"));
    SetForCust(ForCust);
    SetForContact(ForContact);
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto* item = static_cast<TOrvoProfDataTypeInfo*>(AList.Add());
        item->SetID(q.FieldByName(QStringLiteral("ProfDataTypeID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("Name")).AsString());
        item->SetBaseTypeID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("BaseTypeID"))));
    }
    q.Close();
}

void TdmProfileDataTypes::DeleteProfDataType(int ProfDataTypeID, bool& DependantsExists)
{
    DependantsExists = false;
    spDeleteProfDataType->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(ProfDataTypeID);
    spDeleteProfDataType->ParamByName(QStringLiteral("@DependantsExists")).SetAsBoolean(false);
    spDeleteProfDataType->ExecProc();
    const db::Param& out = spDeleteProfDataType->ParamByName(QStringLiteral("@DependantsExists"));
    DependantsExists = !out.IsNull() && out.AsBoolean();
}

bool TdmProfileDataTypes::GetForCust() const
{
    const db::Param& p = qryViewProfDataTypes->ParamByName(QStringLiteral("ForCust"));
    return !p.IsNull() && p.AsBoolean();
}
void TdmProfileDataTypes::SetForCust(bool Value) { qryViewProfDataTypes->ParamByName(QStringLiteral("ForCust")).SetAsBoolean(Value); }

bool TdmProfileDataTypes::GetForContact() const
{
    const db::Param& p = qryViewProfDataTypes->ParamByName(QStringLiteral("ForContact"));
    return !p.IsNull() && p.AsBoolean();
}
void TdmProfileDataTypes::SetForContact(bool Value)
{
    qryViewProfDataTypes->ParamByName(QStringLiteral("ForContact")).SetAsBoolean(Value);
}

int TdmProfileDataTypes::GetViewedDataListID() const
{
    return dbproc::GetDBIntParamValue(qryViewProfListItems->ParamByName(QStringLiteral("ProfDataTypeID")));
}

void TdmProfileDataTypes::SetViewedDataListID(int Value)
{
    qryViewProfListItems->Close();
    qryViewProfListItems->ParamByName(QStringLiteral("ProfDataTypeID")).SetAsInteger(Value);
    if (Value != -1)
        qryViewProfListItems->Open();
}

int TdmProfileDataTypes::GetSelTypeID() const
{
    const db::DataSet& v = *qryViewProfDataTypes;
    if (!v.Active() || v.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(v.FieldByName(QStringLiteral("ProfDataTypeID")));
}

int TdmProfileDataTypes::GetSelTypeGroupID() const
{
    const db::DataSet& v = *qryViewProfDataTypes;
    if (!v.Active() || v.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(v.FieldByName(QStringLiteral("ProfDataTypeGroupID")));
}
