#pragma once
// A fresh database whose signed-in user holds exactly the security IDs in
// Held, and the domain classes the line windows create through the factory.
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"

#include <memory>
#include <set>

namespace contractstest {

// For the calling test: the fresh-database fixture puts the factory back after it.
inline void RegisterLineWindowClasses()
{
    RegisterPartiesDomainClasses();
    RegisterCatalogueDomainClasses();
    RegisterContractsDomainClasses();
}

// The engine checks the commands' rights for the person the session acts for:
// he holds the contract, line and stock commands the windows here run (a test
// of a refusal acts for someone else). He has no log-in and no customer.
inline constexpr int ContractsUser = 9001;
inline void ActAsContractsUser(db::Connection& Db)
{
    Db.ExecSQL(QStringLiteral("insert or ignore into dbo.CustContact (contactID, FirstName, LastName) values (:c, 'Contracts', 'Desk')"),
               {ContractsUser});
    orvotest::GrantRights(Db, ContractsUser,
                          {33, 53, 101, 131, 132, 198, 199, 345, 365, 373, 396, 403, 408, 437, 472, 473, 490, 500, 530});
    orvotest::ActAs(Db, ContractsUser);
}

// While it lives, the signed-in user holds exactly the security IDs in Held
// (read at each check, so a test may change the set).
class THeldRights {
public:
    explicit THeldRights(const std::set<int>& Held)
    {
        // The first window installs the session's permission set: before ours.
        InitializePermissionSet();
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([&Held](int id) { return Held.count(id) > 0; });
    }
    ~THeldRights() { TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck); }
    THeldRights(const THeldRights&) = delete;
    THeldRights& operator=(const THeldRights&) = delete;

private:
    TSecureActionList::TPermissionCheck FSavedCheck;
};

class HeldRightsTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        ActAsContractsUser(Db());
        FRights = std::make_unique<THeldRights>(Held);
    }
    void TearDown() override
    {
        FRights.reset();
        OrvoDbTest::TearDown();
    }

    std::set<int> Held;

private:
    std::unique_ptr<THeldRights> FRights;
};

} // namespace contractstest
