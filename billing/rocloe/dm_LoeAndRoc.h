#pragma once
// The LOE and ROC requests on a connection of their own ("LoeRoc"): the
// audit, the processing in one transaction, the quotes, and the queued-invoice list.
#include "core/data/dm_Basic.h"

#include <vector>

// One quote the server stored for a request.
struct TQuoteRecord {
    int QuoteId = -1;
    QString QuoteNo;
    QString Service;
};

class TdmLoeAndRoc : public TdmBasic {
public:
    TdmLoeAndRoc();
    QString ClassName() const override { return QStringLiteral("TdmLoeAndRoc"); }

    void AuditRocLoeRequest(const QString& Xml, int ContactId);
    void ProcessLoeAndRoc(const QString& Xml);
    // The quotes of the request, in the server's order; one unit of work.
    std::vector<TQuoteRecord> ProcessLoeAndRocQuote(const QString& Xml);
    db::Connection* LoeRoc = nullptr;
    db::Query* qryInvoices = nullptr;

private:
    db::StoredProc* spAuditRocLoeRequest = nullptr;
    db::StoredProc* spProcess_RocAndLoe = nullptr;
    db::StoredProc* spProcess_RocAndLoeQuote = nullptr;
};
