// The master-detail check frame: loading on first choice, ticks kept per master.
#include "shell/frames/fr_MasterDetail.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Checks when the master-detail frame asks for details and how it keeps ticks for each master. The
// fixture feeds it through three callbacks: one lists the masters, one is told which master is
// wanted, and one then supplies that master's details. Asked joins the last two, as the IDs are
// built from its latest entry, so the frame must announce a master before it fetches. Tests change
// Masters, DetailCount or the initial ticks before the load they should affect.
class MasterDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Frame.GetMasterInfo = [this](TOrvoIDStringList& List) {
            for (const auto& [id, text] : Masters)
                List.Add(text, id);
        };
        Frame.RefreshDetailInfo = [this](int ID) { Asked << ID; };
        Frame.GetDetailInfo = [this](TOrvoItemList& List) {
            for (int i = 0; i < DetailCount; ++i) {
                TOrvoItem* item = List.Add();
                // Master 1 gets IDs 10, 11, 12 and master 2 gets 20, 21, 22, so an ID shows both
                // its master and its row.
                item->SetID(Asked.back() * 10 + i);
                item->SetDescription(QStringLiteral("d%1").arg(item->GetID()));
            }
        };
    }

    Qt::CheckState Tick(int Row) const { return Frame.lvDetail->topLevelItem(Row)->checkState(0); }

    TfrMasterDetail Frame;
    std::vector<std::pair<int, QString>> Masters{{1, QStringLiteral("Alpha")}, {2, QStringLiteral("Beta")}};
    int DetailCount = 3;
    QList<int> Asked;
};

TEST_F(MasterDetailTest, EmptyMasterListLeavesOnlyTheTitleRow)
{
    Masters.clear();
    Frame.SetMasterTitle(QStringLiteral("Technician"));
    Frame.Initialise();
    EXPECT_EQ(Frame.sgMaster->rowCount(), 0);
    EXPECT_EQ(Frame.GetMasterTitle(), QStringLiteral("Technician"));
    EXPECT_EQ(Frame.lvDetail->topLevelItemCount(), 0);
    // Choosing a row that doesn't exist must neither fail nor ask for details.
    Frame.ChooseMaster(0);
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(MasterDetailTest, InitialTicksApplyOnLoadAndUserTicksSurviveMovingBetweenMasters)
{
    // Set before Initialise, which loads the first master at once. 22 belongs to the second master
    // and has to wait for that one's load.
    Frame.InitialDetailSelected().Add()->SetID(11);
    Frame.InitialDetailSelected().Add()->SetID(22);
    Frame.Initialise();
    EXPECT_EQ(Asked, QList<int>{1}) << "the first master is shown at once";
    ASSERT_EQ(Frame.lvDetail->topLevelItemCount(), 3);
    EXPECT_EQ(Tick(1), Qt::Checked);
    EXPECT_EQ(Tick(0), Qt::Unchecked);

    // A user's tick on ID 12, to be found again after leaving this master and coming back.
    Frame.lvDetail->topLevelItem(2)->setCheckState(0, Qt::Checked);
    Frame.sgMaster->setCurrentCell(1, 1);
    EXPECT_EQ(Asked, (QList<int>{1, 2}));
    EXPECT_EQ(Tick(2), Qt::Checked) << "ID 22";
    Frame.sgMaster->setCurrentCell(0, 1);
    EXPECT_EQ(Asked, (QList<int>{1, 2})) << "a loaded list is not asked again";
    EXPECT_EQ(Tick(1), Qt::Checked);
    EXPECT_EQ(Tick(2), Qt::Checked);

    const TOrvoItemList& first = Frame.GetDetailList(0);
    // The list is chosen by master row, not by ID, and true keeps only the ticked entries, so 10
    // is left out.
    EXPECT_EQ(first.GetIDsAsString(true), QStringLiteral("11,12"));
    EXPECT_EQ(Frame.GetDetailList(1).GetIDsAsString(true), QStringLiteral("22"));
}

TEST_F(MasterDetailTest, AMasterWhoseDetailsCameBackEmptyIsAskedAgain)
{
    DetailCount = 0;
    Frame.Initialise();
    Frame.sgMaster->setCurrentCell(1, 1);
    DetailCount = 2;
    Frame.sgMaster->setCurrentCell(0, 1);
    // An empty result doesn't count as loaded, so going back to master 1 asks a second time and
    // picks up the two rows now available.
    EXPECT_EQ(Asked, (QList<int>{1, 2, 1}));
    EXPECT_EQ(Frame.lvDetail->topLevelItemCount(), 2);
}

} // namespace
