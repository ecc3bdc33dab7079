// The statement of account: its transactions by option, the ageing, the
// zero-balance refusal, the text output against its golden file, and the
// options frame on real widgets.
#include "ItemisedBillFixture.h"
#include "PageModel.h"
#include "billing_documents/statement/fr_RPTStatement.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "core/controls/un_RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Report.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>

using namespace ibtest;

namespace {

// Checks the statement of account from its stored transactions to the text file, the printed page
// and the options frame. SetUp gives company 31 its bank details and customer 34 seven
// transactions, one of them archived and one in a run that is still open. Most tests take a report
// from Statement, set options on it and either call LoadData and PrepareReport or produce a file.
// Customer 35 starts without transactions, so tests that need an exact balance or age add their
// own. The expected ageing depends on the statement date 2026/12/16.
class StatementTest : public BillingDocumentTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the statements below change data through it.
        BillingDocumentTest::SetUp();
        // The message holds a CR LF pair, so the statement has to print it as two paragraphs.
        Exec("update dbo.company set BankName = 'First Bank', BankBranchName = 'Rivonia', BankBranchNo = '250655', "
             "BankAccName = 'Letter Telecom', BankAccNo = '62000000001', StatementMsg = 'Thank you for your business. Payments "
             "reach us within two working days - please allow for them when you pay close to the due date.' || char(13) || "
             "char(10) || 'Queries: billing@letter.example' where companyID = 31");
        // Run 7 is closed and run 8 still open. That is why the November invoice, the one booked
        // in run 8, is listed with transaction type 2 and not 1.
        Exec("insert into dbo.AccountCode (accID, description, closedOff) values (7, 'November 2026', 1), (8, 'December 2026', 0)");
        // day, description, reference, amount, VAT, run, history; ages on 2026/12/16 in the comments.
        Bill(34, "2026-05-01", "Opening balance", "", 40, 0, 7);            // 229 days: 180+
        // Its 115.00 including VAT is in no ageing bucket and not in the total now due.
        Bill(34, "2026-06-01", "Settled invoice", "INV001", 100, 15, 7, 1); // archived
        Bill(34, "2026-07-15", "Invoice July", "INV050", 60, 0, 7);         // 154: 150
        // The spaces around the reference are deliberate, and so is the blank reference of the
        // payment below: both are input for the reference column.
        Bill(34, "2026-08-10", "Invoice August", " INV100 ", 1234.50, 0, 7); // 128: 120
        Bill(34, "2026-10-01", "Payment - thank you", "  ", -500, 0, 7);    // 76: 60
        // Counts as 230.00 with VAT. Together with the adjustment of -10 it makes the 220.00 of
        // the current bucket.
        Bill(34, "2026-11-20", "Invoice November", "INV200", 200, 30, 8);   // 26: current, pending run
        Bill(34, "2026-12-01", "Adjustment", "ADJ201", -10, 0, 7);          // 15: current
    }
    // Amount is without VAT, which is stored beside it. A negative Amount is a payment or credit,
    // and History 1 marks the transaction as archived.
    void Bill(int Cust, const char* Day, const char* Description, const char* Reference, double Amount, double VAT, int Run,
              int History = 0)
    {
        // The values are listed in the order of the placeholders, so a new column needs its value
        // at the same position. The day is completed to midnight.
        Db().ExecSQL(QStringLiteral("insert into dbo.Bill (CustID, TransactionDate, Description, InvNo, Amount, VAT, AccID, History) "
                                    "values (:c, :d, :t, :r, :a, :v, :run, :h)"),
                     {Cust, QString::fromLatin1(Day) + QStringLiteral("T00:00:00.000"), QString::fromLatin1(Description),
                      QString::fromLatin1(Reference), Amount, VAT, Run, History});
    }
    // Returns a report owned by the caller, with silent exceptions on. The tests that expect a
    // refusal message switch that off again.
    std::unique_ptr<TrptStatement> Statement(int Cust = 34)
    {
        std::unique_ptr<TrptStatement> r(TfmBasic::Create<TrptStatement>());
        r->SetCustomerID(Cust);
        r->SetSilentExceptions(true);
        return r;
    }
    QByteArray Text(TrptStatement& Report, const QString& GoldenName = {})
    {
        return Output(Report, TOrvoReportFileFormat::ffTXT, GoldenName);
    }
    // A template, so that it takes whatever container of labels the report uses, such as the
    // ageing amounts or the deposit slip values.
    template <class Labels> static QStringList Captions(const Labels& Of)
    {
        QStringList out;
        for (const report::Label* l : Of)
            out << l->caption;
        return out;
    }
    // Lists the loaded transactions as description/type, for example "Settled invoice/3". It needs
    // LoadData to have run and leaves the query after its last row.
    static QStringList Descriptions(TrptStatement& Report)
    {
        QStringList out;
        db::DataSet& rows = *Report.Statement().StatementQuery();
        for (rows.First(); !rows.Eof(); rows.Next())
            out << rows.FieldByName(QStringLiteral("FullDescription")).AsString() + QLatin1Char('/') +
                       rows.FieldByName(QStringLiteral("TransactionType")).AsString();
        return out;
    }
};

TEST_F(StatementTest, TheTextStatementMatchesItsGoldenFile)
{
    auto s = Statement();
    // Run without choosing an option, so the golden file holds the statement as a new report
    // prints it.
    const QByteArray text = Text(*s, QStringLiteral("statement.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("statement.txt")));
    EXPECT_TRUE(s->FileName.endsWith(QStringLiteral(".txt")));
    EXPECT_TRUE(QFileInfo(s->FileName).fileName().startsWith(QStringLiteral("ACM001_statement")));
}

TEST_F(StatementTest, ThePrintedStatementShowsItsRowsAgeingAndStatementDate)
{
    auto s = Statement();
    s->Destination = TOrvoReportDestination::rdFile;
    s->fileFormat = TOrvoReportFileFormat::ffPDF;
    s->Print();
    // The text is extracted from the finished PDF, so the checks cover what the page really shows
    // and not just the labels.
    const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {s->FileName, QStringLiteral("-")});
    for (const char* part : {"Statement Of Account", "Statement Date: 2026/12/16", "Reference No", "Service Amount", "INV100",
                             "1,234.50", "Total(ZAR)", "180+ Days", "Total Now Due", "1,054.50", "Please Pay To: First Bank",
                             "** Please use your account number: ACM001 as the reference **"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << "\n" << text.toStdString();
    // The archived invoice is missing because a new statement does not list archived transactions.
    EXPECT_FALSE(text.contains(QStringLiteral("Settled invoice")));
}

// The bank's logo as the one picture the resolver knows, for the length of a
// scope: in place of the program's named pictures, which the first report
// installs (after this, were it not there yet) and which come back after it.
class ScopedBankLogo {
public:
    // Name is the one picture name that gets the logo. Any other name gets a null image.
    explicit ScopedBankLogo(const QString& Name) : FLogo(40, 10, QImage::Format_RGB32)
    {
        FLogo.fill(Qt::darkBlue);
        // Has to come before the exchange below. Installed later, the program's pictures would
        // take the place of the logo.
        TrptBasic::UseNamedPictures();
        // The exchange returns the resolver that was set before, which the destructor puts back.
        // The lambda uses this object's image, so the object has to live as long as the resolver
        // is set.
        FSaved = report::SetImageResolver([this, Name](const QString& Asked) { return Asked == Name ? FLogo : QImage(); });
    }
    ~ScopedBankLogo() { report::SetImageResolver(std::move(FSaved)); }

private:
    QImage FLogo;
    report::ImageResolver FSaved;
};

TEST_F(StatementTest, TheDepositSlipPrintsUnlessTheRequestLeavesItOut)
{
    // The logo name has to be the one given to ScopedBankLogo below, or the slip would get no
    // picture.
    Exec("update dbo.company set BankLogoName = 'FirstBankLogo', BankDespositSlipInfo = 'Cash deposits carry a fee.' || char(13) || "
         "char(10) || 'Keep this slip as proof of payment.' where companyID = 31");
    ScopedBankLogo logo(QStringLiteral("FirstBankLogo"));
    // The banking memo names branch code and account number too.
    const QStringList slipOnly{"Bank Deposit Slip", "Bank:", "Branch:", "Reference:", "Amount Due (ZAR):", "Cash deposits carry a fee.",
                               "Keep this slip as proof of payment."};
    for (const bool exclude : {false, true}) {
        SCOPED_TRACE(exclude ? "excluded" : "printed");
        auto s = Statement();
        s->SetExcludeBankDepositSlip(exclude);
        s->Destination = TOrvoReportDestination::rdFile;
        s->fileFormat = TOrvoReportFileFormat::ffPDF;
        s->Print();
        const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {s->FileName, QStringLiteral("-")});
        // The same list serves both runs: each text has to be there when the slip prints and
        // missing when it is excluded.
        for (const QString& part : slipOnly)
            EXPECT_EQ(text.contains(part), !exclude) << part.toStdString() << "\n" << text.toStdString();
        // The banking details print either way.
        EXPECT_TRUE(text.contains(QStringLiteral("Please Pay To: First Bank"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("** Please use your account number: ACM001 as the reference **")));

        // The company's account, the customer's reference and the total now due, each beside its caption.
        const report::Document doc = s->Report().Generate();
        QStringList values;
        // The value fields are numbered from 0. With the slip excluded they print no text at all,
        // so the list stays empty and does not fill up with empty strings.
        for (int i = 0; i < TrptStatement_Base::DepositSlipFieldCount; ++i)
            values << PrintedTexts(doc, QStringLiteral("lblDepositSlipValue%1").arg(i));
        const QStringList slip{"First Bank", "Rivonia", "250655", "Letter Telecom", "62000000001", "ACM001", "1,054.50"};
        EXPECT_EQ(values, exclude ? QStringList() : slip);
        // DrawnAt gives a position only for an item that was drawn, so having a value is itself
        // the test for the logo.
        EXPECT_EQ(DrawnAt(doc, QStringLiteral("imgDepositSlipBankLogo")).has_value(), !exclude);
        if (!exclude) {
            // Below the banking details, the logo inside the slip's frame.
            const auto bank = DrawnAt(doc, QStringLiteral("ppMemoBank2")), frame = DrawnAt(doc, QStringLiteral("shpDepositSlip")),
                       bankLogo = DrawnAt(doc, QStringLiteral("imgDepositSlipBankLogo"));
            // The three positions are optional values and must exist before they are dereferenced
            // below.
            ASSERT_TRUE(bank && frame && bankLogo);
            // Positions grow down the page, so a larger top means further down.
            EXPECT_GT(frame->top(), bank->bottom());
            EXPECT_TRUE(frame->contains(*bankLogo));
        }
        // The text file has no slip: the same bytes either way.
        auto t = Statement();
        // A new report is used because the first one was already printed as PDF.
        t->SetExcludeBankDepositSlip(exclude);
        EXPECT_EQ(Text(*t), Golden(QStringLiteral("statement.txt")));
    }
}

TEST_F(StatementTest, TheOptionChoosesTheTransactionsTheServerLists)
{
    // The digit after the slash is the transaction type: 1 for the usual ones, 2 for the November
    // invoice in the open run and 3 for the archived invoice, which appears only under "all". The
    // start date is inclusive, as the payment of 1 October is listed when printing from that day.
    const struct {
        TOrvoStatementOption Option;
        QStringList Rows;
        QString Delivery;
    } cases[] = {
        {TOrvoStatementOption::soPrintCurrent,
         {"Opening balance/1", "Invoice July/1", "Invoice August/1", "Payment - thank you/1", "Invoice November/2", "Adjustment/1"},
         "Current Transactions only"},
        {TOrvoStatementOption::soPrintAll,
         {"Opening balance/1", "Settled invoice/3", "Invoice July/1", "Invoice August/1", "Payment - thank you/1", "Invoice November/2",
          "Adjustment/1"},
         "All Transactions"},
        {TOrvoStatementOption::soPrintFrom, {"Payment - thank you/1", "Invoice November/2", "Adjustment/1"},
         "Transactions From " + rtl::DateToStr(rtl::EncodeDate(2026, 10, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Delivery.toStdString());
        auto s = Statement();
        s->SetOption(c.Option);
        auto from = std::make_shared<TNullDateTime>();
        from->SetDateTime(false, rtl::EncodeDate(2026, 10, 1));
        // Given in all three cases, which shows that the date matters only for soPrintFrom. The
        // other two still list the opening balance from May.
        s->SetPrintFrom(from);
        s->LoadData();
        s->PrepareReport();
        EXPECT_EQ(Descriptions(*s), c.Rows);
        EXPECT_TRUE(s->GetDeliveryDescription().endsWith(c.Delivery)) << s->GetDeliveryDescription().toStdString();
        EXPECT_EQ(s->GetFooterNote(), c.Option == TOrvoStatementOption::soPrintFrom
                                          ? QStringLiteral("Statement Of Account from 2026/10/01")
                                          : QStringLiteral("Statement Of Account"));
    }
}

TEST_F(StatementTest, TheAgeingBoxesShowEveryBucket)
{
    auto s = Statement();
    s->LoadData();
    s->PrepareReport();
    // From oldest to current, with the total last. The 40.00 is the opening balance of 229 days,
    // and the 220.00 is 200 + 30 - 10. The total is 40 + 60 + 1,234.50 - 500 + 220 = 1,054.50,
    // with the payment in its own bucket and not set against older debts.
    EXPECT_EQ(Captions(s->AgeingAmounts), (QStringList{"40.00", "60.00", "1,234.50", "0.00", "-500.00", "0.00", "220.00", "1,054.50"}));
    EXPECT_EQ(s->lblTotal->caption, QStringLiteral("Total(ZAR)"));
    EXPECT_EQ(s->ppMemoBank->lines, QStringList{"Please Pay To: First Bank, Rivonia, Branch code: 250655, Account Name: Letter Telecom, Account Number: 62000000001"});
    EXPECT_EQ(s->ppMemoBank2->lines, QStringList{"** Please use your account number: ACM001 as the reference **"});
    // The company has no extra message here. The test without bank details sets one and sees the
    // region appear.
    EXPECT_FALSE(s->ppRegionMemoExtraMessage->visible);
    EXPECT_EQ(s->GetReportOptionID(), 3);
    EXPECT_EQ(s->BillReportType(), 3);
}

// Dated after the statement date, 0, 29, 30, 89, 90, 179 and 180 days old.
TEST_F(StatementTest, ABucketHoldsThirtyWholeDays)
{
    // The cases sit on both sides of a limit: 29 days is still current and 30 opens Bal_30, 89 is
    // in Bal_60 and 90 in Bal_90, 179 is in Bal_150 and 180 in Bal_180. Future dates count as
    // current.
    const struct {
        const char* Day;
        const char* Bucket;
    } cases[] = {{"2027-01-05", "Bal_Current"}, {"2026-12-17", "Bal_Current"}, {"2026-12-16", "Bal_Current"}, {"2026-11-17", "Bal_Current"},
                 {"2026-11-16", "Bal_30"}, {"2026-09-18", "Bal_60"},
                 {"2026-09-17", "Bal_90"},      {"2026-06-20", "Bal_150"},     {"2026-06-19", "Bal_180"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Day);
        // Removes the bill of the case before, so that one transaction alone fills the buckets.
        Db().ExecSQL(QStringLiteral("delete from dbo.Bill where CustID = 35"));
        Bill(35, c.Day, "Invoice", "", 10, 0, 7);
        // Asks the procedure directly, without a report, so a wrong limit shows up here by its
        // column name.
        auto q = Open(QStringLiteral("exec dbo.spViewCustAccknowledgeBalance @custID = 35"));
        QStringList held;
        for (int i = 0; i < q->FieldCount(); ++i)
            if (q->Fields(i).AsCurrency() != rtl::Currency())
                held << q->Fields(i).FieldName();
        // With a single bill of 10 just two columns differ from zero: its bucket and the total, in
        // the order of the result's columns.
        EXPECT_EQ(held, (QStringList{QString::fromLatin1(c.Bucket), QStringLiteral("TotalNowDue")}));
    }
}

TEST_F(StatementTest, AZeroOrCreditBalanceIsRefusedOnlyWhenAsked)
{
    // A balance of 0.01 prints either way, so the refusal covers zero and below and starts right
    // under one cent.
    const struct {
        double Amount;
        bool PrintIfZeroBalance;
        bool Printed;
    } cases[] = {{0, true, true}, {0, false, false}, {-5, true, true}, {-5, false, false}, {0.01, true, true}, {0.01, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Amount << " " << c.PrintIfZeroBalance);
        Db().ExecSQL(QStringLiteral("delete from dbo.Bill where CustID = 35"));
        Bill(35, "2026-12-01", "Invoice", "INV9", 12.34, 0, 7);
        // The credit brings the balance to exactly the wanted Amount. For 0.01 it is 0.01 - 12.34
        // = -12.33, against the invoice of 12.34. There are thus always transactions, and the
        // balance alone decides.
        Bill(35, "2026-12-02", "Credit", "CRN9", c.Amount - 12.34, 0, 7);
        auto s = Statement(35);
        s->SetSilentExceptions(false);
        s->SetPrintIfZeroBalance(c.PrintIfZeroBalance);
        uitest::ModalResponder modal;
        if (c.Printed) {
            EXPECT_NO_THROW(s->LoadData());
        } else {
            // Registered only for the refused cases. In the printed ones no message is expected.
            modal.ExpectMessage(QStringLiteral("There is no data for the report: Zero balance Statement not printed."), ui::ModalResult::mrOk);
            EXPECT_THROW(s->LoadData(), EEmptyReport);
        }
    }
}

TEST_F(StatementTest, ACustomerWithoutTransactionsHasNoStatement)
{
    // SetUp adds nothing for customer 35. The message is the general one, not the zero balance
    // one, although PrintIfZeroBalance is left untouched.
    auto s = Statement(35);
    s->SetSilentExceptions(false);
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Statement"), ui::ModalResult::mrOk);
    EXPECT_THROW(s->LoadData(), EEmptyReport);
}

TEST_F(StatementTest, WithoutMessageOrBankTheTextStillEndsAndAsksForTheReference)
{
    // Clears the bank details and the statement message that SetUp stored, and sets InvoiceMSG,
    // which the statement prints as its extra message.
    Exec("update dbo.company set StatementMsg = null, BankName = null, BankBranchName = null, BankBranchNo = null, "
         "BankAccName = null, BankAccNo = null, InvoiceMSG = 'Our offices close on 24 December.' where companyID = 31");
    // 1500 plus 225 VAT gives the 1725.00 that the text and the deposit slip must show.
    Bill(35, "2026-12-01", "Invoice", "", 1500, 225, 7);
    auto s = Statement(35);
    const QStringList lines = QString::fromLatin1(Text(*s)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    // The empty message is one empty line; the last line ends like every other.
    EXPECT_EQ(lines.mid(lines.size() - 6),
              (QStringList{QString(79, u'='), QString(), QString(), QString(), QStringLiteral("* end OF FILE *"), QString()}));
    // Compared with whole lines, so without a reference the line must end right after the
    // description, with no trailing spaces.
    EXPECT_TRUE(lines.contains(QStringLiteral("2026/12/01  Invoice")));
    // The text file writes the amount without a thousands separator, unlike the "1,725.00" on the
    // deposit slip.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Now Due:      1725.00")));
    // Without bank details the memo keeps one empty line and no leftover caption such as "Please
    // Pay To:".
    EXPECT_EQ(s->ppMemoBank->lines, QStringList{QString()});
    EXPECT_EQ(s->ppMemoBank2->lines, QStringList{"** Please use your account number: NOV002 as the reference **"});
    // The deposit slip still carries the reference and the amount; its bank fields are left blank.
    EXPECT_EQ(Captions(s->DepositSlipValues), (QStringList{"", "", "", "", "", "NOV002", "1,725.00"}));
    // Unlike the bank memo, the slip's information has no lines at all when the company has no
    // text for it.
    EXPECT_TRUE(s->ppMemoDepositSlipInfo->lines.isEmpty());
    EXPECT_TRUE(s->ppRegionMemoExtraMessage->visible);
    EXPECT_EQ(s->ppMemoExtraMSG->lines, QStringList{"Our offices close on 24 December."});
}

TEST_F(StatementTest, TheOptionsFrameTicksTheDateOnlyForPrintFrom)
{
    std::unique_ptr<TfrRPTStatement> frame(TfrBasic::Create<TfrRPTStatement>());
    EXPECT_TRUE(frame->IsValid());
    EXPECT_EQ(frame->rgStatementType->Items().ToQStringList(),
              (QStringList{"Print current transactions only", "Print from a date", "Print all transactions"}));
    EXPECT_EQ(frame->GetStatementOption(), TOrvoStatementOption::soPrintCurrent);
    QButtonGroup& buttons = *frame->rgStatementType->ButtonGroup();
    // A click on the real button, so the handler that ticks the date runs as it would for a user.
    buttons.buttons().at(1)->click();
    EXPECT_EQ(frame->GetStatementOption(), TOrvoStatementOption::soPrintFrom);
    EXPECT_TRUE(frame->dtpFrom->Checked());
    // The date must also arrive in the value the report receives, not just look ticked in the
    // picker.
    EXPECT_FALSE(frame->PrintFrom()->GetIsNull());
    buttons.buttons().at(2)->click();
    EXPECT_EQ(frame->GetStatementOption(), TOrvoStatementOption::soPrintAll);
    EXPECT_FALSE(frame->dtpFrom->Checked());
    // Leaving "Print from a date" makes the value null again, so an earlier date does not travel
    // along with "Print all".
    EXPECT_TRUE(frame->PrintFrom()->GetIsNull());
    frame->SetExcludeBankDepositSlip(true);
    EXPECT_TRUE(frame->chkExcludeBankDepositSlip->isChecked());
    // Called while "Print all transactions" is chosen, so the checks below also show that the
    // choice falls back to the one item left. The group is then disabled and the date hidden.
    frame->AllowCurrentOnly();
    EXPECT_EQ(frame->rgStatementType->Items().ToQStringList(), QStringList{"Print current transactions only"});
    EXPECT_EQ(frame->GetStatementOption(), TOrvoStatementOption::soPrintCurrent);
    EXPECT_FALSE(frame->rgStatementType->isEnabled());
    EXPECT_TRUE(frame->dtpFrom->isHidden());
}

} // namespace
