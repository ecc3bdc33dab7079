// The follow-up task of a new customer as the program wires it: made by the
// task subsystem and written inside the customer's save transaction.
#include "customers_fixture.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "platform/rtl/Exception.h"
#include <gtest/gtest.h>
#include <optional>

using namespace customerstest;

namespace {

// Runs customer saves with the real task hook in place, so that the task rows they leave in the
// database can be checked together with the customer rows.
class CustomerCreatedTaskTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // The task class has to be known to the factory, since the real hook makes an actual task.
        TOrvoDomainObjectFactory::RegisterClass<IOrvoTask, TOrvoTask>();
        // The fixture's stand-in is replaced by what the customers' Init installs.
        FRealTask.emplace(TCustomerSeams::RecordCreatedTask);
        RegisterCustomersDomainClasses();
    }
    // The hook is put back before the base TearDown, in the reverse order of SetUp.
    void TearDown() override
    {
        FRealTask.reset();
        CustomerTest::TearDown();
    }

private:
    // Held in an optional so that its life can start after the base SetUp and end before the base
    // TearDown. A plain member would be built too early and destroyed too late.
    std::optional<orvotest::ScopedHook<TCustomerSeams::TRecordCreatedTaskHook>> FRealTask;
};

TEST_F(CustomerCreatedTaskTest, ANewCustomersSaveWritesExactlyOneRecordCreatedTaskLinkedToIt)
{
    IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Acme"));
    c->Save();
    const int id = c->GetID();
    ASSERT_GT(id, 0);
    // The left join keeps a task without a customer link in the result, with a null CustID. A
    // missing link therefore fails the CustID check, while a missing or second task fails the row
    // count.
    auto rows = Open(QStringLiteral("select t.Subject, t.CreatorContactID, t.ownerID, t.PriorityID, t.StatusID, t.TaskSubCategoryID, "
                                    "t.DueDT, t.CompletedDT, t.CreatorNote, tc.CustID from dbo.Task t "
                                    "left join dbo.TaskCust tc on tc.TaskID = t.TaskID"));
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Updates"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CreatorContactID")).AsInteger(), UserID);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ownerID")).AsInteger(), UserID);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("PriorityID")).AsInteger(), 8);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("StatusID")).AsInteger(), 4);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("TaskSubCategoryID")).AsInteger(), 8);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("DueDT")).IsNull());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CreatorNote")).AsString(), QStringLiteral("Record Created"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CustID")).AsInteger(), id);

    c->SetCity(QStringLiteral("Durban"));
    // The customer now has an ID, so this is an update and the task count must stay at 1.
    c->Save();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Task")), 1) << "a stored customer's save makes no task";
}

TEST_F(CustomerCreatedTaskTest, ANewCustomersSaveFailingOnItsLastStepLeavesNoTask)
{
    // Counted beforehand because the fixture may hold customers of its own; the comparison is with
    // this number, not with zero.
    const int before = Count(QStringLiteral("select count(*) from dbo.Customer"));
    IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Failing"));
    c->GetCustTypes().GetItem(c->GetCustTypes().IndexOf(6))->SetSelected(true);
    c->GetCustTypes().GetItem(c->GetCustTypes().IndexOf(6))->SetHasChanged(true);
    // The setter accepts 99 without an error, as it stands outside the try block. The unknown
    // indicator is noticed during Save.
    c->SetSalesIndicatorId(99);
    try {
        c->Save();
        // Reached only if Save returns normally. FAIL leaves the test without throwing, so the
        // catch below cannot hide it.
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown sales indicator 99."));
    }
    // The object must not keep the ID of a row that was rolled back.
    EXPECT_EQ(c->GetID(), -1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer")), before);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Task")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.TaskCust")), 0);
}

TEST_F(CustomerCreatedTaskTest, ANewCustomerHoldingOnlyItsRecordCreatedTaskCanBeDeletedAndTheTaskGoesWithIt)
{
    IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Short-lived"));
    c->Save();
    const int id = c->GetID();
    // Makes sure there is a linked task to delete; otherwise the zero counts at the end would
    // prove nothing.
    ASSERT_EQ(Count(QStringLiteral("select count(*) from dbo.TaskCust where CustID = %1").arg(id)), 1);

    // The delete goes through a second object loaded from the database, so it works from the
    // stored customer and not from what c still holds after its save.
    auto stored = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    stored->Load(id);
    stored->Delete();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = %1").arg(id)), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Task")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.TaskCust")), 0);
}

} // namespace
