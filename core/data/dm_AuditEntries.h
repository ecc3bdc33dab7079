#pragma once
// Data module of the audit trail (dbo.Audit). The client writes entries
// through dbo.spAudit; the server completes user and time stamp from the
// connection's contact.
#include "dm_Data.h"

class TdmAuditEntries : public TdmData {
public:
    TdmAuditEntries();

    db::Query* qryGetAudit = nullptr;
    db::Query* qryViewAudit = nullptr;
    db::StoredProc* spInsertAuditEntity = nullptr;
    db::StoredProc* spAuditReportPrinted = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;

    void InsertAuditEntity(const QString& ADesc, int AAuditTypeID, const QString& AEntityName);
    // Filters of the audit list (texts; empty = all).
    void SetCatID(const QString& Value);
    void SetTypeID(const QString& Value);
};
