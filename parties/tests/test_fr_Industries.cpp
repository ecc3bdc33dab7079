// The industry tree over a fresh database: the editor's rules for names
// (duplicates and letter case), its moves, its immediate deletes, its save in
// one transaction (a new industry before its new sub-industries), and the
// picker's Select.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/industries/fm_Industries.h"
#include "parties/industries/fm_IndustriesEdit.h"
#include "parties/industries/fr_Industries.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/fm_EditSubindustry.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Drives the industry tree frame, its window and the picker against a small seeded tree, and
// compares the outcome as text or by SQL. Adding, renaming and moving change the tree in memory,
// and Save writes those changes in one go, while deleting a stored item reaches the database at
// once. Items not yet stored carry the ID -1. Refused edits surface as exceptions, whose text
// ErrorOf hands back for comparison. Dialogs are answered through a responder that has to be
// prepared before the action is run.
class IndustriesTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // Finance has no sub-industries, so it serves as an empty target for moves and as an
        // industry that may be deleted.
        Db().ExecSQL(QStringLiteral("insert into dbo.Industry (ID, Description) values (1, 'Mining'), (2, 'Retail'), (3, 'Finance')"));
        // RETAIL sits under Retail and differs from it in letter case alone. It gives the
        // duplicate tests a name that clashes with another sub-industry spelling, but not with its
        // own parent.
        Db().ExecSQL(QStringLiteral("insert into dbo.SubIndustry (ID, Description, IndustryID) values "
                                    "(11, 'Gold', 1), (12, 'Coal', 1), (21, 'RETAIL', 2), (22, 'Grocers', 2)"));
    }
    // Reads the tables directly, so tests can tell what was stored from what is merely shown in
    // the tree.
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }

    // Creates the frame by itself, without its window; the two save tests use the window because
    // closing it is part of what they check.
    std::unique_ptr<TfrIndustries> Editor() { return std::unique_ptr<TfrIndustries>(TfrBasic::Create<TfrIndustries>()); }
    // The comparison respects case, which is what keeps "Retail" the industry apart from "RETAIL"
    // below it. The first match wins and a missing name gives null. Tests look an item up again
    // for each use, so no pointer is kept across a reload of the tree.
    static TIndustriesElTreeItem* Item(TfrBaseIndustries& Frame, const QString& Name)
    {
        for (ui::TreeItem* item : Frame.AnElTree->AllItems())
            if (item->Text() == Name)
                return static_cast<TIndustriesElTreeItem*>(item);
        return nullptr;
    }
    // Clears the selection first, so exactly one item is selected afterwards. The ASSERT leaves
    // this helper and not the calling test, which goes on after a missing name with nothing
    // selected.
    static void Select(TfrBaseIndustries& Frame, const QString& Name)
    {
        Frame.AnElTree->DeselectAll();
        TIndustriesElTreeItem* item = Item(Frame, Name);
        ASSERT_NE(item, nullptr) << Name.toStdString();
        item->SetSelected(true);
    }
    // Writes the whole tree as one line in display order, for example "Finance()
    // Mining(Coal,Gold)". One comparison then covers names, parents and order together.
    static QString Tree(TfrBaseIndustries& Frame)
    {
        QStringList industries;
        for (int i = 0; i < Frame.IndustryCount(); ++i) {
            QStringList subs;
            for (int s = 0; s < Frame.Industry(i)->ChildCount(); ++s)
                subs << Frame.Industry(i)->SubItem(s)->Text();
            industries << Frame.Industry(i)->Text() + QStringLiteral("(") + subs.join(QLatin1Char(',')) + QStringLiteral(")");
        }
        return industries.join(QLatin1Char(' '));
    }
    // Runs the action and answers with the error text ("" when none).
    static QString ErrorOf(const std::function<void()>& Run)
    {
        try {
            Run();
        } catch (const EOrvoException& e) {
            return e.Message();
        }
        return QString();
    }
    // Answers the sub-industry dialog with a name and an industry.
    static void AnswerSubindustry(uitest::ModalResponder& Modal, const QString& Name, const QString& Industry)
    {
        // Name and industry are captured by value because the handler runs later, when the
        // temporary strings passed by the caller are gone.
        Modal.ExpectDialog<TfmEditSubindustry>([Name, Industry](TfmEditSubindustry& d) {
            d.edtDescription->setText(Name);
            d.cboSubindustry->setCurrentIndex(d.cboSubindustry->findText(Industry));
            d.secaSave->Execute();
        });
    }
};

TEST_F(IndustriesTest, TreeLoadsBothLevelsAndOnlyTheEditorTicksSubIndustries)
{
    auto editor = Editor();
    EXPECT_EQ(editor->AnElTree->SectionText(0), QStringLiteral("Industry / Sub-industry"));
    // Both levels are ordered by name and not by ID: Finance has ID 3 yet comes first, and Coal
    // (12) stands before Gold (11).
    EXPECT_EQ(Tree(*editor), QStringLiteral("Finance() Mining(Coal,Gold) Retail(Grocers,RETAIL)"));
    EXPECT_EQ(Item(*editor, QStringLiteral("Coal"))->Id, 12);
    EXPECT_FALSE(Item(*editor, QStringLiteral("Mining"))->ShowCheckBox());
    EXPECT_TRUE(Item(*editor, QStringLiteral("Coal"))->ShowCheckBox());
    // Loading must not count as a change, or an untouched tree would appear to hold edits.
    EXPECT_FALSE(Item(*editor, QStringLiteral("Coal"))->HasChanged());
    EXPECT_EQ(editor->secaUndoAll->text(), QStringLiteral("Undo all chnages"));
    EXPECT_EQ(editor->secaUndoAll->iconText(), QStringLiteral("Undo all"));
    const QList<QAction*> menu = editor->pumElTree->actions();
    ASSERT_GE(menu.size(), 5);
    // Compares the first five entries in their order and leaves room for further ones behind them.
    EXPECT_EQ(menu.mid(0, 5), (QList<QAction*>{editor->secaAddIndustry, editor->secaAddSubindustry, editor->secaEdit,
                                               editor->secaDelete, editor->secaMoveMarked}));

    // The picker uses the base frame, which loads the same items but gives them no check boxes,
    // since it has no marked items to move.
    std::unique_ptr<TfrBaseIndustries> picker(TfrBasic::Create<TfrBaseIndustries>());
    EXPECT_FALSE(Item(*picker, QStringLiteral("Coal"))->ShowCheckBox());
}

TEST_F(IndustriesTest, RenamingAnIndustryRefusesAnotherIndustrysNameInAnyCaseButNotItsOwn)
{
    const struct {
        const char* Answer;
        const char* Error;
        const char* Name;   // the industry's text afterwards
    } cases[] = {
        {"retail", "Duplicate industry: \"retail\"!", "Mining"},
        {"MINING", "", "MINING"},
        {"   ", "Industry may not have a blank name!", "Mining"},
        {"Mining and quarrying", "", "Mining and quarrying"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Answer);
        // A new editor for each case reloads the stored tree, so a rename accepted in one case
        // cannot affect the next.
        auto editor = Editor();
        Select(*editor, QStringLiteral("Mining"));
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([&](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Industry: Mining "));
            EXPECT_EQ(d.labelText(), QStringLiteral("Name:"));
            EXPECT_EQ(d.textValue(), QStringLiteral("Mining"));
            EXPECT_EQ(d.findChild<QLineEdit*>()->maxLength(), 150);
            d.setTextValue(QString::fromLatin1(t.Answer));
            uitest::Press(d, "OK");
        });
        EXPECT_EQ(ErrorOf([&] { editor->secaEdit->Execute(); }), QString::fromLatin1(t.Error));
        // Index 1 is Mining, after Finance. "retail" collides with the other industry Retail and
        // is refused, while "MINING" matches nothing but the industry itself and is accepted.
        // After a refusal the old text must still be there.
        EXPECT_EQ(editor->Industry(1)->Text(), QString::fromLatin1(t.Name));
    }
}

TEST_F(IndustriesTest, AddingAnIndustryRefusesEmptyAndDuplicateNames)
{
    auto editor = Editor();
    const struct {
        const char* Answer;
        const char* Error;
    } cases[] = {{"", "Name may not be blank"}, {"fINANCE", "Duplicate industry: \"fINANCE\"!"}, {"Energy", ""}};
    uitest::ModalResponder modal;
    // All three answers go to the same editor. A refused one must leave nothing behind, which the
    // count below confirms: 3 stored industries plus Energy make 4.
    for (const auto& t : cases) {
        modal.ExpectDialog<QInputDialog>([&](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("New Industry"));
            EXPECT_EQ(d.labelText(), QStringLiteral("Industry:"));
            EXPECT_EQ(d.textValue(), QString());
            d.setTextValue(QString::fromLatin1(t.Answer));
            uitest::Press(d, "OK");
        });
        EXPECT_EQ(ErrorOf([&] { editor->secaAddIndustry->Execute(); }), QString::fromLatin1(t.Error)) << t.Answer;
    }
    ASSERT_NE(Item(*editor, QStringLiteral("Energy")), nullptr);
    // A new industry keeps -1 until it is saved, and the table still has its three rows.
    EXPECT_EQ(Item(*editor, QStringLiteral("Energy"))->Id, -1);
    EXPECT_EQ(editor->IndustryCount(), 4);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Industry")).toInt(), 3) << "nothing is written before Save";
}

TEST_F(IndustriesTest, SubIndustryNamesAreUniqueUnderTheirIndustryWithoutRegardToCase)
{
    auto editor = Editor();
    uitest::ModalResponder modal;
    Select(*editor, QStringLiteral("Grocers"));
    modal.ExpectDialog<TfmEditSubindustry>([](TfmEditSubindustry& d) {
        EXPECT_EQ(d.GetSubIndustry(), QString());
        EXPECT_EQ(d.cboSubindustry->currentText(), QStringLiteral("Retail")) << "a selected sub-industry starts at its industry";
        EXPECT_EQ(d.cboSubindustry->count(), 3);
        // "Retail" is compared with the sub-industry RETAIL and clashes with it when case is
        // ignored. The industry's own name plays no part in the clash.
        d.edtDescription->setText(QStringLiteral("Retail"));
        d.secaSave->Execute();
    });
    EXPECT_EQ(ErrorOf([&] { editor->secaAddSubindustry->Execute(); }),
              QStringLiteral("You may not have a duplicate sub-industry \"Retail\" under industry \"Retail\"!"));

    // Here the edited item collides with itself. This is stricter than the rule for industries,
    // where a change of case in the own name is accepted.
    Select(*editor, QStringLiteral("RETAIL"));
    AnswerSubindustry(modal, QStringLiteral("Retail"), QStringLiteral("Retail"));
    EXPECT_EQ(ErrorOf([&] { editor->secaEdit->Execute(); }),
              QStringLiteral("You may not have a duplicate sub-industry \"Retail\" under industry \"Retail\"!"))
        << "a change of letter case alone is refused";

    // One edit changes both the name and the parent: Gold becomes Jewellers and goes from Mining
    // to Retail.
    Select(*editor, QStringLiteral("Gold"));
    AnswerSubindustry(modal, QStringLiteral("Jewellers"), QStringLiteral("Retail"));
    EXPECT_EQ(ErrorOf([&] { editor->secaEdit->Execute(); }), QString());
    Select(*editor, QStringLiteral("Finance"));
    AnswerSubindustry(modal, QStringLiteral("Banks"), QStringLiteral("Finance"));
    EXPECT_EQ(ErrorOf([&] { editor->secaAddSubindustry->Execute(); }), QString());
    // Jewellers stands behind RETAIL, so an item that is moved is appended and the branch is not
    // sorted again.
    EXPECT_EQ(Tree(*editor), QStringLiteral("Finance(Banks) Mining(Coal) Retail(Grocers,RETAIL,Jewellers)"));
    EXPECT_TRUE(Item(*editor, QStringLiteral("Jewellers"))->HasChanged());
    // The ID is still Gold's 11, so Save can update that row rather than add another.
    EXPECT_EQ(Item(*editor, QStringLiteral("Jewellers"))->Id, 11) << "renamed and moved, still the stored row";
}

TEST_F(IndustriesTest, DraggingRefusesTheOwnIndustryAndANameTakenThere)
{
    auto editor = Editor();
    // CanDropOn is given the target alone and takes the dragged item from the selection, so Coal
    // has to be selected first.
    Select(*editor, QStringLiteral("Coal"));
    EXPECT_TRUE(editor->CanDropOn(Item(*editor, QStringLiteral("Retail"))));
    EXPECT_FALSE(editor->CanDropOn(Item(*editor, QStringLiteral("Grocers")))) << "only over an industry";
    EXPECT_EQ(ErrorOf([&] { editor->MoveSubindustryToIndustry(Item(*editor, QStringLiteral("Coal")), Item(*editor, QStringLiteral("Mining"))); }),
              QStringLiteral("Sub industry Coal is already under industry Mining"));
    // Written behind the editor's back, so the tree must be reloaded before it knows of the clash.
    // "coal" under Finance then blocks "Coal" from Mining, again without regard to case.
    Db().ExecSQL(QStringLiteral("insert into dbo.SubIndustry (ID, Description, IndustryID) values (31, 'coal', 3)"));
    editor->RefreshFrameData();
    EXPECT_EQ(ErrorOf([&] { editor->MoveSubindustryToIndustry(Item(*editor, QStringLiteral("Coal")), Item(*editor, QStringLiteral("Finance"))); }),
              QStringLiteral("Another sub-industry named Coal already exists under industry Finance"));
    // Mining is a top-level item and cannot be moved as a sub-industry. The method checks this
    // itself and does not rely on CanDropOn having been asked.
    EXPECT_EQ(ErrorOf([&] { editor->MoveSubindustryToIndustry(Item(*editor, QStringLiteral("Mining")), Item(*editor, QStringLiteral("Finance"))); }),
              QStringLiteral("TfrIndustries.MoveSubindustryToIndustry: SubIndusty.Level <> 1!"));
    // No name in Retail matches Gold, so the move goes through and Gold is appended. "coal" and
    // "Coal" may both exist as long as their industries differ.
    editor->MoveSubindustryToIndustry(Item(*editor, QStringLiteral("Gold")), Item(*editor, QStringLiteral("Retail")));
    EXPECT_EQ(Tree(*editor), QStringLiteral("Finance(coal) Mining(Coal) Retail(Grocers,RETAIL,Gold)"));
}

TEST_F(IndustriesTest, MovingTheTickedSubIndustriesAsksFirstAndRefusesDuplicates)
{
    auto editor = Editor();
    // Ticks and selection have separate roles: the ticked sub-industries are what moves, and the
    // selected industry is where they go.
    Item(*editor, QStringLiteral("Coal"))->SetChecked(true);
    Item(*editor, QStringLiteral("Grocers"))->SetChecked(true);
    Select(*editor, QStringLiteral("Finance"));
    const QString ask = QStringLiteral("This will move all checked sub-industries to the Finance industry.\r\nAre you sure?");
    uitest::ModalResponder modal;
    // Cancel must leave the tree as it was. The ticks survive too, since the second run moves the
    // same two items without ticking them again.
    modal.ExpectMessage(ask, ui::ModalResult::mrCancel);
    editor->secaMoveMarked->Execute();
    EXPECT_EQ(Tree(*editor), QStringLiteral("Finance() Mining(Coal,Gold) Retail(Grocers,RETAIL)"));
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtWarning);
    EXPECT_EQ(modal.Asked()[0].Buttons, (ui::MsgDlgButtons{ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel}));

    modal.ExpectMessage(ask, ui::ModalResult::mrYes);
    editor->secaMoveMarked->Execute();
    // The ticked items came from two industries, and each has left its old one.
    EXPECT_EQ(Tree(*editor), QStringLiteral("Finance(Coal,Grocers) Mining(Gold) Retail(RETAIL)"));

    // Puts "gold" under Retail beside the stored Gold under Mining. The earlier move was not
    // saved, so the reload restores the original parents and clears the way for this case.
    Db().ExecSQL(QStringLiteral("insert into dbo.SubIndustry (ID, Description, IndustryID) values (23, 'gold', 2)"));
    editor->RefreshFrameData();   // back to the stored tree
    // Neither name exists under Finance, yet the two clash with each other once both arrive there.
    // The check therefore has to cover the ticked items among themselves as well as those already
    // in the target.
    for (const char* name : {"Gold", "gold"})
        Item(*editor, QString::fromLatin1(name))->SetChecked(true);
    Select(*editor, QStringLiteral("Finance"));
    modal.ExpectMessage(ask, ui::ModalResult::mrYes);
    EXPECT_EQ(ErrorOf([&] { editor->secaMoveMarked->Execute(); }),
              QStringLiteral("Attemt to move a duplicate sub-industry gold under industry Finance!"));
    // The clash is found before gold is moved, so it still belongs to Retail.
    EXPECT_EQ(Item(*editor, QStringLiteral("gold"))->IndustryItem()->Text(), QStringLiteral("Retail")) << "nothing moved";
}

TEST_F(IndustriesTest, DeletingGoesToTheDatabaseAtOnceAndRefusesWhatIsInUse)
{
    // One customer refers to sub-industry 21, which is RETAIL; the others are not in use.
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, SubIndustryId) values (100, 'Acme', 21)"));
    auto editor = Editor();
    Select(*editor, QStringLiteral("Mining"));
    // The action's state follows the selection: it is off for Mining with its two sub-industries
    // and on for Finance, which has none.
    EXPECT_FALSE(editor->secaDelete->GetEnabled()) << "an industry with sub-industries is not offered";
    Select(*editor, QStringLiteral("Finance"));
    EXPECT_TRUE(editor->secaDelete->GetEnabled());

    Select(*editor, QStringLiteral("RETAIL"));
    // The refusal reaches the caller as an exception that wraps the reason, with its count of
    // customers, and the item must stay in the tree.
    EXPECT_EQ(ErrorOf([&] { editor->secaDelete->Execute(); }),
              QStringLiteral("Could not delete Sub-Industry.\r\n Message: The sub-industry is used by 1 customer(s)."));
    EXPECT_NE(Item(*editor, QStringLiteral("RETAIL")), nullptr);

    Select(*editor, QStringLiteral("Coal"));
    // Save is not run anywhere in this test. Coal disappears from the tree and from the table
    // through this one action.
    editor->secaDelete->Execute();
    EXPECT_EQ(Item(*editor, QStringLiteral("Coal")), nullptr);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.SubIndustry where ID = 12")).toInt(), 0);

    Select(*editor, QStringLiteral("Finance"));
    editor->secaDelete->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Industry where ID = 3")).toInt(), 0);

    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Energy"));
        uitest::Press(d, "OK");
    });
    editor->secaAddIndustry->Execute();
    // From here on a delete that hits an industry row would abort. The trigger is created after
    // Finance was deleted, because it would have stopped that delete too.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trNoIndustryDelete before delete on Industry begin select raise(abort, 'unexpected'); end"));
    Select(*editor, QStringLiteral("Energy"));
    // Energy has no stored row, so removing it must succeed with the trigger in place.
    editor->secaDelete->Execute();
    EXPECT_EQ(Item(*editor, QStringLiteral("Energy")), nullptr) << "a new item just leaves the tree";
}

TEST_F(IndustriesTest, SaveWritesANewIndustryBeforeItsNewSubIndustryAndClosesTheWindow)
{
    // The window frees itself when it closes.
    QPointer<TfmIndustriesEdit> window = TfmBasic::Create<TfmIndustriesEdit>();
    // Shown first, so that the visibility check at the end can tell a closed window from one that
    // was not opened.
    window->show();
    TfrIndustries& editor = *window->frIndustries;
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Energy"));
        uitest::Press(d, "OK");
    });
    editor.secaAddIndustry->Execute();
    // The dialog offers Energy although it exists in memory alone, so at this point parent and
    // child both have the ID -1.
    AnswerSubindustry(modal, QStringLiteral("Solar"), QStringLiteral("Energy"));
    editor.secaAddSubindustry->Execute();
    // Adds the other kind of dependence on the new industry: a stored sub-industry whose parent
    // has no ID yet.
    editor.MoveSubindustryToIndustry(Item(editor, QStringLiteral("Gold")), Item(editor, QStringLiteral("Energy")));

    editor.secaSave->Execute();
    const int energy = Cell(QStringLiteral("select ID from dbo.Industry where Description = 'Energy'")).toInt();
    // A missing row would read as 0. Being greater than 3, the ID belongs to a new row and is a
    // real value to compare the sub-industries with.
    ASSERT_GT(energy, 3);
    EXPECT_EQ(Cell(QStringLiteral("select IndustryID from dbo.SubIndustry where Description = 'Solar'")).toInt(), energy)
        << "the sub-industry is saved with its industry's new ID";
    EXPECT_EQ(Cell(QStringLiteral("select IndustryID from dbo.SubIndustry where ID = 11")).toInt(), energy) << "the moved one too";
    // Four seeded sub-industries plus Solar make five; Gold was moved and not copied.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.SubIndustry")).toInt(), 5);
    // The QPointer becomes null if the window has already been destroyed, so the test accepts a
    // deleted window as well as one that is closed but still exists.
    EXPECT_FALSE(window && window->isVisible()) << "a successful save closes the window";
    // Removes a window that is still waiting to be freed. If it is gone already the pointer is
    // null, and deleting null does nothing.
    delete window.data();
}

TEST_F(IndustriesTest, AFailedSaveWritesNothingAndKeepsEveryItemsID)
{
    // Makes the second step of the save fail: Energy is inserted first, then the insert of Solar
    // aborts. That leaves something for the rollback to undo.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trNoSolar before insert on SubIndustry when new.Description = 'Solar' "
                                "begin select raise(abort, 'no solar'); end"));
    // The window frees itself when it closes.
    QPointer<TfmIndustriesEdit> window = TfmBasic::Create<TfmIndustriesEdit>();
    window->show();
    TfrIndustries& editor = *window->frIndustries;
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Energy"));
        uitest::Press(d, "OK");
    });
    editor.secaAddIndustry->Execute();
    AnswerSubindustry(modal, QStringLiteral("Solar"), QStringLiteral("Energy"));
    editor.secaAddSubindustry->Execute();

    // The kind of exception is left open because the error starts in the database; what counts is
    // that it reaches the caller.
    EXPECT_ANY_THROW(editor.secaSave->Execute());
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Industry")).toInt(), 3) << "the industry written first is rolled back";
    // Energy had been written before the failure, so an ID taken over from that insert would point
    // to a row that no longer exists. Both items must still count as new, or a later save would
    // treat them as stored.
    EXPECT_EQ(Item(editor, QStringLiteral("Energy"))->Id, -1);
    EXPECT_EQ(Item(editor, QStringLiteral("Solar"))->Id, -1);
    EXPECT_TRUE(window->isVisible());
    // The failed save left the window open, so it does not free itself and the test has to delete
    // it.
    delete window.data();
}

TEST_F(IndustriesTest, PickerSelectsOnlyAStoredSubIndustry)
{
    std::unique_ptr<TfmIndustries> picker(TfmBasic::Create<TfmIndustries>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Industries"));
    EXPECT_FALSE(picker->secaSelect->GetEnabled()) << "nothing selected";
    // An industry gives its own ID but no sub-industry ID, and Select stays disabled because the
    // picker's result has to be a sub-industry.
    Select(*picker->frIndustries, QStringLiteral("Mining"));
    EXPECT_FALSE(picker->secaSelect->GetEnabled()) << "an industry";
    EXPECT_EQ(picker->SelectedIndustryID(), 1);
    EXPECT_EQ(picker->SelectedSubIndustryID(), -1);
    // Mining is still selected when the unknown ID is asked for. The call must clear that
    // selection too, so the industry ID falls back to -1.
    picker->SelectSubIndystryByID(99);
    EXPECT_EQ(picker->frIndustries->AnElTree->SelectedCount(), 0) << "an unknown ID leaves nothing selected";
    EXPECT_EQ(picker->SelectedIndustryID(), -1);

    // Selecting by ID enables Select just as a click in the tree would; 22 is Grocers under
    // Retail.
    picker->SelectSubIndystryByID(22);
    EXPECT_TRUE(picker->secaSelect->GetEnabled());
    uitest::ModalResponder modal;
    // Queued before ShowModal, which does not return until the dialog is closed. The handler
    // receives the picker itself and runs Select from inside.
    modal.ExpectDialog<TfmIndustries>([](TfmIndustries& d) { d.secaSelect->Execute(); });
    ASSERT_EQ(picker->ShowModal(), ui::ModalResult::mrOk);
    // The selection is read after the dialog has closed, as a caller of the picker does, so it has
    // to outlast the closing.
    EXPECT_EQ(picker->SelectedSubIndustryID(), 22);
    EXPECT_EQ(picker->SelectedSubIndustry(), QStringLiteral("Grocers"));
    EXPECT_EQ(picker->SelectedIndustry(), QStringLiteral("Retail"));
}

} // namespace
