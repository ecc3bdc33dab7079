// The in-memory service: its start values beside a new database record, and
// loading by ID, which copies every value with a setter.
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "catalogue/services/un_OrvoService.h"
#include "catalogue/services/un_VanillaServiceLite.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"

#include <gtest/gtest.h>

namespace {

// Needs no rows of its own: the first test works on unsaved objects and the second inserts what it
// loads.
class VanillaServiceTest : public OrvoDbTest {
protected:
};

// The two service classes are not interchangeable before loading: group and company start at 0 in
// memory but at -1 in a record, and the allocation type is None against Line. Only the ID starts
// at -1 in both.
TEST_F(VanillaServiceTest, NewInMemoryServiceStartsWithZerosUnlikeANewRecord)
{
    TOrvoVanillaServiceLite memory;
    TOrvoServiceLite record;
    // Each row holds the two values read and the two expected. The enum is cast to int so that it
    // fits the same table.
    struct Case {
        const char* What;
        int Memory, Record, MemoryExpected, RecordExpected;
    } cases[] = {
        {"ID", memory.GetID(), record.GetID(), -1, -1},
        {"GroupID", memory.GetGroupID(), record.GetGroupID(), 0, -1},
        {"CompanyID", memory.GetCompanyID(), record.GetCompanyID(), 0, -1},
        {"AllocateType", int(memory.GetAllocateType()), int(record.GetAllocateType()), int(TContractAllocType::None),
         int(TContractAllocType::Line)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Memory, c.MemoryExpected) << c.What;
        EXPECT_EQ(c.Record, c.RecordExpected) << c.What;
    }
    EXPECT_EQ(memory.GetPasswordType(), 0);
    EXPECT_EQ(memory.GetDescription(), QString());
    // Saving and deleting raise no error even on an object that was never loaded and still has ID
    // -1.
    EXPECT_NO_THROW(memory.Save());
    EXPECT_NO_THROW(memory.Delete());
}

// Loads the same row into both classes and compares them. The group is inserted before the service
// that names it.
TEST_F(VanillaServiceTest, LoadingAnInboundServiceCopiesItsValuesButNotItsDirection)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1)"));
    // The maximum password length is left out of the insert, and it reads as 255 further down.
    // Allocation type 2 is Hardware in the enum.
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, Blocked, "
                                "AllocateType, NoOfSipTrunc, PasswordType, MinPasswordLength, SendPasswordEmailAddr, "
                                "DefaultContractLeasecount) values (50, 'SIM lines', 1, 1, 1, 1, 2, 3, 2, 8, 'ops@example.com', 4)"));
    TOrvoServiceLite record;
    record.Load(50);
    // Confirms that the record sees the service as inbound. Without this, the false that the
    // in-memory service gives at the end would prove nothing.
    ASSERT_TRUE(record.GetInbound());

    TOrvoVanillaServiceLite memory;
    memory.Load(50);
    EXPECT_EQ(memory.GetID(), 50);
    EXPECT_EQ(memory.GetDescription(), QStringLiteral("SIM lines"));
    EXPECT_EQ(memory.GetGroupID(), 1);
    EXPECT_EQ(memory.GetCompanyID(), 1);
    EXPECT_TRUE(memory.GetIsActive());
    EXPECT_TRUE(memory.GetBlocked());
    EXPECT_EQ(memory.GetAllocateType(), TContractAllocType::Hardware);
    EXPECT_EQ(memory.GetNoOfSipTrunc(), 3);
    EXPECT_EQ(memory.GetDefaultLeasecount(), 4);
    EXPECT_EQ(memory.GetPasswordType(), 2);
    EXPECT_EQ(memory.GetPasswordMinLength(), 8);
    EXPECT_EQ(memory.GetPasswordMaxLength(), 255) << "a null length as the record reads it";
    EXPECT_EQ(memory.GetSendPasswordEmailAddr(), QStringLiteral("ops@example.com"));
    EXPECT_FALSE(memory.GetInbound());

    // An unknown ID raises an error and does not leave the caller with an empty service.
    EXPECT_THROW(memory.Load(99), EDataSetIsEmpty);
}

} // namespace
