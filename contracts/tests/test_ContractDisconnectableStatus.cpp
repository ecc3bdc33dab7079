// The billing status value of a contract's disconnection: its empty state and
// the copy of every value through the interface.
#include "contracts/contract/un_ContractDisconnectableStatus.h"
#include "period_helpers.h"

#include <gtest/gtest.h>

namespace {

using periodtest::At;
using periodtest::NullDate;

// The first half pins the defaults a caller meets before anything is loaded. The second gives the
// source values that differ from those defaults, so that a value left out of the copy shows up as
// its default.
TEST(ContractDisconnectableStatus, StartsUnknownNotApplicableWithNullDatesAndCopiesEveryValue)
{
    TContractDisconnectableStatus empty;
    EXPECT_EQ(empty.GetbillingStatusId(), TBillingStatus::bsUnknown);
    EXPECT_FALSE(empty.Getapplicable());
    EXPECT_TRUE(empty.GetMinDisconDate()->GetIsNull());
    EXPECT_TRUE(empty.GetbillingStartedDT()->GetIsNull());

    TContractDisconnectableStatus source;
    source.SetbillingStatusId(TBillingStatus::bsInProgress);
    source.SetbillingStatus(QStringLiteral("In progress"));
    source.SetMinDisconDate(NullDate(At(2024, 5, 1)));
    source.SetbillingStartedDT(NullDate(At(2024, 5, 2, 8, 0, 0)));
    source.SetAccShortDesc(QStringLiteral("May"));
    source.SetAccountCode(QStringLiteral("2405"));
    source.Setapplicable(true);
    TContractDisconnectableStatus copy;
    // The copy starts with null dates, so the source must pass on both the moment and the fact
    // that it is not null.
    copy.AssignFrom(source);
    EXPECT_EQ(copy.GetbillingStatusId(), TBillingStatus::bsInProgress);
    EXPECT_EQ(copy.GetbillingStatus(), QStringLiteral("In progress"));
    EXPECT_EQ(copy.GetMinDisconDate()->GetDateTime(), At(2024, 5, 1));
    EXPECT_FALSE(copy.GetMinDisconDate()->GetIsNull());
    EXPECT_EQ(copy.GetbillingStartedDT()->GetDateTime(), At(2024, 5, 2, 8, 0, 0));
    // This date was never set in the source. It has to arrive as null, not as some date that would
    // make billing look finished.
    EXPECT_TRUE(copy.GetbillingDoneDT()->GetIsNull());
    EXPECT_EQ(copy.GetAccShortDesc(), QStringLiteral("May"));
    EXPECT_EQ(copy.GetAccountCode(), QStringLiteral("2405"));
    EXPECT_TRUE(copy.Getapplicable());
}

} // namespace
