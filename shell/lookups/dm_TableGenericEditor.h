#pragma once
// Data of the common-tables editor: the catalogue of plain ID/description
// tables and the rows of the chosen one. Every read and write names the
// table by its catalogue ID only; the server resolves the names.
#include "core/data/dm_Basic.h"
#include "core/domain/un_Identity.h"
#include <QString>

namespace db {
class Query;
class StoredProc;
}

class TdmTableGenericEditor : public TdmBasic {
public:
    // One catalogue row; id -1 and empty texts when there is no current row.
    struct TTableDescr {
        int id = -1;
        QString TableName;
        QString IdentityColName;
        QString DescriptionColName;
        QString Description;
    };

    TdmTableGenericEditor();
    ~TdmTableGenericEditor() override;

    QString ClassName() const override { return QStringLiteral("TdmTableGenericEditor"); }

    db::Query* qryViewIdDescrTables = nullptr;
    db::Query* qryViewIdDescrTableData = nullptr;
    db::StoredProc* spUpdateIdDescrTableData = nullptr;
    db::StoredProc* spDeleteIdDescrTableData = nullptr;

    void OpenTablesQry(const QString& TableNameFilter, const QString& DescriptionFilter, const QString& ColNameFilter);
    // The values of the current catalogue row (closed when there is none);
    // runs whenever the catalogue's current row changes.
    void SyncDataQry();
    bool ATableSelected() const;
    bool ADescriptionSelected() const;
    TTableDescr GetSelectedTable() const;
    IIdentityDescriptionPtr GetSelectedDescription() const;
    // ItemId -1 inserts a row with that text; another ID renames that row.
    void UpdateIdDescrTableData(int IdDescrTableId, int ItemId, const QString& Value);
    void DeleteIdDescrTableData(int IdDescrTableId, int ItemId);

private:
    int FTablesObserver = 0;
    bool FSyncing = false;
};
