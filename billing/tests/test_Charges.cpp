// Charges and prepayments: the list's look-up, the quantity rule, the money
// form on list views and trees, the charge rows' own state, a customer's
// charges and prepayments over a fresh database.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "billing/charges/un_ChargeList.h"
#include "billing/charges/un_CustPrepayment.h"
#include "core/controls/un_ControlData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/QtPrint.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds a charge from a stock and a service number. Amount goes into both the charge and the
// default charge, so a test that needs them to differ sets one afterwards. The returned pointer
// refers to the item inside List, so it must not be deleted.
TOrvoCharge* AddCharge(TOrvoChargeList& List, int Stock, int Service, rtl::Currency Amount = rtl::Currency())
{
    auto* charge = static_cast<TOrvoCharge*>(List.Add());
    charge->SetID(Stock);
    charge->SetServiceID(Service);
    charge->SetDescription(QStringLiteral("stock %1").arg(Stock));
    charge->SetCharge(Amount);
    charge->SetDefaultCharge(Amount);
    return charge;
}

// Turns decimal text into Currency, so that expected amounts are exact.
rtl::Currency Money(const char* Text)
{
    return rtl::StrToCurr(QString::fromLatin1(Text));
}

TEST(ChargeList, FindChargeNeedsTheStockItemUnderThatService)
{
    TOrvoChargeList list;
    AddCharge(list, 100, 1);
    AddCharge(list, 200, 1);
    AddCharge(list, 100, 2);
    // Stock 100 exists under two services, so neither number is enough alone. For 200 under
    // service 2 both numbers occur in the list, but not in the same charge, and the answer is -1.
    const struct {
        int Stock, Service, Index;
    } cases[] = {{100, 1, 0}, {200, 1, 1}, {100, 2, 2}, {200, 2, -1}, {300, 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(list.FindCharge(c.Stock, c.Service), c.Index) << c.Stock << "/" << c.Service;
}

TEST(ChargeList, ANegativeQuantityIsRefusedAndTheQuantityKept)
{
    TOrvoCharge charge;
    // Zero is accepted without an error. The 4 that follows is the value the refused call must
    // leave in place, so the check has to come before the assignment.
    charge.SetQty(0);
    charge.SetQty(4);
    try {
        charge.SetQty(-1);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Quantity must be > 0 (zero).");
    }
    EXPECT_EQ(charge.GetQty(), 4);
}

TEST(ChargeList, AnAmountShowsWithSeparatorsAndReadsBackFromListViewsAndTrees)
{
    TOrvoChargeList list;
    AddCharge(list, 100, 7, Money("1234.5"));
    QTreeWidget view;
    // Column 0 of the view holds the description, so the numbers in the remarks below are one less
    // than the column index.
    list.AssignTo(view);
    QTreeWidgetItem* row = view.topLevelItem(0);
    EXPECT_EQ(row->text(1), "1,234.50"); // DefaultCharge=0
    EXPECT_EQ(row->text(2), "1,234.50"); // Charge=1
    EXPECT_EQ(row->text(3), "7");        // ServiceID=2

    ui::TreeControl tree;
    list.AssignTo(tree);
    // The column texts of a tree row start after its own text, hence the minus one against the
    // column number.
    EXPECT_EQ(tree.TopItem(0)->ColumnText(cctCharge - 1), "1,234.50");

    // Both lists start empty, so what they hold afterwards comes from the rows alone. The
    // thousands separator must be understood on reading: "1,234.50" becomes 1234.50 again.
    TOrvoChargeList fromView, fromTree;
    fromView.Assign(view);
    fromTree.Assign(tree);
    for (TOrvoChargeList* read : {&fromView, &fromTree}) {
        ASSERT_EQ(read->Count(), 1);
        EXPECT_EQ(read->GetItem(0)->GetCharge(), Money("1234.50"));
        EXPECT_EQ(read->GetItem(0)->GetDefaultCharge(), Money("1234.50"));
        EXPECT_EQ(read->GetItem(0)->GetServiceID(), 7);
        EXPECT_EQ(read->GetItem(0)->GetID(), 100);
    }

    // Changes the cell as an edit on screen would. The list still holds 1234.50, and the
    // difference from 99.00 is what marks the charge as changed.
    row->setText(2, "99.00");
    list.Assign(view);
    EXPECT_TRUE(list.GetItem(0)->GetHasChanged()) << "a new amount is a change";
    EXPECT_EQ(list.GetItem(0)->GetCharge(), Money("99"));
}

TEST(ChargeList, ReadingATreePairsRowsByPositionAndMarksSurplusRowsChanged)
{
    TOrvoChargeList five;
    for (int i = 1; i <= 5; ++i)
        AddCharge(five, i, 1, rtl::Currency(i));
    ui::TreeControl tree;
    five.AssignTo(tree);

    // The three charges equal the first three rows in id, service and amount. Rows 0 to 2
    // therefore pair up without a difference, while rows 3 and 4 have no partner, are added, and
    // count as changed.
    TOrvoChargeList three;
    for (int i = 1; i <= 3; ++i)
        AddCharge(three, i, 1, rtl::Currency(i));
    three.Assign(tree);
    // The count is asserted first because the lines below read the items at 3 and 4.
    ASSERT_EQ(three.Count(), 5);
    EXPECT_FALSE(three.GetItem(2)->GetHasChanged());
    EXPECT_TRUE(three.GetItem(3)->GetHasChanged());
    EXPECT_TRUE(three.GetItem(4)->GetHasChanged());
    EXPECT_EQ(three.GetItem(4)->GetID(), 5);

    TOrvoChargeList two;
    AddCharge(two, 1, 1);
    AddCharge(two, 2, 1);
    // Deleted from the end, so that the earlier rows keep their index: 4, 3, then 2 leaves two
    // rows.
    tree.DeleteItem(tree.TopItem(4));
    tree.DeleteItem(tree.TopItem(3));
    tree.DeleteItem(tree.TopItem(2));
    // Reading also shrinks the list: it held five charges and must drop the three whose rows are
    // gone.
    three.Assign(tree);
    EXPECT_EQ(three.Count(), 2);
}

// Column texts of a tree row and what reading it gives, or the error it raises.
TEST(ChargeList, TreeRowColumnsAreReadByTheirRules)
{
    // The Want values of a refused row are the 5 and 9 set before the read. An unreadable quantity
    // or upsell falls back to 0, but an unreadable charge raises an error.
    const struct {
        const char* Qty;
        const char* DefaultCharge;
        const char* Charge;
        const char* Upsell;
        int WantQty;
        const char* WantUpsell;
        bool Refused;
    } cases[] = {
        {"3", "10.00", "12.50", "2.50", 3, "2.50", false},
        {"x", "1,000.00", "1,200.00", "", 0, "0", false},     // no number: 0 pieces, no upsell
        {"2", "1.00", "1.00", "lots", 2, "0", false},
        {"-2", "1.00", "1.00", "0", 5, "9", true},            // the quantity rule: nothing taken
        {"2", "1.00", "twelve", "0", 5, "9", true},           // not an amount: nothing taken
    };
    for (const auto& c : cases) {
        // A plain row, without the extra state of a charge row. It gets ten empty columns first,
        // so that the texts below can be set by index.
        ui::TreeItem row;
        for (int i = 0; i < 10; ++i)
            row.AddColumnText(QString());
        row.SetText("stock 9");
        // On a tree row the data is the stock id and the tag is the service: 9 and 4 come back as
        // GetID and GetServiceID.
        row.SetData(9);
        row.SetTag(4);
        row.SetColumnText(cctQty - 1, QString::fromLatin1(c.Qty));
        row.SetColumnText(cctDefaultCharge - 1, QString::fromLatin1(c.DefaultCharge));
        row.SetColumnText(cctCharge - 1, QString::fromLatin1(c.Charge));
        row.SetColumnText(cctUpsell - 1, QString::fromLatin1(c.Upsell));
        TOrvoCharge charge;
        // Starting values that differ from what the rows give, so a field that was not taken over
        // can be told from one that was.
        charge.SetQty(5);
        charge.SetUpsell(Money("9"));
        charge.SetUpsellMustBeSaved(true);
        if (c.Refused) {
            // A read takes over everything or nothing. In the "twelve" case the quantity 2 is
            // readable, yet 5 stays and the id remains 0, so the columns have to be checked before
            // the first field is written.
            EXPECT_ANY_THROW(charge.Assign(row)) << c.Qty << " " << c.Charge;
            EXPECT_EQ(charge.GetID(), 0);
        } else {
            charge.Assign(row);
            EXPECT_EQ(charge.GetID(), 9);
            EXPECT_EQ(charge.GetServiceID(), 4);
            // The flag was set to true above, so reading a plain row must actively clear it.
            EXPECT_FALSE(charge.GetUpsellMustBeSaved()) << "a plain row has no upsell to save";
        }
        EXPECT_EQ(charge.GetQty(), c.WantQty) << c.Qty;
        EXPECT_EQ(charge.GetUpsell(), Money(c.WantUpsell)) << c.Upsell;
    }
}

TEST(ChargeList, ChargeRowsKeepTheirOwnStateAndShowTheDealerAsYesOrNo)
{
    TOrvoChargeList list;
    TOrvoCharge* dealer = AddCharge(list, 1, 1, Money("5"));
    dealer->SetForDealer(true);
    dealer->SetUpsellMustBeSaved(true);
    dealer->SetAllowEdit(true);
    dealer->GetOnceOffCompleted()->SetDateTime(false, rtl::EncodeDateTime(2026, 3, 4, 0, 0, 0, 0));
    dealer->GetLastModified()->SetDateTime(false, rtl::EncodeDateTime(2026, 3, 4, 9, 8, 7, 0));
    AddCharge(list, 2, 1, Money("6"))->SetOnceOff(true);

    ui::TreeControl charged;
    // The factory has to be set before AssignTo, which creates the rows. The second tree gets none
    // and shows what plain rows do with the same charges.
    charged.ItemFactory = [] { return new TChargeElTreeItem; };
    list.AssignTo(charged);
    ui::TreeControl plain;
    list.AssignTo(plain);

    auto* row = dynamic_cast<TChargeElTreeItem*>(charged.TopItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->GetForDealer());
    EXPECT_TRUE(row->GetUpsellMustBeSaved());
    EXPECT_EQ(row->ColumnText(cctForDealer - 1), "Yes");
    EXPECT_EQ(charged.TopItem(1)->ColumnText(cctForDealer - 1), "No");
    // A plain row leaves the dealer column empty, where a charge row says "No". Once-off is
    // written on both kinds.
    EXPECT_EQ(plain.TopItem(1)->ColumnText(cctForDealer - 1), "");
    EXPECT_EQ(plain.TopItem(1)->ColumnText(cctOnceOff - 1), "Yes");
    // The completion shows as a date alone, the last change with its time of day.
    EXPECT_EQ(row->ColumnText(cctOnceOffCompleted - 1), "2026/03/04");
    EXPECT_EQ(row->ColumnText(cctLastModified - 1), "2026/03/04 09:08:07");
    EXPECT_TRUE(row->CheckBoxEnabled());
    // The second charge was not given AllowEdit, and that is what locks its check box.
    EXPECT_FALSE(charged.TopItem(1)->CheckBoxEnabled()) << "a charge that may not be edited cannot be ticked";

    // These two are changed on the row object and not in a column text, so the list must read the
    // row's own state.
    row->SetForDealer(false);
    row->SetClearOnceOffCompleted(true);
    list.Assign(charged);
    EXPECT_FALSE(list.GetItem(0)->GetForDealer());
    EXPECT_TRUE(list.GetItem(0)->GetClearOnceOffCompleted());
    // Unlike a plain row, a charge row carries this flag, so it survives the round trip.
    EXPECT_TRUE(list.GetItem(0)->GetUpsellMustBeSaved());
}

TEST(ChargeList, GridTreeRowsGetTheSameCellsWithStockTagAndServiceData)
{
    TOrvoChargeList list;
    TOrvoCharge* charge = AddCharge(list, 12, 3, Money("1234.5"));
    charge->SetForDealer(true);
    charge->SetSelected(true);
    charge->GetOnceOffCompleted()->SetDateTime(false, rtl::EncodeDateTime(2026, 5, 6, 0, 0, 0, 0));
    AddCharge(list, 13, 3);
    ui::GridTreeControl grid;
    // As with the tree, the factory must be in place before AssignTo creates the rows.
    grid.RowFactory = [] { return std::make_unique<TChargeElXTreeItem>(); };
    list.AssignTo(grid);
    auto* row = dynamic_cast<TChargeElXTreeItem*>(grid.AllRows().at(0));
    ASSERT_NE(row, nullptr);
    // The roles are the reverse of a tree row: here the tag is the stock id and the data is the
    // service. Code that moves between the two controls must swap them.
    EXPECT_EQ(row->Tag(), 12);
    EXPECT_EQ(row->Data(), 3);
    // Grid cells use the column numbers directly, without the minus one, because the description
    // is a cell of its own.
    EXPECT_EQ(row->CellText(cctDescription), "stock 12");
    EXPECT_EQ(row->CellText(cctCharge), "1,234.50");
    EXPECT_EQ(row->CellText(cctForDealer), "Yes");
    EXPECT_EQ(row->CellText(cctOnceOffCompleted), "2026/05/06");
    EXPECT_TRUE(row->GetForDealer());
    // The charge's selection becomes the row's tick.
    EXPECT_TRUE(row->Checked());
    EXPECT_EQ(grid.AllRows().at(1)->CellText(cctForDealer), "No");
}

TEST(ChargeList, UntickingAChargeOnATreeMarksItChanged)
{
    TOrvoChargeList list;
    TOrvoCharge* charge = AddCharge(list, 1, 1, Money("5"));
    charge->SetSelected(true);
    charge->SetAllowEdit(true);
    ui::TreeControl tree;
    list.AssignTo(tree);
    // The tick is the one thing altered; the amount and the other columns stay as written. The
    // change found below can therefore come only from the selection.
    tree.TopItem(0)->SetChecked(false);
    list.Assign(tree);
    EXPECT_FALSE(list.GetItem(0)->GetSelected());
    EXPECT_TRUE(list.GetItem(0)->GetHasChanged());
}

TEST(ChargeList, CopyingAChargeCopiesEveryFieldAndTheDatesByValue)
{
    TOrvoChargeList source;
    TOrvoCharge* s = AddCharge(source, 3, 8, Money("10"));
    // The default differs from the charge of 10 set by the helper, so a copy that mixes up the two
    // amounts is noticed.
    s->SetDefaultCharge(Money("11"));
    s->SetQty(2);
    s->SetServiceDescr("Voice");
    s->SetAllowEdit(true);
    s->SetAllowSetViewPermissionID(55);
    s->GetLastModified()->SetDateTime(false, rtl::EncodeDateTime(2026, 1, 2, 3, 4, 5, 0));
    s->SetLastModifiedBy("Ann");
    s->SetOnceOff(true);
    s->SetClearOnceOffCompleted(true);
    s->SetForDealer(true);
    s->SetUpsell(Money("1.5"));
    s->SetUpsellMustBeSaved(true);
    s->SetMinCharge(Money("1"));
    s->SetMaxCharge(Money("20"));
    s->SetChargeComments("note");
    // Set by hand, since the flag has to be copied as it stands and not worked out anew for the
    // copy.
    s->SetHasChanged(true);
    TOrvoChargeList copy;
    copy.Assign(source);
    const TOrvoCharge* d = copy.GetItem(0);
    EXPECT_EQ(d->GetQty(), 2);
    EXPECT_EQ(d->GetCharge(), Money("10"));
    EXPECT_EQ(d->GetDefaultCharge(), Money("11"));
    EXPECT_EQ(d->GetServiceID(), 8);
    EXPECT_EQ(d->GetServiceDescr(), "Voice");
    EXPECT_TRUE(d->GetAllowEdit());
    EXPECT_EQ(d->GetAllowSetViewPermissionID(), 55);
    EXPECT_EQ(d->GetLastModifiedBy(), "Ann");
    EXPECT_TRUE(d->GetOnceOff());
    EXPECT_TRUE(d->GetClearOnceOffCompleted());
    EXPECT_TRUE(d->GetForDealer());
    EXPECT_EQ(d->GetUpsell(), Money("1.5"));
    EXPECT_TRUE(d->GetUpsellMustBeSaved());
    EXPECT_EQ(d->GetMinCharge(), Money("1"));
    EXPECT_EQ(d->GetMaxCharge(), Money("20"));
    EXPECT_EQ(d->GetChargeComments(), "note");
    EXPECT_TRUE(d->GetHasChanged());
    // The completion date was not set on the source, so the copy must be null as well.
    EXPECT_TRUE(d->GetOnceOffCompleted()->GetIsNull());
    // Compares the pointers. With a shared holder, a later change to one charge's date would show
    // up in the other.
    EXPECT_NE(d->GetLastModified(), s->GetLastModified()) << "by value, not the same holder";
    EXPECT_EQ(d->GetLastModified()->GetAsString(), "2026/01/02 03:04:05");
}

TEST(CustPrepayments, EachBalanceIsTheRestOfItsServicesTransactions)
{
    TOrvoCustPrepaymentList list;
    // A balance is the row's own amount plus the later amounts of the same service. For service 1
    // that is 10 + 20 + 30 = 60, then 50, then 30; for service 2 it is 12, then 7. A negative
    // amount gives a negative balance.
    const struct {
        int Service;
        const char* Amount;
        const char* Balance;
    } rows[] = {{1, "10", "60"}, {1, "20", "50"}, {1, "30", "30"}, {2, "5", "12"}, {2, "7", "7"}, {3, "-4", "-4"}};
    for (const auto& r : rows) {
        auto* p = static_cast<TOrvoCustPrepayment*>(list.Add());
        p->SetServiceID(r.Service);
        p->SetTransactionAmount(Money(r.Amount));
    }
    list.CalculateBalances();
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetItem(i)->GetBalance(), Money(rows[i].Balance)) << i;
}

// Adds two companies' services, stock and default charges to the fresh database of OrvoDbTest, and
// a way to read back what was saved. The tests below depend on these ids and amounts.
class ChargesDbTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the statements below need the database it provides.
        OrvoDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the charges.
        orvotest::ActWithRights(Db(), {1});
        // Company 1 has services 10 and 20; company 2 service 30. Stock 500 is
        // preselected for new customers; 600 only under master status 4.
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, CompanyID) values "
                     "(10, 'Voice', 1), (20, 'Data', 1), (30, 'Other', 2)");
        Db().ExecSQL("insert into dbo.Stock (StockID, Description, OnceOffCharge) values "
                     "(500, 'Line rental', 0), (600, 'Connection fee', 1), (700, 'Router', 0)");
        // A default with a null MasterStatusID applies whatever the status: 500 and 700 turn up
        // under both 3 and 4, while 600 needs 4. Stock 600 is also the one in company 1 that may
        // not be edited.
        Db().ExecSQL("insert into dbo.ServiceDefaultCharge (ServiceID, StockID, MasterStatusID, DefaultCharge, Preselected, AllowEdit) values "
                     "(10, 500, null, 100, 1, 1), (10, 600, 4, 50, 0, 0), (20, 700, null, 30, 0, 1), (30, 500, null, 1, 1, 1)");
        // This contact's first and last name are what LastModifiedBy shows after contact 77 has
        // saved a charge.
        Db().ExecSQL("insert into dbo.CustContact (contactID, FirstName, LastName) values (77, 'Ann', 'Lee')");
    }
    // Gives a stored row as customer/service/stock/charge/dealer. The fixed order by service and
    // stock makes the result comparable with a literal list, and there is no filter, so a row
    // saved under a wrong customer would show too.
    QStringList Stored()
    {
        auto q = Open("select CustID, ServiceID, StockID, Charge, ForDealer from dbo.CustOutServiceCharge order by ServiceID, StockID");
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1/%2/%3/%4/%5")
                        .arg(q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsString(),
                             FormatChargeAmount(q->Fields(3).AsCurrency()), q->Fields(4).AsString());
        return rows;
    }
};

TEST_F(ChargesDbTest, ANewCustomerSavesTheChargesTheServerPreselects)
{
    TOrvoChargeList charges;
    // The -1 stands for a customer not yet stored; 1 is the company and 3 the master status.
    LoadCustCharges(Db(), -1, 1, 3, charges);
    ASSERT_EQ(charges.Count(), 2); // 600 is for master status 4 only; service 30 is another company's
    const TOrvoCharge* rental = charges.GetItem(charges.FindCharge(500, 10));
    EXPECT_TRUE(rental->GetSelected());
    // Preselection also marks the charge as changed, which is how it gets saved although nobody
    // touched it. The router below is neither selected nor changed.
    EXPECT_TRUE(rental->GetHasChanged());
    EXPECT_EQ(rental->GetDescription(), "Line rental");
    EXPECT_EQ(rental->GetServiceDescr(), "Voice");
    EXPECT_EQ(rental->GetCharge(), Money("100"));
    EXPECT_TRUE(rental->GetLastModified()->GetIsNull());
    const TOrvoCharge* router = charges.GetItem(charges.FindCharge(700, 20));
    EXPECT_FALSE(router->GetSelected());
    EXPECT_FALSE(router->GetHasChanged());

    // The customer's id is supplied at this point, as the list was loaded without one. Of the two
    // charges only the preselected one is written.
    SaveCustCharges(Db(), 900, charges);
    EXPECT_EQ(Stored(), QStringList({"900/10/500/100.00/False"}));
}

TEST_F(ChargesDbTest, AStoredCustomerSeesItsChoicesAndAnUntickedChargeIsRemoved)
{
    orvotest::GrantRights(Db(), 77, {1});   // a user of the customer form, which saves the charges
    // Makes contact 77 the session's user; the name read back as LastModifiedBy depends on it.
    Db().ExecSQL("exec dbo.spSetUserContactIdToContextInfo @ContactID = 77");
    TOrvoChargeList charges;
    // Master status 4 brings in the connection fee as a third charge beside the two seen under
    // status 3.
    LoadCustCharges(Db(), 900, 1, 4, charges);
    ASSERT_EQ(charges.Count(), 3);
    for (const TOrvoItem* item : charges)
        EXPECT_FALSE(item->GetSelected() || item->GetHasChanged()) << "nothing preselected for a stored customer";
    TOrvoCharge* fee = charges.GetItem(charges.FindCharge(600, 10));
    EXPECT_TRUE(fee->GetOnceOff());
    EXPECT_FALSE(fee->GetAllowEdit());
    fee->SetSelected(true);
    fee->SetCharge(Money("55.5"));
    fee->SetForDealer(true);
    // No tree is read in this test, so the flag that such a read would set is set by hand for the
    // save.
    fee->SetHasChanged(true);
    SaveCustCharges(Db(), 900, charges);
    // The line rental is preselected for new customers, but it must not be stored here: this
    // customer was loaded with its own id.
    EXPECT_EQ(Stored(), QStringList({"900/10/600/55.50/True"}));

    LoadCustCharges(Db(), 900, 1, 4, charges);
    // Loading fills the list afresh, so the pointer from before is not reused and the charge is
    // looked up again.
    fee = charges.GetItem(charges.FindCharge(600, 10));
    EXPECT_TRUE(fee->GetSelected());
    EXPECT_FALSE(fee->GetHasChanged());
    // The customer's own amount of 55.5 is stored beside the default, which stays at 50.
    EXPECT_EQ(fee->GetCharge(), Money("55.5"));
    EXPECT_EQ(fee->GetDefaultCharge(), Money("50"));
    EXPECT_TRUE(fee->GetForDealer());
    EXPECT_EQ(fee->GetLastModifiedBy(), "Ann Lee");
    EXPECT_FALSE(fee->GetLastModified()->GetIsNull());

    // Unticked and marked as changed together mean removal. The other two charges are also
    // unticked but unchanged, and nothing is stored for them.
    fee->SetSelected(false);
    fee->SetHasChanged(true);
    SaveCustCharges(Db(), 900, charges);
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(ChargesDbTest, PrepaymentsLoadPerServiceWithTheirBalances)
{
    // The rows go in out of order and include another customer's, so the load has to filter by
    // customer and sort by service and time itself.
    Db().ExecSQL("insert into dbo.CustPrepayment (CustID, ServiceID, TransactionAmount, Timestamped) values "
                 "(900, 20, 40, '2026-02-01 10:00:00'), (900, 10, 100, '2026-01-01 10:00:00'), "
                 "(900, 10, -25.5, '2026-01-15 08:30:00'), (901, 10, 999, '2026-01-01 10:00:00')");
    TOrvoCustPrepaymentList list;
    LoadCustPrepayments(Db(), 900, list);
    // The second load must replace the first; if it added to the list, there would be six items,
    // not three.
    LoadCustPrepayments(Db(), 900, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0)->GetServiceID(), 10);
    // Service 10 has 100 and then -25.5, so the first balance is 74.5 and the second -25.5. The 40
    // of service 20 stands alone.
    EXPECT_EQ(list.GetItem(0)->GetBalance(), Money("74.5"));
    EXPECT_EQ(list.GetItem(1)->GetBalance(), Money("-25.5"));
    EXPECT_EQ(list.GetItem(2)->GetBalance(), Money("40"));
    // Loaded prepayments have no id of their own and report -1, so they cannot be told apart by
    // it.
    EXPECT_EQ(list.GetItem(0)->GetID(), -1);
    EXPECT_EQ(list.GetItem(0)->GetCustID(), 900);
    // The January 15 payment comes second within service 10, which confirms the order by time that
    // the balances rely on.
    EXPECT_EQ(list.GetItem(1)->GetTimestamped(), rtl::EncodeDateTime(2026, 1, 15, 8, 30, 0, 0));
}

} // namespace
