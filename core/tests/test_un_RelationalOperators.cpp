/*
 * Checks three small parts of the core without a database: relational operators and their texts,
 * the joining of a person's names, and people lists that load on first use. For the lists, a
 * ScopedHook puts a lambda in place of RetrieveContacts, so the test can record each load or make
 * it fail.
 */
#include "core/domain/un_OrvoName.h"
#include "core/lists/un_OrvoPeopleLists.h"
#include "core/types/un_RelationalOperators.h"
#include "testing/ScopedHook.h"
#include <gtest/gtest.h>

TEST(RelationalOperators, TextsRoundTripInTableOrder)
{
    rtl::TStringList list(QStringList{"old", "rows"});
    // Replaces what the list held: "old" and "rows" are gone afterwards.
    AssignRelOpStrings(list);
    EXPECT_EQ(list.ToQStringList(), (QStringList{"<=", ">=", "<", ">", "<>", "="}));
    for (auto op : {TRelationalOperator::relEqual, TRelationalOperator::relNotEqual, TRelationalOperator::relGreater,
                    TRelationalOperator::relGreaterEqual, TRelationalOperator::relLess, TRelationalOperator::relLessEqual})
        EXPECT_EQ(StrToRelOp(RelOpToStr(op)), op);
    // The match is exact: a leading blank is not trimmed, and "=>" is not taken for ">=".
    for (const char* bad : {"", " =", "=>", "=="}) {
        try {
            StrToRelOp(bad);
            ADD_FAILURE() << bad;
        } catch (const ENotARelOp& e) {
            EXPECT_EQ(e.Message(), QString("string '%1' is not a relational operator").arg(bad));
        }
    }
}

// The comma appears only when both names are present, so a single name stands alone.
TEST(OrvoName, FullNameAndAssign)
{
    struct { const char* last; const char* first; const char* full; } cases[] = {
        {"Smith", "John", "Smith, John"}, {"Smith", "", "Smith"}, {"", "John", "John"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        TOrvoName n;
        n.SetLastName(c.last);
        n.SetFirstName(c.first);
        EXPECT_EQ(n.GetFullName(), c.full);
    }
    auto src = std::make_shared<TOrvoName>();
    src->SetFirstName("Ann");
    src->SetLastName("Lee");
    TOrvoName dst;
    dst.Assign(*src);
    EXPECT_EQ(dst.GetFullName(), "Lee, Ann");
    // Starts from the base interface to show that IOrvoName can still be reached from there at run
    // time.
    EXPECT_TRUE(std::dynamic_pointer_cast<IOrvoName>(std::static_pointer_cast<IInterface>(src)));
}

TEST(OrvoPeopleLists, EachListLoadsOnceForTheOfficeSetFirst)
{
    struct Call { int office; TOrvoPeopleListKind kind; };
    QList<Call> calls;
    orvotest::ScopedHook retrieve(TOrvoPeopleLists::RetrieveContacts,
                                  [&](TOrvoIDStringList& list, int office, TOrvoPeopleListKind kind) {
                                      calls.append({office, kind});
                                      list.Add(QString("person of %1").arg(office), 10 + int(kind));
                                  });
    TOrvoPeopleLists people;
    EXPECT_EQ(people.GetOfficeID(), -1);
    // The first request loads at once, here for office -1. SetOfficeID(4) does not reload a list
    // already loaded, so the office has to be set before the first getter; the two lists requested
    // later do use 4.
    TOrvoIDStringList& techs = people.GetTechnicians();
    people.SetOfficeID(4);
    EXPECT_EQ(&people.GetTechnicians(), &techs);
    EXPECT_EQ(techs.GetDescriptionValue(0), "person of -1");
    people.GetDebtCollectors();
    people.GetCustomerServices();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].kind, TOrvoPeopleListKind::Technicians);
    EXPECT_EQ(calls[1].office, 4);
    EXPECT_EQ(calls[1].kind, TOrvoPeopleListKind::DebtCollectors);
    EXPECT_EQ(calls[2].kind, TOrvoPeopleListKind::CustomerServices);

    // a failed load leaves the list as far as it got
    orvotest::ScopedHook failing(TOrvoPeopleLists::RetrieveContacts, [](TOrvoIDStringList& list, int, TOrvoPeopleListKind) {
        list.Add("partial", 1);
        throw rtl::Exception("lost connection");
    });
    TOrvoPeopleLists other;
    EXPECT_THROW(other.GetTechnicians(), rtl::Exception);
    // The second request neither throws nor adds a row, so a failed load is not tried again.
    EXPECT_EQ(other.GetTechnicians().Count(), 1);
}
