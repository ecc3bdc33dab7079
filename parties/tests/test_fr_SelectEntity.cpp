// The grouping picker and the select-grouping dialog over a fresh database:
// the customer's groupings with the shared "<Other>" entry last, the ID asked
// for before loading, the "<Other>" life cycle from typing a name to the
// stored grouping, and the dialog that closes with OK only after its save.
#include "testing/FreshDatabase.h"
#include "parties/groupings/fm_SelectCustEntity.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/un_PartiesInit.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using orvotest::ErrorOf;

// Each test gets its own database, seeded with two customers and three groupings, and one picker
// that has not been loaded. A test must call Load before it looks at the entries.
class SelectEntityTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because Exec needs the database it provides. Customers are
        // inserted before the groupings that refer to them by CustID.
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName) values (51, 'Acme'), (52, 'Zenith')");
        // For customer 51 the ID order (Head office, Branch) is the reverse of the alphabetical
        // order, so a test can tell the stored order from the order shown in the picker.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values "
             "(10, 51, 'Head office'), (11, 51, 'Branch'), (20, 52, 'Zenith own')");
        Frame.reset(TfrBasic::Create<TfrSelectEntity>());
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    // Reads the table and not the picker, joining the names in ID order: "Head office, Branch" for
    // customer 51. A customer without groupings gives a null scalar, which becomes an empty
    // string.
    QString Groupings(int Cust)
    {
        return Db()
            .ExecSQLScalar(QStringLiteral("select group_concat(Description, ', ') from "
                                          "(select * from dbo.CustomerEntity where CustID = %1 order by ID)")
                               .arg(Cust))
            .toString();
    }
    // Returns the texts in the order the picker shows them, with "<Other>" included when it is
    // listed.
    QStringList Entries() const
    {
        QStringList texts;
        for (int i = 0; i < Frame->cbEntities->count(); ++i)
            texts << Frame->cbEntities->itemText(i);
        return texts;
    }
    // Picks "<Other>" through the combo box itself, as a user would, relying on it being the last
    // entry. On an empty list the index would be -1, which selects nothing, so Load has to come
    // first.
    void ChooseOther() { Frame->cbEntities->setCurrentIndex(Frame->cbEntities->count() - 1); }
    std::unique_ptr<TfrSelectEntity> Frame;
};

TEST_F(SelectEntityTest, ListsTheCustomersGroupingsThenOther)
{
    EXPECT_EQ(Frame->lblGrouping->text(), QStringLiteral("Grouping"));
    Frame->Load(51);
    EXPECT_EQ(Entries(), (QStringList{"Branch", "Head office", "<Other>"}));
    // After a Load with no ID asked for, -1 means no selection. It differs from 0, which is the ID
    // of the "<Other>" entry.
    EXPECT_EQ(Frame->GetEntityID(), -1) << "nothing selected";
    EXPECT_EQ(Frame->GetEntityDescr(), QString());
    EXPECT_FALSE(Frame->IsNewEntity());
    // The frame is never shown here, so isVisible would be false for each child whatever its
    // state. isHidden tells whether the box itself has been hidden.
    EXPECT_TRUE(Frame->edtOther->isHidden());
    EXPECT_FALSE(Frame->edtOther->isEnabled());
    EXPECT_FALSE(Frame->cbEntities->isEditable());

    Frame->SelectFirstItem();
    // The first item is Branch with ID 11, although ID 10 was stored before it, because the list
    // is sorted by description.
    EXPECT_EQ(Frame->GetEntityID(), 11);
    EXPECT_EQ(Frame->GetEntityDescr(), QStringLiteral("Branch"));
    Frame->Disable();
    EXPECT_FALSE(Frame->cbEntities->isEnabled());
    Frame->Enable();
    EXPECT_TRUE(Frame->cbEntities->isEnabled());

    // Loading another customer replaces the entries; nothing of customer 51 may remain.
    Frame->Load(52);
    EXPECT_EQ(Entries(), (QStringList{"Zenith own", "<Other>"}));
}

TEST_F(SelectEntityTest, NoCustomerGivesAnEmptyListWithoutOther)
{
    // The name is set while there is no entry to choose. It must survive the Load that follows and
    // come back without its outer spaces.
    Frame->SetNewEntityDescr(QStringLiteral("  Typed  "));
    Frame->Load(-1);
    EXPECT_EQ(Frame->cbEntities->count(), 0);
    EXPECT_EQ(Frame->GetEntityID(), -1);
    EXPECT_TRUE(Frame->IsNewEntity()) << "neither a selection nor an \"<Other>\" entry";
    EXPECT_EQ(Frame->GetEntityDescr(), QStringLiteral("Typed"));
    // Asking for 0 finds no "<Other>" entry in the empty list, so nothing becomes selected and the
    // Save below must write nothing, even though a name is waiting.
    Frame->SetEntityID(0);
    EXPECT_FALSE(Frame->IsOtherSelected());
    Frame->Save();
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch"));
}

// Before loading, the picker can only repeat the ID it was given and has no description for it.
// Load then looks the ID up among the customer's own entries, and an ID that is not there ends as
// -1.
TEST_F(SelectEntityTest, TheIDAskedForBeforeLoadingIsSelectedOnceLoaded)
{
    const struct {
        int Asked;
        int Selected;
        const char* Description;
    } cases[] = {
        {10, 10, "Head office"},
        {20, -1, ""},    // another customer's
        {-1, -1, ""},
    };
    for (const auto& c : cases) {
        // Each case has its own picker, so an ID asked for by one case cannot carry over into the
        // next.
        TfrSelectEntity frame;
        frame.SetEntityID(c.Asked);
        EXPECT_EQ(frame.GetEntityID(), c.Asked) << "before Load";
        EXPECT_EQ(frame.GetEntityDescr(), QString()) << "before Load";
        frame.Load(51);
        EXPECT_EQ(frame.GetEntityID(), c.Selected) << c.Asked;
        EXPECT_EQ(frame.GetEntityDescr(), QString::fromUtf8(c.Description)) << c.Asked;
        // The second Load rebuilds the list, and the selection has to come out the same: 10 is
        // selected again, while 20 stays refused because it belongs to customer 52.
        frame.Load(51);
        EXPECT_EQ(frame.GetEntityID(), c.Selected) << "a later Load asks again";
    }
}

TEST_F(SelectEntityTest, ChoosingOtherOpensTheNameBoxAndAnotherEntryClosesIt)
{
    Frame->Load(51);
    // 0 is the ID of "<Other>", so the entry can be chosen by ID like a stored grouping.
    Frame->SetEntityID(0);
    EXPECT_EQ(Frame->cbEntities->currentText(), QStringLiteral("<Other>"));
    EXPECT_TRUE(Frame->IsOtherSelected());
    EXPECT_TRUE(Frame->edtOther->isEnabled());
    EXPECT_TRUE(Frame->IsNewEntity());
    EXPECT_EQ(Frame->GetEntityID(), 0);

    // Leaving the box trims it; so does setting the text.
    QTest::keyClicks(Frame->edtOther, QStringLiteral("  North  "));
    // Return makes QLineEdit emit editingFinished, which plays the end of editing without moving
    // the focus.
    QTest::keyClick(Frame->edtOther, Qt::Key_Return);
    EXPECT_EQ(Frame->edtOther->text(), QStringLiteral("North"));
    EXPECT_EQ(Frame->GetEntityDescr(), QStringLiteral("North"));
    EXPECT_EQ(Frame->GetNewEntityDescr(), QStringLiteral("North"));
    Frame->SetNewEntityDescr(QStringLiteral(" South "));
    EXPECT_EQ(Frame->GetNewEntityDescr(), QStringLiteral("South"));

    // Index 1 is Head office in the sorted list. Moving to it drops the typed name, so the
    // description comes from the entry again and not from the box.
    Frame->cbEntities->setCurrentIndex(1);
    EXPECT_FALSE(Frame->IsOtherSelected());
    EXPECT_FALSE(Frame->edtOther->isEnabled());
    EXPECT_EQ(Frame->GetNewEntityDescr(), QString());
    EXPECT_EQ(Frame->GetEntityDescr(), QStringLiteral("Head office"));
}

TEST_F(SelectEntityTest, SavingATypedNameCreatesTheGroupingAndSelectsIt)
{
    Frame->Load(51);
    ChooseOther();
    // Setting the text directly skips the end of editing, so the trailing space is still there
    // when Save runs. The lookup of exactly 'North' below shows that the name is stored trimmed.
    Frame->edtOther->setText(QStringLiteral("North "));
    EXPECT_EQ(Frame->GetEntityID(), 0);
    Frame->Save();
    // The database assigns the new ID, so it is read back from the table for comparison with the
    // picker's selection.
    const int north = Db().ExecSQLScalar(QStringLiteral("select ID from dbo.CustomerEntity where Description = 'North'")).toInt();
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch, North"));
    // Save also refreshes the list: North appears in its alphabetical place, with "<Other>" still
    // last.
    EXPECT_EQ(Entries(), (QStringList{"Branch", "Head office", "North", "<Other>"}));
    EXPECT_EQ(Frame->GetEntityID(), north);
    EXPECT_EQ(Frame->GetEntityDescr(), QStringLiteral("North"));
    EXPECT_FALSE(Frame->IsOtherSelected());
    EXPECT_FALSE(Frame->edtOther->isEnabled());

    // With the box closed Save does nothing and keeps the selection.
    Frame->Save();
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch, North"));
    EXPECT_EQ(Frame->GetEntityID(), north);
}

// The typed name is compared without regard to case: "BRANCH" matches the stored "Branch", so Save
// selects ID 11 and adds no row.
TEST_F(SelectEntityTest, ANameTheCustomerHasAlreadyIsTakenNotAddedAgain)
{
    Frame->Load(51);
    ChooseOther();
    Frame->edtOther->setText(QStringLiteral("BRANCH"));
    Frame->Save();
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch"));
    EXPECT_EQ(Frame->GetEntityID(), 11);
    EXPECT_FALSE(Frame->IsOtherSelected());
}

TEST_F(SelectEntityTest, OtherWithoutANameIsRefused)
{
    Frame->Load(51);
    ChooseOther();
    for (const char* typed : {"", "   "}) {
        Frame->edtOther->setText(QString::fromUtf8(typed));
        // ErrorOf turns the exception from Save into its text for comparison. A name of spaces
        // only counts as no name, just like an empty one.
        EXPECT_EQ(ErrorOf([&] { Frame->Save(); }),
                  QStringLiteral("If \"<Other>\" is selected, a grouping description must be specified."))
            << '"' << typed << '"';
    }
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch"));
    // The refusal leaves "<Other>" selected, so the user can type a name and save again.
    EXPECT_TRUE(Frame->IsOtherSelected());
}

TEST_F(SelectEntityTest, AFailedInsertPassesOnAndIsNotRepeatedByTheNextSave)
{
    Frame->Load(53);   // no such customer yet
    ChooseOther();
    Frame->edtOther->setText(QStringLiteral("North"));
    // The error from the insert leaves Save unchanged, and the picker stays on "<Other>" with the
    // typed name still in its box.
    EXPECT_EQ(ErrorOf([&] { Frame->Save(); }), QStringLiteral("Customer 53 does not exist."));
    EXPECT_TRUE(Frame->IsOtherSelected());
    Exec("insert into dbo.Customer (CustID, AcctName) values (53, 'Late')");
    Frame->Save();
    // One "North" shows that the failed attempt left nothing pending; had it been repeated along
    // with the second Save, the result would be "North, North".
    EXPECT_EQ(Groupings(53), QStringLiteral("North"));
    EXPECT_EQ(Frame->GetEntityDescr(), QStringLiteral("North"));
}

TEST_F(SelectEntityTest, EveryPickerListsTheOneSharedOtherEntryWhileTheProgramRuns)
{
    TUnitLifecycle units;
    AddPartiesUnits(units);
    EXPECT_EQ(units.Names(), QStringList{"fr_SelectEntity"});
    units.Initialize();
    // A weak pointer watches the shared entry without keeping it alive. Each lock() below holds it
    // for one statement only, so the check after Finalize is not disturbed.
    const std::weak_ptr<const TOrvoEntityDescription> shared = TfrSelectEntity::OtherEntity();
    ASSERT_FALSE(shared.expired());
    EXPECT_EQ(shared.lock()->GetID(), 0);
    EXPECT_EQ(shared.lock()->GetCustID(), 0);
    EXPECT_EQ(shared.lock()->GetDescription(), QStringLiteral("<Other>"));
    {
        // The inner scope destroys both pickers before the units are finalized, so neither can be
        // using the shared entry when it is released.
        TfrSelectEntity first, second;
        first.Load(51);
        second.Load(52);
        // Each combo item carries the address of its entry object as a number. Equal addresses
        // prove that both pickers list one object and not two copies with the same text.
        const auto objectOf = [](TfrSelectEntity& f) { return f.cbEntities->itemData(f.cbEntities->count() - 1).value<quintptr>(); };
        EXPECT_EQ(objectOf(first), reinterpret_cast<quintptr>(shared.lock().get()));
        EXPECT_EQ(objectOf(second), objectOf(first));
        first.SetEntityID(0);
        first.edtOther->setText(QStringLiteral("North"));
        // Saving creates a grouping for customer 51 from the typed name. It must not rename the
        // shared entry, since the second picker is listing it at the same moment.
        first.Save();
        EXPECT_EQ(shared.lock()->GetDescription(), QStringLiteral("<Other>")) << "never changed";
    }
    units.Finalize();
    EXPECT_TRUE(shared.expired()) << "freed at exit";
}

// ---- the dialog

class SelectCustEntityDialogTest : public SelectEntityTest {
protected:
    QStringList Shown;
    // Collects the texts of handled errors in Shown. It is declared after Shown and so destroyed
    // before it, which keeps the list alive as long as the hook object.
    orvotest::ScopedHook<decltype(TfmBasic::HandleException)> FErrors{
        TfmBasic::HandleException, [this](const std::exception& e) { Shown << QString::fromUtf8(e.what()); }};
};

TEST_F(SelectCustEntityDialogTest, OkCreatesTheTypedGroupingBeforeTheCallerReadsIt)
{
    TfmSelectCustEntity dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Grouping:"));
    EXPECT_EQ(dialog.GetPromptCaption(), QStringLiteral("Grouping:"));
    // The caller's title and prompt are set before the dialog opens; the prompt ends up in the
    // picker's own label.
    dialog.setWindowTitle(QStringLiteral("Move 3 items"));
    dialog.SetPromptCaption(QStringLiteral("New grouping:"));
    EXPECT_EQ(dialog.frSelectEntity->lblGrouping->text(), QStringLiteral("New grouping:"));
    dialog.Load(51);
    // The response has to be queued before ShowModal, which does not return until the dialog
    // closes.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmSelectCustEntity>([](TfmSelectCustEntity& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Move 3 items"));
        d.frSelectEntity->SetEntityID(0);
        d.frSelectEntity->edtOther->setText(QStringLiteral("Returns"));
        d.bbtOK->click();
    });
    ASSERT_EQ(dialog.ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch, Returns"));
    // The picker outlives the modal run, so the caller reads the ID of the stored grouping from it
    // and no longer the 0 of "<Other>".
    EXPECT_EQ(dialog.frSelectEntity->GetEntityID(),
              Db().ExecSQLScalar(QStringLiteral("select ID from dbo.CustomerEntity where Description = 'Returns'")).toInt());
    EXPECT_EQ(Shown, QStringList());
}

TEST_F(SelectCustEntityDialogTest, AFailedSaveShowsTheErrorAndKeepsTheDialogOpen)
{
    TfmSelectCustEntity dialog;
    dialog.Load(51);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmSelectCustEntity>([this](TfmSelectCustEntity& d) {
        d.frSelectEntity->SetEntityID(0);
        // With no name typed, Save fails inside the click. The error goes to the handler, and the
        // dialog must not set a result.
        d.bbtOK->click();
        EXPECT_EQ(Shown, QStringList{"If \"<Other>\" is selected, a grouping description must be specified."});
        EXPECT_EQ(d.result(), 0) << "no result yet";
        // The dialog is still open after the failed save, so it has to be cancelled here or
        // ShowModal would never return.
        d.bbtCancel->click();
    });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(Groupings(51), QStringLiteral("Head office, Branch"));
}

} // namespace
