// The sample's customer documents looked at as pages: the quotation, a tax
// invoice and a credit note, a statement and an itemised bill of the last
// closed run are drawn to images, and every text their pages hold must be
// readable there: drawn (its area differs from the page drawn without it), in
// a colour that stands out from what lies under it, and whole (it fits the
// box it is clipped to).
#include "billing/un_BillingInit.h"
#include "billing_documents/rocloe/rpt_RocLoeQuote.h"
#include "catalogue/services/un_IOrvoService.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/un_CustBillsInit.h"
#include "customers/record/un_Customers.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/tests/report_test.h"
#include "PageContrast.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "testing/SampleFixture.h"
#include "platform/report/report_Fonts.h"
#include "platform/report/report_Paint.h"
#include <QPainter>
#include <QtMath>
#include <map>
#include <optional>

namespace {

using report::DrawCommand;
using pagecolours::Contrast;

constexpr double PxPerMm = 8;   // about 200 dots per inch

// The pixels of Area (mm on the sheet) with the commands that reach into it
// drawn in page order on the sheet's colour, all but the one at Without.
QImage Drawn(const report::Page& Page, const QRectF& Area, std::optional<size_t> Without = std::nullopt, QColor Sheet = Qt::white)
{
    report::Page part;
    part.sizeMm = Page.sizeMm;
    for (size_t i = 0; i < Page.commands.size(); ++i) {
        QRectF r = Page.commands[i].rect.normalized();
        // Lines have no area.
        r.adjust(-0.5, -0.5, 0.5, 0.5);
        if (i != Without && r.intersects(Area))
            part.commands.push_back(Page.commands[i]);
    }
    QImage image(qMax(1, qCeil(Area.width() * PxPerMm)), qMax(1, qCeil(Area.height() * PxPerMm)), QImage::Format_RGB32);
    // Point sizes map onto the millimetres of the page.
    image.setDotsPerMeterX(qRound(PxPerMm * 1000));
    image.setDotsPerMeterY(qRound(PxPerMm * 1000));
    image.fill(Sheet);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-Area.left() * PxPerMm, -Area.top() * PxPerMm);
    report::PaintPage(p, part, PxPerMm);
    return image;
}

// The colour most of the image has.
QColor Commonest(const QImage& Image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            ++counts[Image.pixel(x, y) & 0xFFFFFF];
    const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// Where the text's print runs out of its box, which cuts it there; none when it
// fits. The text is drawn alone without the cut, around its box.
std::optional<QString> Overflow(const DrawCommand& c)
{
    const double wide = report::MeasureMetrics(c.font).horizontalAdvance(c.text) * report::MmPerMeasurePx + 2;
    const double high = c.rect.height() + 2;
    const QRectF around = c.rect.adjusted(-wide, -high, wide, high);
    report::Page alone;
    DrawCommand uncut = c;
    uncut.alignment |= Qt::TextDontClip;
    alone.commands.push_back(uncut);
    // On a sheet the ink stands out from.
    const QColor sheet = c.font.color.isValid() && c.font.color.lightnessF() > 0.5 ? Qt::black : Qt::white;
    const QImage image = Drawn(alone, around, std::nullopt, sheet);
    // The box in pixels, with a pixel for the edge's antialiasing.
    const QRectF box((c.rect.left() - around.left()) * PxPerMm - 1, (c.rect.top() - around.top()) * PxPerMm - 1,
                     c.rect.width() * PxPerMm + 2, c.rect.height() * PxPerMm + 2);
    QStringList sides;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (sheet.rgb() & 0xFFFFFF))
                continue;
            const QPointF at(x + 0.5, y + 0.5);
            if (box.contains(at))
                continue;
            const QString side = at.x() < box.left()    ? QStringLiteral("left")
                                 : at.x() > box.right() ? QStringLiteral("right")
                                 : at.y() < box.top()   ? QStringLiteral("top")
                                                        : QStringLiteral("bottom");
            if (!sides.contains(side))
                sides << side;
        }
    }
    if (sides.isEmpty())
        return std::nullopt;
    return QStringLiteral("cut at its %1 (box %2 x %3 mm)").arg(sides.join(QStringLiteral(", "))).arg(c.rect.width(), 0, 'f', 1).arg(c.rect.height(), 0, 'f', 1);
}

// Every text of the document that cannot be read on its page, and why.
QStringList Unreadable(const report::Document& Doc)
{
    QStringList out;
    for (size_t p = 0; p < Doc.pages.size(); ++p) {
        const report::Page& page = Doc.pages[p];
        for (size_t i = 0; i < page.commands.size(); ++i) {
            const DrawCommand& c = page.commands[i];
            if (c.kind != report::DrawKind::Text || c.text.trimmed().isEmpty())
                continue;
            const QString what = QStringLiteral("page %1, %2 \"%3\": ").arg(p + 1).arg(c.objectName, c.text);
            if (const auto overflow = Overflow(c))
                out << what + *overflow;
            const QImage with = Drawn(page, c.rect), without = Drawn(page, c.rect, i);
            if (with == without) {
                out << what + QStringLiteral("not drawn");
                continue;
            }
            const QColor under = Commonest(without);
            const QColor ink = c.font.color.isValid() ? c.font.color : QColor(Qt::black);
            // Large print asks for 3:1; these documents print small.
            if (Contrast(ink, under) < 4.5)
                out << what + QStringLiteral("%1 on %2 (contrast %3)").arg(ink.name(), under.name()).arg(Contrast(ink, under), 0, 'f', 1);
        }
    }
    return out;
}

class SampleDocumentsReadable : public rpttest::ReportTest {
protected:
    static void SetUpTestSuite()
    {
        rpttest::ReportTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
        RegisterBillingDomainClasses();
        RegisterCustBillsDomainClasses();
        RegisterContractsDomainClasses();
    }
    void SetUp() override
    {
        rpttest::ReportTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        Cust = Scalar("select CustID from dbo.Customer where AcctNo = :a", {orvosample::SampleFirstAcctNo}).toInt();
        LastRun = Scalar("select max(accID) from dbo.AccountCode where closedOff = 1").toInt();
    }
    QVariant Scalar(const char* Sql, const QVariantList& Values = {}) { return Db().ExecSQLScalar(QString::fromLatin1(Sql), Values); }
    // The report's pages as it prints them.
    static report::Document Pages(TrptBasic& Report)
    {
        Report.SetSilentExceptions(true);
        Report.LoadData();
        Report.PrepareReport();
        return Report.Report().Generate();
    }
    int Cust = -1, LastRun = -1;
};

TEST_F(SampleDocumentsReadable, EveryTextOfTheSamplesDocumentsIsDrawnReadablyAndWhole)
{
    TOrvoReportPrinter printer;
    std::vector<std::pair<QString, report::Document>> documents;

    std::unique_ptr<TrptRocLoeQuote> quote(TfmBasic::Create<TrptRocLoeQuote>());
    const QVariant quoteID = Scalar("select min(id) from dbo.Quote");
    ASSERT_FALSE(quoteID.isNull()) << "the sample has a quote";
    quote->SetCustomerID(Scalar("select CustID from dbo.Quote where id = :q", {quoteID}).toInt());
    quote->SetQuoteID(quoteID.toInt());
    documents.emplace_back(QStringLiteral("the quotation"), Pages(*quote));

    // The first customer's invoice of the last closed run, and the sample's first credit note.
    const QString invoice = Scalar("select min(InvNo) from dbo.Bill where CustID = :c and BillTypeID = 2 and AccID = :a", {Cust, LastRun})
                                .toString();
    const QString credit = Scalar("select min(InvNo) from dbo.Bill where BillTypeID = 4").toString();
    for (const QString& invNo : {invoice, credit}) {
        ASSERT_FALSE(invNo.isEmpty()) << "the sample has an invoice and a credit note";
        TInvoiceRequest r;
        r.InvoiceNo = invNo;
        documents.emplace_back(QStringLiteral("invoice ") + invNo, Pages(*printer.PrepareInvoice(r)));
    }

    TStatementRequest statement;
    statement.CustID = Cust;
    documents.emplace_back(QStringLiteral("the statement"), Pages(*printer.PrepareStatement(statement)));

    TItemisedBillRequest bill;
    bill.CustID = Cust;
    bill.AccountCodeID = LastRun;
    // The service of the customer's calls in that run.
    bill.ServiceID = Scalar("select min(l.OUTServiceID) from dbo.Calls c join dbo.LinkService l on l.INServiceID = c.InServiceID "
                            "join dbo.Service s on s.serviceID = l.OUTServiceID where c.CustID = :c and c.AccID = :a "
                            "and s.Description = 'Business Cellular'",
                            {Cust, LastRun})
                         .toInt();
    ASSERT_GT(bill.ServiceID, 0) << "the first customer's calls of the last closed run";
    auto service = rptlook::NewObject<IOrvoService>();
    service->Load(bill.ServiceID);
    bill.ServiceDesc = service->GetDescription();
    bill.ServiceGroupID = service->GetGroupID();
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(Cust);
    bill.AcctTypeID = customer->GetAccountTypeID();
    bill.PrintCallDestination = true;
    documents.emplace_back(QStringLiteral("the itemised bill of ") + bill.ServiceDesc, Pages(*printer.PrepareItemisedBill(bill)));

    for (const auto& [name, doc] : documents) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_GE(doc.PageCount(), 1);
        const QStringList faults = Unreadable(doc);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts cannot be read:\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
