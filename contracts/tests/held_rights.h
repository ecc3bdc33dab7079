#pragma once
// A fresh database whose signed-in user holds exactly the security IDs in
// Held, and the domain classes the line windows create through the factory.
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/FreshDatabase.h"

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

class HeldRightsTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The first window installs the session's permission set: before ours.
        InitializePermissionSet();
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
    }
    void TearDown() override
    {
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }

    std::set<int> Held;

private:
    TSecureActionList::TPermissionCheck FSavedCheck;
};

} // namespace contractstest
