#pragma once
// Data module of the telephone types (dbo.TelephoneType): the get query by
// @TelephoneTypeID and the list, whose first column is the ID.
#include "shell/lookups/un_Lookups.h"

class TOrvoIDStringList;

class TdmTelephoneTypes : public TdmLookup {
public:
    TdmTelephoneTypes();
    // The list query's rows as (description, ID), by the inherited GetEntities.
    void GetTelephoneTypes(TOrvoIDStringList& List);
};
