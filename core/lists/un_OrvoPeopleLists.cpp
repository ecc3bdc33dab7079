/*
 * Keeps one office's people lists and fills each through the installed RetrieveContacts hook when
 * it is first requested.
 */
#include "un_OrvoPeopleLists.h"

TOrvoPeopleLists::TOrvoPeopleLists() = default;
TOrvoPeopleLists::~TOrvoPeopleLists() = default;

void TOrvoPeopleLists::SetOfficeID(int Value)
{
    FOfficeID = Value;
    Refresh();
}

void TOrvoPeopleLists::Refresh() {}

TOrvoIDStringList& TOrvoPeopleLists::List(std::unique_ptr<TOrvoIDStringList>& Slot, TOrvoPeopleListKind Kind)
{
    // The slot itself records first use, so after a change of office only lists not yet requested
    // load with the new ID. Without a hook the list stays empty.
    if (!Slot) {
        // Created before filling: a failed load leaves the list as far as it got.
        Slot = std::make_unique<TOrvoIDStringList>();
        if (RetrieveContacts)
            RetrieveContacts(*Slot, FOfficeID, Kind);
    }
    return *Slot;
}

TOrvoIDStringList& TOrvoPeopleLists::GetCustomerServices()
{
    return List(FCustomerServices, TOrvoPeopleListKind::CustomerServices);
}
TOrvoIDStringList& TOrvoPeopleLists::GetDebtCollectors()
{
    return List(FDebtCollectors, TOrvoPeopleListKind::DebtCollectors);
}
TOrvoIDStringList& TOrvoPeopleLists::GetTechnicians()
{
    return List(FTechnicians, TOrvoPeopleListKind::Technicians);
}
