// The sample back office's documents, printed as the program prints them and
// checked against its stored rows: every invoice and credit note (text and
// PDF) prints its bill's amounts; every statement, its deposit slip, the
// adjustment and payment forms, the Bills tab and the Outstanding Balance
// report show the balance the customer's bills add up to; every itemised bill
// of the last closed run, in each service the customer takes, totals its
// rows as its layout sums them, and each row is a call of that service; in
// every layout each total the page prints is the sum of the figures printed
// above it; and the Outstanding Balance report, the Financial Summary and the
// contract renewals read right as pages.
#include "reporting/tests/report_test.h"
#include "billing_documents/financial/rpt_FinancialSummary.h"
#include "billing_documents/financial/rpt_OutstandingBalance.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/itemised/rpt_ItemisedBill.h"
#include "billing_documents/itemised/rpt_ItemisedBillDetailed.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "billing/un_BillingInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/billforms/fm_CustAdjustment.h"
#include "custbills/billforms/fm_CustPayment.h"
#include "custbills/billstab/fr_CustBills.h"
#include "custbills/un_CustBillsInit.h"
#include "billing_documents/tests/PageModel.h"
#include "core/functions/un_functions.h"
#include "platform/office/office_Xlsx.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/ui_DataGrid.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/renewaldocs/rpt_CustContractRenewals.h"
#include "platform/report/report_Paint.h"
#include "testing/SampleFixture.h"

#include <QLineEdit>
#include <map>
#include <set>

namespace sampledocs {
namespace {

using rtl::Currency;

// "#,##0.00" of an amount, as the documents print money.
QString Figure(Currency C) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), C); }

// The amounts after a caption on a line of a text or of pdftotext's layout.
QStringList AmountsAfter(const QString& Line, const QString& Caption)
{
    return Line.mid(Line.indexOf(Caption) + Caption.size()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString LineStarting(const QStringList& Lines, const QString& Start)
{
    for (const QString& l : Lines)
        if (l.trimmed().startsWith(Start))
            return l;
    return {};
}

class SampleDocumentsTest : public rpttest::ReportTest {
protected:
    static void SetUpTestSuite()
    {
        rpttest::ReportTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
        RegisterContractsDomainClasses();
        RegisterBillingDomainClasses();
        RegisterCustBillsDomainClasses();
    }
    void SetUp() override
    {
        rpttest::ReportTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        TOrvoRegistry::FreeInstance();
    }
    // The customers of the sample with their account numbers, in that order.
    std::vector<std::pair<int, QString>> Customers()
    {
        std::vector<std::pair<int, QString>> out;
        auto q = Open(QStringLiteral("select CustID, AcctNo from dbo.Customer where AcctNo like 'SMP%' order by AcctNo"));
        for (q->First(); !q->Eof(); q->Next())
            out.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsString()});
        return out;
    }
    // What the customer's stored bills add up to, archived or not.
    Currency Balance(int CustID)
    {
        Currency sum;
        auto q = Open(QStringLiteral("select Amount, VAT from dbo.Bill where CustID = %1").arg(CustID));
        for (q->First(); !q->Eof(); q->Next())
            sum += q->Fields(0).AsCurrency() + q->Fields(1).AsCurrency();
        return sum;
    }
    QStringList PdfText(const QString& File)
    {
        return rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")}).split(QLatin1Char('\n'));
    }
};

TEST_F(SampleDocumentsTest, EveryInvoiceAndCreditNotePrintsTheAmountsOfItsBill)
{
    auto bills = Open(QStringLiteral("select InvNo, BillTypeID, Amount, VAT, History from dbo.Bill where BillTypeID in (2, 4) order by BillID"));
    int printed = 0, credits = 0, archived = 0;
    for (bills->First(); !bills->Eof(); bills->Next(), ++printed) {
        const QString number = bills->FieldByName(QStringLiteral("InvNo")).AsString();
        SCOPED_TRACE(number.toStdString());
        const Currency amount = bills->FieldByName(QStringLiteral("Amount")).AsCurrency();
        const Currency vat = bills->FieldByName(QStringLiteral("VAT")).AsCurrency();
        credits += bills->FieldByName(QStringLiteral("BillTypeID")).AsInteger() == 4 ? 1 : 0;
        archived += bills->FieldByName(QStringLiteral("History")).AsBoolean() ? 1 : 0;
        const auto invoice = [&number] {
            std::unique_ptr<TrptInvoice> r(TfmBasic::Create<TrptInvoice>());
            r->SetInvoiceNumber(number);
            r->SetIncludeArhcived(true);
            r->SetSilentExceptions(true);
            return r;
        };
        // The text's footer totals the printed columns of unit values; its last column is the bill's total.
        auto txt = invoice();
        const QStringList text = QString::fromLatin1(rpttest::PrintToFile(*txt, TOrvoReportFileFormat::ffTXT)).split(QStringLiteral("\r\n"));
        const QStringList footer = AmountsAfter(LineStarting(text, QStringLiteral("Invoice Total:")), QStringLiteral("Invoice Total:"));
        ASSERT_EQ(footer.size(), 3) << text.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(footer[2], Figure(amount + vat));
        // The page's totals bar: quantity times price, quantity times VAT, and the total.
        auto pdf = invoice();
        rpttest::PrintToFile(*pdf, TOrvoReportFileFormat::ffPDF);
        const QStringList page = PdfText(pdf->FileName);
        EXPECT_EQ(AmountsAfter(LineStarting(page, QStringLiteral("Total (SLD):")), QStringLiteral("Total (SLD):")),
                  (QStringList{Figure(amount), Figure(vat), Figure(amount + vat)}))
            << page.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(printed, 100);
    EXPECT_GT(credits, 0);
    EXPECT_GT(archived, 0);
}

TEST_F(SampleDocumentsTest, EveryPlaceThatShowsACustomersBalanceShowsWhatItsBillsAddUpTo)
{
    // The Outstanding Balance report over every company, office and kind of account: each account's buckets.
    std::map<QString, Currency> outstanding;
    {
        std::unique_ptr<TrptOutstandingBalance> r(TfmBasic::Create<TrptOutstandingBalance>());
        r->SetSilentExceptions(true);
        r->Params().CompanyID = -1;
        r->Params().DebtCollectorID = -1;
        r->Params().BalanceOperator = TRelationalOperator::relNotEqual;
        const QStringList lines = QString::fromLatin1(rpttest::PrintToFile(*r, TOrvoReportFileFormat::ffTXT)).split(QStringLiteral("\r\n"));
        for (const QString& line : lines.mid(1)) {
            const QStringList v = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
            if (v.size() != 11)
                continue;
            Currency sum;
            for (int i = 6; i < 11; ++i)
                sum += rtl::StrToCurr(QString(v[i]).remove(QLatin1Char(',')));
            outstanding[v[4]] = sum;
        }
    }
    int nonZero = 0;
    for (const auto& [custID, acctNo] : Customers()) {
        SCOPED_TRACE(acctNo.toStdString());
        const Currency balance = Balance(custID);
        nonZero += balance != Currency() ? 1 : 0;
        // The statement: Total Now Due, the deposit slip's amount, the text's total.
        std::unique_ptr<TrptStatement> statement(TfmBasic::Create<TrptStatement>());
        statement->SetCustomerID(custID);
        statement->SetSilentExceptions(true);
        const QStringList text =
            QString::fromLatin1(rpttest::PrintToFile(*statement, TOrvoReportFileFormat::ffTXT)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(AmountsAfter(LineStarting(text, QStringLiteral("Total Now Due:")), QStringLiteral("Total Now Due:")),
                  QStringList{QString(Figure(balance)).remove(QLatin1Char(','))});
        EXPECT_EQ(statement->AgeingAmounts[TrptStatement::AgeingBoxCount - 1]->caption, Figure(balance));
        EXPECT_EQ(statement->DepositSlipValues[TrptStatement::dsAmount]->caption, Figure(balance));
        // The page's totals bar: its current transactions.
        EXPECT_EQ(ibtest::PrintedTexts(statement->Report().Generate(), QStringLiteral("dbcTotalDue")), QStringList{Figure(balance)});
        // The forms that take an amount off the balance.
        for (const bool payment : {false, true}) {
            std::unique_ptr<TfmCustBill> form(payment ? static_cast<TfmCustBill*>(TfmBasic::Create<TfmCustPayment>())
                                                      : static_cast<TfmCustBill*>(TfmBasic::Create<TfmCustAdjustment>()));
            form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
            form->SetCustomerID(custID);
            form->DoDataModeAction();
            auto* edit = form->findChild<QLineEdit*>(QStringLiteral("edtBalance"));
            ASSERT_TRUE(edit);
            // Money edits are written without thousands separators.
            EXPECT_EQ(edit->text(), QString(Figure(balance)).remove(QLatin1Char(','))) << (payment ? "payment" : "adjustment");
        }
        // The Bills tab of every billing run: its Total column.
        {
            std::unique_ptr<TfrCustBills> tab(TfrBasic::Create<TfrCustBills>());
            tab->SetCustID(custID);
            tab->Load();
            const int column = tab->dbgBills->ColumnOfField(QStringLiteral("Total"));
            ASSERT_GE(column, 0);
            Currency shown;
            for (int row = 0; row < tab->dbgBills->model()->rowCount(); ++row)
                shown += rtl::StrToCurr(tab->dbgBills->model()->index(row, column).data().toString().remove(QLatin1Char(',')));
            EXPECT_EQ(shown, balance);
        }
        if (balance != Currency())
            EXPECT_EQ(outstanding[acctNo], balance);
        else
            EXPECT_EQ(outstanding.count(acctNo), 0u);
    }
    EXPECT_GT(nonZero, 10);
}

// Which layout a customer's bill of a service takes, as the report console asks for it.
struct TBillOf {
    int CustID = 0, AcctTypeID = 0, ServiceID = 0, ServiceGroupID = 0;
    QString AcctNo, Service;
    QSet<QString> Lines; // the customer's lines of the service
};

TEST_F(SampleDocumentsTest, EveryItemisedBillOfTheLastClosedRunTotalsItsRowsAndEachRowIsACallOfItsService)
{
    // What each of the sample's services carries (call type groups: 1 voice, 2 data, 3 text messages):
    // a phone all three, a fixed line and hosted extensions voice, a data line data, the gateway messages.
    const QMap<QString, QSet<int>> carries{{QStringLiteral("Business Cellular"), {1, 2, 3}}, {QStringLiteral("Business Fixed Voice"), {1}},
                                           {QStringLiteral("Mobile Data"), {2}},           {QStringLiteral("Bulk SMS"), {3}},
                                           {QStringLiteral("Hosted PBX"), {1}}};
    const int run = Db().ExecSQLScalar(QStringLiteral("select max(accID) from dbo.AccountCode where closedOff = 1")).toInt();
    std::map<std::pair<int, int>, TBillOf> bills;
    auto q = Open(QStringLiteral(
        "select cu.CustID, cu.AcctNo, cu.AccountTypeID, s.serviceID, s.Description, s.GroupID, n.LineNo from dbo.Customer cu "
        "join dbo.Contract k on k.CustID = cu.CustID join dbo.Service s on s.serviceID = k.OutServiceID "
        "join dbo.ContractLease l on l.ContractID = k.ContractID join dbo.Line n on n.LineID = l.LineID "
        "where cu.AcctNo like 'SMP%' order by cu.AcctNo, s.serviceID"));
    for (q->First(); !q->Eof(); q->Next()) {
        TBillOf& b = bills[{q->Fields(0).AsInteger(), q->Fields(3).AsInteger()}];
        b.CustID = q->Fields(0).AsInteger();
        b.AcctNo = q->Fields(1).AsString();
        b.AcctTypeID = q->Fields(2).AsInteger();
        b.ServiceID = q->Fields(3).AsInteger();
        b.Service = q->Fields(4).AsString();
        b.ServiceGroupID = q->Fields(5).AsInteger();
        b.Lines << q->Fields(6).AsString();
    }
    int printed = 0, dataRows = 0;
    for (const bool byLine : {true, false}) {
        for (const auto& [key, b] : bills) {
            SCOPED_TRACE((b.AcctNo + QStringLiteral(" ") + b.Service + (byLine ? QStringLiteral(" by line") : QStringLiteral(" by grouping")))
                             .toStdString());
            TOrvoReportPrinter printer;
            TItemisedBillRequest request;
            request.CustID = b.CustID;
            request.AcctTypeID = b.AcctTypeID;
            request.ServiceID = b.ServiceID;
            request.ServiceDesc = b.Service;
            request.ServiceGroupID = b.ServiceGroupID;
            request.AccountCodeID = run;
            request.PrintCallDestination = true;
            request.GroupedByLineNo = byLine;
            TrptItemisedBill* bill = printer.PrepareItemisedBill(request);
            bill->SetSilentExceptions(true);
            const QStringList text = QString::fromLatin1(rpttest::PrintToFile(*bill, TOrvoReportFileFormat::ffTXT)).split(QStringLiteral("\r\n"));
            // The rows as the layouts read them: per line (or grouping), and all of them.
            db::DataSet* rows = bill->Bill().ViewDataset();
            ASSERT_TRUE(rows && rows->Active());
            std::map<QString, Currency> perLine;
            QStringList lineOrder;
            Currency all;
            int count = 0, summarised = 0;
            for (rows->First(); !rows->Eof(); rows->Next(), ++count) {
                const QString line = rows->FieldByName(QStringLiteral("LineNo")).AsString();
                const QString group = byLine ? line : rows->FieldByName(QStringLiteral("EntityDesc")).AsString();
                const Currency charge = rows->FieldByName(QStringLiteral("CallCost_Cust")).AsCurrency();
                EXPECT_TRUE(b.Lines.contains(line)) << "a row of line " << line.toStdString() << " on another service's bill";
                const QVariant call = rows->FieldByName(QStringLiteral("CallsID")).AsVariant();
                EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Calls c join dbo.LinkService k on k.INServiceID = "
                                                            "c.InServiceID where c.CallsID = :c and k.OUTServiceID = :s and c.CustID = :u"),
                                             {call, b.ServiceID, b.CustID})
                              .toInt(),
                          1)
                    << "call " << call.toString().toStdString() << " is not of the bill's service";
                const int kind = rows->FieldByName(QStringLiteral("CallTypeID")).AsInteger();
                EXPECT_TRUE(carries.value(b.Service).contains(kind)) << "a call of type group " << kind << " on line " << line.toStdString();
                summarised += kind == 2 ? 1 : 0;
                if (!perLine.count(group))
                    lineOrder << group;
                perLine[group] += charge;
                all += charge;
            }
            ASSERT_GT(count, 0);
            dataRows += summarised;
            // The text: the sum of every row; a text message bill counts messages (by line it sums to three
            // decimals), a prepaid one in credits.
            const bool messages = dynamic_cast<TrptItemisedBillSMSDetailed*>(bill) != nullptr;
            const bool credits = dynamic_cast<TrptItemisedBillPrepaidSMSDetailed*>(bill) || dynamic_cast<TrptItemisedBillPrepaidSMSDetailedEntity*>(bill);
            if (!messages)
                EXPECT_EQ(AmountsAfter(LineStarting(text, QStringLiteral("Count:")), QStringLiteral("Count:")).value(0), QString::number(count));
            const QString amount = AmountsAfter(LineStarting(text, QStringLiteral("Amount:")), QStringLiteral("Amount:")).value(0);
            const QString sum = messages && !credits && byLine ? rtl::FormatCurr(QStringLiteral("#,##0.000"), all) : Figure(all);
            // (After the currency: the layout by line writes "R" there, the others the currency code.)
            EXPECT_TRUE(amount.endsWith(sum) && (credits ? amount == sum : amount.size() > sum.size()))
                << amount.toStdString() << " for " << sum.toStdString();
            // The page: the rows but the summarised data, which still count in each line's total and the
            // account's; a text message bill totals its lines in the cellular format.
            const report::Document doc = bill->Report().Generate();
            EXPECT_EQ(ibtest::PrintedTexts(doc, QStringLiteral("dbtCallCostCust")).size(), count - summarised);
            QStringList lineTotals;
            for (const QString& line : lineOrder)
                lineTotals << (messages ? fn::FormatCurrencyForCellularBilling(perLine[line]) : Figure(perLine[line]));
            EXPECT_EQ(ibtest::PrintedTexts(doc, QStringLiteral("dbcCallCostCustPerAccessNo")), lineTotals);
            const QStringList accountTotal = ibtest::PrintedTexts(doc, QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue"));
            EXPECT_EQ(accountTotal, QStringList{Figure(all)});
            // The data file the e-mail batcher attaches: every row the bill charges, the data
            // totals as the page prints them, so its charges add up to the account total.
            rpttest::PrintToFile(*bill, TOrvoReportFileFormat::ffXSLData);
            const office::XlsxSheet sheet = office::ReadXlsxFirstSheet(bill->FileName);
            ASSERT_GT(sheet.RowCount, 1) << "an empty data file";
            int chargeColumn = -1;
            for (int c = 0; c < sheet.ColCount; ++c)
                if (sheet.Value(0, c).toString() == QLatin1String("CallCost_Cust"))
                    chargeColumn = c;
            ASSERT_GE(chargeColumn, 0);
            Currency inFile;
            for (int r = 1; r < sheet.RowCount; ++r)
                inFile += rtl::StrToCurr(QString::number(sheet.Value(r, chargeColumn).toDouble(), 'f', 4));
            EXPECT_EQ(Figure(inFile), Figure(all));
            ++printed;
        }
    }
    EXPECT_GT(printed, 100);
    EXPECT_GT(dataRows, 0);
}

// A total of a page and the printed items it sums: those printed since the total last printed.
struct TAddsUp {
    QString Total;
    QStringList Items;
};

// Where a page's totals are not the sum of what it prints above them (the calls are charged
// in whole cents, so to the cent); empty when they are.
QStringList TotalsThatDoNotAddUp(const report::Document& Doc, const std::vector<TAddsUp>& Levels)
{
    struct TRunning {
        Currency Sum;
        int Items = 0;
    };
    std::vector<TRunning> running(Levels.size());
    QStringList out;
    for (size_t page = 0; page < Doc.pages.size(); ++page)
        for (const report::DrawCommand& c : Doc.pages[page].commands) {
            if (c.kind != report::DrawKind::Text)
                continue;
            const QString text = c.text.trimmed();
            const auto value = [&text] { return text.isEmpty() ? Currency() : rtl::StrToCurr(QString(text).remove(u',')); };
            for (size_t i = 0; i < Levels.size(); ++i) {
                TRunning& r = running[i];
                if (Levels[i].Items.contains(c.objectName)) {
                    r.Sum += value();
                    ++r.Items;
                } else if (c.objectName == Levels[i].Total) {
                    const Currency printed = value();
                    if (printed != r.Sum)
                        out << QStringLiteral("page %1: %2 prints %3, its %4 items above add up to %5")
                                   .arg(page + 1)
                                   .arg(c.objectName, text)
                                   .arg(r.Items)
                                   .arg(Figure(r.Sum));
                    r = {};
                }
            }
        }
    return out;
}

TEST_F(SampleDocumentsTest, EveryItemisedLayoutsTotalsAreTheSumOfWhatItsPagePrintsAboveThem)
{
    // Each layout's totals, innermost first, with the printed figures each adds up; and the fields that print nothing.
    const QStringList detailedRows{QStringLiteral("dbtCallCostCust"), QStringLiteral("dbcDataCharge")};
    const std::vector<TAddsUp> detailed{
        {QStringLiteral("dbcCallCostCustPerAccessNo"), detailedRows},
        {QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue"), {QStringLiteral("dbcCallCostCustPerAccessNo")}}};
    const std::vector<TAddsUp> comparative{
        {QStringLiteral("dbcLineCharge"), detailedRows},
        {QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue"), {QStringLiteral("dbcLineCharge")}},
        {QStringLiteral("ppRegionVoiceCharge"), {QStringLiteral("dbtCallCostCust")}},
        {QStringLiteral("ppRegionDataCharge"), {QStringLiteral("dbcDataCharge")}}};
    const std::vector<TAddsUp> summary{{QStringLiteral("ppDBCalc4"), {QStringLiteral("dbtCost")}},
                                       {QStringLiteral("ppDBCalc3"), {QStringLiteral("ppDBCalc4")}}};
    const std::vector<TAddsUp> comparativeSummary{{QStringLiteral("dbcCallTypeCost"), {QStringLiteral("dbtCost")}},
                                                  {QStringLiteral("dbcTotalCost"), {QStringLiteral("dbcCallTypeCost")}}};
    const struct {
        const char* Layout;
        const std::vector<TAddsUp>& Totals;
        QStringList Blank;
    } layouts[] = {
        {"TrptItemisedBillDetailed", detailed, {}},
        {"TrptItemisedBillDetailedEntity", detailed, {}},
        // The line's messages print once, as its usage total.
        {"TrptItemisedBillSMSDetailed", detailed, {QStringLiteral("ppvMessagesTotal")}},
        {"TrptItemisedBillSMSDetailedEntity", detailed, {QStringLiteral("ppvMessagesTotal")}},
        {"TrptItemisedBillPrepaidSMSDetailed", detailed, {QStringLiteral("ppvMessagesTotal")}},
        {"TrptItemisedBillPrepaidSMSDetailedEntity", detailed, {QStringLiteral("ppvMessagesTotal")}},
        {"TrptItemisedBillVelioDetailed", detailed, {}},
        {"TrptItemisedBillVelioDetailedEntity", detailed, {}},
        {"TrptItemisedBillComparative", comparative, {}},
        {"TrptItemisedBillComparativeEntity", comparative, {}},
        {"TrptItemisedBillSummary", summary, {}},
        {"TrptItemisedBillSummaryEntity", summary, {}},
        {"TrptItemisedBillSMSSummary", summary, {}},
        {"TrptItemisedBillSMSSummaryEntity", summary, {}},
        {"TrptItemisedBillPrepaidSMSSummary", summary, {}},
        {"TrptItemisedBillPrepaidSMSSummaryEntity", summary, {}},
        {"TrptItemisedBillVelioSummary", summary, {}},
        {"TrptItemisedBillVelioSummaryEntity", summary, {}},
        {"TrptItemisedBillComparativeSummary", comparativeSummary, {}},
        {"TrptItemisedBillComparativeSummaryEntity", comparativeSummary, {}},
    };
    const int run = Db().ExecSQLScalar(QStringLiteral("select max(accID) from dbo.AccountCode where closedOff = 1")).toInt();
    auto q = Open(QStringLiteral("select distinct cu.CustID, cu.AcctNo, cu.AccountTypeID, s.serviceID, s.Description, s.GroupID "
                                 "from dbo.Customer cu join dbo.Contract k on k.CustID = cu.CustID "
                                 "join dbo.Service s on s.serviceID = k.OutServiceID where cu.AcctNo like 'SMP%' order by cu.AcctNo, s.serviceID"));
    // A few bills of each layout, and every layout of the two customers whose data usage is summarised on the page.
    const QStringList always{QStringLiteral("SMP001"), QStringLiteral("SMP028")};
    std::map<QString, int> checked;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString acctNo = q->Fields(1).AsString();
        for (int grouping = 0; grouping < 3; ++grouping)
            for (const bool comparativeBill : {false, true})
                for (const bool summaryBill : {false, true}) {
                    TOrvoReportPrinter printer;
                    TItemisedBillRequest request;
                    request.CustID = q->Fields(0).AsInteger();
                    request.AcctTypeID = q->Fields(2).AsInteger();
                    request.ServiceID = q->Fields(3).AsInteger();
                    request.ServiceDesc = q->Fields(4).AsString();
                    request.ServiceGroupID = q->Fields(5).AsInteger();
                    request.AccountCodeID = run;
                    request.PrintCallDestination = true;
                    request.GroupedByLineNo = grouping == 0;
                    request.Extension = grouping == 2;
                    request.Comparative = comparativeBill;
                    request.Summary = summaryBill;
                    TrptItemisedBill* bill = nullptr;
                    try {
                        bill = printer.PrepareItemisedBill(request);
                    } catch (const EOrvoException&) {
                        continue;   // no layout serves that request for the service
                    }
                    const QString layout = QString::fromLatin1(bill->metaObject()->className());
                    if (checked[layout] >= 3 && !always.contains(acctNo))
                        continue;
                    bill->SetSilentExceptions(true);
                    try {
                        bill->LoadData();
                    } catch (const EEmptyReport&) {
                        continue;
                    }
                    bill->PrepareReport();
                    const auto row = std::find_if(std::begin(layouts), std::end(layouts),
                                                  [&](const auto& l) { return layout == QLatin1String(l.Layout); });
                    ASSERT_NE(row, std::end(layouts)) << layout.toStdString();
                    SCOPED_TRACE((acctNo + QLatin1Char(' ') + request.ServiceDesc + QLatin1Char(' ') + layout +
                                  QStringLiteral(" grouping %1").arg(grouping))
                                     .toStdString());
                    const report::Document doc = bill->Report().Generate();
                    // The innermost total prints at least once.
                    EXPECT_FALSE(ibtest::PrintedTexts(doc, row->Totals.front().Total).isEmpty());
                    EXPECT_EQ(TotalsThatDoNotAddUp(doc, row->Totals), QStringList());
                    for (const QString& blank : row->Blank)
                        EXPECT_EQ(ibtest::PrintedTexts(doc, blank).join(QString()), QString()) << blank.toStdString();
                    ++checked[layout];
                }
    }
    // The sample gives every layout content.
    for (const auto& l : layouts)
        EXPECT_GT(checked[QString::fromLatin1(l.Layout)], 0) << l.Layout;
}

// The texts of a page wider than the box that clips them.
QStringList CutTexts(const report::Page& Page)
{
    QStringList out;
    for (const report::DrawCommand& c : Page.commands)
        if (c.kind == report::DrawKind::Text && !c.wordWrap &&
            report::MeasureMetrics(c.font).horizontalAdvance(c.text) * report::MmPerMeasurePx > c.rect.width() + 0.05)
            out << c.text;
    return out;
}

TEST_F(SampleDocumentsTest, AGroupHeadingOfTheOutstandingBalanceReportNeverEndsAPage)
{
    std::unique_ptr<TrptOutstandingBalance> r(TfmBasic::Create<TrptOutstandingBalance>());
    r->SetSilentExceptions(true);
    r->Params().CompanyID = -1;
    r->Params().DebtCollectorID = -1;
    r->Params().BalanceOperator = TRelationalOperator::relNotEqual;
    r->LoadData();
    r->PrepareReport();
    const report::Document doc = r->Report().Generate();
    ASSERT_GT(doc.PageCount(), 1);
    for (size_t page = 0; page < doc.pages.size(); ++page) {
        // After a page's last heading (a master status or an office), a row of its group follows.
        const auto& commands = doc.pages[page].commands;
        const auto heading = std::find_if(commands.rbegin(), commands.rend(), [](const report::DrawCommand& c) {
            return c.objectName == QLatin1String("dbtcustomerStatus") || c.objectName == QLatin1String("dbtOfficeDesc");
        });
        if (heading == commands.rend())
            continue;
        EXPECT_TRUE(std::any_of(commands.rbegin(), heading, [](const report::DrawCommand& c) { return c.objectName == QLatin1String("dbtAcctNo"); }))
            << "page " << page + 1 << " ends with the heading " << heading->text.toStdString();
    }
}

TEST_F(SampleDocumentsTest, TheFinancialSummarysColumnsStandApartOnThePageAndItsGrandTotalIsNamed)
{
    std::unique_ptr<TrptFinancialSummary> r(TfmBasic::Create<TrptFinancialSummary>());
    r->SetSilentExceptions(true);
    TOrvoFinancialSummaryRecList kinds;
    auto options = Open(QStringLiteral("exec dbo.spViewFinancialSummaryOptions"));
    for (options->First(); !options->Eof(); options->Next()) {
        auto* kind = kinds.Add();
        kind->AccID = options->FieldByName(QStringLiteral("AccID")).AsInteger();
        kind->ShowDetail = true;
    }
    r->SetTransactionList(kinds);
    r->UseAccID = false;
    r->DateTimeFrom = rtl::EncodeDateTime(2026, 1, 1, 0, 0, 0, 0);
    r->DateTimeTo = rtl::EncodeDateTime(2026, 12, 31, 23, 59, 59, 0);
    r->LoadData();
    r->PrepareReport();
    const report::Document doc = r->Report().Generate();
    const double right = doc.pages.front().sizeMm.width() - r->Report().page.marginRightMm;
    int rows = 0;
    for (size_t page = 0; page < doc.pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_EQ(CutTexts(doc.pages[page]), QStringList());
        // The headings and each row: side by side, 1.5 mm apart at least, inside the page's margins.
        std::map<double, std::vector<const report::DrawCommand*>> lines;
        for (const report::DrawCommand& c : doc.pages[page].commands)
            if (c.kind == report::DrawKind::Text && !c.text.isEmpty() &&
                (c.objectName.startsWith(QLatin1String("pplHeading")) || c.objectName.startsWith(QLatin1String("dbt")) ||
                 c.objectName == QLatin1String("ppvAcctNoAcctName")))
                lines[c.rect.top()].push_back(&c);
        for (auto& [top, line] : lines) {
            std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
            for (size_t i = 1; i < line.size(); ++i)
                EXPECT_GE(line[i]->rect.left() - line[i - 1]->rect.right(), 1.5)
                    << line[i - 1]->text.toStdString() << " | " << line[i]->text.toStdString();
            EXPECT_LE(line.back()->rect.right(), right + 1e-6) << line.back()->text.toStdString();
            ++rows;
        }
    }
    EXPECT_GT(rows, 100);
    // The grand total says what it is, on the page that prints it.
    EXPECT_EQ(ibtest::PrintedTexts(doc, QStringLiteral("pplGrandTotal")), QStringList{QStringLiteral("Grand Total:")});
    const auto lastPage = doc.pages.back();
    EXPECT_TRUE(std::any_of(lastPage.commands.begin(), lastPage.commands.end(),
                            [](const report::DrawCommand& c) { return c.objectName == QLatin1String("pplGrandTotal"); }));
}

TEST_F(SampleDocumentsTest, TheContractRenewalsFooterKeepsClearOfThePageAndEveryCaptionPrintsWhole)
{
    auto q = Open(QStringLiteral("select k.CustID, k.OutServiceID from dbo.Contract k join dbo.Customer cu on cu.CustID = k.CustID "
                                 "where cu.AcctNo = 'SMP001' order by k.ContractID"));
    ASSERT_FALSE(q->Eof());
    std::unique_ptr<TRptCustContractRenewals> r(TfmBasic::Create<TRptCustContractRenewals>());
    r->SetCustID(q->Fields(0).AsInteger());
    r->SetOutServiceID(q->Fields(1).AsInteger());
    r->SetDateRangeStart(rtl::EncodeDate(2020, 1, 1));
    r->SetDateRangeEnd(rtl::EncodeDate(2030, 12, 31));
    r->SetFilterDateRange(false);
    r->LoadData();
    r->PrepareReport();
    // Twice, as a preview and its PDF generate it: the footer is arranged once.
    for (int run = 0; run < 2; ++run) {
        const report::Document doc = r->Report().Generate();
        ASSERT_GT(doc.PageCount(), 2);
        for (size_t page = 0; page < doc.pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const auto& commands = doc.pages[page].commands;
            EXPECT_EQ(CutTexts(doc.pages[page]), QStringList());
            std::vector<QRectF> footer;
            double bodyBottom = 0;
            for (const report::DrawCommand& c : commands) {
                if (c.objectName == QLatin1String("lblInitialHere") || c.objectName == QLatin1String("lblFooterService"))
                    footer.push_back(c.rect);
                else if (c.kind == report::DrawKind::Text && !c.text.isEmpty() && c.objectName != QLatin1String("lblReportFooterNote") &&
                         c.objectName != QLatin1String("ppSystemVariablePageNumber"))
                    bodyBottom = std::max(bodyBottom, c.rect.bottom());
            }
            ASSERT_EQ(footer.size(), 2u);
            for (const QRectF& f : footer) {
                EXPECT_GE(f.top(), bodyBottom);
                EXPECT_LE(f.bottom(), doc.pages[page].sizeMm.height() - r->Report().page.marginBottomMm);
            }
        }
    }
}

} // namespace
} // namespace sampledocs
