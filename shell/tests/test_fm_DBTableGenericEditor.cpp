// The common-tables editor on a fresh database: the catalogue filters and
// their histories, the choice of table, and adding, renaming and deleting
// rows through the catalogue's IDs.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "database/BackOfficeDatabase.h"
#include "shell/lookups/fm_DBTableGenericEditor.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "testing/ui/ModalResponder.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QInputDialog>
#include <QToolButton>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Gives each test a form on a database where TaskStatus holds exactly two known rows. Tests work
// through the form's actions, then compare what its datasets show with what Cell reads straight
// from the tables.
class GenericTableEditorTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterBackOfficeDatabase(); }
    // The order matters: the base class provides the database, then come the acting user and the
    // rows, and the form is created last so that it starts with all of them in place.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("delete from dbo.TaskStatus"));
        // Inserted as Open, Closed but listed by description, so the form shows Closed (12) before
        // Open (11).
        Db().ExecSQL(QStringLiteral("insert into dbo.TaskStatus (TaskStatusID, description) values (11, 'Open'), (12, 'Closed')"));
        Form.reset(TfmBasic::Create<TfmDBTableGenericEditor>());
    }
    void TearDown() override
    {
        // The form works on the database, so it has to go before the base class tears that down.
        Form.reset();
        OrvoDbTest::TearDown();
    }
    TdmTableGenericEditor& Dm() { return Form->DataModule(); }
    QString Param(const char* Name) { return Dm().qryViewIdDescrTables->ParamByName(QLatin1String(Name)).AsString(); }
    // Reads the descriptions in the order shown. Edit and Delete act on the current row, so the
    // walk notes its number and goes back to it afterwards. A closed dataset gives an empty list,
    // just as an open one without rows does.
    QStringList Values()
    {
        QStringList out;
        db::DataSet& q = *Dm().qryViewIdDescrTableData;
        if (!q.Active())
            return out;
        const int current = q.RecNo();
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("Description")).AsString();
        if (current > 0)
            q.SetRecNo(current);
        return out;
    }
    // Moves to a table as a user's click would and refreshes the action states by hand, since no
    // event loop is running to do it. A failed ASSERT leaves only this helper, not the calling
    // test.
    void ChooseTable(const QString& TableName)
    {
        ASSERT_TRUE(Dm().qryViewIdDescrTables->Locate(QStringLiteral("TableName"), TableName)) << TableName.toStdString();
        Form->UpdateActions();
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Builds the handler that fills in and accepts an input dialog. Title and prompt are compared
    // only when given, but the initial text is compared each time, with an empty box as the
    // default, which is what Add shows. Everything is captured by value because the handler runs
    // later, when the dialog opens.
    static std::function<void(QInputDialog&)> Answer(const QString& Text, const QString& Title = {}, const QString& Prompt = {},
                                                     const QString& Initial = {})
    {
        return [=](QInputDialog& d) {
            if (!Title.isEmpty()) {
                EXPECT_EQ(d.windowTitle(), Title);
            }
            if (!Prompt.isEmpty()) {
                EXPECT_EQ(d.labelText(), Prompt);
            }
            EXPECT_EQ(d.textValue(), Initial);
            d.setTextValue(Text);
            uitest::Press(d, "OK");
        };
    }
    std::unique_ptr<TfmDBTableGenericEditor> Form;
};

// The form opens without data, and Refresh is what sends the filters. Each of the two searches
// must leave exactly one table, first by table name and then by column name.
TEST_F(GenericTableEditorTest, OpensEmptyAndRefreshSendsTheTrimmedFilters)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Common tables"));
    EXPECT_FALSE(Dm().qryViewIdDescrTables->Active()) << "nothing before the first Refresh";
    EXPECT_FALSE(Form->secaAdd->isEnabled());
    EXPECT_EQ(Form->elcboTableNameFilter->ClearButton()->toolTip(), QStringLiteral("Clear"));
    Form->resize(900, 600);
    Form->show();
    // Lets the layout settle, so that the positions compared next are the real ones.
    QApplication::processEvents();
    EXPECT_LT(Form->Splitter->y(), Form->elcboTableNameFilter->geometry().bottom() + 20)
        << "the lists start right below the filters";

    // The spaces around the word must be gone both in the getter and in the query parameter.
    Form->SetTableFilter(QStringLiteral("  task "));
    EXPECT_EQ(Form->GetTableFilter(), QStringLiteral("task"));
    Form->secaRefresh->Execute();
    EXPECT_EQ(Param("TableNameFilter"), QStringLiteral("task"));
    EXPECT_EQ(Param("DescriptionFilter"), QString());
    EXPECT_EQ(Param("ColNameFilter"), QString());
    ASSERT_EQ(Dm().qryViewIdDescrTables->RecordCount(), 1);
    EXPECT_EQ(Dm().GetSelectedTable().Description, QStringLiteral("Task Statuses"));
    EXPECT_EQ(Values(), (QStringList{"Closed", "Open"})) << "the values follow the current table";

    // The first filter is cleared, otherwise both would apply to the second search.
    Form->SetTableFilter(QString());
    Form->SetColNameFilter(QStringLiteral("login"));
    Form->secaRefresh->Execute();
    ASSERT_EQ(Dm().qryViewIdDescrTables->RecordCount(), 1);
    EXPECT_EQ(Dm().GetSelectedTable().TableName, QStringLiteral("custContactLoginStatus"));
    EXPECT_TRUE(Values().isEmpty());
    EXPECT_TRUE(Form->secaAdd->isEnabled());
    EXPECT_FALSE(Form->secaEdit->isEnabled()) << "a table without rows has nothing to edit";
    EXPECT_FALSE(Form->secaDelete->isEnabled());
    // With no row to stand on, the selected description carries the ID -1.
    EXPECT_EQ(Dm().GetSelectedDescription()->getId(), -1);
}

// Each Refresh puts the current filter text at the front of its box's history, and the drop-down
// button appears once there is something to show.
TEST_F(GenericTableEditorTest, FilterHistoryKeepsTheTwentyNewestWithoutDuplicates)
{
    TFilterHistoryBox* box = Form->elcboTableNameFilter;
    EXPECT_FALSE(box->HasDropDownButton());
    for (int i = 1; i <= 21; ++i) {
        Form->SetTableFilter(QStringLiteral("t%1").arg(i));
        Form->secaRefresh->Execute();
    }
    QStringList expected;
    // Of the 21 texts only 20 are kept, so t1, the oldest, is missing and the list runs from t21
    // down to t2.
    for (int i = 21; i >= 2; --i)
        expected << QStringLiteral("t%1").arg(i);
    EXPECT_EQ(box->History(), expected);
    EXPECT_TRUE(box->HasDropDownButton());
    EXPECT_TRUE(Form->elcboColNameFilter->History().isEmpty()) << "empty texts are not kept";

    Form->SetTableFilter(QStringLiteral("t5"));
    Form->secaRefresh->Execute();
    // t5 was already in the list, so it moves to the front instead of being added and the size
    // stays at 20.
    EXPECT_EQ(box->History().first(), QStringLiteral("t5"));
    EXPECT_EQ(box->History().size(), 20);
    EXPECT_EQ(box->History().count(QStringLiteral("t5")), 1);

    // "X": the text joins the history, the box empties, nothing is reloaded.
    Form->SetTableFilter(QString());
    Form->secaRefresh->Execute();
    // Counted with all filters empty; the same number after the click on the clear button shows
    // that the list was not narrowed.
    const int tables = Dm().qryViewIdDescrTables->RecordCount();
    Form->elcboTableDescriptionFilter->SetText(QStringLiteral("Statuses"));
    Form->elcboTableDescriptionFilter->ClearButton()->click();
    EXPECT_EQ(Form->GetDescriptionFilter(), QString());
    EXPECT_EQ(Form->elcboTableDescriptionFilter->History(), QStringList{"Statuses"});
    EXPECT_EQ(Dm().qryViewIdDescrTables->RecordCount(), tables);
    // The parameter still has its value from the last Refresh, so "Statuses" was never sent to the
    // query.
    EXPECT_EQ(Param("DescriptionFilter"), QString());
}

// Walks one form through all the changes. The answers are queued on a single responder before the
// actions that open the dialogs.
TEST_F(GenericTableEditorTest, AddsRenamesAndDeletesRowsOfTheChosenTable)
{
    Form->secaRefresh->Execute();
    ChooseTable(QStringLiteral("CustomerOrigin"));
    EXPECT_TRUE(Values().isEmpty());
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>(Answer(QStringLiteral("Referral"), QStringLiteral("Add Customer Origins"), QStringLiteral("description")));
    Form->secaAdd->Execute();
    EXPECT_EQ(Dm().GetSelectedTable().TableName, QStringLiteral("CustomerOrigin")) << "the table stays chosen after the reload";
    EXPECT_EQ(Values(), QStringList{"Referral"});
    // Two answers for the two Add calls below: one accepts an empty text, the other cancels.
    modal.ExpectDialog<QInputDialog>(Answer(QString()));
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) { d.reject(); });
    Form->secaAdd->Execute();
    Form->secaAdd->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustomerOrigin")).toInt(), 1) << "an empty text or Cancel adds nothing";

    ChooseTable(QStringLiteral("TaskStatus"));
    EXPECT_EQ(Values(), (QStringList{"Closed", "Open"}));
    ASSERT_TRUE(Form->secaEdit->isEnabled());
    // The current row is Closed, the first in the list, so the dialog must offer that text and the
    // update must reach ID 12.
    modal.ExpectDialog<QInputDialog>(
        Answer(QStringLiteral("Done"), QStringLiteral("Edit Task Statuses"), QStringLiteral("description"), QStringLiteral("Closed")));
    Form->secaEdit->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.TaskStatus where TaskStatusID = 12")).toString(), QStringLiteral("Done"));
    EXPECT_EQ(Values(), (QStringList{"Done", "Open"}));

    // Puts the cursor on the renamed row explicitly, so the next edit does not depend on where the
    // reload left it.
    Dm().qryViewIdDescrTableData->First();   // "Done"
    modal.ExpectDialog<QInputDialog>(Answer(QString(), {}, {}, QStringLiteral("Done")));
    Form->secaEdit->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.TaskStatus where TaskStatusID = 12")).toString(), QString())
        << "an empty text is sent as it is";

    // From here on Open, ID 11, is the row to delete. The cancelled attempt must keep both rows,
    // and the row is located again before the confirmed one.
    Dm().qryViewIdDescrTableData->Locate(QStringLiteral("Description"), QStringLiteral("Open"));
    modal.ExpectMessage(QStringLiteral("Delete the selected item.\r\nAre you sure?"), ui::ModalResult::mrCancel);
    Form->secaDelete->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.TaskStatus")).toInt(), 2);
    Dm().qryViewIdDescrTableData->Locate(QStringLiteral("Description"), QStringLiteral("Open"));
    modal.ExpectMessage(QStringLiteral("Delete the selected item.\r\nAre you sure?"), ui::ModalResult::mrYes);
    Form->secaDelete->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.TaskStatus where TaskStatusID = 11")).toInt(), 0);
    // What remains is row 12, whose description was emptied above.
    EXPECT_EQ(Values(), QStringList{QString()});
    EXPECT_EQ(modal.Asked().back().Type, ui::MsgDlgType::mtWarning);
}

// The new text differs from the existing Open only in case, and the insert is expected to be
// refused. The exception has to pass through Execute to the caller, with the shown values
// unchanged.
TEST_F(GenericTableEditorTest, ServerRefusalsReachTheCallerAndLeaveTheListsAsTheyWere)
{
    Form->secaRefresh->Execute();
    ChooseTable(QStringLiteral("TaskStatus"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>(Answer(QStringLiteral("open")));
    EXPECT_THROW(Form->secaAdd->Execute(), std::exception);
    EXPECT_EQ(Values(), (QStringList{"Closed", "Open"}));
}

} // namespace
