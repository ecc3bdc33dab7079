#pragma once
// What a customer save needs of subsystems built after this one, reached
// through hooks they fill at start-up. Until a hook is filled its part of the
// customer is left out (no billing collections are loaded or saved; no
// follow-up task is made). Tests set a hook through orvotest::ScopedHook.
#include "core/domain/un_NullDateTime.h"
#include <QString>
#include <functional>
#include <memory>

namespace db { class Connection; }

// The customer's collections that the billing subsystem keeps: recurring
// charges, prepayments and additional account numbers with service log-ins.
// One object per customer record, made by the billing hook.
class ICustBillingCollections {
public:
    virtual ~ICustBillingCollections() = default;
    // A new customer: the charges and defaults the server offers customer -1.
    virtual void LoadNew(db::Connection& Connection) = 0;
    virtual void Load(db::Connection& Connection, int CustID, int CompanyID, int MasterStatusID) = 0;
    // Runs inside the customer's save transaction, after the account types.
    virtual void Save(db::Connection& Connection, int CustID) = 0;
    // Makes these collections copies of the source's.
    virtual void Assign(const ICustBillingCollections& Source) = 0;
};

// The values of the follow-up task of a new customer.
struct TCustomerCreatedTask {
    int CreatorID = -1;
    QString CreatorNote;
    int CustomerID = -1;
    INullDateTimePtr DueDT;
    int OwnerID = -1;
    int PriorityID = 0;
    int StatusID = 0;
    int SubCategoryID = 0;
    QString Subject;
};

class TCustomerSeams {
public:
    using TBillingCollectionsHook = std::function<std::unique_ptr<ICustBillingCollections>()>;
    using TRecordCreatedTaskHook = std::function<void(db::Connection& Connection, const TCustomerCreatedTask& Task)>;

    // Makes a customer's billing collections.
    // Installed by: the customers' Init (un_CustBillingCollections, over billing/).
    static inline TBillingCollectionsHook BillingCollections;
    // Creates and saves the follow-up task on the save's connection, inside
    // its transaction; an exception rolls the whole save back.
    // Installed by: the customers' Init (un_CustRecordCreatedTask, over tasks_comms/).
    static inline TRecordCreatedTaskHook RecordCreatedTask;
};
