// The registry's master statuses: the stored colour text handed out as it
// is, and the value's copier.
#include "registry_fixture.h"
#include "core/domain/un_Exceptions.h"

namespace {

using RegistryMasterStatusTest = RegistryDbTest;

} // namespace

// The rows are inserted as IDs 1, 2, 3 but come back by description as 2, 3, 1, so the positions
// below follow the sorted list.
TEST_F(RegistryMasterStatusTest, StatusesCarryTheirCheckFlagAndTheColourTextUnconverted)
{
    // Clears the table first, so the full list can be compared with just the three rows inserted
    // next.
    Db().ExecSQL(QStringLiteral("delete from dbo.CustCategoryStatus"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, colour, CheckCustData) values "
                                "(1, 'Potential', '$00123456', 0), (2, 'ACTIVE', 'clGreen', 1), (3, 'Closed', 'no colour', null)"));
    IOwnedItemListPtr list;
    Reg().getCustomerCategoryStatuses(list);
    ASSERT_EQ(Descriptions(list), QStringList({"ACTIVE", "Closed", "Potential"}));
    const auto active = IntfCast<ICustomerCategoryStatus>(list->Item(0));
    EXPECT_EQ(active->getId(), 2);
    EXPECT_TRUE(active->isCheckData());
    EXPECT_EQ(active->getColor(), QStringLiteral("clGreen"));
    // Closed has null in CheckCustData, and null reads as false, the same as 0.
    EXPECT_FALSE(IntfCast<ICustomerCategoryStatus>(list->Item(1))->isCheckData());
    // Text that names no colour passes through without an error, so whoever uses the value has to
    // cope with any string.
    EXPECT_EQ(IntfCast<ICustomerCategoryStatus>(list->Item(1))->getColor(), QStringLiteral("no colour"));
    EXPECT_EQ(IntfCast<ICustomerCategoryStatus>(list->Item(2))->getColor(), QStringLiteral("$00123456"));
}

// Goes through GetInterfaceCopier() directly. The target starts out fresh, so the values checked
// can only have come from the copier.
TEST_F(RegistryMasterStatusTest, TheCopierCopiesIdDescriptionFlagAndColourText)
{
    const auto source = std::make_shared<TCustomerCategoryStatus>(4, QStringLiteral("Suspended"));
    source->setCheckData(true);
    source->setColor(QStringLiteral("clRed"));
    const auto copy = std::make_shared<TCustomerCategoryStatus>();
    source->GetInterfaceCopier()->copy(source, copy);
    EXPECT_EQ(copy->getId(), 4);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Suspended"));
    EXPECT_TRUE(copy->isCheckData());
    EXPECT_EQ(copy->getColor(), QStringLiteral("clRed"));
    EXPECT_EQ(source->GetInterfaceCopier(), source->GetInterfaceCopier()) << "one copier per value";
    try {
        // The copier is taken from a valid object, yet it still refuses: it reads the source
        // argument, not its owner.
        source->GetInterfaceCopier()->copy(nullptr, copy);
        ADD_FAILURE() << "copied from nothing";
    } catch (const ENullPointerException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"TCustomerCategoryStatusInterfaceCopier.copy : source interface\" may not be null."));
    }
}
