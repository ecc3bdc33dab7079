// The contract update type windows and the two frames of the service form,
// on a fresh database: the category filter of the list, the sub-type editor
// with its exclusions saved in one transaction, the permission on the
// exclusion ticks, the changed ticks of the service side, and the allowed
// changes of service with their "Modified" column.
#include "catalogue/services/dm_Services.h"
#include "contracts/un_ContractsInit.h"
#include "contracts/updatetypes/fm_ContractUpdateTypes.h"
#include "contracts/updatetypes/fm_ViewContractUpdateTypes.h"
#include "contracts/updatetypes/fr_ContractUpdateTypeExcludedServices.h"
#include "contracts/updatetypes/fr_OutServiceAllowChangeContractTo.h"
#include "contracts/updatetypes/fr_OutServiceExcludedContractUpdateTypes.h"
#include "core/domain/un_Identity.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "core/functions/un_functions.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include "held_rights.h"

namespace {

// The fixture seeds a small catalogue in a fresh database and puts its own permission check,
// backed by the set Held, in place of the session's. Tests build a window or a bare frame, load
// it, change ticks through the control's model, save, and read the tables back as short strings.
// Two update types own three sub-types. Of the four services, three belong to an outbound group
// and one to an inbound group, so the service lists should show three rows.
class UpdateTypeWindowsTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterContractsDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        // The first window installs the session's permission set: before ours.
        InitializePermissionSet();
        // The earlier check is kept for TearDown to put back. The replacement captures this
        // fixture, so leaving it installed would let later code call into a destroyed object.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
        Exec("delete from dbo.ContractUpdateType");
        Exec("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'New line'), (3, 'Disconnection')");
        Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description, obsolete) values "
             "(10, 1, 'Upgrade', 0), (11, 1, 'Extra line', 0), (30, 3, 'Moved away', 0)");
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'SIMs', 1), (2, 'Contracts', 0)");
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, isActive) values "
             "(50, 'SIM lines', 1, 1), (40, 'Fibre', 2, 1), (41, 'Voice', 2, 1), (42, 'Bundles', 2, 1)");
        // One exclusion (sub-type 11, service 40) and one allowed change (40 to 41) give the tests
        // something that is already ticked on loading.
        Exec("insert into dbo.ContractUpdateSubTypeExcludedService (ContractUpdateSubTypeID, OutServiceID) values (11, 40)");
        Exec("insert into dbo.ContractServiceValidChange (ServiceIdFrom, ServiceIdTo) values (40, 41)");
    }
    void TearDown() override
    {
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QString Stored(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)).toString(); }
    // Folds the table into one sorted string, so a single comparison catches missing and surplus
    // rows alike. The seeded data reads "11/40".
    QString Exclusions()
    {
        return Stored("select group_concat(p, ' ') from (select ContractUpdateSubTypeID || '/' || OutServiceID as p "
                      "from dbo.ContractUpdateSubTypeExcludedService order by ContractUpdateSubTypeID, OutServiceID)");
    }
    // Works like Exclusions, with the direction of the change shown by the sign: the seeded data
    // reads "40>41".
    QString AllowedChanges()
    {
        return Stored("select group_concat(p, ' ') from (select ServiceIdFrom || '>' || ServiceIdTo as p "
                      "from dbo.ContractServiceValidChange order by ServiceIdFrom, ServiceIdTo)");
    }
    // Finds the first item with exactly this text and returns null if there is none. The tests use
    // the result without checking it, so the text must match a seeded description.
    static ui::TreeItem* Row(ui::TreeControl& Tree, const QString& Text)
    {
        for (ui::TreeItem* item : Tree.AllItems())
            if (item->Text() == Text)
                return item;
        return nullptr;
    }
    // Writes the check state through the model, the route Qt's own item delegate takes for a
    // click, so the control handles it as a tick by the user.
    static void Tick(ui::TreeControl& Tree, ui::TreeItem* Item, bool Checked)
    {
        Tree.model()->setData(Tree.indexFromItem(Item, 0), int(Checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    }
    static void Tick(ui::GridTreeControl& Grid, ui::GridRow* Row, bool Checked)
    {
        Grid.model()->setData(Grid.IndexOf(Row, 0), int(Checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    }

    // Right 365 governs the exclusion ticks; one test removes it to see them locked.
    std::set<int> Held{468, 365};
    TSecureActionList::TPermissionCheck FSavedCheck;
    // The permission walk reaches the frames' actions as at run time.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [](QObject& Object) {
        // Objects that are not secure actions are left alone and answered with false; for a secure
        // action the current check is applied before answering true.
        auto* action = qobject_cast<TSecureAction*>(&Object);
        if (!action)
            return false;
        TSecureAction::GetSecureActionList()->ApplyPermission(*action);
        return true;
    }};
};

TEST_F(UpdateTypeWindowsTest, TheAllFilterListsEverySubTypeAndACategoryOnlyItsOwn)
{
    std::unique_ptr<TfmViewContractUpdateTypes> list(TfmBasic::Create<TfmViewContractUpdateTypes>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Contract Update Types"));
    // Two update types plus the "<all>" entry make three.
    ASSERT_EQ(list->cboCategoryFilter->count(), 3);
    EXPECT_EQ(list->cboCategoryFilter->itemText(0), QStringLiteral("<all>"));
    EXPECT_EQ(list->cboCategoryFilter->currentIndex(), 0);
    // The wildcard matches any text, so only the category narrows the rows counted below.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    struct Case {
        const char* Category;
        int Rows;
    } cases[] = {{"<all>", 3}, {"New line", 2}, {"Disconnection", 1}};
    for (const Case& c : cases) {
        list->cboCategoryFilter->setCurrentIndex(list->cboCategoryFilter->findText(QString::fromLatin1(c.Category)));
        // The refresh action runs the query again for the category just chosen. The counts add up:
        // the two sub-types of "New line" and the one of "Disconnection" make the three under
        // "<all>".
        list->actRefresh->Execute();
        EXPECT_EQ(list->DataSource()->RecordCount(), c.Rows) << list->cboCategoryFilter->currentText().toStdString();
    }
    EXPECT_EQ(list->dbgView->ColumnTitle(list->dbgView->ColumnOfField(QStringLiteral("typeDescription"))),
              QStringLiteral("Category Description"));
}

// As the first day does it: "Add" in the list before any search, a sub-type
// typed under its update type and saved: the list shows it at once.
TEST_F(UpdateTypeWindowsTest, ASubTypeAddedBeforeAnySearchIsListedAtOnce)
{
    std::unique_ptr<TfmViewContractUpdateTypes> list(TfmBasic::Create<TfmViewContractUpdateTypes>());
    list->show();
    EXPECT_FALSE(list->DataSource()->Active()) << "nothing is queried before a search";
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractUpdateTypes>([](TfmContractUpdateTypes& d) {
        d.cboUpdateType->setCurrentIndex(d.cboUpdateType->findText(QStringLiteral("Disconnection")));
        // Typing key by key makes the edit box emit the signals it would for a user, which setText
        // does not do in full.
        QTest::keyClicks(d.eSubTypeDescription, QStringLiteral("Emigrated"));
        uitest::Press(d, QStringLiteral("Save"));
    });
    ASSERT_TRUE(uitest::Press(*list, QStringLiteral("Add")));
    ASSERT_TRUE(list->DataSource()->Active()) << "the list searched after the save";
    QStringList listed;
    db::DataSet* ds = list->DataSource();
    for (ds->First(); !ds->Eof(); ds->Next())
        listed << ds->FieldByName(QStringLiteral("SubTypeDescription")).AsString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Emigrated"))) << listed.join(QStringLiteral(", ")).toStdString();
    // The three seeded sub-types and the new one: the search that follows the save is not narrowed
    // to the added row.
    EXPECT_EQ(listed.size(), 4);
    list->close();
}

TEST_F(UpdateTypeWindowsTest, AnExistingSubTypeKeepsItsUpdateTypeAndSavesWithEveryExclusionRow)
{
    std::unique_ptr<TfmContractUpdateTypes> form(TfmBasic::Create<TfmContractUpdateTypes>());
    // The mode and the ID have to be set before DoDataModeAction, which uses both to load sub-type
    // 11 for editing.
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(11);
    form->DoDataModeAction();
    form->show();
    EXPECT_FALSE(form->cboUpdateType->isEnabled());
    EXPECT_EQ(form->cboUpdateType->currentText(), QStringLiteral("New line"));
    EXPECT_EQ(form->eSubTypeDescription->text(), QStringLiteral("Extra line"));
    ui::TreeControl& tree = *form->frContractUpdateTypeExcludedServices->AnElTree;
    // The service of the inbound group is left out, so three of the four seeded services appear.
    // "Fibre" is ticked because of the seeded exclusion 11/40.
    ASSERT_EQ(tree.TopCount(), 3) << "the outbound services";
    EXPECT_TRUE(Row(tree, QStringLiteral("Fibre"))->Checked());
    EXPECT_TRUE(Row(tree, QStringLiteral("Fibre"))->CheckBoxEnabled());

    Tick(tree, Row(tree, QStringLiteral("Fibre")), false);
    Tick(tree, Row(tree, QStringLiteral("Voice")), true);
    form->eSubTypeDescription->setText(QStringLiteral("Second line"));
    // Keeps the form from closing after the save, so the test can go on using it and hide it
    // itself.
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // Unticking "Fibre" removes 11/40 and ticking "Voice" adds 11/41, both in the same save as the
    // new description.
    EXPECT_EQ(Exclusions(), QStringLiteral("11/41"));
    EXPECT_EQ(Stored("select description from dbo.ContractUpdateSubType where contractUpdateSubTypeID = 11"),
              QStringLiteral("Second line"));
    form->hide();

    std::unique_ptr<TfmContractUpdateTypes> added(TfmBasic::Create<TfmContractUpdateTypes>());
    added->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    added->show();
    EXPECT_TRUE(added->cboUpdateType->isEnabled()) << "a new sub-type chooses its update type";
}

TEST_F(UpdateTypeWindowsTest, AFailedExclusionRollsTheSubTypeBackAndKeepsTheFormOpen)
{
    // The definition is copied, not referenced, because registering the refusing version under the
    // same name replaces the entry that was found.
    const dbengine::ProcedureDef real = *dbengine::FindProcedure(QStringLiteral("dbo.spUpdateContractUpdateTypeExcludedService"));
    dbengine::ProcedureDef refusing = real;
    refusing.Body = [](dbengine::ProcContext& c) { c.RaiseError(QStringLiteral("Exclusion refused.")); };
    dbengine::RegisterProcedure(refusing);
    // Puts the real procedure back even if an assertion or exception ends the test early; the
    // registry is shared and would otherwise keep refusing in later tests.
    struct Restore {
        const dbengine::ProcedureDef& Def;
        ~Restore() { dbengine::RegisterProcedure(Def); }
    } restore{real};

    std::unique_ptr<TfmContractUpdateTypes> form(TfmBasic::Create<TfmContractUpdateTypes>());
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->Load(-1);
    // Links the new sub-type to update type 3, "Disconnection".
    form->SetLinkID(3);
    form->eSubTypeDescription->setText(QStringLiteral("Emigrated"));
    EXPECT_THROW(form->Save(), db::EDatabaseError);
    // The sub-type is written in the same transaction as its exclusions, so the refusal must
    // remove it as well. The ID must also be -1 again: otherwise the next save would treat the
    // form as an existing sub-type whose row is gone.
    EXPECT_EQ(Stored("select count(*) from dbo.ContractUpdateSubType where description = 'Emigrated'"), QStringLiteral("0"));
    EXPECT_EQ(form->GetID(), -1) << "still a new sub-type";
    EXPECT_NE(form->result(), int(ui::ModalResult::mrOk));
    EXPECT_FALSE(Db().InTransaction());

    dbengine::RegisterProcedure(real);
    // The same form is saved again without reloading, which shows that the failed attempt left it
    // usable and that exactly one row results.
    form->Save();
    EXPECT_GT(form->GetID(), 0);
    EXPECT_EQ(Stored("select count(*) from dbo.ContractUpdateSubType where description = 'Emigrated'"), QStringLiteral("1"));
}

TEST_F(UpdateTypeWindowsTest, WithoutPermission365TheExclusionTicksShowButCannotChange)
{
    // The pass with the right held has to come first, because the second pass erases 365 and
    // nothing puts it back.
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        if (!held)
            Held.erase(365);
        TfrContractUpdateTypeExcludedServices subTypeSide;
        // The frame is constructed directly on the stack, so this step is called by hand before
        // the frame is used.
        subTypeSide.AfterConstruction();
        IntfCast<IIdentityDescriptionCheckable>(subTypeSide.GetListForTreeItem(nullptr)->Add())->setChecked(true);
        subTypeSide.CheckViewPerm();
        // Losing the right must not hide the data: the tick stays visible in both passes, and only
        // the check box is disabled.
        EXPECT_TRUE(subTypeSide.AnElTree->TopItem(0)->Checked());
        EXPECT_EQ(subTypeSide.AnElTree->TopItem(0)->CheckBoxEnabled(), held);

        TfrOutServiceExcludedContractUpdateTypes serviceSide;
        serviceSide.AfterConstruction();
        TdmServices().LoadOutServiceContractApplicableUpdateTypes(40, *serviceSide.TopLevelList());
        serviceSide.CheckViewPerm();
        for (ui::TreeItem* item : serviceSide.AnElTree->AllItems())
            EXPECT_EQ(item->CheckBoxEnabled(), held) << item->Text().toStdString();
    }
}

TEST_F(UpdateTypeWindowsTest, TheServiceSideGivesOnlyTheSubTypesWhoseTickChangedSinceTheSnapshot)
{
    TfrOutServiceExcludedContractUpdateTypes frame;
    frame.AfterConstruction();
    frame.BeginUpdate();
    TdmServices().LoadOutServiceContractApplicableUpdateTypes(40, *frame.TopLevelList());
    frame.EndUpdate();
    // The snapshot is taken after loading, so that the ticks read from the database count as the
    // starting state and not as changes.
    frame.SetWasChecked();
    ui::TreeControl& tree = *frame.AnElTree;
    // The top level holds the two update types, with the sub-types beneath them.
    ASSERT_EQ(tree.TopCount(), 2);
    EXPECT_TRUE(Row(tree, QStringLiteral("Extra line"))->Checked());
    EXPECT_EQ(frame.GetChangedItems()->Count(), 0);

    Tick(tree, Row(tree, QStringLiteral("Extra line")), false);
    Tick(tree, Row(tree, QStringLiteral("Upgrade")), true);
    // Two opposite ticks cancel out, since the comparison is with the snapshot and not with a log
    // of clicks. Sub-type 30 is therefore missing from the result.
    Tick(tree, Row(tree, QStringLiteral("Moved away")), true);
    Tick(tree, Row(tree, QStringLiteral("Moved away")), false);   // back as it was
    const IOwnedItemListPtr changed = frame.GetChangedItems();
    QStringList texts;
    for (int i = 0; i < changed->Count(); ++i) {
        const auto item = IntfCast<IIdentityDescriptionCheckable>(changed->Item(i));
        texts << QStringLiteral("%1%2").arg(item->getId()).arg(item->getChecked() ? '+' : '-');
    }
    // Sorting makes the check independent of the order in which the frame returns the items. Each
    // text is the ID with the new state, so "11-" means that sub-type 11 was unticked.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"10+", "11-"}));
}

TEST_F(UpdateTypeWindowsTest, AllowedChangesMarkModifiedRowsAndSaveThemButNeverTheServiceItself)
{
    TfrOutServiceAllowChangeContractTo frame;
    frame.AfterConstruction();
    frame.LoadForFromService(40);
    ui::GridTreeControl& grid = *frame.AnElXTree;
    // Service 40 itself, "Fibre", is among the three rows, which is why the save has to leave it
    // out.
    ASSERT_EQ(grid.TopCount(), 3) << "the outbound services";
    auto row = [&](const char* Name) -> ui::GridRow* {
        for (ui::GridRow* r : grid.AllRows())
            if (r->CellText(0) == QString::fromLatin1(Name))
                return r;
        return nullptr;
    };
    EXPECT_TRUE(row("Voice")->Checked());
    EXPECT_EQ(row("Voice")->CellText(1), QStringLiteral("Contracts"));

    Tick(grid, row("Bundles"), true);
    // Column 2 is the "Modified" column. It compares with the loaded state, so "Voice", unticked
    // and ticked again, goes back to blank.
    EXPECT_EQ(row("Bundles")->CellText(2), QStringLiteral("Yes"));
    Tick(grid, row("Voice"), false);
    Tick(grid, row("Voice"), true);
    EXPECT_EQ(row("Voice")->CellText(2), QString()) << "ticked back as loaded";
    Tick(grid, row("Fibre"), true);   // the service itself
    frame.Save();
    // The loaded 40>41 stays and 40>42 is added, but there is no 40>40 although its row was
    // ticked.
    EXPECT_EQ(AllowedChanges(), QStringLiteral("40>41 40>42"));

    // Neither -1 nor 0 names a stored service. Loading for them must also clear the three rows
    // left from service 40.
    for (int id : {-1, 0}) {
        frame.LoadForFromService(id);
        EXPECT_EQ(grid.TopCount(), 0) << id;
    }
}

} // namespace
