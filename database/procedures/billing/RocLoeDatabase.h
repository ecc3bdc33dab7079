#pragma once
// Remainder of contract (ROC) and loss of equipment (LOE): the reasons, the
// billing runs that gate them, the audited requests, the invoices a request
// queues and the quotes it can store instead. The request is an XML document
// the client builds; the engine reads it with an XML parser and acts for the
// session's contact, never for the document's contactId.
#include <QVariant>

void RegisterRocLoeDatabasePart();

// Parts of it, called by RegisterRocLoeDatabasePart.
void RegisterRocLoeSchema();
void RegisterRocLoeSeed();
void RegisterRocLoeProcedures();

namespace dbengine { class ProcContext; }

// Where a customer's billing run stands at a time: the newest run of the
// customer's company (or of every company) started by then. Without a run
// started by then it is before billing when a later one is booked, else
// unknown (0). Status IDs: 0 unknown, 1 before, 2 in progress, 3 after.
struct TBillingRunState {
    int StatusID = 0;
    QString Status;
    QVariant MinDisconDate;   // the run's end once billing is done
    QVariant AccID;
    QString AccShortDesc;
    QString AccountCode;
    QVariant StartedDT;
    QVariant DoneDT;
    bool Known = false;       // a run exists at all
};
TBillingRunState CustomerBillingRunState(dbengine::ProcContext& c, const QVariant& CustID, const QVariant& AsOn);

// The disconnection dates a request may use: from the end of the customer's
// billing run; a null Max sets no latest date.
struct TDisconDateBounds {
    QVariant Min;
    QVariant Max;
};
TDisconDateBounds DisconDateBounds(const TBillingRunState& Run);
