// The master status windows over a fresh database: the list with its "User
// Groups" tab, and the editor with its ticked groups, the "Modified?" column,
// the "Show Checked Only?" filter and the colour box.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/masterstatus/fm_CustCategoryStatus.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/un_PartiesInit.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Seeds two statuses and three user groups and gives the tests two ways in: OpenList for the list
// window and OpenEditor for a single status. The other helpers turn groups and rows into plain
// texts that can be compared whole.
class MasterStatusWindowTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Clears out the groups a fresh database brings along, so that the three added next are
        // the whole list and can be compared exactly. Their IDs do not follow the alphabet: Sales
        // is 7 but comes after Billing, 12.
        Exec("delete from dbo.GroupContactControl");
        Exec("insert into dbo.GroupContactControl (GroupID, Description) values (7, 'Sales'), (12, 'Billing'), (13, 'Stock')");
        // The window's right, held through one of the test's own groups.
        orvotest::ActWithRight(Db(), 7, 109);
        // The two rows differ on purpose. ACTIVE has a named colour, a stage and both flags set;
        // Potential has a colour given as a number, no stage and both flags off.
        Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, colour, CheckCustData, Stage, "
             "AllowForActiveContracts) values (1, 'ACTIVE', 'clGreen', 1, 3, 1), (2, 'Potential', '$00123456', 0, null, 0)");
        // ACTIVE belongs to Billing and Stock, Potential to Sales.
        Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (1, 12), (1, 13), (2, 7)");
    }
    // Makes every setting read as empty, already before SetUp runs.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Reads the saved links past the windows, as one text such as "12,13". The inner query sorts
    // by ID so that the text does not depend on the order in which rows were written.
    QString GroupsOf(int Status)
    {
        return Cell(QStringLiteral("select group_concat(GroupID, ',') from (select GroupID from dbo.CustCatStatGroup "
                                   "where CustCatStatID = %1 order by GroupID)")
                        .arg(Status))
            .toString();
    }

    // The list is filled by a search, so a pattern that matches any text is entered before Refresh
    // is run.
    std::unique_ptr<TfmViewCustCategoryStatuses> OpenList()
    {
        std::unique_ptr<TfmViewCustCategoryStatuses> list(TfmBasic::Create<TfmViewCustCategoryStatuses>());
        list->cboSearchText->setEditText(QStringLiteral("%"));
        list->actRefresh->Execute();
        return list;
    }
    // Mode and ID must be set before DoDataModeAction, which loads the status and its groups.
    static std::unique_ptr<TfmCustCategoryStatus> OpenEditor(int ID)
    {
        std::unique_ptr<TfmCustCategoryStatus> form(TfmBasic::Create<TfmCustCategoryStatus>());
        form->DataModule()->SetDataMode(TUpdateKind::ukModify);
        form->SetID(ID);
        form->DoDataModeAction();
        return form;
    }
    static QStringList ListedGroups(QTreeWidget* List)
    {
        QStringList texts;
        for (int i = 0; i < List->topLevelItemCount(); ++i)
            texts << List->topLevelItem(i)->text(0);
        return texts;
    }
    // "Text:checked:Modified?" of the rows shown.
    static QStringList ShownRows(ui::GridTreeControl* Tree)
    {
        QStringList rows;
        for (int i = 0; i < Tree->TopCount(); ++i) {
            ui::GridRow* row = Tree->TopRow(i);
            // The filter hides rows but leaves them in the tree, so hidden ones have to be skipped
            // here. An unticked, changed row reads "Stock:0:True".
            if (!row->Hidden())
                rows << QStringLiteral("%1:%2:%3").arg(row->CellText(0)).arg(row->Checked() ? 1 : 0).arg(row->CellText(1));
        }
        return rows;
    }
    // Hidden rows are searched as well, so a row can be found whether or not the filter shows it.
    // Gives nullptr when the text is not there.
    static ui::GridRow* RowOf(ui::GridTreeControl* Tree, const QString& Text)
    {
        for (int i = 0; i < Tree->TopCount(); ++i)
            if (Tree->TopRow(i)->CellText(0) == Text)
                return Tree->TopRow(i);
        return nullptr;
    }
    // A tick or untick as the user gives it.
    static void UserTick(ui::GridTreeControl* Tree, const QString& Text, bool Checked)
    {
        ui::GridRow* row = RowOf(Tree, Text);
        ASSERT_NE(row, nullptr) << Text.toStdString();
        // Goes through the model with the check state role, which is how a Qt view passes on a
        // click on a check box, so the reactions to a user's tick take place too.
        Tree->model()->setData(Tree->IndexOf(row, 0), int(Checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    }
};

TEST_F(MasterStatusWindowTest, ListShowsItsColumnsAndTheGroupsOfTheCurrentRow)
{
    auto list = OpenList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Customer Category Status"));
    EXPECT_EQ(list->pcDBSearchable->tabText(0), QStringLiteral("Statuses"));
    EXPECT_EQ(list->pcDBSearchable->tabText(1), QStringLiteral("User Groups"));
    EXPECT_EQ(list->lvUserGroups->headerItem()->text(0), QStringLiteral("User Groups"));
    const struct {
        const char* Field;
        const char* Title;
    } columns[] = {{"Description", "Description"},
                   {"Colour", "Colour"},
                   {"CheckCustData", "Check Cust Data?"},
                   {"AllowForActiveContracts", "Allow Active Contracts?"}};
    // Columns are looked up by field name, so their order in the grid does not matter; only their
    // presence and titles do.
    for (const auto& c : columns) {
        const int column = list->dbgView->ColumnOfField(QLatin1String(c.Field));
        ASSERT_GE(column, 0) << c.Field;
        EXPECT_EQ(list->dbgView->ColumnTitle(column), QLatin1String(c.Title));
    }

    // Moving to a row is enough to fill the groups tab; nothing has to be refreshed for that.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(ListedGroups(list->lvUserGroups), (QStringList{"Billing", "Stock"}));
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ListedGroups(list->lvUserGroups), (QStringList{"Sales"}));

    // Another user's change shows only after Refresh; a group added meanwhile
    // not even then.
    Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (2, 12)");
    // The second change is a group that did not exist when the window opened, linked to the same
    // status.
    Exec("insert into dbo.GroupContactControl (GroupID, Description) values (20, 'Added')");
    Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (2, 20)");
    // Leaves the row and returns to it, so that the tab is filled anew. It still shows Sales
    // alone, which means that the links were read earlier and not for each row.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), 1));
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ListedGroups(list->lvUserGroups), (QStringList{"Sales"}));
    list->actRefresh->Execute();
    // Located again because the refresh has reloaded the rows.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), 2));
    // The link to Billing has now been read, but the link to group 20 shows nothing, as the group
    // names are not read again by Refresh. The names come in alphabetical order, not by ID.
    EXPECT_EQ(ListedGroups(list->lvUserGroups), (QStringList{"Billing", "Sales"}));
}

TEST_F(MasterStatusWindowTest, EditorShowsTheStatusAndOnlyItsCheckedGroupsAtFirst)
{
    auto form = OpenEditor(1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer Category Status"));
    EXPECT_EQ(form->elxGroups->ColumnCaption(0),
              QStringLiteral("User Groups with Permission to change status to this (none means no restrictions)"));
    EXPECT_EQ(form->elxGroups->ColumnCaption(1), QStringLiteral("Modified?"));
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(form->speStage->value(), 3);
    EXPECT_TRUE(form->chkCheckCustData->isChecked());
    EXPECT_TRUE(form->chkAllowForActiveContracts->isChecked());
    // The stored name clGreen is turned into its colour value, and the box displays it without the
    // prefix.
    EXPECT_EQ(form->cbxColour->Selected(), 0x008000);
    EXPECT_EQ(form->cbxColour->currentText(), QStringLiteral("Green"));
    EXPECT_TRUE(form->chkShowCheckedOnly->isChecked());
    // The filter is on from the start, so Sales, which is not linked to this status, stays out of
    // sight.
    EXPECT_EQ(ShownRows(form->elxGroups), (QStringList{"Billing:1:False", "Stock:1:False"}));

    // A click is used instead of setChecked because it acts as the user would and also emits
    // clicked.
    form->chkShowCheckedOnly->click();
    EXPECT_EQ(ShownRows(form->elxGroups), (QStringList{"Billing:1:False", "Sales:0:False", "Stock:1:False"}));
}

TEST_F(MasterStatusWindowTest, UntickingMarksTheRowModifiedAndTheNextFilterPassHidesIt)
{
    auto form = OpenEditor(1);
    UserTick(form->elxGroups, QStringLiteral("Stock"), false);
    EXPECT_EQ(ShownRows(form->elxGroups), (QStringList{"Billing:1:False", "Stock:0:True"})) << "still shown until the filter runs";
    // Ticking the group again takes the mark back: "Modified?" compares the tick with the loaded
    // state and does not merely record that the row was touched.
    UserTick(form->elxGroups, QStringLiteral("Stock"), true);
    EXPECT_EQ(ShownRows(form->elxGroups), (QStringList{"Billing:1:False", "Stock:1:False"}));
    UserTick(form->elxGroups, QStringLiteral("Stock"), false);
    // The first click turns the filter off and the second turns it on again. Only that new pass
    // hides Stock, which has been unticked in the meantime.
    form->chkShowCheckedOnly->click();
    form->chkShowCheckedOnly->click();
    EXPECT_EQ(ShownRows(form->elxGroups), (QStringList{"Billing:1:False"}));

    // Keeps the form alive after the save, so that its reloaded rows can be looked at.
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // Stock, 13, has been removed and Billing, 12, has stayed.
    EXPECT_EQ(GroupsOf(1), QStringLiteral("12"));
    EXPECT_EQ(ShownRows(form->elxGroups), (QStringList{"Billing:1:False"})) << "reloaded: nothing modified";
}

TEST_F(MasterStatusWindowTest, SavingKeepsAColourWithoutANameAndAnEmptyStage)
{
    auto form = OpenEditor(2);
    // No name belongs to this colour, so the box shows the stored text itself.
    EXPECT_EQ(form->cbxColour->currentText(), QStringLiteral("$00123456"));
    // The spin box cannot be empty, so -1 stands for a stage that is null in the database, and the
    // save below has to turn it back into null.
    EXPECT_EQ(form->speStage->value(), -1);
    form->edtDescription->setText(QStringLiteral("Prospect"));
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // The coalesce is needed because joining a null with || would make the whole result null.
    EXPECT_EQ(Cell(QStringLiteral("select description || '|' || colour || '|' || coalesce(Stage, 'null') from dbo.CustCategoryStatus "
                                  "where custCategoryStatusID = 2"))
                  .toString(),
              QStringLiteral("Prospect|$00123456|null"));

    // A colour that has a name is saved by that name and not as a number.
    form->cbxColour->setCurrentIndex(form->cbxColour->IndexOfColor(rtl::clRed));
    form->actSave->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select colour from dbo.CustCategoryStatus where custCategoryStatusID = 2")).toString(),
              QStringLiteral("clRed"));
}

TEST_F(MasterStatusWindowTest, AddingAStatusOffersEveryGroupUntickedAndSavesTheTickedOnes)
{
    auto list = OpenList();
    uitest::ModalResponder modal;
    // Plays the user while the insert command below waits for the dialog. An ID of -1 marks a
    // status that has not been saved yet.
    modal.ExpectDialog<TfmCustCategoryStatus>([](TfmCustCategoryStatus& d) {
        EXPECT_EQ(d.GetID(), -1);
        EXPECT_EQ(ShownRows(d.elxGroups), QStringList()) << "nothing ticked, nothing shown";
        // With the filter on, a new status shows no group at all, so it has to be turned off
        // before anything can be ticked.
        d.chkShowCheckedOnly->click();
        EXPECT_EQ(ShownRows(d.elxGroups), (QStringList{"Billing:0:False", "Sales:0:False", "Stock:0:False"}));
        UserTick(d.elxGroups, QStringLiteral("Sales"), true);
        UserTick(d.elxGroups, QStringLiteral("Stock"), true);
        d.edtDescription->setText(QStringLiteral("Suspended"));
        d.speStage->setValue(5);
        // The form is not told to remain open, so this save also closes the dialog and lets the
        // insert command go on.
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    const int id = Cell(QStringLiteral("select custCategoryStatusID from dbo.CustCategoryStatus where description = 'Suspended'")).toInt();
    // IDs 1 and 2 are seeded, so a new status must have a higher one; a missing row would read as
    // 0.
    ASSERT_GT(id, 2);
    // The links are written under the ID that the new status has just received, for the two ticked
    // groups and not for Billing.
    EXPECT_EQ(GroupsOf(id), QStringLiteral("7,13"));
    EXPECT_EQ(Cell(QStringLiteral("select Stage from dbo.CustCategoryStatus where custCategoryStatusID = %1").arg(id)).toInt(), 5);
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), id)) << "the list reloads after OK";
    EXPECT_EQ(ListedGroups(list->lvUserGroups), (QStringList{"Sales", "Stock"}));
}

} // namespace
