#pragma once
// The hand-over of a person's customers to other staff: one call of
// dbo.spMoveCustContactCustomers, which moves every customer role the person
// holds to the person chosen for that role. -1 leaves a role unchanged.
//
//   TdmMoveCustContactCustomers().MoveCustContactCustomers(personID, newOwnerID, -1, -1, newDebtCollectorID);
#include "core/data/dm_Basic.h"

namespace MoveCustContactCustomersParam {
inline const QString contactID = QStringLiteral("contactID");
inline const QString newOwnerID = QStringLiteral("newOwnerID");
inline const QString newServicerID = QStringLiteral("newServicerID");
inline const QString newOpsPersonID = QStringLiteral("newOpsPersonID");
inline const QString newDebtCollectorID = QStringLiteral("newDebtCollectorID");
} // namespace MoveCustContactCustomersParam

class TdmMoveCustContactCustomers : public TdmBasic {
public:
    TdmMoveCustContactCustomers();

    void MoveCustContactCustomers(int contactID, int newOwnerID, int newServicerID, int newOpsPersonID, int newDebtCollectorID);

    db::StoredProc* spMoveCustContactCustomers = nullptr;
};
