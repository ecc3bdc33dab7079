// The inbound-to-outbound tariff type links window over a fresh database:
// children read on the first expansion, the right tree hiding what is
// linked, Remove and Add saving every link of a command together.
#include "testing/ActingUser.h"
#include "testing/ScopedHook.h"
#include "testing/FreshDatabase.h"
#include "catalogue/tarifftypes/fm_LinkTariffTypes.h"
#include "catalogue/tarifftypes/fr_LinkTariffTypes.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Drives the link window against a small seeded database and checks both what its two trees show
// and what the link table holds. SetUp stores the tariff types and links first and then creates
// the window, so the trees are filled without a refresh. The tests select nodes with Select, run
// the frame's Add or Remove action and read the result back through Texts and LinkedTo. Frame,
// Left and Right point into Window and are valid only while it lives.
class LinkTariffTypesTest : public OrvoDbTest {
protected:
    // Every setting read during a test gets an empty string. As a member with an initialiser the
    // hook is in place before SetUp creates the window.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description, CountryID) values (1, 'Netco', 27)"));
        // 'business' is in lower case to test the sort, and type 12 is the one inactive type, so a
        // list of active types has four entries out of five.
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive) values "
                                    "(20, 'Supplier Bulk', 1, 1), (10, 'business', 1, 1), (11, 'Chat', 1, 1), "
                                    "(12, 'Old Business', 1, 0), (13, 'Data', 1, 1)"));
        // Type 20 is linked to two active types and to the inactive 12, which separates the links
        // stored from the links shown.
        Db().ExecSQL(QStringLiteral("insert into dbo.InOutTariffTypeLink (InTariffTypeId, OutTariffTypeId) values (20, 10), (20, 11), (20, 12)"));
        Window.reset(TfmBasic::Create<TfmLinkTariffTypes>());
        Frame = Window->frLinkTariffTypes;
        Left = Frame->AnElTree;
        Right = Frame->eltAvailableOutTariffs;
    }
    void TearDown() override
    {
        // The window goes before the base class tears down the database fixture it was opened on.
        // Frame, Left and Right dangle from here on.
        Window.reset();
        OrvoDbTest::TearDown();
    }
    // A null Parent lists the top-level nodes. With VisibleOnly the nodes hidden by the window are
    // left out, which is how the tests see what the right tree still offers.
    static QStringList Texts(ui::TreeControl& Tree, ui::TreeItem* Parent, bool VisibleOnly = false)
    {
        QStringList texts;
        for (int i = 0; i < Tree.ChildCount(Parent); ++i)
            if (!VisibleOnly || !Tree.Child(Parent, i)->Hidden())
                texts << Tree.Child(Parent, i)->Text();
        return texts;
    }
    ui::TreeItem* Inbound(int Tag) { return Left->FindChildByTag(nullptr, Tag); }
    // Reads the table and not the tree, sorted by outbound ID so that the result can be compared
    // with a fixed list.
    QList<int> LinkedTo(int In)
    {
        auto q = Open(QStringLiteral("select OutTariffTypeId from dbo.InOutTariffTypeLink where InTariffTypeId = %1 order by 1").arg(In));
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(0).AsInteger();
        return ids;
    }
    // Replaces the selection: what was selected before is dropped first. The items must be nodes
    // of Tree, as nothing here checks it.
    void Select(ui::TreeControl& Tree, std::initializer_list<ui::TreeItem*> Items)
    {
        Tree.DeselectAll();
        for (ui::TreeItem* item : Items)
            item->SetSelected(true);
    }

    std::unique_ptr<TfmLinkTariffTypes> Window;
    TfrLinkTariffTypes* Frame = nullptr;
    ui::TreeControl* Left = nullptr;
    ui::TreeControl* Right = nullptr;
};

TEST_F(LinkTariffTypesTest, BothTreesListTheActiveTariffTypesAndChildrenAreReadOnTheFirstExpansion)
{
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Link Tariff Types"));
    EXPECT_TRUE(Window->chkActiveOnly->isChecked());
    EXPECT_EQ(Window->lblInfo->text(),
              QStringLiteral("When you add / remove an outbound tariff to / from an inbound tariff, it will immediately be saved . "));
    EXPECT_EQ(Left->SectionText(0), QStringLiteral("In Tariff Type => Out Tariff Type(s)"));
    EXPECT_EQ(Right->SectionText(0), QStringLiteral("Available Outbound Tariff Types"));
    // A case-sensitive sort would put "business" last, after "Supplier Bulk".
    const QStringList active{"business", "Chat", "Data", "Supplier Bulk"};
    EXPECT_EQ(Texts(*Left, nullptr), active) << "sorted by description ignoring case";
    EXPECT_EQ(Texts(*Right, nullptr), active);

    ui::TreeItem* bulk = Inbound(20);
    ASSERT_NE(bulk, nullptr);
    // The expand button is forced while the children are unread, since a node without children
    // would give the user nothing to open.
    EXPECT_TRUE(bulk->ForceButtons());
    Select(*Left, {bulk});
    EXPECT_EQ(Texts(*Right, nullptr, true), active) << "a node never expanded hides nothing";
    // Expanding reads the links from the table. Three are stored, but 12 is inactive and the box
    // is checked, so two children appear and the forced button is dropped.
    bulk->SetExpanded(true);
    EXPECT_EQ(Texts(*Left, bulk), (QStringList{"business", "Chat"}));
    EXPECT_FALSE(bulk->ForceButtons());
    // The same node is selected afresh now that it has children, and 10 and 11 disappear on the
    // right. Type 20 itself stays on offer.
    Select(*Left, {bulk});
    EXPECT_EQ(Texts(*Right, nullptr, true), (QStringList{"Data", "Supplier Bulk"}));

    Window->chkActiveOnly->setChecked(false);
    Window->secaRefresh->Execute();
    EXPECT_EQ(Texts(*Left, nullptr).size(), 5);
    EXPECT_EQ(Texts(*Right, nullptr).size(), 5);
    // The node is looked up again after the refresh instead of reusing the pointer taken before
    // the trees were reloaded.
    Inbound(20)->SetExpanded(true);
    EXPECT_EQ(Texts(*Left, Inbound(20)), (QStringList{"business", "Chat", "Old Business"})) << "inactive ones among the children";
}

TEST_F(LinkTariffTypesTest, RemoveUnlinksEverySelectedOutboundNodeAndDeletesTheNodes)
{
    ui::TreeItem* bulk = Inbound(20);
    bulk->SetExpanded(true);
    EXPECT_FALSE(Frame->secaRemoveOutTariffType->isEnabled());
    // Children 0 and 1 are types 10 and 11. One Execute has to remove both.
    Select(*Left, {bulk->Child(0), bulk->Child(1)});
    ASSERT_EQ(Left->SelectedCount(), 2);
    EXPECT_TRUE(Frame->secaRemoveOutTariffType->isEnabled());
    EXPECT_FALSE(Frame->secaAddOutTariffType->isEnabled()) << "two outbound nodes selected";
    Frame->secaRemoveOutTariffType->Execute();
    EXPECT_EQ(LinkedTo(20), QList<int>{12}) << "the inactive link is not shown, so not removed";
    EXPECT_EQ(bulk->ChildCount(), 0);
}

TEST_F(LinkTariffTypesTest, AddLinksTheSelectedAvailableTypesAndRereadsTheInboundChildren)
{
    ui::TreeItem* data = Inbound(13);
    Select(*Left, {data});
    EXPECT_FALSE(Frame->secaAddOutTariffType->isEnabled()) << "nothing chosen on the right";
    // Add needs an inbound target on the left and at least one type on the right; with both
    // present it is enabled and its caption names the target.
    Select(*Right, {Right->FindChildByTag(nullptr, 10), Right->FindChildByTag(nullptr, 11)});
    ASSERT_TRUE(Frame->secaAddOutTariffType->isEnabled());
    EXPECT_EQ(Frame->secaAddOutTariffType->text(), QStringLiteral("Add to in: Data "));
    Frame->secaAddOutTariffType->Execute();
    EXPECT_EQ(LinkedTo(13), (QList<int>{10, 11}));
    // The node was never expanded by the test, so these children come from the reread after Add.
    // The right tree also hides them without a new selection.
    EXPECT_EQ(Texts(*Left, data), (QStringList{"business", "Chat"}));
    EXPECT_FALSE(data->ForceButtons());
    EXPECT_EQ(Texts(*Right, nullptr, true), (QStringList{"Data", "Supplier Bulk"}));

    Select(*Left, {data->Child(0)});
    EXPECT_EQ(Frame->InboundNodeForAdd(), data) << "an outbound node adds to its inbound parent";
}

TEST_F(LinkTariffTypesTest, AFailingLinkStoresNoneOfTheCommandAndLeavesTheTreesAsTheyWere)
{
    ui::TreeItem* data = Inbound(13);
    Select(*Left, {data});
    Select(*Right, {Right->FindChildByTag(nullptr, 10), Right->FindChildByTag(nullptr, 11)});
    // The type is deleted after the trees were read, so its node can still be selected on the
    // right while its link can no longer be stored.
    Db().ExecSQL(QStringLiteral("delete from dbo.TariffType where tariffTypeID = 11"));
    EXPECT_ANY_THROW(Frame->secaAddOutTariffType->Execute());
    EXPECT_TRUE(LinkedTo(13).isEmpty()) << "the first link is rolled back with the second";
    EXPECT_EQ(data->ChildCount(), 0);
    // The forced button is still there, so the node still counts as unread and a later expansion
    // can read its children.
    EXPECT_TRUE(data->ForceButtons());
}

} // namespace
