#pragma once
// The people lists of one office (customer services, debt collectors,
// technicians), each loaded once on first use.
#include "un_IDStringList.h"
#include <functional>
#include <memory>

enum class TOrvoPeopleListKind { CustomerServices, DebtCollectors, Technicians };

class TOrvoPeopleLists {
public:
    // Fills List with the people of the office (-1: any office) in that department;
    // the persons front fills it in at start-up.
    // Installed by: the parties subsystem (parties/un_PartiesInit.cpp).
    using TRetrieveContacts = std::function<void(TOrvoIDStringList& List, int OfficeID, TOrvoPeopleListKind Kind)>;
    static inline TRetrieveContacts RetrieveContacts;

    TOrvoPeopleLists();
    ~TOrvoPeopleLists();
    TOrvoPeopleLists(const TOrvoPeopleLists&) = delete;
    TOrvoPeopleLists& operator=(const TOrvoPeopleLists&) = delete;

    int GetOfficeID() const { return FOfficeID; }
    void SetOfficeID(int Value);
    // Lists already loaded keep their contents.
    void Refresh();

    TOrvoIDStringList& GetCustomerServices();
    TOrvoIDStringList& GetDebtCollectors();
    TOrvoIDStringList& GetTechnicians();

private:
    TOrvoIDStringList& List(std::unique_ptr<TOrvoIDStringList>& Slot, TOrvoPeopleListKind Kind);
    int FOfficeID = -1;
    std::unique_ptr<TOrvoIDStringList> FCustomerServices;
    std::unique_ptr<TOrvoIDStringList> FTechnicians;
    std::unique_ptr<TOrvoIDStringList> FDebtCollectors;
};
