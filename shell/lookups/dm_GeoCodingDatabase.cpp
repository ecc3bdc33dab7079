#include "dm_GeoCodingDatabase.h"
#include "platform/data/DataSet.h"

TdmGeoCodingDatabase::TdmGeoCodingDatabase()
{
    qryCustomerGeocoding = AddQuery(QStringLiteral("qryCustomerGeocoding"), QStringLiteral("exec dbo.spGetCustomerGeocoding @CustID = :custID"),
                                    QStringLiteral("DRMQ"));
    qryCustomerGeocoding->ParamByName(QStringLiteral("custID")).SetDataType(db::FieldType::Integer);
}

TLocationCoord2D TdmGeoCodingDatabase::GetCustomerGeocode(int custId)
{
    struct TCloser {
        db::Query* Q;
        ~TCloser() { Q->Close(); }
    } closer{qryCustomerGeocoding};
    qryCustomerGeocoding->Close();
    qryCustomerGeocoding->ParamByName(QStringLiteral("custID")).SetAsInteger(custId);
    qryCustomerGeocoding->Open();
    TLocationCoord2D result;
    if (!qryCustomerGeocoding->IsEmpty()) {
        qryCustomerGeocoding->First();
        result.Latitude = qryCustomerGeocoding->FieldByName(QStringLiteral("Latitude")).AsFloat();
        result.Longitude = qryCustomerGeocoding->FieldByName(QStringLiteral("Longitude")).AsFloat();
    }
    return result;
}
