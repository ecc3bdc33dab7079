// Task sub-categories over a fresh database: the list's filters and search
// columns, the "Not used any more?" column, and the edit form's category combo.
#include "testing/FreshDatabase.h"
#include "core/functions/un_HelperSeams.h"
#include "database/BackOfficeDatabase.h"
#include "shell/lookups/fm_TaskSubCategories.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "shell/frames/un_GridCellText.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/un_SettingsEditorInit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test the same four sub-categories, chosen so that every filter has a row to leave
// out: 12 is for system use, 13 is deprecated, and 14 points to category 7, which does not exist.
class TaskSubCategoriesTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterBackOfficeDatabase();
        RegisterLookupDomainClasses();
        RegisterSettingsEditorDomainClasses();
    }
    void SetUp() override
    {
        // The base class comes first, because the statements below need its database.
        OrvoDbTest::SetUp();
        // Rows the database may already hold are removed, so the expected lists name exactly the
        // rows inserted here.
        Db().ExecSQL(QStringLiteral("delete from dbo.TaskSubCategory"));
        Db().ExecSQL(QStringLiteral("delete from dbo.TaskCategory"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Billing'), (2, 'Support')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse, deprecated) "
                                    "values (11, 1, 'Query', 0, 0), (12, 1, 'Report sent', 1, 0), (13, 2, 'Fault', 0, 1), "
                                    "(14, 7, 'Orphan', 0, 0)"));
    }
    // Answers every setting with an empty text, so stored settings cannot change the results.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Keeps the order in which the list arrives, so a comparison checks the sorting as well as the
    // rows.
    static QStringList Descriptions(TOrvoTaskSubCategories& Front)
    {
        TOrvoIDStringList list;
        Front.GetEntities(list);
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.GetDescriptionValue(i);
        return out;
    }
};

TEST_F(TaskSubCategoriesTest, FrontPassesItsFiltersToTheList)
{
    TOrvoTaskSubCategories front;   // made elsewhere: system use is not asked for
    EXPECT_FALSE(front.GetViewSystemUse());
    EXPECT_FALSE(front.GetDeprecatedFilter().has_value());
    EXPECT_EQ(front.GetCategoryID(), -1);
    // Only 'Report sent' is missing, being for system use. A deprecated row and one with an
    // unknown category are both listed.
    EXPECT_EQ(Descriptions(front), (QStringList{"Fault", "Orphan", "Query"}));
    front.SetViewSystemUse(true);
    front.SetCategoryID(1);
    // Rows 11 and 12 belong to category 1, and 12 appears now that system use is viewed.
    EXPECT_EQ(Descriptions(front), (QStringList{"Query", "Report sent"}));
    // -1 lifts the category filter again. System use stays switched on from above, so the next
    // filter takes out only 'Fault'.
    front.SetCategoryID(-1);
    front.SetDeprecatedFilter(TDeprecatedTaskSubCatInclusionLevel::dtscNonDeprecated);
    EXPECT_EQ(front.GetDeprecatedFilter(), TDeprecatedTaskSubCatInclusionLevel::dtscNonDeprecated);
    EXPECT_EQ(Descriptions(front), (QStringList{"Orphan", "Query", "Report sent"}));
}

TEST_F(TaskSubCategoriesTest, ListShowsSystemUseRowsSearchesByEitherColumnAndDrawsDeprecation)
{
    std::unique_ptr<TfmViewTaskSubCategories> list(TfmBasic::Create<TfmViewTaskSubCategories>());
    list->show();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Task Subcategories"));
    EXPECT_EQ(list->GetSearchColumns(), (QStringList{"Description", "Category"}));
    // Column is the caption the user picks and Sent the database column it stands for. Plain text
    // is found inside a word and in either case: "r" matches 'Orphan', and "supp" matches the
    // category 'Support', whose one row is 'Fault'.
    const struct {
        const char *Column, *Text, *Sent, *Rows;
    } cases[] = {
        {"Description", "r", "TSC.Description", "Orphan,Query,Report sent"},
        {"Category", "supp", "TC.Description", "Fault"},
        {"Category", "Bill%", "TC.Description", "Query,Report sent"},
    };
    for (const auto& c : cases) {
        list->SetSearchColumn(QLatin1String(c.Column));
        list->cboSearchText->setEditText(QLatin1String(c.Text));
        list->actRefresh->Execute();
        EXPECT_EQ(list->DataModule()->GetSearchColumn(), QLatin1String(c.Sent));
        QStringList rows;
        for (list->DataSource()->First(); !list->DataSource()->Eof(); list->DataSource()->Next())
            rows << list->DataSource()->FieldByName(QStringLiteral("description")).AsString();
        EXPECT_EQ(rows.join(QLatin1Char(',')), QLatin1String(c.Rows)) << c.Column << " " << c.Text;
    }
    EXPECT_EQ(list->DataModule()->GetSearchText(), QStringLiteral("Bill%")) << "a text with a percent sign goes as it is";

    // The loop ended on Category. A lone percent sign on Description matches whatever the text is,
    // so the rows needed below are all in the grid.
    list->SetSearchColumn(QStringLiteral("Description"));
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    ui::DataGrid* grid = list->dbgView;
    const int description = grid->ColumnOfField(QStringLiteral("description"));
    const int deprecated = grid->ColumnOfField(QStringLiteral("Deprecated"));
    // A negative index would mean that the grid has no such column, and the reads below depend on
    // it.
    ASSERT_GE(deprecated, 0);
    EXPECT_EQ(grid->ColumnTitle(deprecated), QStringLiteral("Not used any more?"));
    EXPECT_EQ(grid->ColumnTitle(grid->ColumnOfField(QStringLiteral("CatDesc"))), QStringLiteral("Category"));
    // Maps each description to the text drawn for its deprecation, so the checks do not depend on
    // row order. A missing row reads as an empty text and fails the comparison.
    QMap<QString, QString> shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown[GridCellText(grid, r, description)] = GridCellText(grid, r, deprecated);
    EXPECT_EQ(shown[QStringLiteral("Fault")], QStringLiteral("Yes"));
    EXPECT_EQ(shown[QStringLiteral("Query")], QStringLiteral("No"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Report sent"))) << "the maintenance list shows system-use rows";
}

TEST_F(TaskSubCategoriesTest, EditFormOffersTheCategoriesAndSavesTheChoice)
{
    std::unique_ptr<TfmViewTaskSubCategories> list(TfmBasic::Create<TfmViewTaskSubCategories>());
    list->show();
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    uitest::ModalResponder modal;

    // Moves the list to the row that the Return key then opens.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("description"), QStringLiteral("Fault")));
    // Prepared before the key press, because keyClick returns only after the modal dialog has
    // closed.
    modal.ExpectDialog<TfmTaskSubCategory>([](TfmTaskSubCategory& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Task Subcategory"));
        ASSERT_EQ(d.cboTaskCategory->count(), 2);
        EXPECT_EQ(d.cboTaskCategory->currentText(), QStringLiteral("Support"));
        EXPECT_TRUE(d.chkDeprecated->isChecked());
        EXPECT_EQ(d.chkDeprecated->text(), QStringLiteral("Not used any more?"));
        d.cboTaskCategory->setCurrentIndex(d.cboTaskCategory->findText(QStringLiteral("Billing")));
        d.chkDeprecated->setChecked(false);
        d.chkSystemUse->setChecked(true);
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    // Row 13 was '2,0,1' when inserted. Each of its three columns was changed in the dialog, so a
    // control that is not saved shows up here.
    EXPECT_EQ(Cell(QStringLiteral("select taskCategoryId || ',' || systemUse || ',' || deprecated from dbo.TaskSubCategory "
                                  "where TaskSubCategoryID = 13")).toString(),
              QStringLiteral("1,1,0"));

    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("description"), QStringLiteral("Orphan")));
    modal.ExpectDialog<TfmTaskSubCategory>([](TfmTaskSubCategory& d) {
        EXPECT_EQ(d.cboTaskCategory->currentIndex(), -1) << "a category not offered shows none";
        EXPECT_EQ(d.GetCategoryID(), -1);
        // Leaves without saving, so the row keeps its category 7.
        d.actCancel->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);

    // Filled from inside the dialog: GetID gives -1 for a new record and its key once it has been
    // saved.
    int newID = -1;
    modal.ExpectDialog<TfmTaskSubCategory>([&](TfmTaskSubCategory& d) {
        EXPECT_EQ(d.GetID(), -1);
        EXPECT_EQ(d.cboTaskCategory->currentIndex(), -1);
        EXPECT_EQ(d.GetCategoryID(), -1);
        d.edtDescription->setText(QStringLiteral("Callback"));
        d.cboTaskCategory->setCurrentIndex(d.cboTaskCategory->findText(QStringLiteral("Support")));
        d.actSave->Execute();
        newID = d.GetID();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Insert);
    // 14 is the highest inserted key. A dialog that never ran or did not save leaves -1 and stops
    // the test here.
    ASSERT_GT(newID, 14);
    EXPECT_EQ(Cell(QStringLiteral("select taskCategoryId from dbo.TaskSubCategory where TaskSubCategoryID = %1").arg(newID)).toInt(), 2);
}

} // namespace
