#pragma once
// What the CDR console tests share: a fresh database with the calls fixture
// made (two companies of three lines), the user acting with every right in
// the engine, every client right granted (a test may refuse some through
// Refused), and the server's clock at Today.
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/CallsFixture.h"
#include "testing/FreshDatabase.h"

#include <memory>
#include <set>

namespace cdrconsoletest {

class CdrConsoleTest : public OrvoDbTest {
protected:
    explicit CdrConsoleTest(rtl::TDateTime Today = rtl::EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)) : FToday(Today) {}
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        TOrvoRegistry::FreeInstance();
        InitializePermissionSet();
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int ID) { return Refused.count(ID) == 0; });
        TOrvoDefaults::SetServerClock([this] { return FToday; });
        Calls = std::make_unique<orvotest::CallsFixture>(Db());
        Made = Calls->Make({.Companies = 2, .LinesPerOffice = 3});
        Calls->ActAs(77, {0});
    }
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        TOrvoDefaults::SetServerClock({});
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    const orvotest::FixtureLine& Line(int I) const { return Made.Lines[std::size_t(I)]; }

    std::set<int> Refused;
    std::unique_ptr<orvotest::CallsFixture> Calls;
    orvotest::CallsFixture::Made Made;

private:
    rtl::TDateTime FToday;
    TSecureActionList::TPermissionCheck FSavedCheck;
};

} // namespace cdrconsoletest
