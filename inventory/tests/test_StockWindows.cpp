// The stock catalogue's windows on the offscreen platform over a fresh
// database: the menu rows that open them, a reason and a group kept through
// their lists, the classification window's stock beside each classification,
// the stock form (suppliers, office levels, rights, money keys), the stock
// list's filters, the office-level dialog and the stock tree's choice.
#include "inventory_fixture.h"
#include "testing/ActingUser.h"
#include "testing/ui/MenuRowTest.h"
#include "catalogue/services/un_ServiceFormSeams.h"
#include "core/domain/un_IDStrings.h"
#include "inventory/classifications/fm_StockClassifications.h"
#include "inventory/reasons/fm_InventoryTranEntryDescs.h"
#include "inventory/stockforms/fm_ChooseHardwareSuppliers.h"
#include "inventory/stockforms/fm_Stock.h"
#include "inventory/stockforms/fm_StockOfficeLevel.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "inventory/stockforms/fr_SelectStockByGroup.h"
#include "inventory/stockgroups/fm_StockGroups.h"
#include "inventory/un_InventoryInit.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <set>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

using StockMenuRowsTest = InventoryMenuRowTest;

TEST_F(StockMenuRowsTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    // Each row gives the menu action, its security ID, the class of the window it opens and that
    // window's title. The ID 34 of the stock group row comes back further down as the security ID
    // of the insert, edit and save actions for groups.
    ExpectRowsOpenTheirWindows({
        {"actMaintInventoryTranEntryDesc", 130, "TfmViewInventoryTranEntryDescs", "View Inventory Transaction Entry Descriptions"},
        {"actMaintStockGroups", 34, "TfmViewStockGroups", "View Stock Groups"},
        {"actMaintStockClassification", 190, "TfmViewStockClassifications", "Stock Classifications"},
        {"actMaintStocks", 68, "TfmViewStocks", "View Stock Descriptions"},
    });
}

// Adds to the base fixture's data a known set of rows that the tests count on: three stock types
// (30 from the base, 31 and 32 from here), two groups, two classifications and a second supplier.
// Adding or removing a row here changes expected counts in several tests.
class StockWindowsTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it provides the database and the rows that the inserts below
        // build on, such as stock type 30, which gets a classification link here without being
        // inserted here.
        InventoryWindowTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName) values (7, 'Orvo North')"));
        // Company 7 gets exactly one office, number 3. The level dialog's office box is expected
        // to hold one entry once company 7 is chosen, so a second link would break that check.
        Db().ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values (7, 3)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (510, 'Parts Co', 'P1')"));
        // The link to customer type 2 is what turns customer 510 into a hardware supplier. With
        // the base's own supplier it makes the two entries that the supplier chooser must offer.
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (510, 2)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupStock (GroupID, Description) values (3, 'SIM cards')"));
        // The two SIM types share group 3 and differ in Trackable, 1 against 0. The list filter
        // test uses that difference to tell the trackable filter from the group filter.
        Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID, Trackable) values (31, 'SIM 4G', 3, 1), "
                                    "(32, 'SIM 5G', 3, 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.StockClassification (stockClassificationID, description) values (1, 'Radios'), "
                                    "(2, 'SIMs')"));
        // Classification 1 holds one stock type and classification 2 holds two, so a stock grid
        // that fails to follow the current classification shows up in its row count as well as in
        // its texts.
        Db().ExecSQL(QStringLiteral("insert into dbo.StockClassificationLink (StockID, stockClassificationID) values (30, 1), "
                                    "(31, 2), (32, 2)"));
    }
    // Works for a window class that has a cboSearchText and an actRefresh. The search text is the
    // SQL wildcard %, so the refresh restricts nothing by text, and the caller owns the returned
    // window.
    template <class L> static std::unique_ptr<L> OpenList()
    {
        std::unique_ptr<L> list(TfmBasic::Create<L>());
        list->cboSearchText->setEditText(QStringLiteral("%"));
        list->actRefresh->Execute();
        return list;
    }
    // Opens a stored stock type for editing without going through a list. The data mode and the ID
    // are set before DoDataModeAction, which works from both; the caller owns the form.
    static std::unique_ptr<TfmStock> OpenStock(int ID)
    {
        std::unique_ptr<TfmStock> form(TfmBasic::Create<TfmStock>());
        form->DataModule()->SetDataMode(TUpdateKind::ukModify);
        form->SetID(ID);
        form->DoDataModeAction();
        return form;
    }
    // Reads one field from all rows, in the data set's own order, by walking its cursor. The walk
    // really moves the cursor, which is why the const is cast away and the position is put back
    // afterwards.
    static QStringList Column(const db::DataSet& DataSet, const QString& Field)
    {
        QStringList values;
        auto& ds = const_cast<db::DataSet&>(DataSet);
        const int at = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next())
            values << ds.FieldByName(Field).AsString();
        // Restores the row that was current, because actions run later by a test act on it. A
        // position of 0 or less means there was no current row to return to, as with an empty set,
        // so nothing is restored.
        if (at > 0)
            ds.SetRecNo(at);
        return values;
    }

};

TEST_F(StockWindowsTest, AReasonAddedThroughItsListIsFoundByItsDescription)
{
    auto list = OpenList<TfmViewInventoryTranEntryDescs>();
    EXPECT_EQ(list->GetDefinition().IDField, "DescID");
    uitest::ModalResponder modal;
    // The responder is armed before the action runs, since Execute does not return until the modal
    // dialog has closed. The handler therefore has to end by closing the dialog, here through its
    // save.
    modal.ExpectDialog<TfmInventoryTranEntryDesc>([](TfmInventoryTranEntryDesc& d) {
        EXPECT_EQ(d.windowTitle(), "Inventory Transaction Entry Description");
        EXPECT_EQ(d.lblDescription->text(), "&Description:");
        QTest::keyClicks(d.edtDescription, QStringLiteral("Repair"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // No refresh is run by the test after the dialog, so finding the row shows that the list
    // picked up the new entry by itself. The ID read here is the reference for the lookup below.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("Description"), QStringLiteral("Repair")));
    const int id = list->DataSource()->FieldByName(QStringLiteral("DescID")).AsInteger();

    std::unique_ptr<TfmInventoryTranEntryDesc> form(TfmBasic::Create<TfmInventoryTranEntryDesc>());
    // The lookup ignores case: REPAIR finds the row stored as Repair, and the form then shows the
    // stored spelling and not the text that was searched for.
    form->LoadFromDescription(QStringLiteral("REPAIR"));
    EXPECT_EQ(form->GetID(), id);
    EXPECT_EQ(form->edtDescription->text(), "Repair");
}

TEST_F(StockWindowsTest, AStockGroupIsKeptWithItsTagUnderItsRight)
{
    auto list = OpenList<TfmViewStockGroups>();
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 34);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 34);
    // The column is found through its field name, so the check holds wherever the column stands in
    // the grid.
    EXPECT_EQ(list->dbgView->ColumnTitle(list->dbgView->ColumnOfField(QStringLiteral("Tagged"))), "Tagged");
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmStockGroup>([](TfmStockGroup& d) {
        EXPECT_EQ(d.windowTitle(), "Stock Group");
        EXPECT_EQ(d.actSave->GetSecurityID(), 34);
        QTest::keyClicks(d.edtDescription, QStringLiteral("Routers"));
        d.chkTagged->setChecked(true);
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // Reads the table directly, so the ticked box is checked as a stored 1 and not merely as what
    // the window displays.
    EXPECT_EQ(Scalar(QStringLiteral("select Tagged from dbo.GroupStock where Description = 'Routers'")).toInt(), 1);
}

TEST_F(StockWindowsTest, TheClassificationWindowShowsTheStockOfTheCurrentClassification)
{
    auto window = OpenList<TfmViewStockClassifications>();
    ASSERT_EQ(window->DataSource()->RecordCount(), 2);
    EXPECT_EQ(window->dbgStock->ColumnTitle(window->dbgStock->ColumnOfField(QStringLiteral("Description"))), "Stock Description");
    // Classification 1 is current after the refresh, and its single link is to stock type 30.
    // Column leaves the stock grid's cursor where it found it.
    EXPECT_EQ(Column(*window->dbgStock->GetDataSet(), QStringLiteral("Description")), QStringList{"Handset X"});
    // Moving the upper cursor is enough to reload the lower grid; no refresh is run between this
    // line and the next check.
    window->DataSource()->SetRecNo(2);
    EXPECT_EQ(Column(*window->dbgStock->GetDataSet(), QStringLiteral("Description")), (QStringList{"SIM 4G", "SIM 5G"}));

    uitest::ModalResponder modal;
    // Answering No must leave both links of classification 2 in place. The same question is then
    // answered with Yes, so the two counts differ by the answer alone.
    modal.ExpectMessage(RemoveStockFromClassificationQuestion, ui::ModalResult::mrNo);
    window->actRemoveStock->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockClassificationLink where stockClassificationID = 2")).toInt(), 2);

    modal.ExpectMessage(RemoveStockFromClassificationQuestion, ui::ModalResult::mrYes);
    window->actRemoveStock->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockClassificationLink where stockClassificationID = 2")).toInt(), 1);
    // The removal takes the current row of the stock grid. Column restored the cursor to the first
    // row, SIM 4G with ID 31, so 32 is the link that stays. Had the cursor been left at the end of
    // the walk, this check could not rely on which row goes.
    EXPECT_EQ(Scalar(QStringLiteral("select StockID from dbo.StockClassificationLink where stockClassificationID = 2")).toInt(), 32);
}

TEST_F(StockWindowsTest, AClassificationIsAddedWithItsNoteTrimmedAndItsStockOpensInTheStockForm)
{
    auto window = OpenList<TfmViewStockClassifications>();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmStockClassification>([](TfmStockClassification& d) {
        EXPECT_EQ(d.windowTitle(), "Stock Classification");
        QTest::keyClicks(d.edtDescription, QStringLiteral("Routers"));
        // The note ends in line breaks and a line of blanks. All of that trailing space is cut
        // when it is saved, while the spaces between the words stay, which leaves "Fixed lines
        // only".
        d.memNote->setPlainText(QStringLiteral("Fixed lines only\n\n  \n"));
        d.actSave->Execute();
    });
    window->actInsertRec->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select Note from dbo.StockClassification where description = 'Routers'")).toString(),
              "Fixed lines only");

    // Makes classification 2 current again after the insert, because the edit below opens the
    // current stock type of the current classification.
    ASSERT_TRUE(window->DataSource()->Locate(QStringLiteral("ID"), 2));
    // The form is expected on ID 31, the first of the two SIM types in the grid. Rejecting it
    // closes the modal dialog, so that Execute returns, and stores nothing.
    modal.ExpectDialog<TfmStock>([](TfmStock& f) {
        EXPECT_EQ(f.GetID(), 31);
        EXPECT_EQ(f.edtDescription->text(), "SIM 4G");
        f.reject();
    });
    window->actEditStock->Execute();
}

TEST_F(StockWindowsTest, TheServiceFormListsTheStockOfAClassificationThroughItsHook)
{
    // Checks that the hook is set before it is called; the assertion ends the test here if it is
    // empty, instead of letting the call go through an unset function.
    ASSERT_TRUE(TServiceFormSeams::StockByClassification);
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoMemoryIDString>());
    // The hook fills a list that the caller supplies. The classification ID alone selects the
    // stock, and the two SIM types come back with SIM 4G first.
    TServiceFormSeams::StockByClassification(2, *list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(IntfCast<IIdentityDescription>(list->Item(0))->getDescription(), "SIM 4G");
}

TEST_F(StockWindowsTest, StockIsAddedToAClassificationThroughThePickerAndACancelChangesNothing)
{
    auto window = OpenList<TfmViewStockClassifications>();
    ASSERT_TRUE(window->DataSource()->Locate(QStringLiteral("ID"), 1));
    uitest::ModalResponder modal;
    // The stock list serves as the picker. Leaving it by reject gives no choice, so the count of
    // links below must still be 1.
    modal.ExpectDialog<TfmViewStocks>([](TfmViewStocks& p) { p.reject(); });
    window->actAddStock->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockClassificationLink where stockClassificationID = 1")).toInt(), 1);

    modal.ExpectDialog<TfmViewStocks>([](TfmViewStocks& p) {
        p.cboSearchText->setEditText(QStringLiteral("%"));
        p.actRefresh->Execute();
        // An assertion that fails inside a handler leaves only the handler, not the test. The
        // select below it is then skipped, so no wrong row gets picked.
        ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("StockID"), 32));
        p.actSelect->Execute();
    });
    window->actAddStock->Execute();
    // Stock type 32 already belongs to classification 2 and now joins classification 1 as well: a
    // stock type may have several classifications, and adding one does not need the other removed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockClassificationLink where stockClassificationID = 1")).toInt(), 2);
}

TEST_F(StockWindowsTest, ANewStockTypeIsSavedFromItsFormWithGroupSupplierAndLevel)
{
    std::unique_ptr<TfmStock> form(TfmBasic::Create<TfmStock>());
    // A new stock type gets the insert mode and no ID. The ID edit therefore stays empty until the
    // save, and the checks that follow cover the form's defaults.
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->DoDataModeAction();
    EXPECT_EQ(form->windowTitle(), "Stock");
    EXPECT_TRUE(form->chkVAT->isChecked());
    EXPECT_TRUE(form->edtStockID->text().isEmpty());
    EXPECT_EQ(form->cboService->currentText(), "<none>");
    EXPECT_FALSE(form->actSave->GetEnabled()) << "no description and no group yet";
    QTest::keyClicks(form->edtDescription, QStringLiteral("Router Y"));
    // A description alone does not enable the save. It becomes available once the group has been
    // picked too, as checked after the group dialog.
    EXPECT_FALSE(form->actSave->GetEnabled());

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewStockGroups>([](TfmViewStockGroups& p) {
        p.cboSearchText->setEditText(QStringLiteral("%"));
        p.actRefresh->Execute();
        ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("GroupID"), 3));
        p.actSelect->Execute();
    });
    // The group button opens the stock group list as a picker, and the form shows the description
    // of group 3, the row chosen there.
    form->btnGroup->click();
    EXPECT_EQ(form->edtGroup->text(), "SIM cards");
    EXPECT_TRUE(form->actSave->GetEnabled());

    // Ticks all suppliers offered, and first checks that there are two: the base's own and
    // customer 510. It is used twice, so that the second run offers the form suppliers it already
    // has.
    const auto chooseAll = [](TfmChooseHardwareSuppliers& d) {
        ASSERT_EQ(d.Count(), 2);
        for (int i = 0; i < d.lvSuppliers->topLevelItemCount(); ++i)
            d.lvSuppliers->topLevelItem(i)->setCheckState(0, Qt::Checked);
        d.actSave->Execute();
    };
    modal.ExpectDialog<TfmChooseHardwareSuppliers>(chooseAll);
    form->actInsertSupplier->Execute();
    modal.ExpectDialog<TfmChooseHardwareSuppliers>(chooseAll);
    form->actInsertSupplier->Execute();
    EXPECT_EQ(form->lvSuppliers->topLevelItemCount(), 2) << "a supplier already listed is not added twice";

    modal.ExpectDialog<TfmStockOfficeLevel>([](TfmStockOfficeLevel& d) {
        EXPECT_EQ(d.windowTitle(), "Stock Levels");
        // The company goes in before the office, because the office box is filled with the offices
        // of the chosen company.
        d.SetCompanyID(7);
        d.SetOfficeID(Office);
        d.edtHoldLevel->setText(QStringLiteral("6"));
        d.edtReorderLevel->setText(QStringLiteral("2"));
        d.actSave->Execute();
    });
    form->actAddLevel->Execute();
    ASSERT_EQ(form->tvOfficeLevels->TopCount(), 1);
    // The level tree groups by company: the top row carries the company name, and the row's column
    // texts give office, hold level and reorder level, here 6 and 2 as typed into the dialog.
    EXPECT_EQ(form->tvOfficeLevels->TopItem(0)->Text(), "Orvo North");
    EXPECT_EQ(form->tvOfficeLevels->TopItem(0)->ColumnTexts(), (QStringList{"Harbour", "6", "2"}));

    form->actSave->Execute();
    // The stock type has no ID before the save, so it is looked up by its description. The two
    // supplier rows and the level must carry that new ID, though they were added to the form
    // before it existed.
    const int id = Scalar(QStringLiteral("select stockID from dbo.Stock where description = 'Router Y'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockSupplier where StockID = %1").arg(id)).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select HoldLevel from dbo.StockOfficeLevel where StockID = %1").arg(id)).toInt(), 6);
}

TEST_F(StockWindowsTest, ADeletedLevelIsHiddenAtOnceAndRemovedByTheSave)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.StockOfficeLevel (ID, StockID, OfficeID, CompanyID, HoldLevel, ReorderLevel) values "
                                "(40, 30, 3, 7, 5, 1)"));
    auto form = OpenStock(Handset);
    ASSERT_EQ(form->tvOfficeLevels->TopCount(), 1);
    // Nothing is selected in the tree yet, so there is no level to edit. Selecting the row is what
    // makes the delete action available.
    EXPECT_FALSE(form->actEditLevel->GetEnabled());
    form->tvOfficeLevels->TopItem(0)->SetSelected(true);
    EXPECT_TRUE(form->actDeleteLevel->GetEnabled());
    form->actDeleteLevel->Execute();
    // The row is hidden and not taken out of the tree, so TopItem(0) still reaches it. The table
    // keeps its row until the save, which then deletes it.
    EXPECT_TRUE(form->tvOfficeLevels->TopItem(0)->Hidden());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockOfficeLevel")).toInt(), 1) << "only the save removes it";
    form->actSave->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockOfficeLevel")).toInt(), 0);
}

TEST_F(StockWindowsTest, PricesOfAStoredStockTypeNeedTheirRightAndTheValidationPageItsOwn)
{
    // The rights are refused before the first form is opened and given back before the last one
    // is. No check is made that a form already open follows such a change.
    Refused = {218, 191};
    auto stored = OpenStock(Handset);
    for (QLineEdit* edit : {stored->edtPrice, stored->edtCostPrice, stored->edtCommission})
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    // A check box has no read-only state as a line edit has, so the VAT box is disabled instead.
    EXPECT_FALSE(stored->chkVAT->isEnabled());
    // The page is hidden and not removed: indexOf still finds it among the tabs, and the form
    // opens on the first page.
    EXPECT_FALSE(stored->pcStock->isTabVisible(stored->pcStock->indexOf(stored->tsValidation)));
    EXPECT_EQ(stored->pcStock->currentIndex(), 0);

    std::unique_ptr<TfmStock> fresh(TfmBasic::Create<TfmStock>());
    fresh->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    fresh->DoDataModeAction();
    // Both rights are still refused at this point. The price lock applies to stock types already
    // stored, and one being inserted needs its prices entered.
    EXPECT_FALSE(fresh->edtPrice->isReadOnly()) << "a new stock type's prices are editable";

    Refused.clear();
    auto allowed = OpenStock(Handset);
    EXPECT_FALSE(allowed->edtPrice->isReadOnly());
    EXPECT_TRUE(allowed->pcStock->isTabVisible(allowed->pcStock->indexOf(allowed->tsValidation)));
}

TEST_F(StockWindowsTest, MoneyEditsTakeDigitsAPointAndALeadingMinusOnly)
{
    std::unique_ptr<TfmStock> form(TfmBasic::Create<TfmStock>());
    QLineEdit* cost = form->edtCostPrice;
    // The edit is emptied so that the first key lands at position 0, the one place where a minus
    // sign is taken.
    cost->clear();
    // Key by key: the minus stands at the start and is kept, 1 and 2 are kept, a is dropped, the
    // point and 5 are kept, and the last minus is dropped because text precedes it. That leaves
    // -12.5.
    QTest::keyClicks(cost, QStringLiteral("-12a.5-"));
    EXPECT_EQ(cost->text(), "-12.5");
    cost->clear();
    QTest::keyClicks(cost, QStringLiteral("7"));
    QTest::keyClicks(cost, QStringLiteral("-"));
    EXPECT_EQ(cost->text(), "7") << "a minus sign after the start is dropped";
    EXPECT_EQ(form->GetCostPrice(), rtl::Currency(7));
    // setText does not go through the key filter, so a comma can reach the edit. Reading the value
    // skips it as a thousands separator and gives 1250.5.
    cost->setText(QStringLiteral("1,250.5"));
    EXPECT_EQ(form->GetCostPrice(), rtl::Currency(1250.5));
    cost->setText(QStringLiteral("abc"));
    EXPECT_EQ(form->GetCostPrice(), rtl::Currency()) << "no number reads as 0";
    form->SetPrice(rtl::Currency(1250.5));
    // Writing a price uses two decimals and no thousands separator, so 1250.5 is shown as 1250.50.
    EXPECT_EQ(form->edtPrice->text(), "1250.50");
}

TEST_F(StockWindowsTest, TheStockListSendsItsFiltersAtTheNextRefresh)
{
    auto list = OpenList<TfmViewStocks>();
    EXPECT_EQ(list->cboGroup->currentText(), "<all>");
    EXPECT_EQ(list->cboTrackable->currentText(), "Both");
    EXPECT_EQ(list->DataSource()->RecordCount(), 3);
    db::DataSet& q = *list->DataSource();
    // The choice Both travels as a null parameter, which the query takes as no restriction. The
    // cast relies on the list's data set being a db::Query and is not checked at run time.
    EXPECT_TRUE(static_cast<db::Query&>(q).ParamByName(QStringLiteral("Trackable")).IsNull());

    list->cboTrackable->setCurrentIndex(1);   // No
    EXPECT_EQ(list->DataSource()->RecordCount(), 3) << "a changed filter waits for the refresh";
    list->actRefresh->Execute();
    EXPECT_FALSE(static_cast<db::Query&>(q).ParamByName(QStringLiteral("Trackable")).IsNull());
    EXPECT_FALSE(static_cast<db::Query&>(q).ParamByName(QStringLiteral("Trackable")).AsBoolean());
    // Stock type 30 counts as not trackable, like 32, so both pass the No filter while 31 drops
    // out.
    EXPECT_EQ(Column(q, QStringLiteral("Description")), (QStringList{"Handset X", "SIM 5G"}));
    // The filters combine: No for trackable is still set, so of the two SIM types in the group
    // only the untracked one is left.
    list->cboGroup->setCurrentIndex(list->cboGroup->findText(QStringLiteral("SIM cards")));
    list->actRefresh->Execute();
    EXPECT_EQ(Column(q, QStringLiteral("Description")), QStringList{"SIM 5G"});
}

TEST_F(StockWindowsTest, TheLevelDialogNeedsACompanyAndAnOfficeAndShowsALevelItEdits)
{
    std::unique_ptr<TfmStockOfficeLevel> dialog(TfmBasic::Create<TfmStockOfficeLevel>());
    EXPECT_EQ(dialog->edtHoldLevel->text(), "0");
    // An index of -1 clears the choice. The company is tested before the office, so its message
    // comes first.
    dialog->cboCompany->setCurrentIndex(-1);
    EXPECT_EQ(ErrorOf([&] { dialog->Save(); }), "Company must be selected.");
    dialog->SetCompanyID(7);
    EXPECT_EQ(dialog->cboOffice->count(), 1);
    // Cleared again, so that the office check is reached with a company chosen and no office.
    dialog->cboOffice->setCurrentIndex(-1);
    EXPECT_EQ(ErrorOf([&] { dialog->Save(); }), "Office must be selected.");
    dialog->SetOfficeID(Office);
    dialog->SetHoldLevel(4);
    EXPECT_EQ(dialog->GetOfficeDesc(), "Harbour");
    EXPECT_EQ(dialog->edtHoldLevel->text(), "4");
    dialog->edtReorderLevel->clear();
    QTest::keyClicks(dialog->edtReorderLevel, QStringLiteral("3a-"));
    EXPECT_EQ(dialog->edtReorderLevel->text(), "3") << "letters and minus signs are dropped";
}

TEST_F(StockWindowsTest, TheStockTreeReturnsAllOrSomeWithTheChosenGroupsAndTypes)
{
    std::unique_ptr<TfrSelectStockByGroup> tree(TfrBasic::Create<TfrSelectStockByGroup>());
    ui::TreeControl& t = *tree->AnElTree;
    ASSERT_EQ(t.TopCount(), 1);
    ui::TreeItem* root = t.TopItem(0);
    EXPECT_EQ(root->Text(), AllStockRowText);
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(tree->GetStockSelectionFilter().AllStockSelectedState, SelectedSummary::All);
    // When everything is selected the group list is empty. Empty IDs together with All mean no
    // restriction, so a caller has to look at the state before it reads the lists.
    EXPECT_TRUE(tree->GetStockSelectionFilter().SelectedStockGroupIDs.isEmpty());
    EXPECT_EQ(tree->GetFilterAsString(), AllStockRowText);

    ui::TreeItem* handsets = t.FindChildByTag(root, StockGroup);
    ui::TreeItem* sims = t.FindChildByTag(root, 3);
    sims->SetExpanded(true);
    ASSERT_EQ(sims->ChildCount(), 2) << "a group's stock types load on its first expansion";
    sims->SetExpanded(false);
    // The second expansion must not load the stock types again: two rows stay two rows and do not
    // become four.
    sims->SetExpanded(true);
    EXPECT_EQ(sims->ChildCount(), 2);

    // Handsets stay checked; of the SIM cards only SIM 5G.
    sims->setCheckState(0, Qt::Unchecked);
    // Row 32 can be found because the expansion above loaded the group's children. The group
    // itself was unchecked just before, so one child is now checked under a group that is not
    // chosen as a whole.
    t.FindChildByTag(sims, 32)->setCheckState(0, Qt::Checked);
    const TStockSelectionFilter some = tree->GetStockSelectionFilter();
    EXPECT_EQ(some.AllStockSelectedState, SelectedSummary::Some);
    // A fully checked group is given by its own ID and adds nothing to the stock IDs. The partly
    // checked group 3 is missing here and contributes just its checked type, 32.
    EXPECT_EQ(some.SelectedStockGroupIDs, QList<int>{handsets->Tag()});
    EXPECT_EQ(some.SelectedStockIDs, QList<int>{32});
    // Two tabs mark a group and four a stock type. The SIM group appears as the heading of its one
    // chosen type, while the fully chosen group is named without its types.
    EXPECT_EQ(tree->GetFilterAsString(), "All Stock\r\n\t\tHandsets\r\n\t\tSIM cards\r\n\t\t\t\tSIM 5G");
}

} // namespace
