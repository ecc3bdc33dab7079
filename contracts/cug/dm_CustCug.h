#pragma once
// The two writing statements of a customer's closed user group: a new group
// description and the save of the group's document. Both run on the module's
// connection (the customer form's own), so that they join its unit of work.
#include "core/data/dm_Basic.h"

class TdmCustCug : public TdmBasic {
public:
    TdmCustCug();
    QString ClassName() const override { return QStringLiteral("TdmCustCug"); }
    void SetDatabaseConnection(db::Connection* Value) override;

    // The ID of a new, empty group.
    int CreateNewCugDescription();
    void UpdateCustCugs(const QString& Document);

    db::StoredProc* spCreateNewCugDescription = nullptr;
    db::StoredProc* spUpdateCustCugs = nullptr;
};
