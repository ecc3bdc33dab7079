// The inventory items' windows on the offscreen platform over a fresh
// database: the menu rows of the list and the write-off list, the SIM codes'
// masking, reveal (with its right and log) and edit, the item form's locks,
// IMEI rows and line, the list's chosen rows and the write-off list's rules.
#include "inventory_fixture.h"
#include "testing/ui/MenuRowTest.h"
#include "core/domain/un_Exceptions.h"
#include "core/security/un_SecretBox.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/itemform/fm_ChooseCustomerHardwareContract.h"
#include "inventory/itemform/fm_Inventory.h"
#include "inventory/itemform/fr_InventoryIMEIs.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/un_OrvoInventory.h"
#include "inventory/un_InventoryInit.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectFromComboBox.h"
#include "shell/frames/fr_YesNoBoth.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <set>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// The two numbers are ViewPermission keys: SetUp inserts both rows, and Grant gives a right to the
// user's group by the same number.
constexpr int RevealRight = 481;
constexpr int EditCodesRight = 463;
// These texts are compared with the whole error or question text, so any change of wording, even
// of the \r\n in the question, has to be made here too.
const QString RevealRefused = QStringLiteral("You do not have permission to reveal the PIN and PUK codes.");
const QString EditCodesRefused = QStringLiteral("You do not have permission to change the PIN and PUK codes.");
const QString WriteOffQuestion = QStringLiteral("Write off the inventory items listed.\r\nAre you sure?");

using InventoryMenuRowsTest = InventoryMenuRowTest;

// Each entry ties an action to the class and caption of the window it must open, so renaming any
// of the three breaks the row.
TEST_F(InventoryMenuRowsTest, TheListAndTheWriteOffListOpenFromTheirMenuRows)
{
    ExpectRowsOpenTheirWindows({
        {"actMaintInventory", 128, "TfmViewInventories", "View Inventories"},
        {"secaMaintenanceStockWriteOff", 219, "TfmInventoryCart", "Inventory Items to be written off"},
    });
}

// Runs a test as contact 77, the sole member inserted into group 9. Neither reveal nor code
// editing is granted at the start, so a test can first check the refusal, then call Grant and try
// again within the same database.
class InventoryWindowsTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        // The server takes the acting user from this context. The ID has to match the member row
        // inserted into group 9 below, or a later Grant would not reach this user.
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 77"));
        // Permission rows that are already there are left as they are, so this insert also works
        // on a database that has been seeded with them.
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (481, 'Reveal'), "
                                    "(463, 'Unlock PIN and PUK')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (9, 'Stores')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (9, 77)"));
        ActWithWriteOffRights();
    }
    // Adds the right to group 9 at once. Objects created earlier feel it too: an item whose Save
    // was refused can be saved again after the call.
    void Grant(int Right)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (9, %1)").arg(Right));
    }
    // Saves an item through the domain object, not by SQL, so the codes pass through the same
    // sealing and checks as in the program. The PUK follows the PIN: with "1234" the item also
    // gets "99887766", with no PIN both stay empty. The second pair of codes is not set. A PIN on
    // a new item needs no right to edit codes.
    int NewItem(const QString& Serial, const QString& Pin = {}, const QString& Imei = {})
    {
        auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
        item->SetSerialNo(Serial);
        item->SetStockID(Handset);
        item->SetCompanyID(Company);
        item->SetEntityID(MainShelf);
        item->SetInvoiceNo(QStringLiteral("INV-1"));
        item->SetIMEI(Imei);
        item->SetPin1(Pin);
        item->SetPuk1(Pin.isEmpty() ? QString() : QStringLiteral("99887766"));
        item->SetSupplierCustID(Supplier);
        item->SetInitialBranchCustID(MainBranch);
        item->Save();
        return item->GetID();
    }
    // Counts the log rows of one item, so reveals of other items do not disturb the figure.
    int Reveals(int ID) { return Scalar(QStringLiteral("select count(*) from dbo.InventoryPinPukReveal where InventoryID = %1").arg(ID)).toInt(); }
    // Opens a stored item for editing. The mode and the ID have to be set before DoDataModeAction,
    // which loads according to them. The caller owns the form, and two forms on one item can exist
    // side by side.
    static std::unique_ptr<TfmInventory> OpenItem(int ID)
    {
        std::unique_ptr<TfmInventory> form(TfmBasic::Create<TfmInventory>());
        form->DataModule()->SetDataMode(TUpdateKind::ukModify);
        form->SetID(ID);
        form->DoDataModeAction();
        return form;
    }
};

// The refusal is checked before the grant because nothing takes the right away again. A refused
// call must leave no log row, an allowed one exactly one, under the acting user.
TEST_F(InventoryWindowsTest, TheServerGivesTheCodesOnlyThroughTheLoggedRevealOfAHolderOfTheRight)
{
    const int id = NewItem(QStringLiteral("SIM-1"), QStringLiteral("1234"));
    TOrvoInventories items;
    EXPECT_EQ(ErrorOf([&] { items.RevealPinAndPuk(id); }), RevealRefused);
    EXPECT_EQ(Reveals(id), 0);

    Grant(RevealRight);
    const TSimCodes codes = items.RevealPinAndPuk(id);
    EXPECT_EQ(codes.Pin1, "1234");
    EXPECT_EQ(codes.Puk1, "99887766");
    EXPECT_EQ(codes.Pin2, "");
    EXPECT_EQ(Reveals(id), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select ContactID from dbo.InventoryPinPukReveal")).toInt(), UserID);
    // The row itself never carries them in clear.
    auto row = Open(QStringLiteral("exec dbo.spGetInventory @InventoryID = %1").arg(id));
    // The mask stands for a code that is stored, while a code that was not given stays null. A
    // reader can thus tell "hidden" from "none" without the right to reveal.
    EXPECT_EQ(row->FieldByName(QStringLiteral("Pin1")).AsString(), SimCodeMask);
    EXPECT_TRUE(row->FieldByName(QStringLiteral("Pin2")).IsNull());
}

// A loaded item holds the mask in place of its codes, so Save has to tell an untouched mask from a
// newly typed code.
TEST_F(InventoryWindowsTest, ASavedItemKeepsItsMaskedCodesAndChangesThemOnlyWithTheRight)
{
    const int id = NewItem(QStringLiteral("SIM-1"), QStringLiteral("1234"));
    // Reads the column directly, as it is stored. Saving another field must leave this value
    // exactly as it was; if the mask were written back, the real code would be lost.
    const QString sealed = Scalar(QStringLiteral("select Pin1 from dbo.Inventory")).toString();
    auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
    item->Load(id);
    item->SetMiscNumber(QStringLiteral("M7"));
    item->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select Pin1 from dbo.Inventory")).toString(), sealed);

    // A changed code needs the edit right. The refused Save leaves "4321" in the object, so the
    // same object is saved again once the right is there.
    item->SetPin1(QStringLiteral("4321"));
    EXPECT_EQ(ErrorOf([&] { item->Save(); }), EditCodesRefused);
    Grant(EditCodesRight);
    // Needed just for reading the codes back below; the save itself depends on the edit right.
    Grant(RevealRight);
    item->Save();
    EXPECT_EQ(TOrvoInventories().RevealPinAndPuk(id).Pin1, "4321");
    // The PUK was still masked when the new PIN was saved, so each code is judged by itself and
    // changing one must not overwrite the other.
    EXPECT_EQ(TOrvoInventories().RevealPinAndPuk(id).Puk1, "99887766");
}

// The first tick fetches and logs the codes. Unticking hides them through the echo mode, and
// ticking again in the same form shows them without a second log row.
TEST_F(InventoryWindowsTest, RevealingInTheFormShowsTheCodesAndIsLoggedOncePerForm)
{
    Grant(RevealRight);
    const int id = NewItem(QStringLiteral("SIM-1"), QStringLiteral("1234"));
    auto form = OpenItem(id);
    EXPECT_EQ(form->edtPin1->text(), SimCodeMask);
    EXPECT_EQ(form->edtPin1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->edtPin1->isReadOnly());
    // setChecked emits its signal synchronously, so the reveal has already finished when the next
    // line reads the fields.
    form->chkReveal->setChecked(true);
    EXPECT_EQ(form->edtPin1->text(), "1234");
    EXPECT_EQ(form->edtPuk1->text(), "99887766");
    EXPECT_EQ(form->edtPin1->echoMode(), QLineEdit::Normal);
    form->chkReveal->setChecked(false);
    EXPECT_EQ(form->edtPin1->echoMode(), QLineEdit::Password);
    form->chkReveal->setChecked(true);
    EXPECT_EQ(Reveals(id), 1);

    // A second form is a second reveal.
    auto again = OpenItem(id);
    // What was revealed belongs to the form, not to the item or the user, so a newly opened form
    // has to ask the server and is logged again.
    again->chkReveal->setChecked(true);
    EXPECT_EQ(Reveals(id), 2);
}

TEST_F(InventoryWindowsTest, WithoutTheRevealRightTheBoxIsDisabledAndTheServerRefuses)
{
    // This is the client's side of the refusal, which disables the box. The server refuses
    // separately, because group 9 was not granted the right.
    Refused = {RevealRight};
    const int id = NewItem(QStringLiteral("SIM-1"), QStringLiteral("1234"));
    auto form = OpenItem(id);
    form->CheckViewPerm();
    EXPECT_FALSE(form->chkReveal->isEnabled());

    // The server checks on its own: a client that ticks anyway gets the refusal.
    QStringList errors;
    // The form reports the failure through this hook instead of letting it leave the tick's
    // handler, so the message is collected here and not caught around setChecked.
    orvotest::ScopedHook<decltype(EOrvoException::ShowExceptionHook)> shown{
        EOrvoException::ShowExceptionHook, [&](const std::exception& E) { errors << EOrvoException::ExceptionMessage(E); }};
    // A disabled check box can still be changed from code, which lets the test get past the
    // client's lock and reach the server's own check.
    form->chkReveal->setChecked(true);
    EXPECT_EQ(errors, QStringList{RevealRefused});
    // After the refusal the box must go back to unticked. Left ticked, it would claim that the
    // codes are shown while the field still holds the mask.
    EXPECT_FALSE(form->chkReveal->isChecked());
    EXPECT_EQ(form->edtPin1->text(), SimCodeMask);
    EXPECT_EQ(Reveals(id), 0);
}

// With no stored item there is nothing to fetch: the tick just unmasks the text in the field.
// Asking the server here would replace "5555" or log a reveal of an item that does not exist yet.
TEST_F(InventoryWindowsTest, ANewItemUnmasksWhatIsTypedWithoutALog)
{
    std::unique_ptr<TfmInventory> form(TfmBasic::Create<TfmInventory>());
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->DoDataModeAction();
    EXPECT_FALSE(form->edtPin1->isReadOnly());
    form->edtPin1->setText(QStringLiteral("5555"));
    form->chkReveal->setChecked(true);
    EXPECT_EQ(form->edtPin1->text(), "5555");
    EXPECT_FALSE(form->RevealLogged());
    // The whole table is counted, since an unsaved item has no ID to filter by.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryPinPukReveal")).toInt(), 0);
}

TEST_F(InventoryWindowsTest, ANewItemIsSavedWithTheServersTodayAsItsPurchaseDate)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.StockSupplier (StockID, CustID) values (30, 503)"));
    std::unique_ptr<TfmInventory> form(TfmBasic::Create<TfmInventory>());
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->DoDataModeAction();
    EXPECT_TRUE(form->dtpPurchaseDate->Checked());
    // The date is the fixed day of the test server, not the day of the machine running the test,
    // so a form that used the local clock would fail here.
    EXPECT_EQ(form->dtpPurchaseDate->Text(), "2024/01/01");
    EXPECT_FALSE(form->getPurchaseDate()->GetIsNull());
    form->SetSerialNo(QStringLiteral("SN-NEW"));
    form->SetStockID(Handset);
    form->SetCompanyID(Company);
    form->SetInitialBranchCustID(MainBranch);
    // QComboBox emits activated for a user's choice but not when the index is set from code. The
    // signal has to come before SetEntityID, which picks from the groupings it fills.
    emit form->cboInitialBranch->activated(form->cboInitialBranch->currentIndex());   // as the user picks it: the groupings fill
    form->SetEntityID(MainShelf);
    form->SetInvoiceNo(QStringLiteral("INV-1"));
    form->SetSupplierCustID(Supplier);
    form->actSave->Execute();
    // date() drops any time of day and gives the ISO form, which is why the expected text differs
    // from the one shown in the picker.
    EXPECT_EQ(Scalar(QStringLiteral("select date(PurchaseDate) from dbo.Inventory where SerialNo = 'SN-NEW'")).toString(), "2024-01-01");
}

// A missing or faulty IMEI must stay correctable, whereas a valid one is locked. "35693803564380"
// has 14 digits and so opens; "356938035643809" has 15, and its Luhn sum is 70, a multiple of ten,
// so it is locked.
TEST_F(InventoryWindowsTest, AStoredItemOpensItsImeiOnlyWhenTheStoredOneIsNoValidImei)
{
    struct Case {
        const char* Imei;
        bool Open;
    };
    for (const Case& c : {Case{"", true}, Case{"35693803564380", true}, Case{"356938035643809", false}}) {
        SCOPED_TRACE(c.Imei);
        const int id = NewItem(QStringLiteral("SN-%1").arg(QLatin1String(c.Imei)));
        // Stored before the check existed.
        Db().ExecSQL(QStringLiteral("update dbo.Inventory set IMEI = '%1' where InventoryID = %2").arg(QLatin1String(c.Imei)).arg(id));
        auto form = OpenItem(id);
        EXPECT_EQ(!form->edtIMEI->isReadOnly(), c.Open);
        // The unlock action's tick has to agree with the field's state, otherwise the user's next
        // click on it would do the opposite of what it shows.
        EXPECT_EQ(form->secaUnlockIMEIold->isChecked(), c.Open);
        // The serial number starts locked in all three cases, whatever the IMEI, and is opened by
        // its own action.
        EXPECT_TRUE(form->edtSerialNo->isReadOnly());
        form->actUnlockSerialNo->setChecked(true);
        EXPECT_FALSE(form->edtSerialNo->isReadOnly());
    }
}

TEST_F(InventoryWindowsTest, TheImeiRowsAreWrittenWithTheItemAndAFailureLeavesNeither)
{
    const int id = NewItem(QStringLiteral("SN-1"));
    // Channels 4 and 7 leave gaps on purpose: after the save they must read 1 and 2, since the
    // rows are renumbered by their place in the list.
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryIMEI (InventoryID, Channel, IMEI) values (%1, 4, '111'), (%1, 7, '222')")
                     .arg(id));
    auto form = OpenItem(id);
    ASSERT_EQ(form->frIMEIs->IMEIcount(), 2);
    uitest::ModalResponder modal;
    // The answer is registered before the edit action runs, because the modal dialog blocks
    // Execute until something closes it.
    modal.ExpectDialog<TfmEditInventoryIMEI>([](TfmEditInventoryIMEI& d) {
        EXPECT_TRUE(d.edtSIMserialNo->isReadOnly());
        d.edtIMEI->setText(QStringLiteral("333"));
        d.btnOK->click();
    });
    // Index 1 is the second row, channel 7 with '222'. The edit works on the current row, so it
    // must be set first; "333" then appears as channel 2 and "111" stays untouched.
    form->frIMEIs->tvIMEIs->setCurrentItem(form->frIMEIs->tvIMEIs->topLevelItem(1));
    form->frIMEIs->secaEdit->Execute();
    form->edtMisc->setText(QStringLiteral("M2"));
    form->actSave->Execute();
    auto rows = Open(QStringLiteral("select Channel, IMEI from dbo.InventoryIMEI order by Channel"));
    EXPECT_EQ(rows->Fields(0).AsInteger(), 1);
    EXPECT_EQ(rows->Fields(1).AsString(), "111");
    rows->Next();
    EXPECT_EQ(rows->Fields(0).AsInteger(), 2);
    EXPECT_EQ(rows->Fields(1).AsString(), "333");

    // A row that cannot be written takes the item's change back with it.
    auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
    item->Load(id);
    item->SetMiscNumber(QStringLiteral("M3"));
    // SetPendingIMEIs is reached through the implementing class, not the interface. The cast to a
    // reference throws if the factory returns another class, so a mismatch cannot pass unnoticed.
    dynamic_cast<TOrvoInventory&>(*item).SetPendingIMEIs(std::vector<TIMEIrec>{{-1, QStringLiteral("1"), {}, {}}});
    // Dropping the table lets the item's own update go through and makes the write of its IMEI
    // rows fail. The stored number must then still be "M2" from the form's save, not "M3", which
    // shows that both writes share one transaction.
    Db().ExecSQL(QStringLiteral("drop table dbo.InventoryIMEI"));
    EXPECT_THROW(item->Save(), std::exception);
    EXPECT_EQ(Scalar(QStringLiteral("select miscNumber from dbo.Inventory")).toString(), "M2");
}

TEST_F(InventoryWindowsTest, ClearingTheLineRemovesTheAssociationOnSave)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, LineNo) values (8, '0821234567')"));
    const int id = NewItem(QStringLiteral("SN-1"));
    TOrvoInventories().AssociateLineWithInventoryItem(id, 8);
    auto form = OpenItem(id);
    EXPECT_EQ(form->edtLineNo->text(), "0821234567");
    // The line is unlocked before it is cleared, in the order a user has to follow; click() does
    // nothing on a disabled button.
    form->actUnlockLineNo->setChecked(true);
    form->btnClearLine->click();
    form->actSave->Execute();
    // The column must become null, not zero, for the item to count as having no line.
    EXPECT_TRUE(Scalar(QStringLiteral("select LineID from dbo.Inventory")).isNull());
}

// Adds a caller's refresh action with a counter, and helpers that fill in what a write-off needs:
// a chosen reason and a long enough note.
class WriteOffListTest : public InventoryWindowsTest {
protected:
    void SetUp() override
    {
        InventoryWindowsTest::SetUp();
        // The connection ends with Refresh, itself a member, so the captured this is not used
        // after the fixture is gone.
        QObject::connect(&Refresh, &QAction::triggered, [this] { ++Refreshes; });
    }
    // A caller's Refresh, which the list runs after a write-off.
    QAction Refresh;
    int Refreshes = 0;
    // Gives each test a list of its own, separate from the one that ShowCart returns.
    std::unique_ptr<TfmInventoryCart> Cart()
    {
        std::unique_ptr<TfmInventoryCart> cart(TfmBasic::Create<TfmInventoryCart>());
        return cart;
    }
    // The placeholder is real text in the memo, so the note field is given the focus first, as
    // when a user starts typing, and then gets its text.
    static void Note(TfmInventoryCart& Cart, const QString& Text)
    {
        Cart.mmoNote->setFocus();
        Cart.mmoNote->setPlainText(Text);
    }
    // Takes the first reason offered; an index of -1 means that none is chosen.
    static void ChooseReason(TfmInventoryCart& Cart) { Cart.frReason->FComboBox->setCurrentIndex(0); }
};

// The note is measured without its outer blanks: "  0123456789  " has 14 characters but counts as
// 10 and is refused, while "01234567890" with 11 passes. Reason and note are both needed, so
// clearing the reason disables the action again.
TEST_F(WriteOffListTest, WriteOffNeedsAReasonAndANoteOfMoreThanTenCharacters)
{
    auto cart = Cart();
    cart->AddInventoryItem(NewItem(QStringLiteral("SN-1")));
    EXPECT_EQ(cart->mmoNote->toPlainText(), TfmInventoryCart::NotePlaceholder);
    EXPECT_EQ(cart->mmoNote->toolTip(), "A note of more than 10 characters is required.");
    ChooseReason(*cart);
    EXPECT_FALSE(cart->secaWriteOff->GetEnabled());   // the untouched placeholder counts for nothing
    Note(*cart, QStringLiteral("  0123456789  "));
    EXPECT_FALSE(cart->secaWriteOff->GetEnabled());
    Note(*cart, QStringLiteral("01234567890"));
    EXPECT_TRUE(cart->secaWriteOff->GetEnabled());
    EXPECT_FALSE(cart->secaRestoreWrittenOff->GetEnabled());
    cart->frReason->FComboBox->setCurrentIndex(-1);
    EXPECT_FALSE(cart->secaWriteOff->GetEnabled());
}

// Write-off applies to items still in stock and restore to those written off, so a list holding
// both kinds can do neither until one kind is removed.
TEST_F(WriteOffListTest, AMixedListEnablesNeitherAndAWrittenOffOneOnlyRestore)
{
    const int gone = NewItem(QStringLiteral("SN-1"));
    const int other = NewItem(QStringLiteral("SN-2"));
    TOrvoInventories().WriteOffInventory(QString::number(gone), UserID, 1, QStringLiteral("broken"));
    auto cart = Cart();
    cart->AddInventoryItems(std::vector<int>{gone, other});
    ChooseReason(*cart);
    // Exactly eleven characters, so neither the note nor the reason can be what keeps the two
    // actions disabled.
    Note(*cart, QStringLiteral("eleven char"));
    EXPECT_FALSE(cart->secaWriteOff->GetEnabled());
    EXPECT_FALSE(cart->secaRestoreWrittenOff->GetEnabled());
    // Row 1 is the item still in stock, because rows keep the order in which they were added.
    // Removing it must make the list work out its actions anew.
    cart->tvItems->topLevelItem(1)->setSelected(true);
    cart->secaRemoveItem->Execute();
    EXPECT_FALSE(cart->secaWriteOff->GetEnabled());
    EXPECT_TRUE(cart->secaRestoreWrittenOff->GetEnabled());
}

// No reason is chosen here: unlike a write-off, a restore gets by with the note alone.
TEST_F(WriteOffListTest, RestoreAsksUnderItsOwnCaptionAndRestoresOnlyOnOk)
{
    const int gone = NewItem(QStringLiteral("SN-1"));
    TOrvoInventories().WriteOffInventory(QString::number(gone), UserID, 1, QStringLiteral("broken"));
    const QString status = QStringLiteral("select WriteOffStatusID from dbo.Inventory where InventoryID = %1").arg(gone);
    const QVariant writtenOff = Scalar(status);
    // Cancel has to come first. It leaves the item written off for the second pass, whereas after
    // an OK there would be nothing left to restore.
    for (const ui::ModalResult answer : {ui::ModalResult::mrCancel, ui::ModalResult::mrOk}) {
        auto cart = Cart();
        cart->AddInventoryItem(gone);
        Note(*cart, QStringLiteral("found in the back store"));
        ASSERT_TRUE(cart->secaRestoreWrittenOff->GetEnabled());
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("Restore the written off inventory items listed.\r\nAre you sure?"), answer);
        cart->secaRestoreWrittenOff->Execute();
        ASSERT_EQ(modal.Asked().size(), 1u);
        EXPECT_EQ(modal.Asked()[0].Title, QStringLiteral("Inventory write off restore"));
        EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtWarning);
        // Both sides are compared as booleans: the status is unchanged exactly when the answer was
        // Cancel, so one line checks both passes.
        EXPECT_EQ(Scalar(status) == writtenOff, answer == ui::ModalResult::mrCancel);
    }
}

TEST_F(WriteOffListTest, AWriteOffSendsEachItemOnceAndRefreshesItsCallers)
{
    const int first = NewItem(QStringLiteral("SN-1"));
    const int second = NewItem(QStringLiteral("SN-2"));
    auto cart = Cart();
    cart->AddInventoryItem(first, &Refresh);
    cart->AddInventoryItem(second, &Refresh);
    // Adding an item that is already listed must not give it a second row, or its ID would be sent
    // twice.
    cart->AddInventoryItem(first);
    ASSERT_EQ(cart->tvItems->topLevelItemCount(), 2);
    // The IDs are joined by commas in the order of adding, which is the form WriteOffInventory
    // takes.
    EXPECT_EQ(cart->InventoryIDs(), QStringLiteral("%1,%2").arg(first).arg(second));
    EXPECT_EQ(cart->tvItems->topLevelItem(0)->text(0), "(501) Harbour Stock");
    EXPECT_EQ(cart->tvItems->topLevelItem(0)->text(4), "SN-1");
    ChooseReason(*cart);
    Note(*cart, QStringLiteral("water damage in store"));

    uitest::ModalResponder modal;
    modal.ExpectMessage(WriteOffQuestion, ui::ModalResult::mrCancel);
    cart->secaWriteOff->Execute();
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked()[0].Title, QStringLiteral("Inventory write off"));
    EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtWarning);
    EXPECT_EQ(modal.Asked()[0].Buttons, ui::mbOKCancel);
    // After Cancel neither the items nor the callers may notice anything; the list and its note
    // stay, so the same action can be run again below.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID = 2")).toInt(), 0);
    EXPECT_EQ(Refreshes, 0);

    modal.ExpectMessage(WriteOffQuestion, ui::ModalResult::mrOk);
    cart->secaWriteOff->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID = 2")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select WriteOffNote from dbo.Inventory where InventoryID = %1").arg(first)).toString(),
              "water damage in store");
    // Two items were added with the same action, yet it runs once: callers are collected without
    // duplicates, so a window is not reloaded for each of its items.
    EXPECT_EQ(Refreshes, 1);
}

// The list remembers the account each item had when it was added and sends it along, so the server
// can notice that an item has moved. One moved item stops the whole write-off, including the first
// item, which is still in its place.
TEST_F(WriteOffListTest, AnItemMovedSinceItWasListedIsRefusedByTheServerAndNothingIsWrittenOff)
{
    const int first = NewItem(QStringLiteral("SN-1"));
    const int second = NewItem(QStringLiteral("SN-2"));
    auto cart = Cart();
    cart->AddInventoryItems(std::vector<int>{first, second});
    // The item is already listed, so this adds no row but does register the caller's refresh,
    // which lets the test see that a failed write-off does not run it.
    cart->AddInventoryItem(first, &Refresh);
    // An account is given for each item and repeats are kept, because the entries have to match
    // the item IDs by position.
    EXPECT_EQ(cart->ListedCustIDs(), QStringLiteral("501,501"));
    ChooseReason(*cart);
    Note(*cart, QStringLiteral("water damage in store"));
    // Another user moves the second item after it was listed.
    Db().ExecSQL(QStringLiteral("update dbo.Inventory set CurrentCustID = 502, EntityID = 603 where InventoryID = %1").arg(second));

    uitest::ModalResponder modal;
    modal.ExpectMessage(WriteOffQuestion, ui::ModalResult::mrOk);
    EXPECT_EQ(orvotest::ErrorOf([&] { cart->secaWriteOff->Execute(); }),
              QStringLiteral("Inventory item %1 (S/N SN-2) is no longer at account Harbour Stock(HS1); it is at account Harbour Spares(HS2) now.")
                  .arg(second));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID = 2")).toInt(), 0);
    EXPECT_EQ(Refreshes, 0);
    EXPECT_EQ(cart->tvItems->topLevelItemCount(), 2) << "the list stays for another try";
}

// With no row marked, the picker returns the current record, so a user can choose one item without
// marking it.
TEST_F(InventoryWindowsTest, ThePickerReturnsTheMarkedRowsAndSendsThemToTheWriteOffList)
{
    const int a = NewItem(QStringLiteral("SN-A"));
    const int b = NewItem(QStringLiteral("SN-B"));
    const int c = NewItem(QStringLiteral("SN-C"));
    std::unique_ptr<TfmViewInventories> list(TfmBasic::Create<TfmViewInventories>());
    EXPECT_EQ(list->GetSearchColumn(), "SerialNo");
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 3);

    TInventoryTranItemEntries items;
    // SetRecNo counts from 1, so 2 is the second item; SelectRow below counts from 0.
    list->DataSource()->SetRecNo(2);
    list->GetBookmarkedItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetInventoryID(), b);

    list->dbgView->SelectRow(0, true);
    list->dbgView->SelectRow(2, true);
    // The same container is passed again. With a first and c last among three entries, the single
    // entry of the earlier call is not left standing in front.
    list->GetBookmarkedItems(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetInventoryID(), a);
    EXPECT_EQ(items[2]->GetInventoryID(), c);
    EXPECT_EQ(items[2]->getSerialNo(), "SN-C");
    EXPECT_EQ(items[2]->getAccount(), "Harbour Stock");
    EXPECT_EQ(items[2]->getStockDescr(), "Handset X");

    // This list belongs to the program, not to the test, hence the plain pointer and the close at
    // the end. The action must add to this same list; the three rows show that it did.
    TfmInventoryCart* cart = TfmInventoryCart::ShowCart();
    list->secaAddInventoryToCart->Execute();
    EXPECT_EQ(cart->tvItems->topLevelItemCount(), 3);
    cart->close();
}

TEST_F(InventoryWindowsTest, TheListsFiltersReachTheQueryAndTheWrittenOffFilterNeedsItsRight)
{
    const int gone = NewItem(QStringLiteral("SN-A"));
    NewItem(QStringLiteral("SN-B"));
    TOrvoInventories().WriteOffInventory(QString::number(gone), UserID, 1, QStringLiteral("broken"));
    // Refusing this right locks the written-off filter, which then stays at its default of leaving
    // written-off items out: one of the two items is found.
    Refused = {221};
    std::unique_ptr<TfmViewInventories> list(TfmBasic::Create<TfmViewInventories>());
    list->CheckViewPerm();
    EXPECT_FALSE(list->rgWrittenOff->isEnabled());
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    EXPECT_EQ(list->DataSource()->RecordCount(), 1);
    EXPECT_FALSE(list->dbgView->ColumnVisible(list->dbgView->ColumnOfField(QStringLiteral("WrittenOffDate"))));

    // The setter works although the control is locked, so a calling window can still widen the
    // filter. The date column follows the filter when the list is refreshed.
    list->SetWrittenOffStatus(TOrvoYesNoBoth::ynbBoth);
    list->actRefresh->Execute();
    EXPECT_EQ(list->DataSource()->RecordCount(), 2);
    EXPECT_TRUE(list->dbgView->ColumnVisible(list->dbgView->ColumnOfField(QStringLiteral("WrittenOffDate"))));

    // An IMEI typed but not ticked filters nothing; a pinned account shows its box ticked and locked.
    list->edtIMEI->setText(QStringLiteral("999"));
    list->actRefresh->Execute();
    EXPECT_EQ(list->DataSource()->RecordCount(), 2);
    // Pinning ties the list to one account and locks both the box and the picking of another. Both
    // items are held by the stock account, so the customer's list comes out empty.
    list->SetAllowOnlyAllocatedCust(true);
    list->SetAllocatedCustID(Customer);
    EXPECT_TRUE(list->chkLocation->isChecked());
    EXPECT_FALSE(list->chkLocation->isEnabled());
    EXPECT_FALSE(list->secaLocation->GetEnabled());
    list->actRefresh->Execute();
    EXPECT_EQ(list->DataSource()->RecordCount(), 0);
}

TEST_F(InventoryWindowsTest, ATitleThatIsNoSearchColumnClearsTheSort)
{
    NewItem(QStringLiteral("SN-A"));
    std::unique_ptr<TfmViewInventories> list(TfmBasic::Create<TfmViewInventories>());
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    // DataModule returns the general type and this cast is unchecked, so it relies on the list
    // using TOrvoInventories as its data module.
    auto& front = *static_cast<TOrvoInventories*>(list->DataModule());
    list->dbgView->OnTitleClick(list->dbgView->ColumnOfField(QStringLiteral("IMEI")));
    EXPECT_EQ(front.GetSortColumn(), "IMEI");
    // Takes StockID out of the columns that can be searched, so that clicking its title becomes
    // the case under test. The sort must then be emptied instead of staying on IMEI from the click
    // before.
    list->GetSearchColumns().removeAll(QStringLiteral("StockID"));
    list->dbgView->OnTitleClick(list->dbgView->ColumnOfField(QStringLiteral("StockID")));
    EXPECT_EQ(front.GetSortColumn(), "");
}

// In the plain mode a grouping is chosen, with or without a contract. In allocatable mode just the
// entries with a contract are offered, and saving needs one of them to be chosen.
TEST_F(InventoryWindowsTest, TheDestinationDialogOffersContractsOnlyInAllocatableMode)
{
    // Builds one entry of the dialog's list; a contract ID of -1 marks a grouping without a
    // contract.
    const auto element = [](int Entity, const char* Grouping, int Contract, const char* Description) {
        auto e = std::make_shared<TCustEntityAndContract>();
        e->GetEntity()->setId(Entity);
        e->GetEntity()->setDescription(QLatin1String(Grouping));
        e->GetContract()->setId(Contract);
        e->GetContract()->setDescription(QLatin1String(Description));
        return ICustEntityAndContractPtr(e);
    };
    std::unique_ptr<TfmChooseCustomerHardwareContract> d(TfmBasic::Create<TfmChooseCustomerHardwareContract>());
    d->SetCustomerID(Customer);
    EXPECT_EQ(d->lblAccount->text(), "AC1 - Acme");
    EXPECT_FALSE(d->actUndo->GetVisible());
    d->SetGroupingOrContractList({element(CustomerSite, "Site", -1, ""), element(606, "Depot", 40, "Router lease")});
    EXPECT_EQ(d->eltGroupingOrContract->topLevelItemCount(), 2);
    EXPECT_FALSE(d->actSave->GetEnabled());
    d->SetEntityID(CustomerSite);
    EXPECT_EQ(d->GetEntityID(), CustomerSite);
    EXPECT_TRUE(d->actSave->GetEnabled());

    // Switching the mode rebuilds the list: the entry with -1 drops out, one of two remains, and
    // the earlier choice goes with it, so saving is disabled again.
    d->SetAllocatable(true);
    EXPECT_EQ(d->eltGroupingOrContract->topLevelItemCount(), 1);
    EXPECT_FALSE(d->actSave->GetEnabled());
    // In this mode a grouping alone does not settle the choice, since the contract stays at -1.
    // Setting contract 40 selects its row, and the grouping 606 is then read from that row.
    d->SetEntityID(606);
    EXPECT_EQ(d->GetContractID(), -1);
    d->SetContractID(40);
    EXPECT_EQ(d->GetContractID(), 40);
    EXPECT_EQ(d->GetEntityID(), 606);
    EXPECT_TRUE(d->actSave->GetEnabled());
}

} // namespace
