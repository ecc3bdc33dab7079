#pragma once
// A fresh database whose signed-in user holds exactly the security IDs in
// Held, and the domain classes the line windows create through the factory.
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/FreshDatabase.h"

#include <memory>
#include <set>

namespace contractstest {

inline void RegisterLineWindowClasses()
{
    static const bool registered = [] {
        RegisterPartiesDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterContractsDomainClasses();
        return true;
    }();
    (void)registered;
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
