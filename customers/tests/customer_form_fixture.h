#pragma once
// What a test of the customer edit form stands on, besides the customer
// fixture: a stored customer (40, "ST400 - Stored Ltd") with the reference
// rows its form loads, the form opened as the customer list opens it, and a
// user holding exactly the security IDs in Held.
//
//   class MyFormTest : public customerstest::CustomerTest, public customerstest::HeldViewPermissions {
//       void SetUp() override { CustomerTest::SetUp(); customerstest::InsertStoredFormCustomer(Db()); }
//   };
//   auto f = customerstest::NewCustomerForm(TUpdateKind::ukModify, customerstest::StoredFormCustomer);
#include "testing/ScopedHook.h"
#include "core/functions/un_functions.h"
#include "customers/form/fm_Customer.h"
#include "platform/data/Connection.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"

#include <memory>
#include <set>

namespace customerstest {

inline constexpr int StoredFormCustomer = 40;

class HeldViewPermissions {
protected:
    std::set<int> Held;
    // The first window installs the session's permission set: before ours.
    bool FSessionSetInstalled = (InitializePermissionSet(), true);
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
};

inline void InsertStoredFormCustomer(db::Connection& Db)
{
    Db.ExecSQL(QStringLiteral("insert into dbo.ChargeInterestType (ID, Description) values (1, 'None')"));
    Db.ExecSQL(QStringLiteral("insert into dbo.AccountType (accountTypeID, description) values (1, 'Cash'), (2, 'Debit order')"));
    Db.ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values (1, 'Home'), (2, 'Abroad')"));
    Db.ExecSQL(QStringLiteral("update dbo.company set countryID = 1 where companyID = 1"));
    Db.ExecSQL(QStringLiteral("insert into dbo.PbxOption (id, description) values (1, 'Voicemail')"));
    Db.ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login) values "
                              "(77, 1, 'Sam', 'Staff', 'sstaff')"));
    Db.ExecSQL(QStringLiteral(
        "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID, ChargeInterestID, "
        "BankAccountType, DebitOrderDayOfMonth) values (40, 'Stored Ltd', 'ST400', 1, 1, 1, 77, 1, 1, 1)"));
}

inline std::unique_ptr<TfmCustomer> NewCustomerForm(TUpdateKind Mode, int ID = -1)
{
    std::unique_ptr<TfmCustomer> f(TfmBasic::Create<TfmCustomer>());
    f->DataModule()->SetDataMode(Mode);
    if (Mode != TUpdateKind::ukInsert)
        f->SetID(ID);
    f->DoDataModeAction();
    return f;
}

} // namespace customerstest
