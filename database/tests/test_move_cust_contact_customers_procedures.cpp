// Handing a person's customers to other staff: a role of -1 stays, and an
// unknown new person refuses the whole move before any role changes.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DatabaseError.h"
#include <gtest/gtest.h>

namespace {

// Moves the customers of person 31 to others and checks the four roles of two customers
// afterwards. Customer 40 has 31 in each role and is the one that may change; customer 41 has 32
// throughout and shows whether a move reaches too far. The tests start as administrator, and the
// last one switches to a user who may not move customers.
class MoveCustContactCustomersProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName) values (31, 1, 'Lee'), (32, 1, 'New')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, UOwnerID, UServiceID, UTechID, UDebtCollectorID) "
                                    "values (40, 'Forty', 31, 31, 31, 31), (41, 'Other', 32, 32, 32, 32)"));
        orvotest::ActAsAdministrator(Db());
    }
    // The person is a QVariant so that a test can pass null; the values are bound in the order of
    // the placeholders.
    void Move(const QVariant& from, int owner, int servicer, int ops, int debt)
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spMoveCustContactCustomers @contactID = :f, @newOwnerID = :o, @newServicerID = :s, "
                                    "@newOpsPersonID = :t, @newDebtCollectorID = :d"),
                     {from, owner, servicer, ops, debt});
    }
    // Joins the roles as owner/servicer/ops/debt collector. In SQL a null role would make the
    // whole string null.
    QString Roles(int cust)
    {
        return Db()
            .ExecSQLScalar(QStringLiteral("select UOwnerID || '/' || UServiceID || '/' || UTechID || '/' || UDebtCollectorID "
                                          "from dbo.Customer where CustID = :c"),
                           {cust})
            .toString();
    }
};

TEST_F(MoveCustContactCustomersProcTest, OnlyTheRolesGivenAPersonMove)
{
    // Owner and ops person get 32, while the two roles given -1 keep 31.
    Move(31, 32, -1, 32, -1);
    EXPECT_EQ(Roles(40), QStringLiteral("32/31/32/31"));
    EXPECT_EQ(Roles(41), QStringLiteral("32/32/32/32"));
    // If null matched any person, customer 41 would now show 31.
    Move(QVariant(), 31, 31, 31, 31);
    EXPECT_EQ(Roles(41), QStringLiteral("32/32/32/32")) << "no person, nothing moves";
}

TEST_F(MoveCustContactCustomersProcTest, AnUnknownNewPersonRefusesTheWholeMove)
{
    try {
        // The new owner 32 exists and only the debt collector 99 does not, so unchanged roles
        // below prove that no part of the move was kept.
        Move(31, 32, -1, -1, 99);
        ADD_FAILURE() << "the move went through";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Unknown person 99."))) << e.what();
    }
    EXPECT_EQ(Roles(40), QStringLiteral("31/31/31/31"));
}

TEST_F(MoveCustContactCustomersProcTest, AUserWithoutTheMoveCustomersRightMovesNothing)
{
    // Replaces the administrator set in SetUp as the acting user; both people in the move exist,
    // so only the missing right can refuse it.
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 32"));
    try {
        Move(31, 32, 32, 32, 32);
        ADD_FAILURE() << "the move went through";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("You do not have permission to move a person's customers."));
    }
    EXPECT_EQ(Roles(40), QStringLiteral("31/31/31/31"));
}

} // namespace
