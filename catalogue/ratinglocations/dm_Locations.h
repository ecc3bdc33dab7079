#pragma once
// The data module of the rating locations and its data-access front: one
// location's row (saved through spUpdateLocation), the location list with its
// three kind filters, a location's codes, the countries with their dialling
// codes, and the country name of a dialling code.
//
//   TOrvoLocations locations;
//   locations.SetIncludeRoutes(false);           // kept for later searches
//   const QString name = locations.GetDescriptionForCountryCode("27");
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "platform/data/DataSet.h"
#include "core/lists/un_OrvoLists.h"

class TOrvoIDStringList;

// An owning list whose new entries are location-code records (IOrvoLocationCode).
IOwnedItemListPtr CreateLocationCodeList();

class TdmLocations : public TdmData {
public:
    TdmLocations();

    db::Query* const qryGetLocation;
    db::Query* const qryGetLocationByDescription;
    db::Query* const qryViewLocations;
    db::Query* const qryViewLocCodesForLoc;
    db::Query* const qryViewLocationCountries;
    db::StoredProc* const spGetCountryDescriptionForCode;
    db::StoredProc* const spUpdateLocation;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetLocation; }
    db::DataSet* GetViewDataset() override { return qryViewLocations; }
    void LoadViewDataSet() override;
    void CloseDMData() override;

    // The list's kind filters: null until set, then kept for every later search.
    QVariant GetIncludeCountries() const;
    void SetIncludeCountries(bool Value);
    QVariant GetIncludeRoutes() const;
    void SetIncludeRoutes(bool Value);
    QVariant GetIncludeOtherLocations() const;
    void SetIncludeOtherLocations(bool Value);

    // Appends (LocID, Location) per row of the list.
    void LoadLocations(const QString& SearchColumn, const QString& SearchText, TOrvoIDStringList& List);
    // Clears the list first, then one ID/description item per row.
    void LoadLocations(const QString& SearchColumn, const QString& SearchText, IOwnedItemList& List);
    // Clears the list, then one location-code record per code of the location
    // (the list's items must be IOrvoLocationCode, see CreateLocationCodeList).
    void LoadLocCodes(int LocID, IOwnedItemList& List);
    void LoadLocationCountries(const QString& SearchColumn, const QString& SearchText);
    db::DataSet* LocationCountriesDataSet() const { return qryViewLocationCountries; }
    QString GetDescriptionForCountryCode(const QString& Code);
    // The ID of the location of that name, -1 when none; the query is closed afterwards.
    int FindLocationIDByDescription(const QString& Description);

private:
    void ReopenLocations(const QString& SearchColumn, const QString& SearchText);
};

class TOrvoLocations : public TDataInterface {
public:
    TOrvoLocations() : TDataInterface(std::make_unique<TdmLocations>()) {}

    QVariant GetIncludeCountries() const { return Dm().GetIncludeCountries(); }
    void SetIncludeCountries(bool Value) { Dm().SetIncludeCountries(Value); }
    QVariant GetIncludeRoutes() const { return Dm().GetIncludeRoutes(); }
    void SetIncludeRoutes(bool Value) { Dm().SetIncludeRoutes(Value); }
    QVariant GetIncludeOtherLocations() const { return Dm().GetIncludeOtherLocations(); }
    void SetIncludeOtherLocations(bool Value) { Dm().SetIncludeOtherLocations(Value); }

    QString GetDescriptionForCountryCode(const QString& Code) { return Dm().GetDescriptionForCountryCode(Code); }
    void LoadLocCodes(int LocID, IOwnedItemList& List) { Dm().LoadLocCodes(LocID, List); }
    void LoadLocationCountries(const QString& SearchColumn, const QString& SearchText)
    {
        Dm().LoadLocationCountries(SearchColumn, SearchText);
    }
    db::DataSet* LocationCountriesDataSet() const { return Dm().LocationCountriesDataSet(); }

private:
    TdmLocations& Dm() const { return Module<TdmLocations>(); }
};
