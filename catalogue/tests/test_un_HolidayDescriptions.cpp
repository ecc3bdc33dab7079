// Holiday names over a fresh database: the record through the factory, the
// front's list, and the editor that trims the name.
#include "testing/FreshDatabase.h"
#include "catalogue/holidays/fm_HolidayDescriptions.h"
#include "catalogue/un_CatalogueInit.h"
#include "catalogue/holidays/un_HolidayDescriptions.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/startup/fm_Main.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Seeds two names whose alphabetical order is the reverse of their IDs, so a list test can tell
// the two orders apart.
class HolidayDescriptionTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values "
                                    "(1, 'Youth Day'), (2, 'Christmas Day')"));
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // Reads one value directly from the table, past the domain objects and windows under test.
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
};

// Takes a holiday name through insert, load and update. Save inserts while the ID is -1 and fills
// in the new ID; on a loaded record it updates the same row.
TEST_F(HolidayDescriptionTest, RecordSavesAndLoadsThroughTheFactory)
{
    auto name = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoHolidayDescription>();
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoHolidayDescription>(name));
    EXPECT_EQ(name->GetID(), -1);
    name->SetDescription(QStringLiteral("Heritage Day"));
    name->Save();
    const int id = name->GetID();
    // IDs 1 and 2 are seeded, so a new row must get a higher one.
    ASSERT_GT(id, 2);
    EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.HolidayDescription where HolidayDescriptionId = %1").arg(id)).toString(),
              QStringLiteral("Heritage Day"));

    auto loaded = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoHolidayDescription>();
    loaded->Load(1);
    EXPECT_EQ(loaded->GetDescription(), QStringLiteral("Youth Day"));
    loaded->SetDescription(QStringLiteral("National Youth Day"));
    loaded->Save();
    // The ID stays 1 after the second save, so the row was changed in place and not copied.
    EXPECT_EQ(loaded->GetID(), 1);
    EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.HolidayDescription where HolidayDescriptionId = 1")).toString(),
              QStringLiteral("National Youth Day"));
    EXPECT_THROW(loaded->Load(99), EDataSetIsEmpty);
    // Deleting a holiday name is refused with a validation error, which is a different exception
    // from the one for an ID that is not found.
    EXPECT_THROW(loaded->Delete(), EValidationException);
}

// Uses the front without a window. The search column and text have to be set before the list is
// fetched.
TEST_F(HolidayDescriptionTest, FrontListsTheNamesInOrder)
{
    TOrvoHolidayDescriptions front;
    EXPECT_EQ(front.GetTableName(), QStringLiteral("MinSearchLen_HolidayDescription"));
    TOrvoIDStringList names;
    front.SetSearchColumn(QStringLiteral("Description"));
    // Both seeded names contain "Day", so this pattern finds both; "%Youth%" later narrows the
    // same front to one.
    front.SetSearchText(QStringLiteral("%Day%"));
    front.GetEntities(names);
    ASSERT_EQ(names.Count(), 2);
    // Christmas Day comes first with ID 2, so the names are sorted by description and not by ID.
    EXPECT_EQ(names.GetDescriptionValue(0), QStringLiteral("Christmas Day"));
    EXPECT_EQ(names.GetObjectID(0), 2);
    front.SetSearchText(QStringLiteral("%Youth%"));
    front.LoadViewDataSet();
    ASSERT_EQ(front.ViewDataset()->RecordCount(), 1);
    EXPECT_EQ(front.ViewDataset()->FieldByName(QStringLiteral("HolidayDescriptionId")).AsInteger(), 1);
}

// Checks trimming in both directions: text typed into the editor is trimmed before it is stored,
// and a stored name with spaces is trimmed when shown.
TEST_F(HolidayDescriptionTest, WindowsTrimTheNameAndCarryTheirSecurityIDs)
{
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmViewHolidayDescriptions")));
    std::unique_ptr<TfmViewHolidayDescriptions> list(TfmBasic::Create<TfmViewHolidayDescriptions>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Holiday Descriptions"));
    // Editing and inserting have separate IDs, 287 and 286, so one can be granted without the
    // other.
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 287);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 286);
    list->SetSearchColumn(QStringLiteral("Description"));
    // The percent sign lets the refresh list both seeded names, which gives the count of 2 that
    // the insert then raises to 3.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 2);

    uitest::ModalResponder modal;
    // Has to be in place before the insert action opens the modal dialog, since Execute waits
    // until the dialog closes.
    modal.ExpectDialog<TfmHolidayDescription>([](TfmHolidayDescription& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Holiday Name"));
        EXPECT_EQ(d.lblDescription->text(), QStringLiteral("&Description:"));
        d.edtDescription->setText(QStringLiteral("  Freedom Day  "));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // The comparison is with the trimmed text, so a name stored with its spaces would give 0.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.HolidayDescription where Description = 'Freedom Day'")).toInt(), 1);
    EXPECT_EQ(list->DataSource()->RecordCount(), 3) << "the list reloads after OK";

    // The spaces are written with SQL because the editor would trim them on saving. Loading the
    // row into a new form then shows that reading trims as well.
    Db().ExecSQL(QStringLiteral("update dbo.HolidayDescription set Description = ' Youth Day ' where HolidayDescriptionId = 1"));
    std::unique_ptr<TfmHolidayDescription> form(TfmBasic::Create<TfmHolidayDescription>());
    form->Load(1);
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Youth Day"));
}

} // namespace
