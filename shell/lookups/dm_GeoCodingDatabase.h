#pragma once
// Reads a customer's stored geographic coordinates.
#include "core/data/dm_Basic.h"

namespace db { class Query; }

struct TLocationCoord2D {
    double Latitude = 0;    // degrees
    double Longitude = 0;   // degrees
};

class TdmGeoCodingDatabase : public TdmBasic {
public:
    TdmGeoCodingDatabase();

    QString ClassName() const override { return QStringLiteral("TdmGeoCodingDatabase"); }

    db::Query* qryCustomerGeocoding = nullptr;

    // Latitude and longitude of the customer's first geocode row; 0 and 0
    // when there is none (or its values are null).
    TLocationCoord2D GetCustomerGeocode(int custId);
};
