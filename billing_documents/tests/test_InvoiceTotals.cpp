// A thousand random invoices printed as text, CSV and PDF: every printed
// total is the exact sum of the stored lines, rounded half away from zero to
// two decimals. The expected texts are worked out here in whole
// ten-thousandths, apart from the program's own money code.
#include "InvoiceFixture.h"
#include "billing_documents/invoice/rpt_Invoice.h"

#include <QRandomGenerator>
#include <QRegularExpression>

using namespace invtest;

namespace {

// "#,##0.00" of an amount in ten-thousandths, halves away from zero.
QString Cents(std::int64_t Raw)
{
    const bool negative = Raw < 0;
    const std::int64_t cents = ((negative ? -Raw : Raw) + 50) / 100;
    QString whole = QString::number(cents / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString text = whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return negative && cents != 0 ? QLatin1Char('-') + text : text;
}

// An exact decimal text ("-12.5", "3") in ten-thousandths.
std::int64_t Raw(const QString& Text)
{
    const bool negative = Text.startsWith(QLatin1Char('-'));
    const QStringList parts = Text.mid(negative ? 1 : 0).split(QLatin1Char('.'));
    std::int64_t raw = parts[0].toLongLong() * 10000;
    if (parts.size() > 1)
        raw += parts[1].leftJustified(4, u'0').toLongLong();
    return negative ? -raw : raw;
}

struct TLine {
    int Qty;
    std::int64_t Price, VAT;   // ten-thousandths
};

struct TExpected {
    std::int64_t Price = 0, VAT = 0, Total = 0;
    QStringList Texts() const { return {Cents(Price), Cents(VAT), Cents(Total)}; }
};

// The totals of stored lines: price and VAT times the units (a blank
// quantity is one unit), the lines' totals as stored.
TExpected Expected(const std::vector<TLine>& Lines)
{
    TExpected e;
    for (const TLine& l : Lines) {
        const int units = l.Qty == 0 ? 1 : l.Qty;
        e.Price += l.Price * units;
        e.VAT += l.VAT * units;
        e.Total += (l.Price + l.VAT) * units;
    }
    return e;
}

// The three amounts after a caption on a line of the text.
QStringList AmountsAfter(const QString& Line, const QString& Caption)
{
    return Line.mid(Line.indexOf(Caption) + Caption.size()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

class InvoiceTotalsTest : public InvoiceTest {
protected:
    static constexpr int FirstBill = 1000;
    // Invoices of 1 to 8 lines: quantities 0-99, prices of four decimals up to
    // 10,000 and VAT up to a fifth of them; one in ten a credit note.
    std::vector<std::vector<TLine>> StoreRandomInvoices(int Count)
    {
        QRandomGenerator random(20261216);
        std::vector<std::vector<TLine>> invoices;
        Db().StartTransaction();
        for (int n = 0; n < Count; ++n) {
            const bool credit = random.bounded(10) == 0;
            std::vector<TLine> lines(size_t(1 + random.bounded(8)));
            for (TLine& l : lines) {
                l.Qty = random.bounded(100);
                l.Price = std::int64_t(random.bounded(100000000)) * (credit ? -1 : 1);
                l.VAT = l.Price / 5 * std::int64_t(random.bounded(1001)) / 1000;
            }
            const int bill = FirstBill + n;
            Db().ExecSQL(QStringLiteral("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Description, InvNo, ServiceID, "
                                        "TransactionDate, DueDate, History) values (:b, 34, 7, :t, :k, 'Random', :n, 5100, "
                                        "'2026-11-30T00:00:00.000', '2026-12-25T00:00:00.000', 0)"),
                         {bill, credit ? 81 : 5, credit ? 4 : 2, QStringLiteral("R/%1").arg(bill)});
            for (const TLine& l : lines)
                Db().ExecSQL(QStringLiteral("insert into dbo.Invoice (BillID, StockID, Desc2, Description, Qty, Price, VAT) "
                                            "values (:b, 301, :d, '', :q, :p, :v)"),
                             {bill, QStringLiteral("Group %1").arg(l.Qty % 3), l.Qty, QVariant::fromValue(rtl::Currency::FromRaw(l.Price)),
                              QVariant::fromValue(rtl::Currency::FromRaw(l.VAT))});
            invoices.push_back(std::move(lines));
        }
        Db().Commit();
        return invoices;
    }
    std::unique_ptr<TrptInvoice> RandomInvoice(int N) { return NewInvoice(QStringLiteral("R/%1").arg(FirstBill + N)); }
};

TEST_F(InvoiceTotalsTest, EveryPrintedTotalIsTheStoredSumRoundedHalfAwayFromZero)
{
    constexpr int Count = 1000;
    const std::vector<std::vector<TLine>> invoices = StoreRandomInvoices(Count);
    int halves = 0;
    for (int n = 0; n < Count; ++n) {
        SCOPED_TRACE(testing::Message() << "invoice R/" << FirstBill + n);
        const TExpected e = Expected(invoices[size_t(n)]);
        halves += (std::abs(e.Price % 100) == 50 || std::abs(e.VAT % 100) == 50 || std::abs(e.Total % 100) == 50) ? 1 : 0;

        // Text: every line's figures and the footer.
        auto txt = RandomInvoice(n);
        const QStringList text = QString::fromLatin1(Output(*txt, TOrvoReportFileFormat::ffTXT)).split(QStringLiteral("\r\n"));
        QStringList figures;
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == QStringLiteral("  Line rental") && i + 1 < text.size())
                figures << text[i + 1];
        ASSERT_EQ(figures.size(), qsizetype(invoices[size_t(n)].size()));
        // Lines come grouped by their description; match them as a set.
        QStringList expectedFigures;
        for (const TLine& l : invoices[size_t(n)]) {
            const QString qty = l.Qty == 0 ? QString() : QString::number(l.Qty);
            const std::int64_t units = l.Qty == 0 ? 1 : l.Qty;
            expectedFigures << qty.rightJustified(35) + Cents(l.Price).rightJustified(15) + Cents(l.VAT).rightJustified(14) +
                                   Cents((l.Price + l.VAT) * units).rightJustified(15);
        }
        figures.sort();
        expectedFigures.sort();
        EXPECT_EQ(figures, expectedFigures);
        const auto footer = std::find_if(text.begin(), text.end(), [](const QString& l) { return l.startsWith(QStringLiteral("Invoice Total:")); });
        ASSERT_NE(footer, text.end());
        EXPECT_EQ(AmountsAfter(*footer, QStringLiteral("Invoice Total:")), e.Texts());

        // CSV: the stored values as they are; their sums by the same rules.
        auto csv = RandomInvoice(n);
        QStringList rows = QString::fromLatin1(Output(*csv, TOrvoReportFileFormat::ffCSV)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), qsizetype(invoices[size_t(n)].size()) + 1);
        rows.removeFirst();
        TExpected fromCsv;
        for (const QString& row : rows) {
            const QStringList v = row.mid(1, row.size() - 2).split(QStringLiteral("\",\""));
            ASSERT_EQ(v.size(), 6) << row.toStdString();
            const std::int64_t units = v[2].toInt() == 0 ? 1 : v[2].toInt();
            fromCsv.Price += Raw(v[3]) * units;
            fromCsv.VAT += Raw(v[4]) * units;
            fromCsv.Total += Raw(v[5]);
        }
        EXPECT_EQ(fromCsv.Texts(), e.Texts());

        // The printed form: the summary's captions as the PDF draws them.
        auto pdf = RandomInvoice(n);
        pdf->LoadData();
        pdf->PrepareReport();
        EXPECT_EQ((QStringList{pdf->lblTotalPrice->caption, pdf->lblTotalVAT->caption, pdf->lblTotal->caption}), e.Texts());
    }
    // The seed gives halves to round, where a double would go astray.
    EXPECT_GT(halves, 10);
}

TEST_F(InvoiceTotalsTest, ThePdfPrintsTheTotalsBarOfTheStoredSums)
{
    // A sample through the real PDF: the totals bar is one line of its text.
    constexpr int Count = 12;
    const std::vector<std::vector<TLine>> invoices = StoreRandomInvoices(Count);
    for (int n = 0; n < Count; ++n) {
        SCOPED_TRACE(testing::Message() << "invoice R/" << FirstBill + n);
        auto pdf = RandomInvoice(n);
        Output(*pdf, TOrvoReportFileFormat::ffPDF);
        const QStringList text = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf->FileName, QStringLiteral("-")})
                                     .split(QLatin1Char('\n'));
        const auto bar = std::find_if(text.begin(), text.end(), [](const QString& l) { return l.contains(QStringLiteral("Total (ZAR):")); });
        ASSERT_NE(bar, text.end()) << text.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(AmountsAfter(*bar, QStringLiteral("Total (ZAR):")), Expected(invoices[size_t(n)]).Texts());
    }
}

} // namespace
