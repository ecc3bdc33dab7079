// The line-allocation exclusion catalogue over a fresh database: the data
// module's display order and two-level list, the picker's popup menu and
// boxes, the maintenance window's commands with the orders they send, and
// its main-menu row.
#include "testing/FreshDatabase.h"
#include "contracts/exclusions/dm_LineAllocationExclusion.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "contracts/exclusions/fr_SelectLineAllocationExclusion.h"
#include "contracts/exclusions/fr_ViewLineAllocationExclusionStatus.h"
#include "contracts/un_ContractsInit.h"
#include "core/domain/un_IDStrings.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include "held_rights.h"

namespace {

// Drives the exclusion catalogue from seeded rows up through the data module, the picker and the
// maintenance window. The base fixture inserts three statuses and three details for each test, and
// the window fixture builds its window on top of them. Window tests select a row by position,
// execute an action, and compare the whole tree as one string, so a wrong order, parent or name
// shows at once. Input dialogs are modal, so their answers are queued before the action runs. The
// menu test stands apart and only registers the forms and opens them from their rows.
class ExclusionTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // Must come first, since the lines below already work on Db().
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        // Stored display orders out of step with the descriptions, and one status without details.
        Db().ExecSQL(QStringLiteral("insert into dbo.LineAllocationExclusionStatus (id, Description, displayOrder) values "
                                    "(1, 'Short term', 1), (2, 'Long term', 0), (3, 'Pending', 1)"));
        // Each detail names a status inserted above, and Pending gets none. Travel and Repair tie
        // at order 0, so the description decides and Repair (12) comes before Travel (11), against
        // the order of their IDs.
        Db().ExecSQL(QStringLiteral("insert into dbo.LineAllocationExclusionDetail "
                                    "(id, Description, LineAllocationExclusionStatusID, displayOrder) values "
                                    "(11, 'Travel', 1, 0), (12, 'Repair', 1, 0), (21, 'Legal', 2, 0)"));
    }

    // "Status: detail, detail" per status, as the window shows them.
    static QString TreeText(TfrViewLineAllocationExclusionStatus& Frame)
    {
        QStringList statuses;
        for (int i = 0; i < Frame.AnElTree->TopCount(); ++i) {
            ui::TreeItem* status = Frame.AnElTree->TopItem(i);
            QStringList details;
            for (int d = 0; d < status->ChildCount(); ++d)
                details << status->Child(d)->Text();
            // The separator is added even without details, so an empty status reads "Pending: "
            // and the expected strings show two spaces before the next bar.
            statuses << status->Text() + QStringLiteral(": ") + details.join(QStringLiteral(", "));
        }
        return statuses.join(QStringLiteral(" | "));
    }
    // Queues the reply to the next input dialog and must be called before the action that opens
    // it, because that action does not return until the dialog closes. Shown is the text the
    // dialog must start with, empty when adding and the current name when editing; Typed replaces
    // it before OK is pressed.
    static void Answer(uitest::ModalResponder& Modal, const QString& Title, const QString& Prompt, const QString& Shown,
                       const QString& Typed)
    {
        // Captures by value because the handler runs after Answer has returned, when the temporary
        // strings passed to it are gone.
        Modal.ExpectDialog<QInputDialog>([=](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), Title);
            EXPECT_EQ(d.labelText(), Prompt);
            EXPECT_EQ(d.textValue(), Shown);
            EXPECT_EQ(d.findChild<QLineEdit*>()->maxLength(), 50);
            d.setTextValue(Typed);
            uitest::Press(d, "OK");
        });
    }
};

TEST_F(ExclusionTest, StatusesAndDetailsAreListedByDisplayOrderThenDescription)
{
    TdmLineAllocationExclusion dm;
    QStringList statuses;
    dm.LoadLineAllocationExclusions([&](int ID, int Order, const QString& Description) {
        statuses << QStringLiteral("%1:%2:%3").arg(ID).arg(Order).arg(Description);
    });
    // Long term leads with order 0. Pending and Short term tie at 1 and fall back to the
    // description, which puts ID 3 before ID 1.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("2:0:Long term"), QStringLiteral("3:1:Pending"),
                                     QStringLiteral("1:1:Short term")}));
    QStringList all;
    dm.LoadDetailForStatus(-1, [&](int ID, int, const QString&) { all << QString::number(ID); });
    // The three details share order 0, so the sequence is Legal, Repair, Travel.
    EXPECT_EQ(all, (QStringList{QStringLiteral("21"), QStringLiteral("12"), QStringLiteral("11")}))
        << "-1 gives every status's details";

    auto list = std::make_shared<TOrvoInterfacedIDStringListWithSubItems>();
    dm.LoadLineAllocationExclusionList(list);
    ASSERT_EQ(list->Count(), 3);
    auto shortTerm = IntfCast<IIDStringWithSubItems>(list->Item(2));
    EXPECT_EQ(shortTerm->getDescription(), QStringLiteral("Short term"));
    ASSERT_EQ(shortTerm->GetSubItems()->Count(), 2);
    EXPECT_EQ(IntfCast<IIDStringWithSubItems>(shortTerm->GetSubItems()->Item(0))->getId(), 12);
    // A status without details still has a sub-item list, an empty one, so callers can ask for its
    // count without a null check.
    EXPECT_EQ(IntfCast<IIDStringWithSubItems>(list->Item(1))->GetSubItems()->Count(), 0);
}

TEST_F(ExclusionTest, ThePickerOffersEveryStatusWithItsDetailsAndClear)
{
    std::unique_ptr<TfrSelectLineAllocationExclusion> picker(TfrBasic::Create<TfrSelectLineAllocationExclusion>());
    const QList<QAction*> items = picker->pumSelection->actions();
    // Three statuses plus Clear, which comes last.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Long term"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Pending"));
    EXPECT_EQ(items[1]->menu(), nullptr) << "a status without details has no sub-items";
    EXPECT_EQ(items[3], picker->secaClear);
    EXPECT_EQ(picker->secaSelect->GetSecurityID(), 297);
    EXPECT_EQ(picker->secaClear->GetSecurityID(), 297);

    // Pending is a plain action without a submenu, so it can be triggered like a detail; the
    // selection must still stay empty.
    items[1]->trigger();
    EXPECT_EQ(picker->GetDetailID(), -1) << "a status itself cannot be chosen";

    ASSERT_NE(items[2]->menu(), nullptr);
    items[2]->menu()->actions().at(1)->trigger();   // Short term / Travel
    EXPECT_EQ(picker->GetDetailID(), 11);
    EXPECT_EQ(picker->pnlDetail->text(), QStringLiteral("Travel"));
    EXPECT_EQ(picker->pnlDetail->GetID(), 11);
    EXPECT_EQ(picker->pnlStatus->text(), QStringLiteral("Short term"));
    EXPECT_EQ(picker->pnlStatus->GetID(), 1);

    // The ID is stored even though no such detail exists, so from here the ID and the boxes
    // disagree until a known ID or Clear brings them together.
    picker->SetDetailID(99);
    EXPECT_EQ(picker->GetDetailID(), 99);
    EXPECT_EQ(picker->pnlDetail->text(), QStringLiteral("Travel")) << "an unknown ID leaves the boxes as they were";

    // Given only a detail ID, the picker finds the status it belongs to by itself.
    picker->SetDetailID(21);
    EXPECT_EQ(picker->pnlStatus->text(), QStringLiteral("Long term"));

    picker->secaClear->Execute();
    EXPECT_EQ(picker->GetDetailID(), -1);
    EXPECT_EQ(picker->pnlStatus->text(), QString());
    // Clear resets the IDs held by the boxes as well as their texts, so neither keeps pointing at
    // the former choice.
    EXPECT_EQ(picker->pnlStatus->GetID(), -1);
    EXPECT_EQ(picker->pnlDetail->GetID(), -1);
}

class ExclusionWindowTest : public ExclusionTest {
protected:
    void SetUp() override
    {
        ExclusionTest::SetUp();
        // Created after the seeding because the window fills its tree as it is built; the tests
        // read the tree without asking for a load.
        Window.reset(TfmBasic::Create<TfmViewLineAllocationExclusionStatus>());
    }
    TfrViewLineAllocationExclusionStatus& Frame() { return *Window->frViewLineAllocationExclusionStatus; }
    // Status and Detail are positions in the tree as it stands now, not database IDs, so they
    // shift after a move or an insertion. A Detail of -1 selects the status itself.
    void Select(int Status, int Detail = -1)
    {
        ui::TreeItem* item = Frame().AnElTree->TopItem(Status);
        if (Detail >= 0)
            item = item->Child(Detail);
        // The old selection is cleared first, then selection and focus go to the same row, so the
        // two cannot point at different items.
        Frame().AnElTree->DeselectAll();
        item->SetSelected(true);
        Frame().AnElTree->SetItemFocused(item);
    }
    std::unique_ptr<TfmViewLineAllocationExclusionStatus> Window;
};

TEST_F(ExclusionWindowTest, TheWindowShowsTheCatalogueExpandedWithEditFollowingTheSelection)
{
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Line allocation Exclusion Status and Detail"));
    EXPECT_EQ(Frame().AnElTree->SectionText(0), QStringLiteral("Status \\ Detail"));
    EXPECT_EQ(TreeText(Frame()), QStringLiteral("Long term: Legal | Pending:  | Short term: Repair, Travel"));
    EXPECT_TRUE(Frame().AnElTree->TopItem(2)->isExpanded());
    QStringList menu;
    // Only the first six entries are compared; whatever follows the separator is left open.
    for (QAction* a : Frame().pumElTree->actions().mid(0, 6))
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Add Status"), QStringLiteral("Add Detail"), QStringLiteral("Move Up"),
                                 QStringLiteral("Move Down"), QStringLiteral("Delete"), QStringLiteral("-")}));
    // Nothing has been selected yet. Delete and Add Detail are merely disabled, while Edit is
    // hidden, since its caption depends on whether a status or a detail is selected.
    EXPECT_FALSE(Frame().secaDelete->isEnabled());
    EXPECT_FALSE(Frame().secaEdit->isVisible());
    EXPECT_FALSE(Frame().secaAddDetail->isEnabled());
    Select(2, 0);
    EXPECT_TRUE(Frame().secaEdit->isVisible());
    EXPECT_EQ(Frame().secaEdit->text(), QStringLiteral("Edit Detail"));
    Select(0);
    EXPECT_EQ(Frame().secaEdit->text(), QStringLiteral("Edit Status"));
    EXPECT_TRUE(Frame().secaAddDetail->isEnabled());
}

TEST_F(ExclusionWindowTest, TheCellsKeepTheirFixedPitchFontAndTheTitlesTakeTheGridsOwn)
{
    QTreeView& tree = *Frame().AnElTree;
    EXPECT_EQ(tree.font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(tree.font().pixelSize(), 11);
    // A default grid serves as the reference, so the titles are held to whatever font grids use
    // rather than to a fixed name.
    const ui::DataGrid grid;
    const QFont titles = tree.header()->font();
    const QFont gridTitles = grid.horizontalHeader()->font();
    EXPECT_EQ(titles.family(), gridTitles.family());
    // Both sizes are compared because a QFont is sized in points or in pixels and reports -1 for
    // the other; one check alone could match on -1 and miss a difference.
    EXPECT_EQ(titles.pointSizeF(), gridTitles.pointSizeF());
    EXPECT_EQ(titles.pixelSize(), gridTitles.pixelSize());
}

TEST_F(ExclusionWindowTest, MovesSendTheirPositionsAndTheServerKeepsThemInRange)
{
    // The cases build on each other: each position refers to the tree left by the case before, so
    // they cannot be reordered or removed singly. Up sends the position minus 1 and down the
    // position plus 2, meaning in front of the item now there: Long term at 0 goes down by sending
    // 2, in front of Pending, and lands at 1.
    const struct {
        int Status, Detail;
        bool Up;
        const char* Tree;
    } cases[] = {
        {0, -1, true, "Long term: Legal | Pending:  | Short term: Repair, Travel"},    // the first up: -1
        {2, -1, false, "Long term: Legal | Pending:  | Short term: Repair, Travel"},   // the last down: position + 2
        {2, -1, true, "Long term: Legal | Short term: Repair, Travel | Pending: "},
        {0, -1, false, "Short term: Repair, Travel | Long term: Legal | Pending: "},
        {0, 1, true, "Short term: Travel, Repair | Long term: Legal | Pending: "},
        {0, 0, false, "Short term: Repair, Travel | Long term: Legal | Pending: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tree);
        Select(c.Status, c.Detail);
        (c.Up ? Frame().secaMoveUp : Frame().secaMoveDown)->Execute();
        EXPECT_EQ(TreeText(Frame()), QString::fromLatin1(c.Tree));
    }
    Frame().AnElTree->DeselectAll();
    Frame().secaMoveUp->Execute();   // nothing selected: nothing happens
    EXPECT_EQ(TreeText(Frame()), QStringLiteral("Short term: Repair, Travel | Long term: Legal | Pending: "));
}

TEST_F(ExclusionWindowTest, AddingGoesBeforeTheSelectionOrLastAndEditingKeepsThePlace)
{
    uitest::ModalResponder modal;
    // With no selection there is nothing to insert before, so Zeta goes to the end.
    Frame().AnElTree->DeselectAll();
    Answer(modal, QStringLiteral("Add Status"), QStringLiteral("Status"), QString(), QStringLiteral("Zeta"));
    Frame().secaAddStatus->Execute();
    EXPECT_EQ(TreeText(Frame()), QStringLiteral("Long term: Legal | Pending:  | Short term: Repair, Travel | Zeta: "));

    // Position 1 is Pending, so Alpha takes its place and pushes it to 2.
    Select(1, -1);
    Answer(modal, QStringLiteral("Add Status"), QStringLiteral("Status"), QString(), QStringLiteral("Alpha"));
    Frame().secaAddStatus->Execute();
    EXPECT_EQ(TreeText(Frame()), QStringLiteral("Long term: Legal | Alpha:  | Pending:  | Short term: Repair, Travel | Zeta: "));

    // Short term has moved to position 3 behind Alpha, and its child 1 is Travel. The dialog title
    // still names the parent status although a detail is selected, and Abroad lands in front of
    // Travel.
    Select(3, 1);
    Answer(modal, QStringLiteral("Short term: Add Detail"), QStringLiteral("Detail"), QString(), QStringLiteral("Abroad"));
    Frame().secaAddDetail->Execute();
    EXPECT_EQ(TreeText(Frame()),
              QStringLiteral("Long term: Legal | Alpha:  | Pending:  | Short term: Repair, Abroad, Travel | Zeta: "));

    // With the status itself selected there is no detail to insert before, so Audit goes after
    // Legal.
    Select(0);
    Answer(modal, QStringLiteral("Long term: Add Detail"), QStringLiteral("Detail"), QString(), QStringLiteral("Audit"));
    Frame().secaAddDetail->Execute();
    // The first 25 characters end with the bar after Audit, which also shows that no further
    // detail follows it.
    EXPECT_EQ(TreeText(Frame()).left(25), QStringLiteral("Long term: Legal, Audit |"));

    Select(2);
    Answer(modal, QStringLiteral("Edit Status"), QStringLiteral("Status"), QStringLiteral("Pending"), QStringLiteral("Awaiting"));
    Frame().secaEdit->Execute();
    // Abroad has pushed Travel from child 1 to child 2. Neither rename moves its row, as the
    // expected tree below shows.
    Select(3, 2);
    Answer(modal, QStringLiteral("Edit Detail"), QStringLiteral("Detail"), QStringLiteral("Travel"), QStringLiteral("Trip"));
    Frame().secaEdit->Execute();
    EXPECT_EQ(TreeText(Frame()),
              QStringLiteral("Long term: Legal, Audit | Alpha:  | Awaiting:  | Short term: Repair, Abroad, Trip | Zeta: "));
}

TEST_F(ExclusionWindowTest, ADoubleClickEditsACancelledInputSavesNothingAndAServerErrorLeavesTheTree)
{
    uitest::ModalResponder modal;
    Select(0);
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Status"));
        d.reject();
    });
    // Calls the handler directly with an item and column 0 instead of simulating the mouse; it
    // must open the same dialog as the Edit action.
    Frame().AnElTree->OnDblClick(Frame().AnElTree->TopItem(0), 0);
    // Read from the database rather than the tree, since an unchanged tree alone would not show
    // that nothing was saved.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.LineAllocationExclusionStatus where id = 2")).toString(),
              QStringLiteral("Long term"));

    // Deleted behind the window's back: the tree still offers Legal, so the move is sent for a row
    // that no longer exists and the server refuses it.
    Db().ExecSQL(QStringLiteral("delete from dbo.LineAllocationExclusionDetail where id = 21"));
    Select(0, 0);
    // The error passes out of Execute to the caller, so the reload that follows a successful move
    // is not reached.
    EXPECT_THROW(Frame().secaMoveUp->Execute(), db::EDatabaseError);
    EXPECT_EQ(TreeText(Frame()), QStringLiteral("Long term: Legal | Pending:  | Short term: Repair, Travel"))
        << "not reloaded after the refusal";
}

class ContractsMenuTest : public orvotest::MenuRowTest {
protected:
    // Runs once for the suite, before its first test, because the rows open their windows by class
    // name and those classes must be registered by then.
    static void SetUpTestSuite()
    {
        RegisterContractsDomainClasses();
        RegisterContractsForms();
    }
};

TEST_F(ContractsMenuTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    // Each entry gives the action's name, its security ID, the class of the window it opens and
    // that window's title; a new menu row is covered by adding an entry.
    ExpectRowsOpenTheirWindows({
        {"secaLineAllocationExclusions", 472, "TfmViewLineAllocationExclusionStatus",
         "Line allocation Exclusion Status and Detail"},
        {"secaContractUpdateTypes", 468, "TfmViewContractUpdateTypes", "View Contract Update Types"},
        {"actMaintLines", 4, "TfmViewLines", "View Lines"},
    });
}

} // namespace
