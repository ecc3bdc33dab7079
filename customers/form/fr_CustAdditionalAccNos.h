#pragma once
// The customer form's " A/c Numbers " page: the customer's additional
// account numbers (service, number, user name, masked password) of the
// billing collections Billing answers, with "&Add", "&Edit" and "&Delete"
// through the account-number dialog. A row of the same service and number
// (in any letter case) takes a dialog's values, so that no two rows match.
//
//   frAccNos->Billing = [this] { return Billing(); };
//   frAccNos->Rebuild();
#include "core/data/dm_Data.h"
#include "core/types/un_Types.h"
#include "shell/base/fr_basic.h"
#include <functional>

class QTreeWidget;
class TCustBillingCollections;

class TfrCustAdditionalAccNos : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustAdditionalAccNos(QWidget* AOwner = nullptr);

    std::function<TCustBillingCollections*()> Billing;

    // Lists the numbers; those deleted since loading stay for the save, unshown.
    void Rebuild();
    // The dialog, in Mode, for the customer: a new number (Insert) or the
    // current row's; the row it ends in becomes current.
    void Edit(bool Insert, TUpdateKind Mode, int CustID);
    // The current row goes: marked deleted when stored, dropped otherwise.
    void DeleteCurrent();

    QTreeWidget* lvAdditionalAccNos = nullptr;

private:
    TCustBillingCollections* Collections() const { return Billing ? Billing() : nullptr; }
};
