#pragma once
// The LOE and ROC requests on a connection of their own ("LoeRoc"): the
// audit, the processing in one transaction, and the queued-invoice list.
#include "core/data/dm_Basic.h"

class TdmLoeAndRoc : public TdmBasic {
public:
    TdmLoeAndRoc();
    QString ClassName() const override { return QStringLiteral("TdmLoeAndRoc"); }

    void AuditRocLoeRequest(const QString& Xml, int ContactId);
    void ProcessLoeAndRoc(const QString& Xml);
    db::Connection* LoeRoc = nullptr;
    db::Query* qryInvoices = nullptr;

private:
    db::StoredProc* spAuditRocLoeRequest = nullptr;
    db::StoredProc* spProcess_RocAndLoe = nullptr;
};
