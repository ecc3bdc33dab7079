/*
 * Takes a tree of catalogue entries, some linked to actions, through storing, copying and display.
 * TDataTreeComp holds the list and writes it as JSON, with each action stored by its object name
 * and found again on loading. AssignDataTreeToGridTree turns the entries into grid rows that point
 * back to them and leaves out entries whose action is disabled. Most tests start from the same
 * small catalogue and compare whole trees as text through Describe.
 */
#include "shell/trees/un_DataTree.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_GridTree.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window's worth of actions and a catalogue of two folders.
class DataTreeTest : public ::testing::Test {
protected:
    // Builds "Usage" with the children "Daily" and "Find Calls", and "Miscellaneous" with neither
    // children nor an action. The tests rely on these positions, for example Items(0)->Items(1)
    // for "Find Calls".
    void SetUp() override
    {
        owner = std::make_unique<QObject>();
        actDaily = new TSecureAction(QStringLiteral("Daily"), owner.get());
        actDaily->setObjectName(QStringLiteral("actRptDailyUsage"));
        actDaily->SetHint(QStringLiteral("Daily usage"));
        actFind = new QAction(QStringLiteral("Find"), owner.get());
        actFind->setObjectName(QStringLiteral("actRptFindCalls"));
        // A plain QAction has no hint of its own kind, so the status tip stands in;
        // GridTreeShowsOnlyShownEntries expects it as the hint of the row. One action of each type
        // keeps both paths covered.
        actFind->setStatusTip(QStringLiteral("Find calls"));

        comp = new TDataTreeComp(owner.get());
        TElXTreeDataTreeList& tree = comp->GetDataTree();
        auto& usage = tree.AddItem();
        usage.SetText(QStringLiteral("Usage"));
        usage.SetHint(QStringLiteral("Call usage functions"));
        // Add() is declared for the base item type. The cast relies on the list creating entries
        // of the derived class.
        auto& daily = static_cast<TElXTreeDataTreeItem&>(usage.GetChildList().Add());
        daily.SetText(QStringLiteral("Daily"));
        daily.SetAction(actDaily);
        daily.SetFormClass(QStringLiteral("TfmRPTDailyUsage"));
        daily.SetReportClass(QStringLiteral("TrptDailyUsage"));
        daily.SetNote(QStringLiteral("Displays a daily call usage report."));
        daily.SetPictureName(QStringLiteral("rptDailyUSage"));
        auto& find = static_cast<TElXTreeDataTreeItem&>(usage.GetChildList().Add());
        find.SetText(QStringLiteral("Find Calls"));
        find.SetAction(actFind);
        find.SetFormClass(QStringLiteral("TfmRPTFindCalls"));
        auto& misc = tree.AddItem();
        misc.SetText(QStringLiteral("Miscellaneous"));
    }

    // Owns the actions and the component as their QObject parent; the raw pointers below only
    // refer to them.
    std::unique_ptr<QObject> owner;
    TSecureAction* actDaily = nullptr;
    QAction* actFind = nullptr;
    TDataTreeComp* comp = nullptr;
};

// Everything the stored form keeps, as one comparable text per entry.
QString Describe(const TDataTreeList& list)
{
    QString out;
    list.ForEachItem([&out](TDataTreeItem& item) {
        // A cast to a reference throws std::bad_cast for an item of another class, so a wrong item
        // type cannot pass unnoticed.
        auto& e = dynamic_cast<TElXTreeDataTreeItem&>(item);
        // The child count at the end records the nesting, which a flat list of entries would lose.
        // The first folder gives "Usage||||||Call usage functions|2".
        out += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8\n")
                   .arg(e.GetText(), e.GetAction() ? e.GetAction()->objectName() : QString(), e.GetFormClass(),
                        e.GetReportClass(), e.GetPictureName(), e.GetNote(), e.GetHint())
                   .arg(e.GetChildList().Count());
    });
    return out;
}

} // namespace

TEST_F(DataTreeTest, StoredFormRoundTrips)
{
    const QByteArray stream = comp->SaveToStream();
    const QString before = Describe(comp->GetDataTree());

    // Has the same owner as the first component, so the stored action names refer to actions that
    // exist there.
    TDataTreeComp copy(owner.get());
    copy.LoadFromStream(stream);
    EXPECT_EQ(Describe(copy.GetDataTree()), before);
    // Compares pointers: the name must lead back to the very same action, not to a copy.
    EXPECT_EQ(copy.GetDataTree().Items(0)->Items(0)->GetAction(), actDaily);
    // Storing the loaded tree again must give the same bytes, so nothing is lost or reordered on
    // the way.
    EXPECT_EQ(copy.SaveToStream(), stream);
}

TEST_F(DataTreeTest, EmptyChildListAndEmptyReportClassAreNotWritten)
{
    const QJsonObject root = QJsonDocument::fromJson(comp->SaveToStream()).object();
    const QJsonArray items = root.value("Items").toArray();
    const QJsonObject usage = items.at(0).toObject();
    const QJsonObject misc = items.at(1).toObject();
    EXPECT_TRUE(usage.contains("ChildList"));
    EXPECT_FALSE(misc.contains("ChildList"));
    EXPECT_FALSE(misc.contains("ReportClass"));
    // The counterpart to the checks above: "Daily" has a report class, so the key must be there.
    EXPECT_TRUE(usage.value("ChildList").toArray().at(0).toObject().contains("ReportClass"));
}

TEST_F(DataTreeTest, MalformedStreamsRaiseAndKeepTheList)
{
    // Taken once and compared after each row. Some streams fail only after part of them has been
    // read, such as the one with a good entry and a bad child list, and even these must leave the
    // old list whole.
    const QString before = Describe(comp->GetDataTree());
    const struct {
        const char* Name;
        QByteArray Stream;
        const char* Message;
    } cases[] = {
        {"not json", "{\"Format\": ", "The data tree cannot be read: "},
        {"not a data tree", "[1,2]", "The data tree cannot be read: the stream holds no data tree"},
        {"other format", R"({"Format":"X","Version":1,"ItemClass":"TElXTreeDataTreeItem","Items":[]})",
         "The data tree cannot be read: the stream holds no data tree"},
        {"other class", R"({"Format":"OrvoDataTree","Version":1,"ItemClass":"TDataTreeItem","Items":[]})",
         "The data tree cannot be read: the items are of class \"TDataTreeItem\", not \"TElXTreeDataTreeItem\""},
        {"items not a list", R"({"Format":"OrvoDataTree","Version":1,"ItemClass":"TElXTreeDataTreeItem","Items":{}})",
         "The data tree cannot be read: \"Items\" is not a list"},
        {"text not a text",
         R"({"Format":"OrvoDataTree","Version":1,"ItemClass":"TElXTreeDataTreeItem","Items":[{"Text":5}]})",
         "The data tree cannot be read: the value of \"Text\" is not a text"},
        {"bad child list",
         R"({"Format":"OrvoDataTree","Version":1,"ItemClass":"TElXTreeDataTreeItem","Items":[{"Text":"a","ChildList":[7]}]})",
         "The data tree cannot be read: an item is not an object"},
        {"unknown action",
         R"({"Format":"OrvoDataTree","Version":1,"ItemClass":"TElXTreeDataTreeItem","Items":[{"Text":"a","Action":"actGone"}]})",
         "The data tree cannot be read: the action \"actGone\" of \"a\" does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            comp->LoadFromStream(c.Stream);
            // Reached only if loading did not throw. It records a failure without ending the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const EDataTreeStreamError& e) {
            // Only the start is compared, because the message for broken JSON goes on with details
            // of the error.
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
        EXPECT_EQ(Describe(comp->GetDataTree()), before);
    }
}

TEST_F(DataTreeTest, HintFollowsTheLinkedAction)
{
    auto* daily = comp->GetDataTree().Items(0)->Items(0);
    // The linked action holds the hint: reading gets it from there, and setting it writes it
    // there. "Miscellaneous" has no action and keeps its own.
    EXPECT_EQ(daily->GetHint(), "Daily usage");
    daily->SetHint(QStringLiteral("Daily call usage"));
    EXPECT_EQ(actDaily->GetHint(), "Daily call usage");
    auto* misc = comp->GetDataTree().Items(1);
    misc->SetHint(QStringLiteral("Own hint"));
    EXPECT_EQ(misc->GetHint(), "Own hint");
}

TEST_F(DataTreeTest, DisplayNameFallsBackToTheClassName)
{
    TElXTreeDataTreeList list;
    auto& item = list.AddItem();
    // A text of blanks only counts as no text, so the class name is shown instead.
    item.SetText(QStringLiteral("  "));
    EXPECT_EQ(item.GetDisplayName(), "TElXTreeDataTreeItem");
    // Display name and text are one value: setting the first changes the second.
    item.SetDisplayName(QStringLiteral("Shown"));
    EXPECT_EQ(item.GetText(), "Shown");
    EXPECT_EQ(item.GetNamePath(), "Shown");
}

TEST_F(DataTreeTest, EntryAssignmentCopiesCaptionAndLinksOnly)
{
    auto* daily = comp->GetDataTree().Items(0)->Items(0);
    TElXTreeDataTreeList list;
    auto& copy = list.AddItem();
    copy.Assign(*daily);
    EXPECT_EQ(copy.GetText(), "Daily");
    EXPECT_EQ(copy.GetAction(), actDaily);
    EXPECT_EQ(copy.GetFormClass(), "TfmRPTDailyUsage");
    EXPECT_EQ(copy.GetReportClass(), "TrptDailyUsage");
    // "Daily" has both a note and a picture name, so the empty values show that Assign leaves them
    // out.
    EXPECT_EQ(copy.GetNote(), "");
    EXPECT_EQ(copy.GetPictureName(), "");

    // The plain item assignment copies the child list.
    TDataTreeList plain;
    auto& a = plain.Add();
    a.GetChildList().Add();
    auto& b = plain.Add();
    b.Assign(a);
    EXPECT_EQ(b.GetChildList().Count(), 1);
    // Two items make 0 and 1 the valid positions; 2 is one past the end.
    EXPECT_THROW(plain.GetItem(2), rtl::EListError);
}

TEST_F(DataTreeTest, SetDataTreeCopiesEverything)
{
    TDataTreeComp other(owner.get());
    // Unlike Assign on a single entry, this copies notes, picture names and children too, all of
    // which Describe compares.
    other.SetDataTree(comp->GetDataTree());
    EXPECT_EQ(Describe(other.GetDataTree()), Describe(comp->GetDataTree()));
}

TEST_F(DataTreeTest, RemovedOrDeletedActionsDropTheirLinks)
{
    // Reports the action as removed while it still exists. Only the link goes; the entry and its
    // text stay.
    comp->Notification(actFind, true);
    auto* find = comp->GetDataTree().Items(0)->Items(1);
    EXPECT_EQ(find->GetAction(), nullptr);
    EXPECT_EQ(find->GetText(), "Find Calls");

    // This time the action really is deleted and nobody calls Notification, so the entry has to
    // notice by itself. Qt also takes the action off its owner's list, so it is not deleted twice.
    delete actDaily;
    actDaily = nullptr;
    auto* daily = comp->GetDataTree().Items(0)->Items(0);
    EXPECT_EQ(daily->GetAction(), nullptr);
    EXPECT_EQ(comp->GetDataTree().Items(0)->GetChildList().Count(), 2);
}

TEST_F(DataTreeTest, GridTreeShowsOnlyShownEntries)
{
    ui::GridTreeControl tree;
    tree.AddColumn(QStringLiteral("Entry"));
    actDaily->SetAllowEnabled(false);   // refused by the permission set

    AssignDataTreeToGridTree(comp->GetDataTree(), tree);
    ASSERT_EQ(tree.TopCount(), 2);
    ui::GridRow* usage = tree.TopRow(0);
    EXPECT_EQ(usage->CellText(0), "Usage");
    // Each row leads back to its entry in the list, not to a copy of it.
    EXPECT_EQ(DataTreeItemOfRow(usage), comp->GetDataTree().Items(0));
    ASSERT_EQ(usage->ChildCount(), 1);
    EXPECT_EQ(usage->Child(0)->CellText(0), "Find Calls");
    EXPECT_EQ(DataTreeRowHint(usage->Child(0)), "Find calls");
    // The folder does have a hint of its own, but row hints come from the linked action and it has
    // none.
    EXPECT_EQ(DataTreeRowHint(usage), "");
    // The grid must not be left in its update state after filling.
    EXPECT_FALSE(tree.IsUpdating());

    // A disabled folder hides its children too.
    auto* misc = comp->GetDataTree().Items(1);
    // This child has no action that could hide it, so it can only disappear along with its folder.
    misc->GetChildList().Add();
    auto* folderAction = new QAction(owner.get());
    misc->SetAction(folderAction);
    folderAction->setEnabled(false);
    AssignDataTreeToGridTree(comp->GetDataTree(), tree);
    EXPECT_EQ(tree.TopCount(), 1);
    // What remains is "Usage" and its one shown child, "Find Calls".
    EXPECT_EQ(tree.RowCount(), 2);
}

TEST_F(DataTreeTest, GridTreeRowsAssignBackAndForth)
{
    ui::GridTreeControl tree;
    tree.AddColumn(QStringLiteral("Entry"));
    ui::GridRow* row = tree.AddRow();
    // An old child is there on purpose: the count of two below shows that assigning does not add
    // to existing children, which would give three.
    row->AddChild();
    auto* usage = comp->GetDataTree().Items(0);
    usage->AssignToGridRow(*row);
    EXPECT_EQ(row->CellText(0), "Usage");
    ASSERT_EQ(row->ChildCount(), 2);
    EXPECT_EQ(row->Child(1)->CellText(0), "Find Calls");
    EXPECT_EQ(DataTreeItemOfRow(row->Child(1)), usage->Items(1));

    TElXTreeDataTreeList back;
    back.AssignFromGridTree(tree);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->GetText(), "Usage");
    // Begin and end of the update must balance, otherwise the list would stay locked in an update.
    EXPECT_EQ(back.UpdateCount(), 0);
}

TEST(DataTreePictures, LoadedFromJpgResourcesOrNone)
{
    TElXTreeDataTreeList list;
    auto& missing = list.AddItem();
    missing.SetPictureName(QStringLiteral("NoSuchPictureAnywhere"));
    // Given a picture beforehand, so that the null picture below proves that a failed lookup
    // clears the old one.
    missing.SetPicture(QPixmap(4, 4));
    // Placed under the entry with the missing picture, to show that loading goes on into the
    // children after a failure.
    auto& logo = static_cast<TElXTreeDataTreeItem&>(missing.GetChildList().Add());
    logo.SetPictureName(QStringLiteral("orvo_logo"));
    LoadDataTreePictures(list);
    EXPECT_TRUE(missing.GetPicture().isNull());
    EXPECT_FALSE(logo.GetPicture().isNull());
}
