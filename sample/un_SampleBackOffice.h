#pragma once
// The sample back office: one coherent reseller written into a new database,
// so that every window and document of the program has rows to show. It
// stands in for what the server's billing runs, call rating and CDR import
// would have left (they are not the client's). Rows are made through the
// engine's procedures where one exists, else with plain inserts; a fixed
// seed makes the same rows every time, dated from the month of the server
// clock (three closed billing runs before it, the open one in it).
//
//   const orvosample::TSampleSummary made = orvosample::LoadSampleBackOffice(Db);   // throws on a database with data
//
// The load is one transaction: stopped anywhere (an exception, OnStep
// throwing), it leaves nothing behind.
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace orvosample {

// A database that holds a customer beyond the house customer is refused.
inline const QString SampleRefusedText =
    QStringLiteral("The database already holds customers of its own: the sample back office is loaded only into a new database.");

// What a load made (the program prints it).
struct TSampleSummary {
    int Customers = 0, Persons = 0, Lines = 0, Contracts = 0, InventoryItems = 0, BillingRuns = 0, Bills = 0, Calls = 0, Tasks = 0;
    QString Text() const;
};

// The first sample customer's account number (the one with every kind of bill).
inline const QString SampleFirstAcctNo = QStringLiteral("SMP001");

// True when the database holds a customer beyond the house customer.
bool HoldsOwnCustomers(db::Connection& Db);

// Names each step as it starts ("company", "customers", ...); a hook that
// throws stops the load, which then leaves nothing. Installed by: the caller.
using TSampleStep = std::function<void(const QString& AStep)>;

// Loads the sample as the session's user (the first administrator).
// Refuses with SampleRefusedText (an rtl::Exception) when the database
// already holds customers of its own.
TSampleSummary LoadSampleBackOffice(db::Connection& Db, const TSampleStep& OnStep = {});

} // namespace orvosample
