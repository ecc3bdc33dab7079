// The partner's royalty and sales grids: what each lists from its filters,
// the totals row kept last, the parameters sent, and the CSV file.
#include "InhouseCallsFixture.h"
#include "reports/inhouse/dm_PartnerReports.h"
#include "reports/inhouse/fm_CrestovaReports.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "core/domain/un_Exceptions.h"
#include "testing/ScopedHook.h"
#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace inhousetest;

namespace {

// Company 81 with customers 34 and 36 (their business partner is 90, "Partner
// BP"); SIMs 701 and 702 came from the SIM source account 78359, 703 from
// account 55. Contract 801 (34, SIM 701, line 0821110001, from 2026/11/05)
// has three charges of 1,200.50 together, 802 (36, SIM 702, 0831110004,
// 2026/11/20 to 11/25) one of 99.50, and 803 (34, SIM 703, 0821110002) one of 10.
class PartnerReportsTest : public InhouseCallsTest {
protected:
    void SetUp() override
    {
        InhouseCallsTest::SetUp();
        Exec("insert into dbo.company (companyID, CompanyName) values (81, 'Crestova'), (82, 'Other')");
        Exec("update dbo.Customer set CompanyID = 81 where CustID in (34, 36)");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID) values (90, 'Partner BP', 'BP001', 81), "
             "(78359, 'Crestova SIMs', 'CRE001', 81), (55, 'Other SIMs', 'OTH001', 82)");
        Exec("insert into dbo.CustAccountRelationship (SlaveCustID, MasterCustID, Timestamped) values "
             "(34, 90, '2026-01-01T00:00:00.000'), (36, 90, '2026-01-01T00:00:00.000')");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo) values (701, 'S701'), (702, 'S702'), (703, 'S703')");
        Exec("insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID) values (1, 'T1', 78359, 34), "
             "(2, 'T2', 55, 34)");
        Exec("insert into dbo.InventoryTranEntry (InvTranID, InventoryID) values (1, 701), (1, 702), (2, 703)");
        Exec("insert into dbo.Contract (ContractID, CustID) values (801, 34), (802, 36), (803, 34)");
        Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID, InventoryID) values "
             "(1, 801, '2026-11-05T00:00:00.000', null, 501, 701), (2, 802, '2026-11-20T00:00:00.000', '2026-11-25T00:00:00.000', 504, 702), "
             "(3, 803, '2026-11-10T00:00:00.000', null, 502, 703)");
        // A contract's amount is the sum of Qty times Charge: for 801 it is 1000.00 + 150.25 + 2 x
        // 25.125 = 1,200.50. The number of charges counts rows, 3 for 801, although its quantities
        // add up to 4.
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (801, 1, 1, 1000.00), (801, 2, 1, 150.25), "
             "(801, 3, 2, 25.125), (802, 1, 1, 99.50), (803, 1, 1, 10.00)");
    }
    // Answers the SIM source lookup without the database and echoes the ID it was asked for, so
    // the account is found whatever the ID. Tests about a missing account must therefore install a
    // hook of their own on top.
    orvotest::ScopedHook<std::function<TSelectAccountCustomer(int)>> Customers{TfrSelectAccount::LoadCustomer, [](int ID) {
        return TSelectAccountCustomer{ID, QStringLiteral("Crestova SIMs"), QStringLiteral("CRE001")};
    }};
    // The company and the SIM source are preselected while the form opens, so hooks and expected
    // messages must be in place before this is called. The caller owns the form.
    template <class T> std::unique_ptr<T> Form()
    {
        std::unique_ptr<T> f(TfmBasic::Create<T>());
        f->show();
        return f;
    }
    // Reads one grid column without the caption line. C counts from 0 over the GridLines cells,
    // and a totals row, being a line like the others, adds its own last entry.
    static QStringList Column(const QList<QStringList>& Lines, int C)
    {
        QStringList out;
        for (const QStringList& l : Lines.mid(1))
            out << l.at(C);
        return out;
    }
};

TEST_F(PartnerReportsTest, TheRoyaltyGridTotalsItsContractsAndKeepsTheTotalsLast)
{
    auto f = Form<TfmCrestovaRoyaltyReport>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Crestova Royalty Report"));
    EXPECT_EQ(f->frSelectCompany->GetItems()->GetSelectedID(), partner::CompanyID);
    EXPECT_EQ(f->frSimSource->GetCustID(), partner::SimSourceCustID);
    EXPECT_FALSE(f->secaSave->isEnabled());
    f->secaRefresh->Execute();
    EXPECT_TRUE(f->secaSave->isEnabled());
    const QList<QStringList> lines = f->GridLines();
    EXPECT_EQ(lines.at(0), (QStringList{"BP Account", "BP Name", "Customer Acct", "Customer Name", "Grouping", "Owner", "Contract#",
                                        "Line Rental (excl)", "No of charges"}));
    // 803 is missing because its SIM came from account 55. The last entry is the totals row, which
    // has no contract number but adds up the rest: 1,200.50 + 99.50 = 1,300.00 and 3 + 1 = 4.
    EXPECT_EQ(Column(lines, 6), (QStringList{"801", "802", ""}));
    EXPECT_EQ(Column(lines, 7), (QStringList{"1,200.50", "99.50", "1,300.00"}));
    EXPECT_EQ(Column(lines, 8), (QStringList{"3", "1", "4"}));
    EXPECT_EQ(lines.last().at(0), QStringLiteral("Totals"));
    ASSERT_TRUE(f->TotalsRow());
    EXPECT_TRUE(f->TotalsRow()->Bold());
    EXPECT_EQ(f->TotalsRow()->RowBkColor(), QColor(128, 128, 128));

    // Sorting by any column, either way, leaves "Totals" last.
    for (int section : {2, 7, 6, 6}) {
        // The signal is emitted directly in place of a mouse click. Section 6 comes twice because
        // a second click on the same column reverses the order, which leaves 802 on top.
        emit f->grid->header()->sectionClicked(section);
        EXPECT_EQ(f->grid->TopItem(f->grid->TopCount() - 1), f->TotalsRow()) << section;
    }
    // ColumnText counts from the column after the first, so index 5 is section 6, the contract
    // number. The loop below uses Section - 1 for the same reason.
    EXPECT_EQ(f->grid->TopItem(0)->ColumnText(5), QStringLiteral("802"));

    // The amounts sort by value, not as text.
    const struct {
        // The entries must run in this order, as the result depends on the clicks before: the
        // first click on a section sorts upwards, the next downwards. As text, "1,200.50" would
        // come before "99.50", so the first entry fails if the amounts are compared as strings.
        int Section;
        const char* First;
    } amounts[] = {{7, "99.50"}, {7, "1,200.50"}, {8, "1"}, {8, "3"}};
    for (const auto& c : amounts) {
        emit f->grid->header()->sectionClicked(c.Section);
        EXPECT_EQ(f->grid->TopItem(0)->ColumnText(c.Section - 1), QString::fromLatin1(c.First)) << c.Section;
        EXPECT_EQ(f->grid->TopItem(f->grid->TopCount() - 1), f->TotalsRow()) << c.Section;
    }

    // "<all>" sends no SIM source: account 55's SIM counts too.
    f->frSimSource->ClearClick();
    f->secaRefresh->Execute();
    EXPECT_EQ(Column(f->GridLines(), 8), (QStringList{"3", "1", "1", "5"}));
    f->sbtCrestova->click();
    EXPECT_EQ(f->frSimSource->GetCustID(), partner::SimSourceCustID);
    f->close();
}

TEST_F(PartnerReportsTest, TheSalesGridListsTheLinesActivatedInItsRange)
{
    auto f = Form<TfmCrestovaSalesReport>();
    EXPECT_TRUE(f->chkIgnoreDisconnected->isChecked());
    EXPECT_TRUE(f->dtpFrom->Checked());
    f->dtpFrom->SetDate(QDate(2026, 11, 1));
    f->dtpTo->SetDate(QDate(2026, 11, 30));
    // The seed data separates the cases: 802's lease ended on 25 November, so ignoring
    // disconnected lines drops 0831110004, and an end date of 10 November cuts it off too, as it
    // started on the 20th. 0821110002 was activated on the 10th but comes from account 55, so it
    // appears only with all sources.
    const struct {
        bool IgnoreDisconnected, FromTicked, AllSources;
        QDate To;
        QStringList Lines;
    } cases[] = {
        {true, true, false, QDate(2026, 11, 30), {"0821110001"}},
        {false, true, false, QDate(2026, 11, 30), {"0821110001", "0831110004"}},
        {false, true, true, QDate(2026, 11, 30), {"0821110001", "0821110002", "0831110004"}},
        {false, true, false, QDate(2026, 11, 10), {"0821110001"}},
        // No lower bound: the same lines as the whole month.
        {false, false, false, QDate(2026, 11, 30), {"0821110001", "0831110004"}},
    };
    for (const auto& c : cases) {
        f->chkIgnoreDisconnected->setChecked(c.IgnoreDisconnected);
        f->dtpFrom->SetChecked(c.FromTicked);
        f->dtpTo->SetDate(c.To);
        if (c.AllSources)
            f->frSimSource->ClearClick();
        else
            f->sbtCrestova->click();
        f->secaRefresh->Execute();
        EXPECT_EQ(Column(f->GridLines(), 7), c.Lines) << c.IgnoreDisconnected << c.FromTicked << c.AllSources;
    }
    EXPECT_EQ(f->GridLines().at(1).at(2), QStringLiteral("2026/11/05"));
    f->close();
}

TEST(PartnerCsv, ValuesAreQuotedOnlyWhenTheyMustBe)
{
    // Commas, quotes and line breaks force quoting; the space in Partner BP does not. An inner
    // quote is doubled, an empty value leaves nothing after its comma, and a line break stays as
    // it is inside the quotes.
    const struct {
        QStringList Values;
        const char* Line;
    } cases[] = {{{"BP001", "Partner BP", "1,300.00"}, "BP001,Partner BP,\"1,300.00\""},
                 {{"Say \"hi\"", ""}, "\"Say \"\"hi\"\"\","},
                 {{"two\nlines"}, "\"two\nlines\""}};
    for (const auto& c : cases)
        EXPECT_EQ(partner::CsvLine(c.Values), QString::fromUtf8(c.Line));
}

TEST_F(PartnerReportsTest, SaveWritesTheGridAsCsvInTheDocumentsFolder)
{
    QTemporaryDir docs;
    // The lambda holds docs by reference, so docs must be declared first and thereby outlive the
    // hook.
    orvotest::ScopedHook<std::function<QString()>> folder{TfmCrestovaReport::SaveFolderHook, [&docs] { return docs.path(); }};
    auto f = Form<TfmCrestovaRoyaltyReport>();
    f->secaRefresh->Execute();
    uitest::ModalResponder modal;
    // The answer has no extension, yet the file is read back as royalty.csv: saving adds the
    // ending.
    modal.ExpectFile(docs.filePath(QStringLiteral("royalty")));
    f->secaSave->Execute();
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked().at(0).Text, QStringLiteral("Save to CSV file"));
    EXPECT_EQ(modal.Asked().at(0).File.Dir, docs.path());
    EXPECT_EQ(rpttest::ReadAll(docs.filePath(QStringLiteral("royalty.csv"))).toStdString(),
              Golden(QStringLiteral("royalty.csv")).toStdString());
    f->close();
}

} // namespace

namespace {

// A new installation has neither the partner's company nor its SIM source
// account: the forms open on the first company and "<all>" without a word,
// and refresh to empty grids.
TEST_F(PartnerReportsTest, WithoutThePartnerTheFormsOpenQuietlyAndRefreshEmpty)
{
    Exec("delete from dbo.company where companyID = 81");
    // Deleting the company leaves the account's row, and the fixture's hook finds whatever ID it
    // is given, so the missing account is simulated here. EDataSetIsEmpty is kept quiet while a
    // form opens, unlike the exception in the next test.
    orvotest::ScopedHook<std::function<TSelectAccountCustomer(int)>> missing{
        TfrSelectAccount::LoadCustomer, [](int ID) -> TSelectAccountCustomer { throw EDataSetIsEmpty(ID, QStringLiteral("TdmCustomers")); }};
    uitest::ModalResponder modal;
    auto sales = Form<TfmCrestovaSalesReport>();
    EXPECT_NE(sales->frSelectCompany->GetItems()->GetSelectedID(), partner::CompanyID);
    EXPECT_NE(sales->frSelectCompany->GetItems()->GetSelectedID(), -1) << "the first company";
    EXPECT_EQ(sales->frSimSource->GetCustID(), -1);
    sales->secaRefresh->Execute();
    EXPECT_EQ(sales->RowCount(), 0);
    EXPECT_FALSE(sales->secaSave->isEnabled());
    // Asking for the partner's account names what is missing.
    modal.ExpectMessage(QStringLiteral("The SIM source account of Crestova (customer 78359) was not found."), ui::ModalResult::mrOk);
    // The missing account that passed silently at opening is reported once the user asks for it
    // with the button, and the selection stays at -1, no account.
    sales->sbtCrestova->click();
    EXPECT_EQ(sales->frSimSource->GetCustID(), -1);
    sales->close();

    auto royalty = Form<TfmCrestovaRoyaltyReport>();
    royalty->secaRefresh->Execute();
    // The royalty grid keeps its totals row even with no contracts, whereas the sales grid above
    // has no rows at all.
    EXPECT_EQ(royalty->GridLines().size(), 2) << "captions and Totals";
    EXPECT_EQ(royalty->GridLines().last(), (QStringList{"Totals", "", "", "", "", "", "", "0.00", "0"}));
    royalty->close();
    // The one message came from the button click, so neither the openings nor the refreshes asked
    // anything.
    EXPECT_EQ(modal.Asked().size(), 1u);
}

// Another failure of the preselection is still shown, and the form opens.
TEST_F(PartnerReportsTest, AFailingPreselectionIsShownAndTheFormOpens)
{
    // Here the exception type is a different one, and its text reaches the user in a message box.
    // The message must be expected before the form is created, as it is shown during that call.
    // The company choice survives the failure.
    orvotest::ScopedHook<std::function<TSelectAccountCustomer(int)>> failing{TfrSelectAccount::LoadCustomer, [](int) -> TSelectAccountCustomer {
        throw EOrvoException(QStringLiteral("Customer 78359 does not exist."));
    }};
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("Customer 78359 does not exist."), ui::ModalResult::mrOk);
    auto f = Form<TfmCrestovaSalesReport>();
    EXPECT_EQ(f->frSelectCompany->GetItems()->GetSelectedID(), partner::CompanyID);
    EXPECT_EQ(f->frSimSource->GetCustID(), -1);
    f->close();
}

} // namespace
