/*
 * Looks up one customer's coordinates with a stored procedure on the main connection. The query is
 * declared once in the constructor and opened again for each lookup.
 */
#include "dm_GeoCodingDatabase.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

TdmGeoCodingDatabase::TdmGeoCodingDatabase()
{
    qryCustomerGeocoding = AddQuery(QStringLiteral("qryCustomerGeocoding"), QStringLiteral("exec dbo.spGetCustomerGeocoding @CustID = :custID"),
                                    {{ParamName::CustID, db::FieldType::Integer}}, dbproc::MainConnectionName);
}

TLocationCoord2D TdmGeoCodingDatabase::GetCustomerGeocode(int custId)
{
    // The destructor closes the query on every way out, also when opening or reading throws.
    struct TCloser {
        db::Query* Q;
        ~TCloser() { Q->Close(); }
    } closer{qryCustomerGeocoding};
    // Closed first, so that Open runs the procedure with the new ID.
    qryCustomerGeocoding->Close();
    qryCustomerGeocoding->ParamByName(ParamName::CustID).SetAsInteger(custId);
    qryCustomerGeocoding->Open();
    TLocationCoord2D result;
    if (!qryCustomerGeocoding->IsEmpty()) {
        qryCustomerGeocoding->First();
        result.Latitude = qryCustomerGeocoding->FieldByName(QStringLiteral("Latitude")).AsFloat();
        result.Longitude = qryCustomerGeocoding->FieldByName(QStringLiteral("Longitude")).AsFloat();
    }
    return result;
}
