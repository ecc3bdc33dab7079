/*
 * Checks how the task manager tree is filled and what each node carries. LoadTaskManagerNodes
 * writes a flat list of nodes in which level and parent index give the tree shape, and a seam
 * supplies the other persons whose tasks the user may view. The tests turn nodes into short
 * strings through Describe and compare those, and they replace or register the seam before
 * loading, since it is consulted during the load.
 */
#include "tasks_fixture.h"
#include "tasks_comms/taskmanager/un_TaskManagerNodes.h"
#include "core/lists/un_IDStringList.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"

using namespace taskstest;

namespace {

class TaskManagerNodesTest : public TasksTest {
protected:
    void SetUp() override
    {
        TasksTest::SetUp();
        OrvoGlobals().LoggedInUserName = QStringLiteral("ann");
    }
    // Gives "level caption criterion/status/user ^parent index". For example, "2 Not Started
    // 0/1/10 ^1" is a level 2 Inbox node for status 1 and user 10, under node 1. The value -9
    // marks a node without refresh parameters, which keeps it apart from the -1 that real nodes
    // hold.
    static QString Describe(const TOrvoTreeNode& Node)
    {
        const auto* p = dynamic_cast<const TOrvoRefreshTaskParams*>(Node.GetData());
        return QStringLiteral("%1 %2 %3/%4/%5 ^%6")
            .arg(Node.Level)
            .arg(Node.Description)
            .arg(p ? int(p->SelectionCriterion) : -9)
            .arg(p ? p->StatusID : -9)
            .arg(p ? p->UserID : -9)
            .arg(Node.GetParentIndex());
    }
    // Null is the starting value here, so a load yields the user alone unless a test assigns its
    // own function or registers the real one.
    orvotest::ScopedHook<decltype(TTaskManagerSeams::LoadContactTaskViewPermissions)> viewable{
        TTaskManagerSeams::LoadContactTaskViewPermissions, nullptr};
};

TEST_F(TaskManagerNodesTest, UserWithoutViewPermissionsGetsHimselfByLoginWithThirteenNodes)
{
    TOrvoTreeNodeCollection nodes;
    nodes.Add();   // cleared first
    LoadTaskManagerNodes(nodes);
    QStringList got;
    for (int i = 0; i < nodes.Count(); ++i) {
        // IDs equal positions, and the parent indexes compared below rely on the same numbering.
        EXPECT_EQ(nodes.Items(i).ID, i);
        got << Describe(nodes.Items(i));
    }
    // Criteria: 0 Inbox, 1 Outbox, 2 Drafts.
    EXPECT_EQ(got, (QStringList{"0 ann 0/-1/-1 ^-1",         "1 Inbox 0/-1/-1 ^0",       "2 Not Started 0/1/10 ^1",
                                "2 In Progress 0/2/10 ^1",   "2 Waiting 0/3/10 ^1",      "2 Complete 0/4/10 ^1",
                                "1 Drafts 2/-1/10 ^0",       "1 Outbox 1/-1/-1 ^0",      "2 All Statuses 1/-1/10 ^7",
                                "3 Not Started 1/1/10 ^8",   "3 In Progress 1/2/10 ^8",  "3 Waiting 1/3/10 ^8",
                                "3 Complete 1/4/10 ^8"}));
}

TEST_F(TaskManagerNodesTest, ViewablePersonsFollowTheUserWithTheirOwnBoxes)
{
    // Stays -1 if the seam is not called, so the later check also proves that the call took place.
    int askedFor = -1;
    TTaskManagerSeams::LoadContactTaskViewPermissions = [&](int UserID, TOrvoIDStringList& List) {
        askedFor = UserID;
        List.Add(QStringLiteral("Other, Bob"), Bob);
    };
    TOrvoTreeNodeCollection nodes;
    LoadTaskManagerNodes(nodes);
    EXPECT_EQ(askedFor, Ann);
    // Two persons with 13 nodes each. Bob's block starts at index 13, so his Drafts node, at
    // offset 6, is node 19 with parent 13.
    ASSERT_EQ(nodes.Count(), 26);
    EXPECT_EQ(Describe(nodes.Items(13)), QStringLiteral("0 Other, Bob 0/-1/-1 ^-1"));
    EXPECT_EQ(Describe(nodes.Items(19)), QStringLiteral("1 Drafts 2/-1/11 ^13"));
    // Numbering runs on across persons instead of starting again at 0 for Bob.
    EXPECT_EQ(nodes.Items(25).ID, 25);
}

TEST_F(TaskManagerNodesTest, NodeDataSetterRefusesMissingAndForeignObjects)
{
    EXPECT_EQ(orvotest::ErrorOf([] { SetTOrvoTreeNodeData(nullptr, TOrvoRefreshTaskCriterion::rtcInbox, 1, 1); }),
              QStringLiteral("Cannot set a nil object in TdmTasks.SetTOrvoTreeNodeData"));
    TOrvoTreeNodeData other;
    EXPECT_EQ(orvotest::ErrorOf([&] { SetTOrvoTreeNodeData(&other, TOrvoRefreshTaskCriterion::rtcInbox, 1, 1); }),
              QStringLiteral("Unexpected TOrvoTreeNodeData received in TdmTasks.SetTOrvoTreeNodeData"));
}

TEST_F(TaskManagerNodesTest, ParamsAssignCopiesTheThreeValues)
{
    TOrvoRefreshTaskParams source;
    source.SelectionCriterion = TOrvoRefreshTaskCriterion::rtcOutbox;
    source.StatusID = 3;
    source.UserID = 11;
    TOrvoRefreshTaskParams copy;
    copy.Assign(source);
    EXPECT_EQ(copy.SelectionCriterion, TOrvoRefreshTaskCriterion::rtcOutbox);
    EXPECT_EQ(copy.StatusID, 3);
    EXPECT_EQ(copy.UserID, 11);
}

} // namespace

TEST_F(TaskManagerNodesTest, TheStartUpHookReadsTheStoredTaskViewPermissions)
{
    // Fills the seam that the fixture set to null. Without this call the load would stop at 13
    // nodes.
    RegisterTasksCommsDomainClasses();
    Db().ExecSQL(QStringLiteral("insert into dbo.ContactTaskViewPermission (contactID, contactIDViewed) values (:p1, :p2)"),
                 {Ann, Bob});
    TOrvoTreeNodeCollection nodes;
    LoadTaskManagerNodes(nodes);
    ASSERT_EQ(nodes.Count(), 26) << "the user, then the person he may view";
    EXPECT_EQ(nodes.Items(13).Level, 0);
    // The second root must be the viewed person, not the user listed twice.
    EXPECT_NE(nodes.Items(13).Description, QStringLiteral("ann"));
}
