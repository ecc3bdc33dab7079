#pragma once
// Data module of the unallocated lines console: one summary level of the
// unallocated lines under the IDs of the row opened.
//
//   TdmUnallocatedLinesConsole().LoadUnallocatedLineTariffsForOffice(0, country, *list, -1, -1, -1, -1);
#include "core/data/dm_Basic.h"

class IOwnedItemList;
class TOrvoIDStringList;

class TdmUnallocatedLinesConsole : public TdmBasic {
public:
    TdmUnallocatedLinesConsole();

    db::Query* qryUnallocatedLines = nullptr;
    db::Query* qryCountries = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmUnallocatedLinesConsole"); }

    // Every ID of -1 is sent as none. List is emptied, then gets one entry
    // per row: the ID, the description and the nine column texts.
    void LoadUnallocatedLineTariffsForOffice(int SummaryLevel, int CountryID, IOwnedItemList& List, int InServiceID, int LocationCustID,
                                             int TariffTypeID, int OfficeID);
    // The countries the console offers (IDs with a 1 or a 2 in them).
    void LoadCountries(TOrvoIDStringList& List);
};
