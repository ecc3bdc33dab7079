// Transfers: the form's checks in their order, the server's own refusal of a
// move the rules or the transfer rights forbid, the rights procedure's guard,
// and the transfer form on the offscreen platform (scans, one entry per item,
// receiving items in transit only at the receiving office).
#include "inventory_fixture.h"
#include "inventory/transferaccess/fm_InventoryTransferAccessRights.h"
#include "inventory/transferaccess/fr_InventoryTransferAccessRights.h"
#include "inventory/itemform/fm_ChooseCustomerHardwareContract.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/transfers/fm_ViewInventoryTrans.h"
#include "inventory/transfers/un_TransferFileImport.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "shell/dialogs/fm_InputMemo.h"
#include "shell/import/fm_FileImport.h"
#include "testing/ui/UserPress.h"
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include "shell/frames/fr_SelectAccount.h"
#include "shell/devbench/fm_TestWindow.h"
#include "inventory/itemform/un_InventoryFormSeams.h"
#include "testing/ScopedHook.h"
#include "inventory/transfers/un_InventoryTranRules.h"
#include "inventory/items/un_OrvoInventory.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include "platform/report/report_PrinterSetup.h"
#include <QKeySequence>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

using namespace inventorytest;
using namespace InventoryTranRules;
using orvotest::ErrorOf;

// ---- the checks of a new transaction

struct CheckCase {
    const char* Name;
    // Spoils a state that would otherwise pass, so each case lists just what differs from a valid
    // transaction.
    std::function<void(TTransferState&)> Change;
    // An empty text means that the transaction may be saved.
    QString Expected;
};

// Two stock accounts, 1 and 2, in the user's own office 3, with one entry that is neither
// allocatable nor faulty and has grouping 10 and no contract. The cases each change a copy, so
// this state must pass every check.
TTransferState ValidState()
{
    TTransferState s;
    s.SourceID = 1;
    s.DestID = 2;
    s.UserOffice = s.SourceOffice = s.DestOffice = 3;
    s.SourceKind = TAccountType::atStock;
    s.DestKind = TAccountType::atStock;
    s.Entries = {{false, false, 10, -1}};
    return s;
}

TEST(InventoryTranRulesTest, TheFirstFailingCheckIsShownInItsOrder)
{
    // Several cases carry a second fault on purpose to pin the order. "No source" also lacks the
    // destination, and "other office" does too, yet the earlier check gives the text. A new check
    // needs a place in this order and a case with a later fault beside it.
    const std::vector<CheckCase> cases{
        {"valid", [](TTransferState&) {}, QString()},
        {"server answer first", [](TTransferState& s) { s.DatabaseValidation = "No right"; s.SourceID = -1; }, "No right"},
        {"no source", [](TTransferState& s) { s.SourceID = -1; s.DestID = -1; }, SourceRequired},
        {"other office", [](TTransferState& s) { s.UserOffice = 4; s.DestID = -1; }, OwnOfficeOnly},
        {"any office right", [](TTransferState& s) { s.UserOffice = 4; s.AllowFromAnyOffice = true; }, QString()},
        {"no dest", [](TTransferState& s) { s.DestID = -1; }, DestRequired},
        {"same accounts", [](TTransferState& s) { s.DestID = 1; }, SameAccounts},
        {"inter office to a customer", [](TTransferState& s) { s.DestOffice = 4; s.DestKind = TAccountType::atNone; }, InterOfficeKinds},
        {"inter office stock to dealer", [](TTransferState& s) { s.DestOffice = 4; s.DestKind = TAccountType::atDealer; }, QString()},
        {"neither stock nor dealer",
         [](TTransferState& s) { s.SourceKind = TAccountType::atNone; s.DestKind = TAccountType::atNone; }, OneStockOrDealer},
        {"faulty to a dealer", [](TTransferState& s) { s.DestKind = TAccountType::atDealer; s.Entries[0].Faulty = true; }, FaultyToStockOnly},
        {"faulty to stock", [](TTransferState& s) { s.Entries[0].Faulty = true; }, QString()},
        {"no entries", [](TTransferState& s) { s.Entries.clear(); }, EntryRequired},
        {"no grouping", [](TTransferState& s) { s.Entries.push_back({false, false, -1, -1}); }, GroupingsMissing},
        {"allocatable to a customer without contract",
         [](TTransferState& s) { s.DestKind = TAccountType::atNone; s.Entries[0] = {true, false, -1, -1}; }, GroupingsOrContractsMissing},
        {"allocatable to stock without grouping", [](TTransferState& s) { s.Entries[0] = {true, false, -1, -1}; }, GroupingsMissing},
    };
    for (const CheckCase& c : cases) {
        TTransferState s = ValidState();
        c.Change(s);
        EXPECT_EQ(CheckNewTransaction(s), c.Expected) << c.Name;
    }
}

// With the first argument true, the save is allowed although the offices 3 and 4 differ. With it
// false there is nothing to store, and the second argument decides whether the text speaks of the
// region or of nothing to save.
TEST(InventoryTranRulesTest, AStoredTransactionSavesOnlyWhatTheReceivingOfficeMayClear)
{
    EXPECT_EQ(CheckStoredTransaction(true, true, 3, 4), "");
    EXPECT_EQ(CheckStoredTransaction(false, true, 3, 4), NotInYourRegion);
    EXPECT_EQ(CheckStoredTransaction(false, false, 3, 3), NothingToSave);

    TTransferState s = ValidState();
    // A destination in office 4 with the source in office 3 makes the move an inter-office one,
    // which closes the box for a new transaction. Once stored, it opens for a user of office 4,
    // and then just where the second argument is true.
    s.DestOffice = 4;
    EXPECT_FALSE(InTransitBoxEnabled(false, true, s));   // new inter-office entries stay in transit
    EXPECT_FALSE(InTransitBoxEnabled(true, true, s));    // stored: user of office 3, dest office 4
    s.UserOffice = 4;
    EXPECT_TRUE(InTransitBoxEnabled(true, true, s));
    EXPECT_FALSE(InTransitBoxEnabled(true, false, s));
    EXPECT_TRUE(InTransitBoxEnabled(false, false, ValidState()));
}

// ---- the server and the form

constexpr int OtherOffice = 4;
// This ID and the two below are written as literals in SetUp's inserts, so they have to be changed
// together.
constexpr int FarBranch = 506;   // stock account of the other office
constexpr int FarShelf = 606;
constexpr int BranchTransferReason = 7;

class InventoryTransferTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        // Tells the database session who is acting. The procedure that changes transfer rights is
        // given the user whose rights change but not the one who changes them, so it must learn
        // that from here.
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 77"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (4, 'Inland')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID) values (506, 'Inland Stock', 'IS1', 4)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (506, 5)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (606, 506, 'Inland shelf')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (7, 'Branch transfer')"));
        // Contact 78 belongs to office 4 and plays two parts: the user at the receiving office,
        // and the holder of rights that the current user lacks.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, OfficeID, FirstName, LastName, login) values "
                                    "(78, 4, 'Ina', 'Land', 'iland')"));
        First = NewHandset(QStringLiteral("SN-1"));
        Second = NewHandset(QStringLiteral("SN-2"));
    }
    // A move of one item written straight to the procedures, as a caller
    // that skips the form would.
    void MoveDirectly(int Item, int From, int To, int Grouping)
    {
        // The placeholders are filled by number, so the third value, the counter, lands in the
        // transaction number although that comes first in the text. Counting up keeps the numbers
        // of several direct moves apart.
        Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID) "
                                    "values ('T-DIRECT-%3', %1, %2, 77)")
                         .arg(From)
                         .arg(To)
                         .arg(++FDirect));
        // The highest ID is the header just inserted, because nothing else writes to this database
        // in the meantime.
        const int tran = Scalar(QStringLiteral("select max(InvTranID) from dbo.InventoryTran")).toInt();
        // The procedure does the checking for a caller without a form, so a forbidden move
        // surfaces as an error from this statement.
        Db().ExecSQL(QStringLiteral("exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = %1, @DescID = 7, @InvTranID = %2, "
                                    "@EntityID = %3")
                         .arg(Item)
                         .arg(tran)
                         .arg(Grouping));
    }
    int At(int Item) { return Scalar(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = %1").arg(Item)).toInt(); }
    static std::unique_ptr<TfmInventoryTran> NewForm()
    {
        // The mode is set before DoDataModeAction, which prepares the form by it. A form in insert
        // mode already has a transaction number when it comes back from here.
        std::unique_ptr<TfmInventoryTran> f(TfmBasic::Create<TfmInventoryTran>());
        f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        f->DoDataModeAction();
        return f;
    }
    static std::unique_ptr<TfmInventoryTran> StoredForm(int ID)
    {
        std::unique_ptr<TfmInventoryTran> f(TfmBasic::Create<TfmInventoryTran>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        // The ID has to be known before DoDataModeAction, which fills the form from the stored
        // transaction.
        f->SetID(ID);
        f->DoDataModeAction();
        return f;
    }
    // The first handset, from the main branch's shelf to the second branch's.
    void AddFirst(TfmInventoryTran& F)
    {
        // The grouping is given, so this entry leaves nothing to complain about between the two
        // branches. The first of the three flags is the in-transit one.
        F.AddNewEntry(First, "Harbour Stock", "SN-1", BranchTransferReason, "Branch transfer", "Handset X", SecondShelf, "Spares shelf", false,
                      false, false);
    }
    static void Scan(TfmInventoryTran& F, const QString& Lines)
    {
        // Replaces what is in the box and processes it line by line, one serial number each, as a
        // scanner would fill it.
        F.memSearch->setPlainText(Lines);
        F.ProcessSearchLines();
    }
    int First = -1;
    int Second = -1;
    int FDirect = 0;
};

TEST_F(InventoryTransferTest, TheServerRefusesAMoveTheRulesOrTheRightsForbidEvenWhenCalledDirectly)
{
    TOrvoInventoryTrans trans;
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, SecondBranch, UserID), "");
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, MainBranch, UserID), SameAccounts);
    // The source belongs to the other office, so the server applies the same own-office rule, with
    // the same text, as the form's checks.
    EXPECT_EQ(trans.CheckValidInvTrans(FarBranch, MainBranch, UserID), OwnOfficeOnly);
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, Customer, UserID), "");
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, 999, UserID), "Account 999 does not exist.");

    // Rights kept for the source admit only the users given them.
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTransferAccess (CustID, ContactID, AllowFrom, AllowTo) values (501, 78, 1, 0)"));
    const QString refused = QStringLiteral("You are not allowed to transfer inventory from account Harbour Stock(HS1)");
    // One rights row for the source is enough to close it to users without a row of their own.
    // Before it was inserted, the same move was allowed.
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, SecondBranch, UserID), refused);
    // The same text comes from the entry procedure itself, so going around the form's check gains
    // nothing, and the item stays where it was.
    EXPECT_EQ(ErrorOf([&] { MoveDirectly(First, MainBranch, SecondBranch, SecondShelf); }), refused);
    EXPECT_EQ(At(First), MainBranch);

    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTransferAccess (CustID, ContactID, AllowFrom, AllowTo) values (501, 77, 1, 0)"));
    // With a row of its own for the source the user may move the item. The identical call below
    // then fails for another reason: the item has left the main branch.
    MoveDirectly(First, MainBranch, SecondBranch, SecondShelf);
    EXPECT_EQ(At(First), SecondBranch);
    // An item moves only from where it is.
    EXPECT_EQ(ErrorOf([&] { MoveDirectly(First, MainBranch, SecondBranch, SecondShelf); }),
              QStringLiteral("Inventory item %1 is not at the source account.").arg(First));
}

TEST_F(InventoryTransferTest, OnlyAHolderOfTheRightsWindowsRightChangesTransferRights)
{
    // Asks for the right to transfer from account 501 for contact 78, while contact 77 is the one
    // acting. The same statement is run twice, before and after 77 gets the permission, so the
    // permission alone makes the difference.
    const QString update = QStringLiteral("exec dbo.spUpdateInventoryTransferAccess @custID = 501, @contactID = 78, @IsSource = 1, @Allowed = 1");
    EXPECT_EQ(ErrorOf([&] { Db().ExecSQL(update); }), "You do not have permission to change inventory transfer access rights.");
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (9, 'Stores')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (9, 77)"));
    // Permission 484 is the one the menu row of the rights window uses. It reaches the user
    // through membership of group 9.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (9, 484)"));
    Db().ExecSQL(update);
    auto rows = Open(QStringLiteral("exec dbo.spViewInventoryTransferAccess"));
    ASSERT_FALSE(rows->Eof());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Account")).AsString(), "Harbour Stock (HS1)");
    EXPECT_EQ(rows->FieldByName(QStringLiteral("OrvoUser")).AsString(), "Ina Land (iland)");
    // @IsSource = 1 sets AllowFrom and leaves AllowTo off; the two directions are kept apart.
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("AllowFrom")).AsBoolean());
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("AllowTo")).AsBoolean());
}

TEST_F(InventoryTransferTest, ScansAddOneEntryPerItemAndSayWhatWasNotAdded)
{
    auto f = NewForm();
    EXPECT_FALSE(f->edtTransactionNo->text().isEmpty());
    f->SetSrcCustID(MainBranch);
    // The form checks itself again after each change, so the text moves on from the missing source
    // to the missing destination.
    EXPECT_EQ(f->ErrorText(), DestRequired);
    f->SetDestCustID(SecondBranch);
    f->DoDataBaseValidation();
    EXPECT_EQ(f->ErrorText(), EntryRequired);

    // The same serial twice gives one entry and no message: a repeated scan is not treated as an
    // error.
    Scan(*f, QStringLiteral("SN-1\nSN-1"));
    EXPECT_EQ(f->GetEntries().size(), 1u);
    EXPECT_EQ(f->elXtItems->topLevelItemCount(), 1);
    EXPECT_EQ(f->SearchMessage(), "");
    // A scanned item comes without a grouping, so the form asks for one before it can be saved.
    EXPECT_EQ(f->ErrorText(), GroupingsMissing);
    EXPECT_TRUE(f->memSearch->toPlainText().isEmpty());

    Scan(*f, QStringLiteral("NOPE"));
    EXPECT_EQ(f->SearchMessage(), "Item not found at source account: S/N: NOPE ");
    // Marks the item in transit behind the form's back. The scan reads the item's present state,
    // so it is found at the source and still turned away, with a message other than the one for an
    // unknown serial.
    Db().ExecSQL(QStringLiteral("update dbo.Inventory set InTransit = 1 where InventoryID = %1").arg(Second));
    Scan(*f, QStringLiteral("SN-2"));
    EXPECT_EQ(f->SearchMessage(), "In Transit items may not be transfered: Handset X S/N: SN-2 ");
    EXPECT_EQ(f->GetEntries().size(), 1u);
}

TEST_F(InventoryTransferTest, AnInterOfficeMoveIsInTransitUntilTheReceivingOfficeClearsIt)
{
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(FarBranch);
    f->DoDataBaseValidation();
    EXPECT_TRUE(f->IsInterOffice());
    EXPECT_FALSE(f->lblInterOffice->isHidden());
    // The entry goes in with its in-transit flag set, and its box is closed, since a new
    // inter-office move cannot be made without it.
    f->AddNewEntry(First, "Harbour Stock", "SN-1", BranchTransferReason, "Branch transfer", "Handset X", FarShelf, "Inland shelf", true, false, false);
    EXPECT_FALSE(f->RowInTransitEnabled(0));
    EXPECT_EQ(f->ErrorText(), "");
    // Read before the save, as the key by which the stored transaction is found afterwards.
    const QString number = f->GetTransactionNo();
    f->Save();
    const int tran = Scalar(QStringLiteral("select InvTranID from dbo.InventoryTran where TransactionNo = '%1'").arg(number)).toInt();
    ASSERT_GT(tran, 0);
    EXPECT_EQ(At(First), FarBranch);
    EXPECT_TRUE(Scalar(QStringLiteral("select InTransit from dbo.Inventory where InventoryID = %1").arg(First)).toBool());

    // At the sending office the flag cannot be cleared.
    auto sender = StoredForm(tran);
    // The current user still belongs to office 3 while the destination is in office 4, so the box
    // is closed and nothing can be saved.
    EXPECT_FALSE(sender->RowInTransitEnabled(0));
    EXPECT_EQ(sender->ErrorText(), NotInYourRegion);
    EXPECT_FALSE(sender->actSave->isEnabled());
    // A click on the closed box is undone.
    sender->elXtItems->topLevelItem(0)->setCheckState(TfmInventoryTran::colInTransit, Qt::Unchecked);
    EXPECT_TRUE(sender->GetEntries()[0]->getInTransit());
    EXPECT_EQ(sender->elXtItems->topLevelItem(0)->checkState(TfmInventoryTran::colInTransit), Qt::Checked);

    // A user of the receiving office clears it and saves.
    OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(78);
    // The form is opened after the user was switched, so its checks run for office 4, where the
    // box is open.
    auto receiver = StoredForm(tran);
    ASSERT_TRUE(receiver->RowInTransitEnabled(0));
    EXPECT_EQ(receiver->ErrorText(), "");
    receiver->SetRowInTransit(0, false);
    EXPECT_FALSE(receiver->GetEntries()[0]->getInTransit());
    EXPECT_EQ(receiver->ErrorText(), "");
    EXPECT_TRUE(receiver->actSave->isEnabled());
    receiver->Save();
    EXPECT_FALSE(Scalar(QStringLiteral("select InTransit from dbo.Inventory where InventoryID = %1").arg(First)).toBool());
    // The current user is global and outlives the form, so the test puts its own user back.
    OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
}

TEST_F(InventoryTransferTest, WithoutTheAnyOfficeRightAMoveFromAnotherOfficeIsRefused)
{
    // Takes the right away before the form is made, so it is missing from the form's first check
    // on. The far branch is in office 4 and the user in office 3.
    Refused.insert(243);
    auto f = NewForm();
    f->SetSrcCustID(FarBranch);
    EXPECT_EQ(f->ErrorText(), OwnOfficeOnly);
    EXPECT_FALSE(f->actSave->isEnabled());
}

TEST_F(InventoryTransferTest, TheClearAllQuestionEmptiesTheGridOnlyOnYes)
{
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(SecondBranch);
    Scan(*f, QStringLiteral("SN-1\nSN-2"));
    ASSERT_EQ(f->GetEntries().size(), 2u);
    uitest::ModalResponder modal;
    // The answers are used up in order: No for the first question, which must leave both entries,
    // and Yes for the second, which empties the entry list and the grid alike.
    modal.ExpectMessage(ClearAllQuestion, ui::ModalResult::mrNo);
    modal.ExpectMessage(ClearAllQuestion, ui::ModalResult::mrYes);
    f->actClearEntries->Execute();
    EXPECT_EQ(f->GetEntries().size(), 2u);
    f->actClearEntries->Execute();
    EXPECT_EQ(f->GetEntries().size(), 0u);
    EXPECT_EQ(f->elXtItems->topLevelItemCount(), 0);
}

TEST_F(InventoryTransferTest, AnAllocatableItemToACustomerNeedsItsHardwareContractFromTheDestinationDetails)
{
    // Turns the handset's stock type into an allocatable one before the scan, so the entry asks
    // for a contract. Between two stock accounts it would ask for a grouping.
    Db().ExecSQL(QStringLiteral("update dbo.Stock set Allocatable = 1 where stockID = 30"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, EntityID) values (901, 504, 605)"));
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(Customer);
    Scan(*f, QStringLiteral("SN-1"));
    EXPECT_EQ(f->ErrorText(), GroupingsOrContractsMissing);
    EXPECT_FALSE(f->elXtItems->isColumnHidden(TfmInventoryTran::colHardwareContract));
    EXPECT_EQ(f->elXtItems->topLevelItem(0)->text(TfmInventoryTran::colHardwareContract), "<Required>");

    // The edit action works on the selected rows, so the entry is selected before it runs.
    f->elXtItems->topLevelItem(0)->setSelected(true);
    uitest::ModalResponder modal;
    // The responder answers the dialog from inside Execute. Reason, grouping and contract are set
    // together, and pressing Save carries them back to the entry and its row, where "901" takes
    // the place of "<Required>".
    modal.ExpectDialog<TfmChooseCustomerHardwareContract>([](TfmChooseCustomerHardwareContract& D) {
        EXPECT_TRUE(D.GetAllocatable());
        D.SetReasonForMoveID(BranchTransferReason);
        D.SetEntityID(CustomerSite);
        D.SetContractID(901);
        uitest::Press(D, "Save");
    });
    f->actEditEntry->Execute();
    EXPECT_EQ(f->ErrorText(), "");
    EXPECT_EQ(f->GetEntries()[0]->GetHardwareContractID(), 901);
    EXPECT_EQ(f->GetEntries()[0]->getDestGroupingID(), CustomerSite);
    EXPECT_EQ(f->elXtItems->topLevelItem(0)->text(TfmInventoryTran::colHardwareContract), "901");
}

TEST_F(InventoryTransferTest, SaveAndPrintSavesThenPrintsTheDeliveryNoteOnTheDefaultPrinter)
{
    QStringList printed;
    // Takes the place of the real printing and records what was asked for. The two flags become 1
    // or 0, so "Delivery Note 1 1" means to the printer and by way of a PDF.
    orvotest::ScopedHook print(TInventoryTranSeams::PrintNote, [&](const QString& No, const QString& Title, bool ToPrinter, bool ViaPdf) {
        printed << QStringLiteral("%1 %2 %3 %4").arg(No, Title).arg(ToPrinter).arg(ViaPdf);
    });
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(SecondBranch);
    AddFirst(*f);
    ASSERT_TRUE(f->secaSaveAndPrint->isEnabled());
    // The number is read while the form still shows this transaction, since the action saves
    // before it prints.
    const QString number = f->GetTransactionNo();
    f->secaSaveAndPrint->Execute();
    EXPECT_EQ(printed, QStringList({number + " Delivery Note 1 1"}));
    EXPECT_EQ(At(First), SecondBranch);

    const int tran = Scalar(QStringLiteral("select InvTranID from dbo.InventoryTran where TransactionNo = '%1'").arg(number)).toInt();
    auto stored = StoredForm(tran);
    // On a stored transaction, with the second screen view chosen, the return note and the preview
    // after it both ask for the Return Note with both flags off, so neither goes to the printer.
    stored->cboScreenView->setCurrentIndex(1);
    stored->actReturnNote->Execute();
    stored->actPreview->Execute();
    EXPECT_EQ(printed.mid(1), QStringList({number + " Return Note 0 0", number + " Return Note 0 0"}));
}

TEST_F(InventoryTransferTest, SaveAndPrintNamesTheGlobalPrinterAndOffersSavingOnlyWhileASaveIsPossible)
{
    // Does nothing, but being set at all is what makes the form offer the action; with no function
    // there it stays hidden.
    orvotest::ScopedHook print(TInventoryTranSeams::PrintNote, [](const QString&, const QString&, bool, bool) {});
    orvotest::ScopedHook printer(report::SharedPrinterSetup().PrinterName, QStringLiteral("Office Laser"));
    auto f = NewForm();
    QToolButton* button = qobject_cast<QToolButton*>(f->tbMain->widgetForAction(f->secaSaveAndPrint));
    ASSERT_NE(button, nullptr);
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(SecondBranch);
    // Without an entry there is nothing to save: the caption drops its "Save" part and the action
    // is disabled, yet it stays in view.
    EXPECT_EQ(f->secaSaveAndPrint->text(), "Print to Office Laser");
    EXPECT_FALSE(f->secaSaveAndPrint->isEnabled());
    EXPECT_TRUE(f->secaSaveAndPrint->isVisible());

    AddFirst(*f);
    EXPECT_EQ(f->secaSaveAndPrint->text(), "Save && Print to Office Laser");
    // Drawn as "Save & Print to Office Laser": "&&" is the ampersand itself, no Alt+Space.
    EXPECT_EQ(button->text(), "Save && Print to Office Laser");
    EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
    EXPECT_TRUE(f->secaSaveAndPrint->isEnabled());

    // The printer's own name is drawn as it stands; a setup without one prints on the system's default.
    const std::pair<QString, QString> names[] = {{"R&D Laser", "Save && Print to R&&D Laser"}, {"", "Save && Print to default printer"}};
    // An ampersand in the printer's name has to be doubled like the one in "Save && Print", or Qt
    // would take it for a shortcut mark: "R&D Laser" becomes "R&&D Laser".
    for (const auto& [name, caption] : names) {
        report::SharedPrinterSetup().PrinterName = name;
        // Changing the shared setup does not tell the form, so the caption is worked out again by
        // hand here.
        f->UpdateActions();
        EXPECT_EQ(f->secaSaveAndPrint->text(), caption) << qPrintable(name);
    }
    report::SharedPrinterSetup().PrinterName = "Office Laser";
    // Source and destination are now the same account, so a save is impossible again, and caption
    // and state must follow although the entry is still there.
    f->SetDestCustID(MainBranch);
    EXPECT_EQ(f->ErrorText(), SameAccounts);
    EXPECT_EQ(f->secaSaveAndPrint->text(), "Print to Office Laser");
    EXPECT_FALSE(f->secaSaveAndPrint->isEnabled());
}

TEST_F(InventoryTransferTest, WithoutTheNotePrinterSaveAndPrintStaysHidden)
{
    orvotest::ScopedHook print(TInventoryTranSeams::PrintNote, nullptr);
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(SecondBranch);
    AddFirst(*f);
    // Saving does not depend on the printing function; just the combined action goes away without
    // it.
    EXPECT_TRUE(f->actSave->isEnabled());
    EXPECT_FALSE(f->secaSaveAndPrint->isVisible());
    EXPECT_FALSE(f->secaSaveAndPrint->isEnabled());
}

TEST_F(InventoryTransferTest, ASaveTheServerRefusesLeavesTheFormAndItsEntries)
{
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(SecondBranch);
    f->DoDataBaseValidation();
    AddFirst(*f);
    ASSERT_EQ(f->ErrorText(), "");
    // The rights change after the form checked them.
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTransferAccess (CustID, ContactID, AllowFrom, AllowTo) values (502, 78, 0, 1)"));
    // The form had passed its check, but the server tests the rights again during the save. The
    // second branch now admits contact 78 alone, so the whole save is refused.
    EXPECT_EQ(ErrorOf([&] { f->Save(); }), "You are not allowed to transfer inventory to account Harbour Spares(HS2)");
    EXPECT_EQ(f->GetEntries().size(), 1u);
    EXPECT_EQ(At(First), MainBranch);
    // No header with this number remains, while the form keeps its entry, so the user can go on
    // from there.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTran where TransactionNo = '%1'").arg(f->GetTransactionNo())).toInt(), 0);
}

TEST_F(InventoryTransferTest, TheBenchOpensANewTransactionFromItsAccountAndAnItemsHistoryTheStoredOne)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmInventoryTran>([](TfmInventoryTran& F) {
        EXPECT_EQ(F.edtSource->text(), "(HS1)Harbour Stock");
        EXPECT_EQ(F.lblSourceKind->text(), "(stock)");
        EXPECT_EQ(F.ErrorText(), DestRequired);
        F.reject();
    });
    // The bench calls the window through a hook; the assertion stops the test here if nothing is
    // set, as calling an empty function would throw.
    ASSERT_TRUE(TfmTestWindow::Hooks.ShowInventoryTran);
    TfmTestWindow::Hooks.ShowInventoryTran(MainBranch);

    // The first item has one entry so far, from its delivery, so the query gives exactly that
    // transaction.
    const int opening = Scalar(QStringLiteral("select InvTranID from dbo.InventoryTranEntry where InventoryID = %1").arg(First)).toInt();
    modal.ExpectDialog<TfmInventoryTran>([](TfmInventoryTran& F) {
        EXPECT_EQ(F.edtDest->text(), "(HS1)Harbour Stock");
        // The accounts of a stored transaction are fixed. Nothing in this delivery is in transit
        // either, hence the text that there is nothing to save.
        EXPECT_FALSE(F.actGetDestAcct->isEnabled());
        EXPECT_FALSE(F.lblTimestamped->text().isEmpty());
        EXPECT_EQ(F.ErrorText(), NothingToSave);
        F.reject();
    });
    ASSERT_TRUE(TInventoryFormSeams::ShowInventoryTran);
    TInventoryFormSeams::ShowInventoryTran(opening);
}

// ---- pasted serial numbers

TEST_F(InventoryTransferTest, APastedListWithASerialNotAtTheSourceAddsNothingAndListsIt)
{
    auto f = NewForm();
    f->SetSrcCustID(MainBranch);
    f->SetDestCustID(SecondBranch);
    uitest::ModalResponder modal;
    // The expectations are met in the order they are set: first the box for pasting, then the one
    // that lists what was not found.
    modal.ExpectDialog<TfmInputMemo>([](TfmInputMemo& D) {
        EXPECT_EQ(D.windowTitle(), "Add Serial Numbers from account (HS1)Harbour Stock");
        D.SetMemoText(QStringLiteral("SN-1\nSN-9"));
        uitest::Press(D, "OK");
    });
    modal.ExpectDialog<TfmInputMemo>([](TfmInputMemo& D) {
        EXPECT_EQ(D.windowTitle(), "Serial Numbers NOT at source account");
        EXPECT_EQ(D.GetMemoText(), "SN-9");
        uitest::Press(D, "OK");
    });
    f->secaAddSerialNums->Execute();
    // SN-1 is at the source, but it is not added either: one unknown serial holds back the whole
    // list. The second run, with two good serials, adds both.
    EXPECT_TRUE(f->GetEntries().empty());

    modal.ExpectDialog<TfmInputMemo>([](TfmInputMemo& D) {
        D.SetMemoText(QStringLiteral("SN-1\nSN-2"));
        uitest::Press(D, "OK");
    });
    f->secaAddSerialNums->Execute();
    ASSERT_EQ(f->GetEntries().size(), 2u);
    EXPECT_EQ(f->GetEntries()[1]->getSerialNo(), "SN-2");
}

// ---- entries from a file

class TransferFileImportTest : public InventoryTransferTest {
protected:
    void SetUp() override
    {
        InventoryTransferTest::SetUp();
        // This item exists but is moved away from the source, so a file row naming it gets an
        // error other than that for an unknown serial.
        Third = NewHandset(QStringLiteral("SN-3"));
        MoveDirectly(Third, MainBranch, SecondBranch, SecondShelf);
        Form = NewForm();
        Form->SetSrcCustID(MainBranch);
        Form->SetDestCustID(SecondBranch);
        // Gives the default grouping box the destination's groupings to choose from; no default is
        // picked, so the file's own grouping field counts unless a test sets one.
        Form->frDefaultGrouping->Load(SecondBranch);
    }
    void TearDown() override
    {
        // The form goes before the base class takes down what it works on.
        Form.reset();
        InventoryTransferTest::TearDown();
    }
    // Each call writes over the same file in the test's temporary folder. The file is closed as
    // the function returns, so the import reads it complete.
    QString WriteFile(const QByteArray& Content)
    {
        const QString name = Dir.filePath(QStringLiteral("transfer.csv"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Content);
        return name;
    }
    // Leaves the window loaded but not shown, so a test can process its rows and look at their
    // errors without a dialog.
    std::unique_ptr<TfmFileImport> Window(const QByteArray& Content)
    {
        std::unique_ptr<TfmFileImport> w(TfmBasic::Create<TfmFileImport>());
        w->SetColumns(TransferFileImport::Columns);
        w->frFileImport->JvFilenameEdit->setText(WriteFile(Content));
        return w;
    }
    // Gives one text for each visible row: its error, or "-" for a good one. The heading row is
    // hidden while its box is ticked and is left out, so the list lines up with the data rows.
    // Rows and tree items share the same index.
    static QStringList Errors(TfmFileImport& W)
    {
        QStringList errors;
        for (int i = 0; i < W.RowCount(); ++i)
            if (!W.Row(i)->Hidden())
                errors << (W.Row(i)->HasError() ? W.frFileImport->AnElTree->TopItem(i)->Text() : QStringLiteral("-"));
        return errors;
    }
    int Third = -1;
    QTemporaryDir Dir;
    std::unique_ptr<TfmInventoryTran> Form;
};

// One fault to a row: an unknown serial, an unknown reason, an item at another account, a stock
// type that differs in case alone, an unknown grouping. The first row and the last two are good,
// and SN-1 comes twice.
const QByteArray SampleFile = "Serial No;Reason for Move;Type;Dest Grouping;In Transit\n"
                              "SN-1;Branch transfer;;Spares shelf;\n"
                              "NOPE;Branch transfer;;Spares shelf;\n"
                              "SN-2;Nonsense;;Spares shelf;\n"
                              "SN-3;Branch transfer;;Spares shelf;\n"
                              "SN-2;Branch transfer;handset X;Spares shelf;\n"
                              "SN-2;Branch transfer;Handset X;Nowhere;Y\n"
                              "SN-2;Branch transfer;Handset X;Spares shelf;No\n"
                              "SN-1;Branch transfer;;Spares shelf;Y\n";

TEST_F(TransferFileImportTest, EachRowOfTheSampleFileIsAddedOrGetsItsOwnError)
{
    auto w = Window(SampleFile);
    TransferFileImport::ProcessRows(*w, *Form);
    EXPECT_EQ(Errors(*w), QStringList({"-", TransferFileImport::SerialNotFound, TransferFileImport::InvalidReason,
                                       "Serial No is currently at account Harbour Spares(HS2)",
                                       TransferFileImport::WrongStockType.arg("Handset X"), TransferFileImport::NoSuchGrouping, "-", "-"}));
    // One entry per item: the last row of SN-1 replaced the first.
    ASSERT_EQ(Form->GetEntries().size(), 2u);
    // SN-1 was added first, but its later row took the entry out and put a new one at the end, so
    // SN-2 now leads. The last row's "Y" also replaced the empty in-transit field of the first.
    EXPECT_EQ(Form->GetEntries()[0]->getSerialNo(), "SN-2");
    EXPECT_TRUE(Form->GetEntries()[0]->getInTransit()) << "\"No\" is text too";
    EXPECT_EQ(Form->GetEntries()[0]->getDestGroupingID(), SecondShelf);
    EXPECT_EQ(Form->GetEntries()[0]->getReason(), "Branch transfer");
    EXPECT_EQ(Form->GetEntries()[1]->getSerialNo(), "SN-1");
    EXPECT_TRUE(Form->GetEntries()[1]->getInTransit());
    EXPECT_EQ(Form->elXtItems->topLevelItemCount(), 2);
}

TEST_F(TransferFileImportTest, AHeaderRowIsReadAsARowOnlyWhenTheBoxIsUnticked)
{
    // With the box unticked the headings are read as data, and "Serial No" is looked up as a
    // serial and not found. The row below it is still imported.
    auto w = Window("Serial No;Reason for Move;Type;Dest Grouping;In Transit\nSN-1;Branch transfer;;Spares shelf;\n");
    w->frFileImport->chkFirstRowHeaders->setChecked(false);
    TransferFileImport::ProcessRows(*w, *Form);
    EXPECT_EQ(Errors(*w), QStringList({TransferFileImport::SerialNotFound, "-"}));
}

TEST_F(TransferFileImportTest, TheDefaultGroupingOverridesTheFourthField)
{
    // The default is chosen before the rows are processed and wins over "Nowhere", which would be
    // an error by itself.
    Form->frDefaultGrouping->SetEntityID(SecondShelf);
    auto w = Window("h;h;h;h;h\nSN-1;Branch transfer;;Nowhere;\n");
    TransferFileImport::ProcessRows(*w, *Form);
    EXPECT_EQ(Errors(*w), QStringList({"-"}));
    // Row 0 is the heading and fields count from 0, so this is the fourth field of the first data
    // row. The window shows the grouping that was really used.
    EXPECT_EQ(w->Row(1)->GetItem(3), "Spares shelf");
    EXPECT_EQ(Form->GetEntries()[0]->getDestGroupingID(), SecondShelf);
}

TEST_F(TransferFileImportTest, AnyTextOfTheFifthFieldSetsInTransitAndOnlyAnEmptyOneClearsIt)
{
    using TransferFileImport::InTransitFromText;
    // Just an empty field means not in transit. The field is not read as yes or no: "N", "0",
    // "False" and even a single blank set the flag, so whoever writes such a file has to leave the
    // field empty.
    EXPECT_FALSE(InTransitFromText(QString()));
    for (const char* text : {"N", "n", "0", "No", "False", " ", "Y", "1", "Yes", "True", "x"})
        EXPECT_TRUE(InTransitFromText(QString::fromUtf8(text))) << text;
    // Through the rows: "N" and "Y" both in transit, the empty field not.
    auto w = Window("h;h;h;h;h\nSN-1;Branch transfer;;Spares shelf;N\n");
    TransferFileImport::ProcessRows(*w, *Form);
    ASSERT_EQ(Errors(*w), QStringList({"-"}));
    ASSERT_EQ(Form->GetEntries().size(), 1u);
    EXPECT_TRUE(Form->GetEntries()[0]->getInTransit());
}

TEST_F(TransferFileImportTest, TheWindowShowsAgainWithTheErrorsUntilCancelledAndTheGoodRowsStay)
{
    const QString file = WriteFile("h;h;h;h;h\nSN-1;Branch transfer;;Spares shelf;\nNOPE;Branch transfer;;Spares shelf;\n");
    uitest::ModalResponder modal;
    // The first showing gets the file and is confirmed. Because one row fails, the window is shown
    // a second time with the errors, and rejecting it ends the loop.
    modal.ExpectDialog<TfmFileImport>([&](TfmFileImport& W) {
        EXPECT_EQ(W.frFileImport->ExpectedColumns(), TransferFileImport::Columns);
        W.frFileImport->JvFilenameEdit->setText(file);
        W.OkClicked();
    });
    modal.ExpectDialog<TfmFileImport>([](TfmFileImport& W) {
        EXPECT_TRUE(W.HasError());
        W.reject();
    });
    Form->secaImportCSV->Execute();
    // Cancelling the second showing does not take back the row that was already added.
    ASSERT_EQ(Form->GetEntries().size(), 1u);
    EXPECT_EQ(Form->GetEntries()[0]->getSerialNo(), "SN-1");
}

// Through the window as the user meets it: a short row is refused by the
// import, a longer one is read by its first five fields.
TEST_F(TransferFileImportTest, AShortRowIsReportedWhileTheGoodAndTheLongRowsAreImported)
{
    // The second data row has two fields in place of five and the third has seven. The short one
    // is refused by itself, and the surplus "extra" and "more" are ignored.
    const QString file = WriteFile("h;h;h;h;h\nSN-1;Branch transfer;;Spares shelf;\nSN-2;Branch transfer\n"
                                   "SN-2;Branch transfer;Handset X;Spares shelf;Y;extra;more\n");
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmFileImport>([&](TfmFileImport& W) {
        W.frFileImport->JvFilenameEdit->setText(file);
        uitest::Press(W, QStringLiteral("OK"));
    });
    QStringList shownAgain;
    // The errors are copied out while the window is alive and compared after Execute has returned.
    modal.ExpectDialog<TfmFileImport>([&shownAgain](TfmFileImport& W) {
        shownAgain = Errors(W);
        uitest::Press(W, QStringLiteral("Close"));
    });
    Form->secaImportCSV->Execute();
    EXPECT_EQ(shownAgain, QStringList({"-", TransferFileImport::AllFieldsRequired, "-"}));
    EXPECT_EQ(TransferFileImport::AllFieldsRequired, QStringLiteral("All fields MUST be specified"));
    ASSERT_EQ(Form->GetEntries().size(), 2u);
    EXPECT_EQ(Form->GetEntries()[0]->getSerialNo(), "SN-1");
    EXPECT_EQ(Form->GetEntries()[1]->getSerialNo(), "SN-2");
    EXPECT_TRUE(Form->GetEntries()[1]->getInTransit());
    EXPECT_EQ(Form->GetEntries()[1]->getDestGroupingID(), SecondShelf);
}

// ---- the transfer access rights window

class InventoryTransferAccessTest : public InventoryTransferTest {
protected:
    void SetUp() override
    {
        InventoryTransferTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (9, 'Stores')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (9, 77)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (9, 484)"));
        // Three rows give three patterns to test: from only, both directions, and to only. Two of
        // them belong to the same account, so the tree gets one account with two users and one
        // with a single user.
        Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTransferAccess (CustID, ContactID, AllowFrom, AllowTo) values "
                                    "(501, 77, 1, 0), (501, 78, 1, 1), (502, 78, 0, 1)"));
        // Created last, because the window loads the rights as it is made.
        Window.reset(TfmBasic::Create<TfmInventoryTransferAccessRights>());
    }
    void TearDown() override
    {
        Window.reset();
        InventoryTransferTest::TearDown();
    }
    TfrInventoryTransferAccessRights& Frame() { return *Window->frInventoryTransferAccessRights; }
    // Finds the account among the top rows and then the user below it, both by their IDs. The
    // answer is null when the user has no row, which the delete test relies on.
    ui::GridRow* User(int Account, int Contact)
    {
        return Frame().AnElXTree->FindChildByTag(Frame().AnElXTree->FindChildByTag(nullptr, Account), Contact);
    }
    void Click(int Account, int Contact, int Column) { Frame().AnElXTree->ClickCellCheckBox(User(Account, Contact), Column); }
    // Reads the table and not the window: "10" means allowed from but not to, and "none" means
    // that there is no row at all.
    QString Stored(int Account, int Contact)
    {
        auto q = Open(QStringLiteral("select AllowFrom, AllowTo from dbo.InventoryTransferAccess where CustID = %1 and ContactID = %2")
                          .arg(Account)
                          .arg(Contact));
        return q->Eof() ? QStringLiteral("none") : QStringLiteral("%1%2").arg(q->Fields(0).AsInteger()).arg(q->Fields(1).AsInteger());
    }
    std::unique_ptr<TfmInventoryTransferAccessRights> Window;
};

TEST_F(InventoryTransferAccessTest, TheRightsLoadAsAccountsWithTheirUsers)
{
    ASSERT_EQ(Frame().AnElXTree->TopCount(), 2);
    ui::GridRow* harbour = Frame().AnElXTree->FindChildByTag(nullptr, MainBranch);
    EXPECT_EQ(harbour->CellText(TfrInventoryTransferAccessRights::colAccount), "Harbour Stock (HS1)");
    ASSERT_EQ(harbour->ChildCount(), 2);
    EXPECT_EQ(User(MainBranch, 78)->CellText(TfrInventoryTransferAccessRights::colUser), "Ina Land (iland)");
    EXPECT_EQ(User(MainBranch, 77)->Cell(TfrInventoryTransferAccessRights::colAllowFrom).CheckBoxState(), Qt::Checked);
    EXPECT_EQ(User(MainBranch, 77)->Cell(TfrInventoryTransferAccessRights::colAllowTo).CheckBoxState(), Qt::Unchecked);
    EXPECT_FALSE(Window->secaSave->isEnabled());
}

TEST_F(InventoryTransferAccessTest, SaveWritesOnlyTheBoxesThatChanged)
{
    using F = TfrInventoryTransferAccessRights;
    // Two clicks bring the box back to its stored value, so the row no longer counts as modified
    // and Save is disabled again.
    Click(MainBranch, 77, F::colAllowTo);
    Click(MainBranch, 77, F::colAllowTo);
    EXPECT_EQ(User(MainBranch, 77)->CellText(F::colModified), "");
    EXPECT_FALSE(Window->secaSave->isEnabled());

    Click(MainBranch, 77, F::colAllowTo);
    EXPECT_EQ(User(MainBranch, 77)->CellText(F::colModified), "Yes");
    ASSERT_TRUE(Window->secaSave->isEnabled());
    // Changed behind the window's back: a box the user left alone is not written over.
    Db().ExecSQL(QStringLiteral("update dbo.InventoryTransferAccess set AllowFrom = 0 where CustID = 501"));
    Window->secaSave->Execute();
    // The first digit is the change made outside the window and the second is the box the user
    // ticked. Writing both boxes would have turned AllowFrom back to 1.
    EXPECT_EQ(Stored(MainBranch, 77), "01");
    EXPECT_EQ(Stored(MainBranch, 78), "01");
    EXPECT_EQ(User(MainBranch, 77)->CellText(F::colModified), "");
    EXPECT_FALSE(Window->secaSave->isEnabled());
}

TEST_F(InventoryTransferAccessTest, AccountsAndUsersAreListedOnceAndANewUserWritesNothing)
{
    orvotest::ScopedHook pick(TfrSelectAccount::PickCustomer, [](int& ID) { ID = MainBranch; return true; });
    // The picked account is already in the tree, so it is selected and not added a second time,
    // and the caption for adding a user follows the selection.
    Frame().AddAccount();
    EXPECT_EQ(Frame().AnElXTree->TopCount(), 2);
    EXPECT_EQ(Frame().AnElXTree->Selected(), Frame().AnElXTree->FindChildByTag(nullptr, MainBranch));
    EXPECT_EQ(Frame().secaAddUser->text(), "Add User to Acct Harbour Stock (HS1)");

    // Changes the answer while the scoped hook is alive; the hook puts the earlier function back
    // at the end of the test.
    TfrSelectAccount::PickCustomer = [](int& ID) { ID = Customer; return true; };
    Frame().AddAccount();
    ASSERT_EQ(Frame().AnElXTree->TopCount(), 3);
    ui::GridRow* acme = Frame().AnElXTree->FindChildByTag(nullptr, Customer);
    EXPECT_EQ(acme->CellText(TfrInventoryTransferAccessRights::colAccount), "Acme (AC1)");
    ui::GridRow* added = Frame().UserRow(acme, 78, QStringLiteral("Ina Land (iland)"));
    // The user is recognised by the ID, so the other text is ignored and the existing row comes
    // back.
    EXPECT_EQ(Frame().UserRow(acme, 78, QStringLiteral("again")), added);
    EXPECT_EQ(acme->ChildCount(), 1);
    Window->secaSave->Execute();
    // The new user's boxes were never ticked, so there is no change to write and the table gets no
    // row.
    EXPECT_EQ(Stored(Customer, 78), "none");
}

TEST_F(InventoryTransferAccessTest, DeleteUserWritesBothStoredRightsAsRefusedAndKeepsTheAccount)
{
    ui::GridRow* user = User(MainBranch, 78);
    // The user's row is both selected and focused, as after a click in the grid, before the delete
    // action runs.
    user->SetSelected(true);
    Frame().AnElXTree->SetItemFocused(user);
    Frame().secaDeleteUser->Execute();
    // The stored row stays with both rights at 0, so it reads "00" and not "none". In the tree the
    // user is gone and the account keeps its other user.
    EXPECT_EQ(Stored(MainBranch, 78), "00");
    EXPECT_EQ(User(MainBranch, 78), nullptr);
    EXPECT_EQ(Frame().AnElXTree->FindChildByTag(nullptr, MainBranch)->ChildCount(), 1);
}

TEST_F(InventoryTransferAccessTest, AFailingSaveKeepsTheBoxModified)
{
    // The permission is withdrawn after the window has loaded, so the click still works and the
    // refusal comes from the server on saving.
    Db().ExecSQL(QStringLiteral("delete from dbo.GroupViewPermission"));
    Click(SecondBranch, 78, TfrInventoryTransferAccessRights::colAllowFrom);
    EXPECT_EQ(ErrorOf([&] { Window->secaSave->Execute(); }), "You do not have permission to change inventory transfer access rights.");
    // The row must stay marked after the error, so that the change is not lost from view and can
    // be saved again later.
    EXPECT_EQ(User(SecondBranch, 78)->CellText(TfrInventoryTransferAccessRights::colModified), "Yes");
    EXPECT_EQ(Stored(SecondBranch, 78), "01");
}

TEST_F(InventoryWindowTest, TheTransactionListOffersItsColumnTitlesAndStartsOnTheTransactionNo)
{
    std::unique_ptr<TfmViewInventoryTrans> w(TfmBasic::Create<TfmViewInventoryTrans>());
    QStringList offered;
    for (int i = 0; i < w->cboSearchColumns->count(); ++i)
        offered << w->cboSearchColumns->itemText(i);
    EXPECT_EQ(offered.join(QLatin1Char('|')), QStringLiteral("Dest Account|Dest AcctNo|Itms. in Transit|No. Itms|Source Account|"
                                                             "Src AcctNo|Timestamp|Transaction No|User Name"));
    EXPECT_EQ(w->cboSearchColumns->currentText(), QStringLiteral("Transaction No"));
    // The box shows titles, while the search needs the field's name: "Transaction No" stands for
    // the column TransactionNo.
    EXPECT_EQ(w->GetDBSearchColumn(), QStringLiteral("TransactionNo"));
    w->close();
}

using InventoryTransferMenuRowsTest = InventoryMenuRowTest;

TEST_F(InventoryTransferMenuRowsTest, TheTransactionListOpensFromItsMenuRow)
{
    // Each entry gives the action, the permission it asks for, the class of the window that opens
    // and its title.
    ExpectRowsOpenTheirWindows({{"actMaintInventoryTrans", 131, "TfmViewInventoryTrans", "View Inventory Transactions"},
                                {"secaInventoryTransferAccessRights", 484, "TfmInventoryTransferAccessRights",
                                 "Inventory Transfer Access Rights"}});
}

} // namespace
