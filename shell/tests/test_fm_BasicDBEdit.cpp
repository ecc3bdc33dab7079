// The edit form bases against a real domain object: the audit entry on a
// fresh database.
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/un_SecureAction.h"

#include "database/BackOfficeDatabase.h"
#include "testing/FreshDatabase.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "core/domain/un_AuditEntries.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// An audit entry that refuses an empty entity name.
class IOrvoCheckedAuditEntry : public virtual IOrvoAuditEntry {
public:
    // Identifies the checked entry to the object factory. The form's GetDefinition returns the
    // same IID, which is how the edited entity comes to have the validation below.
    static inline const QUuid IID{QStringLiteral("{0B8D1B5E-6E0A-4B55-9E0B-2B7C6B1D9A31}")};
};

// Virtual inheritance gives both bases one shared IOrvoAuditEntry, so the accessors of
// TOrvoAuditEntry also implement the checked interface.
class TCheckedAuditEntry : public TOrvoAuditEntry, public virtual IOrvoCheckedAuditEntry {
public:
    // Throws on an empty name, which stops a save before anything is written.
    void Validate() override
    {
        if (GetEntityName().isEmpty())
            throw ECannotBeEmpty(QStringLiteral("Entity name"));
    }
};

// The form implements the entity's interface over its controls.
class TfmAuditEntryEdit : public TfmBasicDBEdit, public virtual IOrvoAuditEntry {
public:
    // The edits are the storage behind the form's accessors, so they must exist before an entity
    // is copied in or out.
    TfmAuditEntryEdit()
    {
        edEntityName = new QLineEdit(this);
        edAuditType = new QLineEdit(this);
        edWSID = new QLineEdit(this);
        MainLayout()->addWidget(edEntityName);
        MainLayout()->addWidget(edAuditType);
        MainLayout()->addWidget(edWSID);
    }
    TfmBasicDBEditDef GetDefinition() const override
    {
        return {DataInterfaceClassOf<TOrvoAuditEntries>(), IOrvoCheckedAuditEntry::IID};
    }
    // The base copies its own part first, then the audit fields go through the setters into the
    // controls. The cast to a reference throws std::bad_cast if the source is not an audit entry.
    void Copy_(const IOrvoPersistentObject& Src) override
    {
        TfmBasicDBEdit::Copy_(Src);
        CopyOrvoAuditEntry(dynamic_cast<const IOrvoAuditEntry&>(Src), *this);
    }
    void InitControls() override { ++InitControlsRuns; }

    // An empty edit stands for -1, and the setter turns -1 back into an empty edit, so an unset
    // type survives the round trip. "7" gives 7; text that is not a number gives 0, as toInt does
    // on failure.
    int GetAuditTypeID() const override { return edAuditType->text().isEmpty() ? -1 : edAuditType->text().toInt(); }
    void SetAuditTypeID(int Value) override { edAuditType->setText(Value == -1 ? QString() : QString::number(Value)); }
    // The form has no control for the description or the time stamp, so these getters return fixed
    // neutral values.
    QString GetDescription() const override { return {}; }
    QString GetEntityName() const override { return edEntityName->text(); }
    void SetEntityName(const QString& Value) override { edEntityName->setText(Value); }
    rtl::TDateTime GetTimeStamped() const override { return 0; }
    // No control shows the user ID, so a field carries it; without that, copying an entity in and
    // out would lose it.
    QString GetUserID() const override { return FUserID; }
    void SetUserID(const QString& Value) override { FUserID = Value; }
    QString GetWSID() const override { return edWSID->text(); }
    void SetWSID(const QString& Value) override { edWSID->setText(Value); }

    QLineEdit* edEntityName;
    QLineEdit* edAuditType;
    QLineEdit* edWSID;
    int InitControlsRuns = 0;
    QString FUserID;
};

// Counts the runs of its insert handler (descendants prepare defaults there).
class TfmAuditEntryInsert : public TfmAuditEntryEdit {
public:
    TfmAuditEntryInsert()
    {
        // Replaces the insert handler to supply a default name. It runs when an insert form opens
        // and again on Undo, which InsertRuns makes visible.
        actInsert->OnExecute = [this](TSecureAction&) {
            ++InsertRuns;
            SetEntityName(QStringLiteral("New entry"));
        };
    }
    int InsertRuns = 0;
};

class BasicEditTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // Database and domain classes are registered before the base fixture sets up; the row can
        // only be inserted afterwards, when Db() is available.
        RegisterBackOfficeDatabase();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        TOrvoDomainObjectFactory::RegisterClass<IOrvoCheckedAuditEntry, TCheckedAuditEntry>();
        OrvoDbTest::SetUp();
        // The one known row: tests load ID 10 and compare against 'Invoice' and 'ws1', so changing
        // these values breaks their expectations.
        Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditID, AuditTypeID, EntityName, WSID) "
                                    "values (10, 5, 'Invoice', 'ws1')"));
    }
    void TearDown() override
    {
        // Releases the members of the session globals while the base fixture's database is still
        // in place.
        OrvoGlobals().FreeMembers();
        OrvoDbTest::TearDown();
    }
    // Reads the table directly, so a check does not depend on what the form or its entity believes
    // was saved.
    QVariant Scalar(const QString& sql) { return Db().ExecSQLScalar(sql); }
};

TEST_F(BasicEditTest, ToolbarActionsAsTheFormShowsThem)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    // A table of expected values keeps the checks alike for the four actions. Preview is the one
    // that starts disabled.
    struct Row {
        TSecureAction* Action;
        const char* Caption;
        const char* Hint;
        bool Enabled;
    } rows[] = {
        {f->actSave, "&Save", "Save information and close form", true},
        {f->actCancel, "&Cancel", "Close form without saving changes", true},
        {f->actUndo, "&Undo", "Undo changes to information", true},
        {f->actPreview, "Pre&view", "Preview form information", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.Action->text(), QString::fromUtf8(r.Caption));
        EXPECT_EQ(r.Action->GetHint(), QString::fromUtf8(r.Hint));
        EXPECT_EQ(r.Action->isEnabled(), r.Enabled) << r.Caption;
        EXPECT_EQ(r.Action->GetSecurityID(), -1);
    }
    EXPECT_EQ(f->tbtSave->defaultAction(), f->actSave);
    // Create has run InitControls once, although the form has not been shown.
    EXPECT_EQ(f->InitControlsRuns, 1);
    EXPECT_EQ(f->GetRemainOpenAfterSave(), false);
}

TEST_F(BasicEditTest, BeforeShowingTheControlsHoldANewObject)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    // An ID of -1 marks an object without a database row.
    EXPECT_EQ(f->GetID(), -1);
    EXPECT_EQ(f->GetEntity()->GetID(), -1);
    EXPECT_EQ(f->edEntityName->text(), QString());
    // Modify is the mode a form starts in, even while it holds a new object, so an insert has to
    // be asked for explicitly.
    EXPECT_EQ(f->DataModule()->GetDataMode(), TUpdateKind::ukModify);
}

TEST_F(BasicEditTest, ModifyLoadsOnShowAndSaveWritesAndClosesWithOK)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    f->DataModule()->SetDataMode(TUpdateKind::ukModify);
    // Sets the ID but does not read the row; loading happens when the form is shown, so mode and
    // ID come first.
    f->SetID(10);
    uitest::ModalResponder modal;
    // The dialog is announced by its base class, so the handler casts down to reach the edits. A
    // different form would fail there with std::bad_cast.
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryEdit&>(d);
        EXPECT_EQ(form.edEntityName->text(), QStringLiteral("Invoice"));
        // The debug ID follows the loaded record, so the debug key of the base window shows 10 for
        // this row.
        EXPECT_EQ(form.GetDebugID(), 10);
        form.edEntityName->setText(QStringLiteral("Statement"));
        form.actSave->trigger();
    });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit where AuditID = 10")).toString(),
              QStringLiteral("Statement"));
    EXPECT_EQ(f->GetID(), 10);
    // Closing a modal form hides it; the caller frees it.
    EXPECT_FALSE(f->isVisible());
}

TEST_F(BasicEditTest, ShowInModeOpensOnTheRowAfterItsPreparationAndSaysWhetherItWasSaved)
{
    // Modify: the row's ID before the preparation, OK saved.
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    // Starts at 0 so that the 10 checked later can only come from the preparation callback. That
    // callback runs after the ID is set and before the dialog opens.
    int idWhenPrepared = 0;
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryEdit&>(d);
        EXPECT_EQ(form.edEntityName->text(), QStringLiteral("Invoice"));
        form.edEntityName->setText(QStringLiteral("Statement"));
        form.actSave->trigger();
    });
    // Sets mode and ID, runs the callback, shows the form modally and returns true when it was
    // closed by a save.
    EXPECT_TRUE(f->ShowInMode(TUpdateKind::ukModify, 10, [&] { idWhenPrepared = f->GetID(); }));
    EXPECT_EQ(idWhenPrepared, 10);
    EXPECT_EQ(f->DataModule()->GetDataMode(), TUpdateKind::ukModify);
    EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit where AuditID = 10")).toString(),
              QStringLiteral("Statement"));

    // Insert: no ID is taken; Cancel is no save.
    std::unique_ptr<TfmAuditEntryInsert> g(TfmBasic::Create<TfmAuditEntryInsert>());
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryInsert&>(d);
        EXPECT_EQ(form.InsertRuns, 1);
        form.actCancel->trigger();
    });
    // The 10 passed along is ignored in insert mode: the ID stays -1, since the form was cancelled
    // before a row existed.
    EXPECT_FALSE(g->ShowInMode(TUpdateKind::ukInsert, 10));
    EXPECT_EQ(g->GetID(), -1);
    EXPECT_EQ(g->DataModule()->GetDataMode(), TUpdateKind::ukInsert);
}

TEST_F(BasicEditTest, EscCancelsWithoutSavingAndF5DiscardsChanges)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    f->SetID(10);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryEdit&>(d);
        form.edEntityName->setText(QStringLiteral("Changed"));
        // F5 is pressed inside the edit and still acts on the whole form: the typed text is
        // dropped and "Invoice" is back.
        uitest::TypeKey(*form.edEntityName, Qt::Key_F5);
        EXPECT_EQ(form.edEntityName->text(), QStringLiteral("Invoice"));
        form.edEntityName->setText(QStringLiteral("Changed again"));
        // The second change is pending when Esc closes the form, so the database check below shows
        // that it was not saved.
        uitest::TypeKey(*form.edEntityName, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit where AuditID = 10")).toString(),
              QStringLiteral("Invoice"));
}

TEST_F(BasicEditTest, InsertRunsTheInsertHandlerAndTheNewIDComesBack)
{
    std::unique_ptr<TfmAuditEntryInsert> f(TfmBasic::Create<TfmAuditEntryInsert>());
    f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryInsert&>(d);
        // Showing the form in insert mode has already run the handler once.
        EXPECT_EQ(form.InsertRuns, 1);
        // This text is lost to the Undo below, which is why the saved row is expected to hold "New
        // entry" and not "Typed".
        form.edEntityName->setText(QStringLiteral("Typed"));
        // Undo in insert mode runs the insert handler again and reads no record.
        form.actUndo->trigger();
        EXPECT_EQ(form.InsertRuns, 2);
        EXPECT_EQ(form.edEntityName->text(), QStringLiteral("New entry"));
        form.edAuditType->setText(QStringLiteral("7"));
        form.actSave->trigger();
    });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrOk);
    // Row 10 was the sole row, so the new key must be higher. This is an assertion because the
    // query below is built from that ID.
    ASSERT_GT(f->GetID(), 10);
    // The key made by the database must reach the entity as well as the form.
    EXPECT_EQ(f->GetEntity()->GetID(), f->GetID());
    EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit where AuditID = %1").arg(f->GetID())).toString(),
              QStringLiteral("New entry"));
}

TEST_F(BasicEditTest, RemainOpenAfterSaveShowsWhatTheDatabaseHolds)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    // Save now keeps the dialog open and refreshes the controls from the stored row, where it
    // would otherwise close with OK.
    f->SetRemainOpenAfterSave(true);
    f->SetID(10);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryEdit&>(d);
        form.edWSID->setText(QStringLiteral("   "));   // stored as NULL, read back empty
        form.edEntityName->setText(QStringLiteral("Kept open"));
        form.actSave->trigger();
        EXPECT_TRUE(form.isVisible());
        // The three blanks typed above are gone, which proves that the control was filled again
        // from the database and does not merely keep the input.
        EXPECT_EQ(form.edWSID->text(), QString());
        EXPECT_EQ(form.edEntityName->text(), QStringLiteral("Kept open"));
        form.actCancel->trigger();
    });
    // The result tells how the form was closed, not whether something was saved: the row has been
    // written, yet the answer is Cancel.
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_TRUE(Scalar(QStringLiteral("select WSID from dbo.Audit where AuditID = 10")).isNull());
}

TEST_F(BasicEditTest, ValidationErrorLeavesTheDialogOpenWithTheInput)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    f->SetID(10);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicDBEdit>([](TfmBasicDBEdit& d) {
        auto& form = dynamic_cast<TfmAuditEntryEdit&>(d);
        form.edEntityName->clear();
        form.edWSID->setText(QStringLiteral("typed"));
        // Save is called directly, not through its action, so that the exception reaches the test
        // and its type can be checked.
        EXPECT_THROW(form.Save(), ECannotBeEmpty);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.edWSID->text(), QStringLiteral("typed"));
        form.actCancel->trigger();
    });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    // Still 'ws1': the refused save wrote no field, not even the valid one.
    EXPECT_EQ(Scalar(QStringLiteral("select WSID from dbo.Audit where AuditID = 10")).toString(), QStringLiteral("ws1"));
}

TEST_F(BasicEditTest, DeleteModeShowsTheRecordThenRefuses)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    f->DataModule()->SetDataMode(TUpdateKind::ukDelete);
    f->SetID(10);
    // No dialog is queued, as ShowModal is expected to throw instead of opening one.
    uitest::ModalResponder modal;   // the refusal comes before the dialog shows
    try {
        f->ShowModal();
        FAIL() << "no exception";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("You are not allowed to delete!"));
    }
    // The record was read before the refusal, so the controls hold row 10 while the form stays
    // hidden.
    EXPECT_EQ(f->edEntityName->text(), QStringLiteral("Invoice"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Audit")).toInt(), 1);
}

TEST_F(BasicEditTest, LoadingAMissingRecordRaisesTheDomainError)
{
    std::unique_ptr<TfmAuditEntryEdit> f(TfmBasic::Create<TfmAuditEntryEdit>());
    // No row 999 exists, so the load raises an error and does not quietly leave a new object in
    // the form.
    EXPECT_THROW(f->Load(999), EDataSetIsEmpty);
}

TEST(BasicEdit, SaveClosesWithOKAndLoadOnlySetsTheID)
{
    std::unique_ptr<TfmBasicEdit> f(TfmBasic::Create<TfmBasicEdit>());
    EXPECT_EQ(f->GetID(), -1);
    // Without a database behind it, Load in this base class stores the ID and reads nothing, so 5
    // need not exist anywhere.
    f->Load(5);
    EXPECT_EQ(f->GetID(), 5);
    uitest::ModalResponder modal;
    // Saving has nothing to write here and simply ends the modal loop with OK.
    modal.ExpectDialog<TfmBasicEdit>([](TfmBasicEdit& d) { d.actSave->trigger(); });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrOk);
}

} // namespace
