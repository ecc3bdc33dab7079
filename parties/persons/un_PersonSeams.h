#pragma once
// What a person needs of subsystems built after this one, reached through
// hooks they fill at start-up. Until a hook is filled its part of the person
// is left out: no CDR-export FTP destinations are loaded or saved (the list
// stays empty), the person form has no "CDR Export" tab, and the customer's
// CPA consumer type reads as unknown (-1), so the ID-number rule for main
// contacts does not apply.
// Tests set a hook through orvotest::ScopedHook.
#include "core/lists/un_OrvoLists.h"
#include <functional>

class QWidget;

class TPersonSeams {
public:
    // The CDR-export FTP destinations of an owner (a person here, a customer
    // group there): usage monitoring's type.
    struct TCdrFtpHooks {
        // A new empty list of destinations.
        std::function<IOwnedItemListPtr()> NewList;
        // Empties Destination and adds a copy of every destination of Source.
        std::function<void(const IOwnedItemList& Source, IOwnedItemList& Destination)> CopyList;
        // Fills the list with the owner's destinations.
        std::function<void(int OwnerID, IOwnedItemList& List)> Load;
        // Writes the list on the session connection; called inside the
        // owner's save transaction, which it joins.
        std::function<void(int OwnerID, IOwnedItemList& List)> Save;
    };
    // Installed by: the usage monitoring subsystem (monitoring/), at its start-up step.
    static inline TCdrFtpHooks CdrFtp;

    // The page on which an owner's form edits its destinations: usage
    // monitoring's editing frame (a person's or a customer group's).
    struct TCdrFtpPageHooks {
        // A new page owned by Parent.
        std::function<QWidget*(QWidget* Parent)> Create;
        // The person or the group whose unassigned services the page lists; set before SetList.
        std::function<void(QWidget* Page, int ContactID)> SetContactID;
        std::function<int(QWidget* Page)> GetCustGroupID;
        std::function<void(QWidget* Page, int CustGroupID)> SetCustGroupID;
        // Copies List into the page; the page's own list is read back.
        std::function<void(QWidget* Page, const IOwnedItemListPtr& List)> SetList;
        std::function<IOwnedItemListPtr(QWidget* Page)> GetList;
    };
    // The person form's "CDR Export" page.
    // Installed by: the usage monitoring subsystem (monitoring/), at its start-up step.
    static inline TCdrFtpPageHooks CdrFtpPage;

    // The CPA consumer type of a customer, by loading the customer record
    // (raises when no customer has the ID).
    // Installed by: the customers' Init (customers/), at its start-up step.
    static inline std::function<int(int CustID)> CustomerCPAConsumerTypeID;
};
