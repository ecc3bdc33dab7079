#pragma once
// The customers' SVA statuses: the list for pickers and the write of one
// customer's status. Callers make one, use it and free it:
//
//   TdmSVA sva;
//   sva.SaveCustSVAStatus(custID, statusID);
#include "core/data/dm_Basic.h"
#include "core/lists/un_OrvoLists.h"

class TdmSVA : public TdmBasic {
public:
    TdmSVA();
    QString ClassName() const override { return QStringLiteral("TdmSVA"); }

    // Clears List, then one (id, Description) entry per status by id.
    void LoadSVAStatusList(const IOwnedItemListPtr& List);
    // In one transaction on the module's connection.
    void SaveCustSVAStatus(int custID, int SVAStatusID);

    db::Query* qryGetSVAStatusLIst = nullptr;
    db::StoredProc* spSaveCustSVAStatus = nullptr;
};
