/*
 * Supplies the account type record, its lookup data module and two extra queries about customers.
 * Both queries are built once in the constructor and reused: each call sets the parameters,
 * refreshes, reads one field and closes the query again, also when reading fails. Because the
 * query objects are shared between calls, both parameters are set anew every time.
 */
#include "un_CustTypes.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

// Parameters set after their statements are declared.
namespace CustTypesParam {
// These names have to match the placeholders in the SQL texts below, such as :custID, because both
// the declarations and the later lookups use them.
const QString CustID = QStringLiteral("custID");
const QString CustTypeID = QStringLiteral("custTypeID");
const QString SourceCustID = QStringLiteral("SourceCustID");
const QString DestCustID = QStringLiteral("DestCustID");
} // namespace CustTypesParam

void CopyOrvoCustType(const IOrvoCustType& Source, IOrvoCustType& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetAcctOwnerFlag(Source.GetAcctOwnerFlag());
}

TOrvoCustType::TOrvoCustType() : TOrvoLookupID(DataModuleClassOf<TdmCustTypes>(), {QStringLiteral("description"), true, QString()}) {}

void TOrvoCustType::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not an account type is accepted quietly; only what the base copies is then
    // taken over.
    if (const auto* src = dynamic_cast<const IOrvoCustType*>(&Source))
        CopyOrvoCustType(*src, *this);
}

TdmCustTypes::TdmCustTypes()
    : TdmLookup({LookupClassOf<TOrvoCustType>(), QStringLiteral("CustType"),
                 QStringLiteral("exec dbo.spGetCustType @CustTypeID = :CustTypeID"), QStringLiteral("CustTypeID"),
                 QStringLiteral("exec dbo.spViewCustTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmCustTypes")})
{
    // The exists test sits inside a case, so the statement returns exactly one row: 1 when the
    // link is there, 0 when it is not. The reader can fetch the field without testing for an empty
    // result.
    qryIsCustOfType = AddQuery(QStringLiteral("qryIsCustOfType"),
                               QStringLiteral("select IsCustOfType = cast(case when exists (select 1 from dbo.customerLinkCustType "
                                              "where custID = :custID and custTypeID = :custTypeID) then 1 else 0 end as bit)"),
                               {{CustTypesParam::CustID, FieldType::Integer}, {CustTypesParam::CustTypeID, FieldType::Integer}});
    qryGetCustDealerReleationsShip =
        AddQuery(QStringLiteral("qryGetCustDealerReleationsShip"),
                 QStringLiteral("exec dbo.spGetCustDealerRelationship @SourceCustID = :SourceCustID, @DestCustID = :DestCustID"),
                 {{CustTypesParam::SourceCustID, FieldType::Integer}, {CustTypesParam::DestCustID, FieldType::Integer}});
}

bool TdmCustTypes::IsCustOfType(int CustID, int CustTypeID)
{
    // -1 means no customer, which has no types, so the database is not asked.
    if (CustID == -1)
        return false;
    db::Query& q = *qryIsCustOfType;
    q.ParamByName(CustTypesParam::CustID).SetAsInteger(CustID);
    q.ParamByName(CustTypesParam::CustTypeID).SetAsInteger(CustTypeID);
    dbproc::RefreshIt(q, false);
    bool result = false;
    try {
        result = dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("IsCustOfType")));
    } catch (...) {
        // Closes the shared query before passing the error on, so it is not left open for the next
        // call.
        q.Close();
        throw;
    }
    q.Close();
    return result;
}

// Unlike IsCustOfType, this has no shortcut for -1; both IDs go to the procedure as given.
std::uint8_t TdmCustTypes::GetCustDealerReleationsShip(int SourceCustID, int DestCustID)
{
    db::Query& q = *qryGetCustDealerReleationsShip;
    q.ParamByName(CustTypesParam::SourceCustID).SetAsInteger(SourceCustID);
    q.ParamByName(CustTypesParam::DestCustID).SetAsInteger(DestCustID);
    dbproc::RefreshIt(q, false);
    std::uint8_t result = cdrNone;
    try {
        // Only the low byte is kept to fit the return type: 3 stays 3, and 259 would also come
        // back as 3.
        result = std::uint8_t(q.FieldByName(QStringLiteral("CustDealerReleationsShip")).AsInteger() & 0xFF);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
    return result;
}
