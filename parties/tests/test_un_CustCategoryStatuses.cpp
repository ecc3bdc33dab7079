// The master status record over a fresh database: the row and its ticked
// user groups saved in one transaction, the colour as stored text, and the
// matrix of statuses and groups.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/masterstatus/un_CustCatStatGroupMatrix.h"
#include "parties/masterstatus/un_CustCategoryStatuses.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Gives each test three user groups and two statuses. Status 1 is tied to groups 12 and 13 and
// status 2 to group 7.
class MasterStatusTest : public OrvoDbTest {
protected:
    // The factory can create a status only after its class is registered, and once for the whole
    // suite is enough.
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The tables are emptied first so that the lists hold just the rows inserted here. By
        // description the groups come as 12, 7, 13, which differs from ID order.
        Exec("delete from dbo.GroupContactControl");
        Exec("insert into dbo.GroupContactControl (GroupID, Description) values (7, 'Sales'), (12, 'Billing'), (13, 'Stock')");
        // The window's right, held through one of the test's own groups.
        orvotest::ActWithRight(Db(), 7, 109);
        Exec("delete from dbo.CustCategoryStatus");
        // Status 2 has null for its colour and stage, which gives the tests a row with missing
        // values.
        Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, colour, CheckCustData, Stage, "
             "AllowForActiveContracts) values (1, 'ACTIVE', 'clGreen', 1, 3, 1), (2, 'Potential', null, 0, null, 0)");
        Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (1, 12), (1, 13), (2, 7)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Reads the stored groups in ID order, for example "12,13" for status 1. With no rows the
    // scalar is null and the result an empty string.
    QString GroupsOf(int Status)
    {
        return Cell(QStringLiteral("select group_concat(GroupID, ',') from (select GroupID from dbo.CustCatStatGroup "
                                   "where CustCatStatID = %1 order by GroupID)")
                        .arg(Status))
            .toString();
    }
    static IOrvoCustCategoryStatusPtr NewStatus() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustCategoryStatus>(); }
    static IOrvoCustCategoryStatusPtr Loaded(int ID)
    {
        auto status = NewStatus();
        status->Load(ID);
        return status;
    }
    // "ID:Selected" of each group, in list order.
    static QStringList Ticks(const TOrvoItemList& Groups)
    {
        QStringList ticks;
        for (const TOrvoItem* g : Groups)
            ticks << QStringLiteral("%1:%2").arg(g->GetID()).arg(g->GetSelected() ? 1 : 0);
        return ticks;
    }
    // The ID must be in the list, since the index found for it is used without a check.
    static void Tick(TOrvoItemList& Groups, int ID, bool Selected) { Groups.GetItem(Groups.IndexOf(ID))->SetSelected(Selected); }
};

TEST_F(MasterStatusTest, LoadingReadsTheRowAndEveryGroupWithItsTick)
{
    const auto status = Loaded(1);
    EXPECT_EQ(status->GetDescription(), QStringLiteral("ACTIVE"));
    EXPECT_TRUE(status->GetCheckCustData());
    // The stored text 'clGreen' is turned into its colour number on loading.
    EXPECT_EQ(status->GetColour(), 0x008000);
    EXPECT_EQ(status->GetStage(), 3);
    EXPECT_TRUE(status->GetAllowForActiveContracts());
    EXPECT_EQ(Ticks(status->GetGroups()), (QStringList{"12:1", "7:0", "13:1"})) << "by description";
    EXPECT_EQ(status->GetGroups().GetItem(0)->GetDescription(), QStringLiteral("Billing"));

    // Loading again replaces the groups rather than adding to them.
    status->Load(2);
    EXPECT_EQ(Ticks(status->GetGroups()), (QStringList{"12:0", "7:1", "13:0"}));
    // A null stage reads as -1, which keeps it apart from any stage number stored in these rows.
    EXPECT_EQ(status->GetStage(), -1) << "no stage";
    EXPECT_THROW(status->Load(99), EDataSetIsEmpty);
}

TEST_F(MasterStatusTest, ANewStatusSavesItsRowAndTickedGroupsTogether)
{
    TOrvoItemList groups;
    // The ID -1 belongs to no stored status, so each group comes back unticked, ready for a new
    // one.
    TOrvoCustCategoryStatuses().GetCustCatStatGroups(-1, groups);
    EXPECT_EQ(Ticks(groups), (QStringList{"12:0", "7:0", "13:0"}));
    Tick(groups, 7, true);
    Tick(groups, 12, true);

    const auto status = NewStatus();
    EXPECT_EQ(status->GetID(), -1);
    // A new status has no groups of its own until SetGroups is called; they are not fetched when
    // it is created.
    EXPECT_EQ(status->GetGroups().Count(), 0);
    status->SetDescription(QStringLiteral("Suspended"));
    status->SetColour(rtl::clRed);
    status->SetStage(4);
    status->SetGroups(groups);
    status->Save();
    // Save replaces the -1 with the ID of the new row. It must be above 2, or one of the two
    // seeded statuses would have been overwritten.
    ASSERT_GT(status->GetID(), 2);
    EXPECT_EQ(GroupsOf(status->GetID()), QStringLiteral("7,12"));
    // Joining with || gives null if one of the columns is null, so this single comparison also
    // proves that all three were written.
    EXPECT_EQ(Cell(QStringLiteral("select description || '|' || colour || '|' || Stage from dbo.CustCategoryStatus "
                                  "where custCategoryStatusID = %1")
                       .arg(status->GetID()))
                  .toString(),
              QStringLiteral("Suspended|clRed|4"));
}

TEST_F(MasterStatusTest, SavingWithNoGroupTickedLeavesTheStatusWithoutRestriction)
{
    const auto status = Loaded(1);
    // GetGroups gives access to the status's own list, so unticking here changes what Save writes
    // without a call to SetGroups.
    for (TOrvoItem* g : status->GetGroups())
        g->SetSelected(false);
    status->SetDescription(QStringLiteral("Active"));
    status->Save();
    EXPECT_EQ(GroupsOf(1), QString());
    EXPECT_EQ(GroupsOf(2), QStringLiteral("7")) << "other statuses keep theirs";
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.CustCategoryStatus where custCategoryStatusID = 1")).toString(),
              QStringLiteral("Active"));
}

TEST_F(MasterStatusTest, AFailedGroupWriteUndoesTheRowToo)
{
    const auto status = Loaded(1);
    // Loading gave three groups, so the added one lands at index 3, the index ticked on the next
    // line. Only ticked groups are written, so without the tick the missing group would not
    // matter.
    status->GetGroups().Add()->SetID(40);   // a group deleted meanwhile
    status->GetGroups().GetItem(3)->SetSelected(true);
    status->SetDescription(QStringLiteral("Renamed"));
    try {
        status->Save();
        ADD_FAILURE() << "saved";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("User group 40 does not exist."));
    }
    // Both parts are back as they were: the description is still ACTIVE and the groups are still
    // 12 and 13, although the status object itself holds the new name.
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.CustCategoryStatus where custCategoryStatusID = 1")).toString(),
              QStringLiteral("ACTIVE"));
    EXPECT_EQ(GroupsOf(1), QStringLiteral("12,13"));
}

TEST_F(MasterStatusTest, AGroupListLongerThanTheServerTakesIsRefusedNotCutShort)
{
    // 200 groups of five-digit IDs: 1199 characters, more than the 1000 the
    // procedure's parameter holds; cut at 1000 the last ID would name another group.
    TOrvoItemList groups;
    // Each ID takes six characters with its comma, so 166 IDs fill 996. A cut at 1000 would leave
    // four digits of the next one, turning 10166 into 1016.
    for (int id = 10000; id < 10200; ++id) {
        // QString::arg replaces both %1 markers with the same number, so group 10000 is called
        // G10000.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (%1, 'G%1')").arg(id));
        TOrvoItem* g = groups.Add();
        g->SetID(id);
        g->SetSelected(true);
    }
    const auto status = Loaded(2);
    status->SetGroups(groups);
    EXPECT_THROW(status->Save(), EOrvoException);
    // The refusal must come without touching the stored groups, so status 2 keeps group 7.
    EXPECT_EQ(GroupsOf(2), QStringLiteral("7"));
}

TEST_F(MasterStatusTest, TheColourIsStoredAsItsNameOrDollarTextAndBadTextReadsAsBlack)
{
    const struct {
        rtl::TColor Colour;
        // A colour with a known name is stored under that name, including the system colour
        // clBtnFace. Any other becomes a dollar sign and eight hex digits, so 0x123456 is padded
        // to $00123456.
        const char* Stored;
    } written[] = {{rtl::clRed, "clRed"}, {0x00123456, "$00123456"}, {rtl::TColor(0xFF00000Fu), "clBtnFace"}, {rtl::clBlack, "clBlack"}};
    for (const auto& c : written) {
        SCOPED_TRACE(c.Stored);
        auto status = Loaded(2);
        status->SetColour(c.Colour);
        status->Save();
        EXPECT_EQ(Cell(QStringLiteral("select colour from dbo.CustCategoryStatus where custCategoryStatusID = 2")).toString(),
                  QLatin1String(c.Stored));
        // Reading through a newly loaded object shows that the stored text leads back to the same
        // number.
        EXPECT_EQ(Loaded(2)->GetColour(), c.Colour);
    }
    // Near misses do not raise an error but read as black: "red" lacks the cl prefix, and
    // "$123456" has six digits where the stored form has eight.
    for (const char* bad : {"red", "$123456", "#FF0000", "255", ""}) {
        SCOPED_TRACE(bad);
        Db().ExecSQL(QStringLiteral("update dbo.CustCategoryStatus set colour = :c where custCategoryStatusID = 2"), {QString::fromLatin1(bad)});
        EXPECT_EQ(Loaded(2)->GetColour(), rtl::clBlack);
    }
    Exec("update dbo.CustCategoryStatus set colour = null where custCategoryStatusID = 2");
    EXPECT_EQ(Loaded(2)->GetColour(), rtl::clBlack);
}

TEST_F(MasterStatusTest, CopyingMovesEveryPropertyAndTheGroups)
{
    const auto source = Loaded(1);
    const auto copy = NewStatus();
    copy->Copy_(*source);
    // The ID is copied too, so the copy stands for the same stored status and not for a new one.
    EXPECT_EQ(copy->GetID(), 1);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("ACTIVE"));
    EXPECT_TRUE(copy->GetCheckCustData());
    EXPECT_EQ(copy->GetColour(), 0x008000);
    EXPECT_EQ(copy->GetStage(), 3);
    EXPECT_TRUE(copy->GetAllowForActiveContracts());
    EXPECT_EQ(Ticks(copy->GetGroups()), Ticks(source->GetGroups()));
}

TEST_F(MasterStatusTest, FrontListsTheStatusesThreeWays)
{
    TOrvoCustCategoryStatuses front;
    TOrvoIDStringList ids;
    front.GetCustCategoryStatuses(ids);
    ASSERT_EQ(ids.Count(), 2);
    EXPECT_EQ(ids.GetDescriptionValue(0), QStringLiteral("ACTIVE"));
    EXPECT_EQ(ids.GetObjectID(1), 2);

    TOrvoItemList items;
    // This item is there to be removed; if the call only appended, 99 would appear in the
    // comparison.
    items.Add()->SetID(99);
    front.GetCustCategoryStatuses(items);
    EXPECT_EQ(Ticks(items), (QStringList{"1:1", "2:1"})) << "cleared first, every item selected";

    TOrvoCustCatStatsGroupsList pairs;
    front.GetCustCatStatsGroups(pairs);
    ASSERT_EQ(pairs.Count(), 3);
    // The pairs come grouped by status: (1, 12), (1, 13), then (2, 7) at index 2.
    EXPECT_EQ(pairs.Pair(2)->GetCustCatStatID(), 2);
    EXPECT_EQ(pairs.Pair(2)->GetGroupID(), 7);
}

TEST_F(MasterStatusTest, MatrixAnswersBothWaysAndRereadsOnlyThePairs)
{
    TOrvoCustCatStatGroupMatrix matrix;
    auto descriptions = [](const TOrvoItemList& List) {
        QStringList texts;
        for (const TOrvoItem* i : List)
            texts << i->GetDescription();
        return texts;
    };
    EXPECT_EQ(descriptions(matrix.GetGroupsForCustCatStat(1)), (QStringList{"Billing", "Stock"}));
    EXPECT_EQ(descriptions(matrix.GetGroupsForCustCatStat(2)), (QStringList{"Sales"}));
    // An unknown status gives an empty list and not an error.
    EXPECT_EQ(matrix.GetGroupsForCustCatStat(99).Count(), 0);
    EXPECT_EQ(descriptions(matrix.GetCustCatStatsForGroup(7)), (QStringList{"Potential"}));
    EXPECT_EQ(descriptions(matrix.GetCustCatStatsForGroup(12)), (QStringList{"ACTIVE"}));

    // These rows are added behind the matrix's back: a new pair for a known group, then a new
    // group with a pair of its own. The group goes in before the pair that refers to it.
    Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (2, 12)");
    Exec("insert into dbo.GroupContactControl (GroupID, Description) values (20, 'Added')");
    Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (2, 20)");
    EXPECT_EQ(descriptions(matrix.GetCustCatStatsForGroup(12)), (QStringList{"ACTIVE"})) << "pairs as first read";
    matrix.RefreshCustCatStatsGroups();
    EXPECT_EQ(descriptions(matrix.GetCustCatStatsForGroup(12)), (QStringList{"ACTIVE", "Potential"}));
    // The pair (2, 20) has now been read, but group 20 is not in the group list held from before,
    // so "Added" is left out of the answer.
    EXPECT_EQ(descriptions(matrix.GetGroupsForCustCatStat(2)), (QStringList{"Billing", "Sales"})) << "groups as first read";

    TOrvoCustCatStatGroupMatrix other;
    other.Assign(matrix);
    // With the pairs gone from the database, the second matrix can answer only from what Assign
    // gave it.
    Exec("delete from dbo.CustCatStatGroup");
    EXPECT_EQ(descriptions(other.GetGroupsForCustCatStat(2)), (QStringList{"Billing", "Sales"})) << "the copied lists, not the database";
}

} // namespace
