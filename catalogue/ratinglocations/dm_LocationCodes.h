#pragma once
// The data module of the location codes: one code's row (saved through
// spUpdateLocationCode; a code is never deleted), the code list, the
// locations that make up a route, a location's codes as ID/description items,
// and the number-to-location lookup.
//
//   TdmLocationCodes codes;
//   TdmLocationCodes::TLocCodeLookupRec found;
//   codes.LookupLocCodeMatchingCountryAndRoute("27115551234", found);
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "platform/data/DataSet.h"
#include "core/lists/un_OrvoLists.h"

class TOrvoIDStringList;

class TdmLocationCodes : public TdmData {
public:
    // What the lookup answers; a number matching no code leaves zeros, empty
    // texts and false flags.
    struct TLocCodeLookupRec {
        int LocCodeID = 0;
        QString LocCode;
        int LocID = 0;
        QString Location;
        int parentLocId = 0;
        QString ParentLocation;
        int CountryLocID = 0;
        QString Country;
        QString RouteLocID;   // the route's location ID as text
        QString Route;
        bool IsCountry = false;
        bool IsRoute = false;
    };

    TdmLocationCodes();

    db::Query* const qryGetLocationCode;
    db::Query* const qryViewLocationCodes;
    db::Query* const qryViewLocCodesForLoc;
    db::Query* const qryViewLocationsForLocGroup;
    db::Query* const qryGetLocationInfoForNumber;
    db::StoredProc* const spUpdateLocationCode;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetLocationCode; }
    db::DataSet* GetViewDataset() override { return qryViewLocationCodes; }

    // Appends (LocID, Location) of the locations that make up the route.
    void LoadLocations(int RouteID, TOrvoIDStringList& List);
    // Clears the list, then one ID/description item per code (ID = code ID, text = the code).
    void LoadLocCodes(int LocID, IOwnedItemList& List);
    void LookupLocCodeMatchingCountryAndRoute(const QString& LocCode, TLocCodeLookupRec& Rec);
};

class TOrvoLocationCodes : public TDataInterface {
public:
    TOrvoLocationCodes() : TDataInterface(std::make_unique<TdmLocationCodes>()) {}
};
