// The PABX catalogue over a fresh database: the records' rules, the model
// form's manufacturer picker, the model front, and the merge of selected
// models from the model list.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/pabx/dm_PABX.h"
#include "parties/pabx/fm_MergePABXModels.h"
#include "parties/pabx/fm_PABXManufacturers.h"
#include "parties/pabx/fm_PABXModels.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_ItemList.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Fixture for the PABX catalogue. It stores two manufacturers and five models and offers helpers
// that open the model list, select rows by model ID and turn the outcome of a save into text.
class PabxTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXManufacturer (ID, Description) values (1, 'Acme'), (2, 'Zenith')"));
        // Models 4, 9 and 11 belong to manufacturer 1 and model 5 to manufacturer 2, so an ID is
        // never mistaken for a row position. Model 12 has no manufacturer and serves the null
        // cases.
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXModel (ID, Description, Note, PABXID) values "
                                    "(4, 'A100', 'dial 9', 1), (5, 'Z1', null, 2), (9, 'A200', null, 1), (11, 'A300', null, 1), "
                                    "(12, 'Orphan', null, null)"));
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static TOrvoDomainObjectFactory& Factory() { return TOrvoDomainObjectFactory::GetInstance(); }
    // Returns the message of a refused save, or the word saved if it went through, so a save that
    // should have failed shows up as a text mismatch. Exceptions of other kinds pass on to gtest.
    static QString SaveError(IOrvoPersistentObject& Object)
    {
        try {
            Object.Save();
        } catch (const EOrvoException& e) {
            return e.Message();
        }
        return QStringLiteral("saved");
    }
    // The inner query sorts by ID so the whole table can be compared as one string; the seeded
    // rows give 4,5,9,11,12.
    QString ModelIDs() { return Cell(QStringLiteral("select group_concat(ID, ',') from (select ID from dbo.PABXModel order by ID)")).toString(); }

    // Returns a list that is already filled with all models; the caller owns the window.
    std::unique_ptr<TfmViewPABXModels> OpenModels()
    {
        std::unique_ptr<TfmViewPABXModels> list(TfmBasic::Create<TfmViewPABXModels>());
        EXPECT_EQ(list->GetSearchColumn(), QStringLiteral("Manufacturer")) << "the first offered column";
        // By model, so that a model without manufacturer is listed too.
        list->SetSearchColumn(QStringLiteral("Model"));
        list->cboSearchText->setEditText(QStringLiteral("%"));
        list->actRefresh->Execute();
        return list;
    }
    // Finds the row number of a model by walking the list's own dataset, counting from 0, and
    // gives -1 if the model is absent. The walk moves the list's current record, so a test that
    // relies on the cursor has to position it afterwards.
    static int RowOf(TfmViewPABXModels& List, int ModelID)
    {
        db::DataSet* ds = List.DataSource();
        int row = 0;
        for (ds->First(); !ds->Eof(); ds->Next(), ++row)
            if (ds->FieldByName(QStringLiteral("ModelID")).AsInteger() == ModelID)
                return row;
        return -1;
    }
    // Replaces the selection: old rows are cleared first, then each model is added to those
    // already selected. The row number is passed on unchecked, so the IDs given must be in the
    // list.
    static void SelectModels(TfmViewPABXModels& List, std::initializer_list<int> ModelIDs)
    {
        List.dbgView->ClearSelection();
        for (int id : ModelIDs)
            List.dbgView->SelectRow(RowOf(List, id), true);
    }
};

TEST_F(PabxTest, BlankDescriptionsAndAMissingManufacturerAreRefusedBeforeWriting)
{
    auto manufacturer = Factory().Create<IOrvoPABXManufacturer>();
    // Spaces alone count as empty.
    manufacturer->SetDescription(QStringLiteral("   "));
    EXPECT_EQ(SaveError(*manufacturer), QStringLiteral("Description cannot be empty."));
    auto model = Factory().Create<IOrvoPABXModel>();
    model->SetDescription(QStringLiteral(" "));
    // The manufacturer is valid here, so the description is the only reason left for the refusal.
    model->SetPABXManufacturerID(1);
    EXPECT_EQ(SaveError(*model), QStringLiteral("Description cannot be empty."));
    try {
        // The manufacturer is checked in the setter, unlike the description, which is checked when
        // saving.
        model->SetPABXManufacturerID(-1);
        // Without this line the test would pass silently if the setter accepted -1.
        ADD_FAILURE() << "-1 was taken";
    } catch (const ECannotBeEmpty& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PABX Manufacturer ID cannot be empty."));
    }
    // The refused call leaves the earlier value in place.
    EXPECT_EQ(model->GetPABXManufacturerID(), 1);
    // Five models and two manufacturers are what SetUp stored, so none of the refused saves wrote
    // a row.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.PABXModel")).toInt(), 5);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.PABXManufacturer")).toInt(), 2);

    auto orphan = Factory().Create<IOrvoPABXModel>();
    orphan->Load(12);
    EXPECT_EQ(orphan->GetPABXManufacturerID(), -1) << "a null manufacturer reads -1";
    orphan->SetNote(QStringLiteral("  "));
    // The cast reaches the record's dataset, to see what the setter stored: a note of blanks
    // becomes null before anything is saved.
    EXPECT_TRUE(dynamic_cast<TOrvoPABXModel&>(*orphan).GetDataSet()->FieldByName(QStringLiteral("Note")).IsNull());
}

// Opens the model form three times from one list: to add a model, to edit one that has a
// manufacturer, and to look at one without.
TEST_F(PabxTest, ModelFormPicksTheManufacturerFromItsListAndSaves)
{
    std::unique_ptr<TfmViewPABXModels> list = OpenModels();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmPABXModel>([&](TfmPABXModel& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("PABX Model"));
        EXPECT_EQ(d.lebManufacturer->Label()->text(), QStringLiteral("&Manufacturer: "));
        EXPECT_TRUE(d.lebManufacturer->Edit()->isReadOnly());
        EXPECT_EQ(d.lblModel->text(), QStringLiteral("Mo&del:"));
        EXPECT_EQ(d.lblTips->text(), QStringLiteral("Programming &Tips:"));
        EXPECT_EQ(d.GetPABXManufacturerID(), -1);
        // The manufacturer list opens while the model form is still being handled, so it gets a
        // responder of its own, set up before the button is pressed.
        uitest::ModalResponder inner;
        inner.ExpectDialog<TfmViewPABXManufacturers>([](TfmViewPABXManufacturers& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("View PABX Manufacturers"));
            p.cboSearchText->setEditText(QStringLiteral("%"));
            p.actRefresh->Execute();
            // A failing ASSERT leaves only this lambda, not the whole test, so the lines after it
            // in the lambda are skipped.
            ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("ID"), 2));
            p.actSelect->Execute();
        });
        // The edit field is read-only, so the manufacturer is chosen through the button; the
        // picked ID and its name both come back to the form.
        d.lebManufacturer->ButtonClick();
        EXPECT_EQ(d.GetPABXManufacturerID(), 2);
        EXPECT_EQ(d.lebManufacturer->Edit()->text(), QStringLiteral("Zenith"));
        d.edtModel->setText(QStringLiteral("Z2"));
        d.memTips->setPlainText(QStringLiteral("line 1\nline 2"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // The new model's ID is not known here, so the row is found by its description.
    EXPECT_EQ(Cell(QStringLiteral("select PABXID from dbo.PABXModel where Description = 'Z2'")).toInt(), 2);
    // Looks only for the second line, which shows that the whole note was stored without fixing
    // how the line break is written.
    EXPECT_TRUE(Cell(QStringLiteral("select Note from dbo.PABXModel where Description = 'Z2'")).toString().contains(QStringLiteral("line 2")));

    // The insert may have moved the current record, and actEditRec opens whichever one is current.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ModelID"), 4));
    modal.ExpectDialog<TfmPABXModel>([](TfmPABXModel& d) {
        EXPECT_EQ(d.lebManufacturer->Edit()->text(), QStringLiteral("Acme"));
        EXPECT_EQ(d.memTips->toPlainText(), QStringLiteral("dial 9"));
        d.edtModel->setText(QStringLiteral("A100 Plus"));
        d.actSave->Execute();
    });
    list->actEditRec->Execute();
    // The name changed while the manufacturer, which the form was not asked to change, is still 1.
    EXPECT_EQ(Cell(QStringLiteral("select Description || '|' || PABXID from dbo.PABXModel where ID = 4")).toString(),
              QStringLiteral("A100 Plus|1"));

    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ModelID"), 12));
    modal.ExpectDialog<TfmPABXModel>([](TfmPABXModel& d) {
        // A null manufacturer shows as -1 with an empty field. The form is then cancelled, so this
        // record is only displayed.
        EXPECT_EQ(d.GetPABXManufacturerID(), -1);
        EXPECT_EQ(d.lebManufacturer->Edit()->text(), QString());
        EXPECT_EQ(d.edtModel->text(), QStringLiteral("Orphan"));
        d.actCancel->Execute();
    });
    list->actEditRec->Execute();
}

TEST_F(PabxTest, ManufacturerListEditsAddsAndRefusesABlankDescription)
{
    std::unique_ptr<TfmViewPABXManufacturers> list(TfmBasic::Create<TfmViewPABXManufacturers>());
    list->SetSearchColumn(QStringLiteral("Description"));
    // The lower-case text without a wildcard finds Acme and leaves out Zenith, so the search
    // ignores case.
    list->cboSearchText->setEditText(QStringLiteral("ac"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 1);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmPABXManufacturer>([](TfmPABXManufacturer& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("PABX Manufacturer"));
        EXPECT_EQ(d.lblDescription->text(), QStringLiteral("Description:"));
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Acme"));
        d.edtDescription->setText(QStringLiteral("Acme Corp"));
        d.actSave->Execute();
    });
    list->actEditRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.PABXManufacturer where ID = 1")).toString(), QStringLiteral("Acme Corp"));

    modal.ExpectDialog<TfmPABXManufacturer>([](TfmPABXManufacturer& d) {
        d.edtDescription->setText(QStringLiteral("  "));
        // The exception comes out of Execute inside the lambda and is caught there, so the same
        // open dialog can be corrected and saved further down.
        try {
            d.actSave->Execute();
            ADD_FAILURE() << "a blank description was saved";
        } catch (const ECannotBeEmpty& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Description cannot be empty."));
        }
        d.edtDescription->setText(QStringLiteral("Nova"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // Three rows in ID order: the rename kept ID 1, and the refused blank left no row before Nova.
    EXPECT_EQ(Cell(QStringLiteral("select group_concat(Description, ',') from (select Description from dbo.PABXManufacturer order by ID)"))
                  .toString(),
              QStringLiteral("Acme Corp,Zenith,Nova"));
}

TEST_F(PabxTest, ModelFrontListsModelsAndTheModelsOfOneManufacturer)
{
    // The acting user is set before the front is used, as this test goes on to call the merge.
    orvotest::ActAsAdministrator(Db());
    TOrvoPABXModels front;
    TOrvoItemList all;
    front.GetModels(all);
    // Model 12 is counted too, although it has no manufacturer.
    EXPECT_EQ(all.Count(), 5);
    // The manufacturer is given here and not to GetModelsForManufacturer, which hands out what
    // this refresh fetched; so the refresh has to come first.
    front.RefreshModelsForManufacturer(1);
    TOrvoItemList acme;
    front.GetModelsForManufacturer(acme);
    ASSERT_EQ(acme.Count(), 3);
    EXPECT_EQ(acme.GetItem(0)->GetDescription(), QStringLiteral("A100"));
    EXPECT_EQ(acme.GetItem(0)->GetID(), 4);
    EXPECT_FALSE(acme.GetItem(0)->GetSelected());
    EXPECT_EQ(front.ModelsForManufacturerDataset()->RecordCount(), 3);

    front.MergePABXModels(4, {});
    EXPECT_EQ(ModelIDs(), QStringLiteral("4,5,9,11,12")) << "an empty list merges nothing";
}

// Follows a merge from the list's menu to the database: when it is enabled, what Cancel does,
// which parameters are sent and which models remain.
TEST_F(PabxTest, MergeSendsTheSelectedModelsInListOrderWithTheChosenMaster)
{
    orvotest::ActAsAdministrator(Db());
    std::unique_ptr<TfmViewPABXModels> list = OpenModels();
    EXPECT_TRUE(list->PopupMenu->actions().contains(list->secaMerge));
    EXPECT_EQ(list->secaMerge->GetSecurityID(), 208);
    SelectModels(*list, {4});
    EXPECT_FALSE(list->secaMerge->GetEnabled()) << "one row is not a merge";
    // Calling the helper again replaces the single row with three, which is enough to enable the
    // merge.
    SelectModels(*list, {4, 9, 11});
    EXPECT_TRUE(list->secaMerge->GetEnabled());

    uitest::ModalResponder modal;
    // Cancel is tried first, while all five models still exist, so the comparison below can show
    // that nothing was removed.
    modal.ExpectDialog<TfmMergePABXModels>([](TfmMergePABXModels& d) { d.secaCancel->Execute(); });
    list->secaMerge->Execute();
    EXPECT_EQ(ModelIDs(), QStringLiteral("4,5,9,11,12")) << "Cancel sends nothing";

    modal.ExpectDialog<TfmMergePABXModels>([](TfmMergePABXModels& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Merge PABX Models"));
        EXPECT_EQ(d.lblMaster->text(), QStringLiteral("Please select MASTER PABX model to merge into: "));
        EXPECT_FALSE(d.cboModels->isEditable());
        ASSERT_EQ(d.cboModels->count(), 3);
        EXPECT_EQ(d.cboModels->itemText(1), QStringLiteral("A200"));
        // No master is preselected, which reads as -1 and keeps the merge disabled until the user
        // picks one.
        EXPECT_EQ(d.GetSelectedModelID(), -1);
        EXPECT_FALSE(d.secaMerge->GetEnabled()) << "no master chosen yet";
        // Index 1 is the second entry, A200, which is model 9. A master other than the first entry
        // shows that the choice is used and not just the top of the list.
        d.cboModels->setCurrentIndex(1);
        EXPECT_TRUE(d.secaMerge->GetEnabled());
        d.secaMerge->Execute();
    });
    list->secaMerge->Execute();
    // The stored procedure keeps its parameters after the call, so they can be read here. The list
    // 4,9,11 holds every selected model, the master 9 included.
    auto& dm = list->DataModule()->Module<TdmPABXModels>();
    EXPECT_EQ(dm.spMergePABXModels->ParamByName(QStringLiteral("@MainModelID")).AsInteger(), 9);
    EXPECT_EQ(dm.spMergePABXModels->ParamByName(QStringLiteral("@ModelIDs")).AsString(), QStringLiteral("4,9,11"));
    // Models 4 and 11 were merged into 9 and are gone; 5 and 12 were not selected and stay.
    EXPECT_EQ(ModelIDs(), QStringLiteral("5,9,12")) << "the master survives";
    EXPECT_EQ(list->DataSource()->RecordCount(), 3) << "the list is refreshed";
}

} // namespace
