/*
 * Declares the statements behind the telephone numbers of persons and runs the delete. The
 * constructor creates all three: the get query serves as the data set of a single number, the view
 * query lists one person's numbers, and the stored procedure removes a row. GetDataDef supplies a
 * factory for fresh record objects.
 */
#include "dm_CustContactTelephoneNos.h"
#include "un_CustContactTelephoneNos.h"
#include "platform/data/DataSet.h"

using db::FieldType;

// Parameters set after their statements are declared.
namespace CustContactTelephoneNosParam {
// One constant serves both the declarations and the later lookup by name, so the two cannot drift
// apart.
const QString CustContactTelephoneTypeID = QStringLiteral("CustContactTelephoneTypeID");
} // namespace CustContactTelephoneNosParam

TdmCustContactTelephoneNos::TdmCustContactTelephoneNos()
{
    qryGetCustContactTelephoneNo =
        AddQuery(QStringLiteral("qryGetCustContactTelephoneNo"),
                 QStringLiteral("exec dbo.spGetCustContactTelephoneType @CustContactTelephoneTypeID = :CustContactTelephoneTypeID"),
                 {{CustContactTelephoneNosParam::CustContactTelephoneTypeID, FieldType::Integer}});
    // The query text is a procedure call and names no table, so the table to update is given here.
    qryGetCustContactTelephoneNo->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.CustContactTelephoneType");
    qryViewCustContactTelephoneNos = AddQuery(QStringLiteral("qryViewCustContactTelephoneNos"),
                                              QStringLiteral("exec dbo.spViewCustContactTelNos @CustContactID = :CustContactID"),
                                              {{"CustContactID", FieldType::Integer}});
    spDeleteCustContactTelephoneNo =
        AddStoredProc(QStringLiteral("spDeleteCustContactTelephoneNo"), QStringLiteral("dbo.spDeleteCustContactTelephoneType"),
                      {db::ReturnValue, {CustContactTelephoneNosParam::CustContactTelephoneTypeID, FieldType::Integer}});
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
    // The procedure object is shared by all deletes of this module, so the ID is set anew before
    // each run.
    spDeleteCustContactTelephoneNo->ParamByName(CustContactTelephoneNosParam::CustContactTelephoneTypeID).SetAsInteger(Object.GetID());
    spDeleteCustContactTelephoneNo->ExecProc();
}
