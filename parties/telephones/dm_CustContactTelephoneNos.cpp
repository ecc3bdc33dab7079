#include "dm_CustContactTelephoneNos.h"
#include "un_CustContactTelephoneNos.h"
#include "platform/data/DataSet.h"

TdmCustContactTelephoneNos::TdmCustContactTelephoneNos()
{
    const QString drmq = QStringLiteral("DRMQ");
    qryGetCustContactTelephoneNo =
        AddQuery(QStringLiteral("qryGetCustContactTelephoneNo"),
                 QStringLiteral("exec dbo.spGetCustContactTelephoneType @CustContactTelephoneTypeID = :CustContactTelephoneTypeID"), drmq);
    qryGetCustContactTelephoneNo->ParamByName(QStringLiteral("CustContactTelephoneTypeID")).SetDataType(db::FieldType::Integer);
    qryGetCustContactTelephoneNo->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.CustContactTelephoneType");
    qryViewCustContactTelephoneNos = AddQuery(QStringLiteral("qryViewCustContactTelephoneNos"),
                                              QStringLiteral("exec dbo.spViewCustContactTelNos @CustContactID = :CustContactID"), drmq);
    qryViewCustContactTelephoneNos->ParamByName(QStringLiteral("CustContactID")).SetDataType(db::FieldType::Integer);
    spDeleteCustContactTelephoneNo =
        AddStoredProc(QStringLiteral("spDeleteCustContactTelephoneNo"), QStringLiteral("dbo.spDeleteCustContactTelephoneType"));
    spDeleteCustContactTelephoneNo->Params().Add(QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result);
    spDeleteCustContactTelephoneNo->Params().Add(QStringLiteral("@CustContactTelephoneTypeID"), db::FieldType::Integer);
}

TdmDataDef TdmCustContactTelephoneNos::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoCustContactTelephoneNo>()); },
            QStringLiteral("CustContactTelephoneType")};
}

void TdmCustContactTelephoneNos::Delete(IOrvoPersistentObject& Object)
{
    if (Object.GetID() == -1)
        return;
    spDeleteCustContactTelephoneNo->ParamByName(QStringLiteral("@CustContactTelephoneTypeID")).SetAsInteger(Object.GetID());
    spDeleteCustContactTelephoneNo->ExecProc();
}
