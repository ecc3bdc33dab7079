#include "dm_GeoCodingDatabase.h"
#include "platform/data/DataSet.h"

// Parameters set after their statements are declared.
namespace GeoCodingParam {
const QString CustID = QStringLiteral("custID");
} // namespace GeoCodingParam

TdmGeoCodingDatabase::TdmGeoCodingDatabase()
{
    qryCustomerGeocoding = AddQuery(QStringLiteral("qryCustomerGeocoding"), QStringLiteral("exec dbo.spGetCustomerGeocoding @CustID = :custID"),
                                    {{GeoCodingParam::CustID, db::FieldType::Integer}}, QStringLiteral("DRMQ"));
}

TLocationCoord2D TdmGeoCodingDatabase::GetCustomerGeocode(int custId)
{
    struct TCloser {
        db::Query* Q;
        ~TCloser() { Q->Close(); }
    } closer{qryCustomerGeocoding};
    qryCustomerGeocoding->Close();
    qryCustomerGeocoding->ParamByName(GeoCodingParam::CustID).SetAsInteger(custId);
    qryCustomerGeocoding->Open();
    TLocationCoord2D result;
    if (!qryCustomerGeocoding->IsEmpty()) {
        qryCustomerGeocoding->First();
        result.Latitude = qryCustomerGeocoding->FieldByName(QStringLiteral("Latitude")).AsFloat();
        result.Longitude = qryCustomerGeocoding->FieldByName(QStringLiteral("Longitude")).AsFloat();
    }
    return result;
}
