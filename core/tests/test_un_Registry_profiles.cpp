// The registry's classification values: a profile holds its precedence by
// value, the copiers carry every field, and a profile whose precedence is
// missing gets none.
#include "registry_fixture.h"

namespace {

// Builds a precedence with a chosen ID and rank; the fixed 30 and 7 are the values the tests look
// for after copying.
std::shared_ptr<TCustomerProfilePrecedence> Precedence(int ID, quint8 Rank)
{
    auto p = std::make_shared<TCustomerProfilePrecedence>();
    p->setId(ID);
    p->setPrecedence(Rank);
    p->setFrequencyOfCustomerServiceCalls(30);
    p->setServiceCallTaskDueDays(7);
    return p;
}

// The precedence is copied on the way in and on the way out. To change it, a caller has to get it,
// alter that copy and set it again; altering the result of getPrecedence() alone has no effect.
TEST(RegistryProfileValues, ACopiedProfileOwnsItsPrecedence)
{
    auto source = std::make_shared<TCustomerProfileBusiness>();
    source->setIdDescription(4, QStringLiteral("Gold"));
    auto held = Precedence(2, 1);
    source->setPrecedence(held);
    held->setPrecedence(9);
    EXPECT_EQ(source->getPrecedence()->getPrecedence(), 1) << "writing stores a copy";
    source->getPrecedence()->setPrecedence(8);
    EXPECT_EQ(source->getPrecedence()->getPrecedence(), 1) << "reading gives a copy";

    auto copy = std::make_shared<TCustomerProfileBusiness>();
    source->copy(source, copy);
    EXPECT_EQ(copy->getId(), 4);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Gold"));
    ASSERT_NE(copy->getPrecedence(), nullptr);
    EXPECT_EQ(copy->getPrecedence()->getServiceCallTaskDueDays(), 7);
    // Gives the copy another precedence to show that the two profiles do not share one: the source
    // must still answer with ID 2.
    copy->setPrecedence(Precedence(3, 5));
    EXPECT_EQ(source->getPrecedence()->getId(), 2) << "the source keeps its precedence";

    copy->setPrecedence(nullptr);
    EXPECT_EQ(copy->getPrecedence(), nullptr);
    auto volume = std::make_shared<TCustomerProfileVolume>();
    copy->copy(copy, volume);
    EXPECT_EQ(volume->getPrecedence(), nullptr) << "none copies as none";
}

TEST(RegistryProfileValues, CopiersCarryTheOwnFieldsOfPrecedencesAndCpaTypes)
{
    // 200 fits the unsigned byte of the rank but not a signed one, where it would turn into -56.
    auto precedence = Precedence(6, 200);
    auto target = std::make_shared<TCustomerProfilePrecedence>();
    precedence->copy(precedence, target);
    EXPECT_EQ(target->getId(), 6);
    EXPECT_EQ(target->getPrecedence(), 200);
    EXPECT_EQ(target->getFrequencyOfCustomerServiceCalls(), 30);
    EXPECT_EQ(target->getServiceCallTaskDueDays(), 7);

    auto cpa = std::make_shared<TCPAConsumerType>();
    cpa->setIdDescription(2, QStringLiteral("Juristic"));
    cpa->setUseCPA(true);
    auto cpaCopy = std::make_shared<TCPAConsumerType>();
    cpa->copy(cpa, cpaCopy);
    EXPECT_EQ(cpaCopy->getDescription(), QStringLiteral("Juristic"));
    EXPECT_TRUE(cpaCopy->getUseCPA());
}

class RegistryProfileTest : public RegistryDbTest {};

// The link is custProfilePrecedenceId, not the Precedence column: Gold points at row 1 and gets
// it, Tin points at 77, which does not exist, and Lead has null.
TEST_F(RegistryProfileTest, ProfilesTakeTheirPrecedenceFromTheCachedListOrNone)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.custProfilePrecedence (ID, freqCSCalls, precedence, serviceCallTaskDueDays) values "
                                "(1, 30, 2, 5)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustProfileBusiness (ID, Description, Precedence, custProfilePrecedenceId) values "
                                "(10, 'Gold', 1, 1), (11, 'Tin', 3, 77), (12, 'Lead', 4, null)"));
    IOwnedItemListPtr businesses;
    // An unknown precedence must not stop the load, unlike an unknown country or office of a
    // company, which throws EItemNotFoundException.
    ASSERT_NO_THROW(Reg().getCustomerProfileBusinesses(businesses));
    ASSERT_EQ(Descriptions(businesses), (QStringList{"Gold", "Lead", "Tin"}));
    const auto gold = IntfCast<ICustomerProfileBusiness>(businesses->Item(0));
    ASSERT_NE(gold->getPrecedence(), nullptr);
    EXPECT_EQ(gold->getPrecedence()->getFrequencyOfCustomerServiceCalls(), 30);
    // Sorted by description, Lead comes second and Tin third, although Tin was inserted before it.
    EXPECT_EQ(IntfCast<ICustomerProfileBusiness>(businesses->Item(1))->getPrecedence(), nullptr);
    EXPECT_EQ(IntfCast<ICustomerProfileBusiness>(businesses->Item(2))->getPrecedence(), nullptr) << "no such precedence";
}

} // namespace
