/*
 * Requests reports from TReportingStandIn over HTTP on loopback, with a fake renderer in place of
 * real report making. The service checks the Basic credentials against the accounts in
 * TLoginStandIn, and a request it refuses does not reach the renderer. The renderer notes each
 * request as one line of text in FSeen and answers with the status held in FStatus, so a test
 * compares what was handed over with what came back. Ann owns customer 40 and its bill 100, while
 * Bob can sign in but has no right to either. CapturedLog collects the service's log lines for the
 * test of refusals.
 */
#include "services/un_ReportingStandIn.h"
#include "services/un_LoginStandIn.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include <httplib.h>
#include <QMutex>
#include <QtGlobal>
#include <zlib.h>
#include <gtest/gtest.h>

namespace {

QByteArray Gunzip(const std::string& in)
{
    // Zeroed, because zlib takes null allocators as a request for its default ones and reads them
    // in inflateInit2.
    z_stream z{};
    // 31 is 15, the largest window, plus 16, which makes zlib expect a gzip header; plain or
    // zlib-wrapped data then fails.
    inflateInit2(&z, 31);
    // One buffer of 64 KiB and one call to inflate: a longer document would be cut short. The fake
    // ones take about a dozen bytes.
    QByteArray out(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    inflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really written. After bad input that is whatever was decoded
    // before the error, and the caller's comparison fails.
    out.resize(qsizetype(z.total_out));
    inflateEnd(&z);
    return out;
}

QString Described(const TReportingStandInRequest& r)
{
    QStringList q;
    for (auto it = r.Query.cbegin(); it != r.Query.cend(); ++it)
        q << it.key() + QLatin1Char('=') + it.value();
    // Format and the joined values go in with a single arg call, which fills both places in one
    // pass; a "%6" inside the format text would otherwise be taken for a place to fill.
    return QStringLiteral("type %1 cust %2 user %3 format %4 %5 [%6]")
        .arg(r.ReportTypeID).arg(r.CustID).arg(r.ContactID).arg(r.FormatCode).arg(r.Format, q.join(QLatin1Char(',')));
}

class ReportingStandInTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The returned ids are kept, as they depend on the database and the expected texts need
        // them.
        FAnn = People().AddPerson({.LastName = "Lee", .Login = "ann"});
        FBob = People().AddPerson({.LastName = "Ng", .Login = "bob"});
        People().AddCustomer({.AcctName = "Acme", .OwnerID = FAnn, .CustID = 40});
        // Ties bill 100 to customer 40, which is how an invoice request, naming only a bill, leads
        // to a customer and its rights.
        Db().ExecSQL(QStringLiteral("insert into dbo.Bill (BillID, CustID, BillTypeID, InvNo) values (100, 40, 2, 'INV100')"));
        FLogins.SetPassword(QStringLiteral("ann"), FAnn, QStringLiteral("s3cret"));
        FLogins.SetPassword(QStringLiteral("bob"), FBob, QStringLiteral("b0b"));
        // Writes to the fixture's FSeen and reads its FStatus. Get returns only after the
        // response, so a test looks at FSeen when the renderer is done with it.
        FService.SetRenderer([this](const TReportingStandInRequest& r) {
            FSeen << Described(r);
            TReportingStandInDocument d;
            d.Status = FStatus;
            d.Body = "%PDF-fake " + QByteArray::number(r.ReportTypeID);
            // The quotes would end the quoted file name in Content-Disposition early; the service
            // sends "Acme _May_.zip".
            d.FileName = QStringLiteral("Acme \"May\".zip");
            d.ContentType = QStringLiteral("application/pdf");
            // Set for each status, though the tests expect it in the body only for 500.
            d.Error = QStringLiteral("renderer says no");
            return d;
        });
        FService.Start();
    }
    void TearDown() override
    {
        // The service stops taking requests before the database goes.
        FService.Stop();
        OrvoDbTest::TearDown();
    }
    httplib::Result Get(const std::string& path, const char* user = "ann", const char* password = "s3cret", bool gzip = false)
    {
        httplib::Client c("127.0.0.1", FService.Port());
        c.set_decompress(false);   // the bytes as they travel
        // A null user sends no Authorization header at all, which is not the same as wrong
        // credentials.
        if (user)
            c.set_basic_auth(user, password);
        httplib::Headers h;
        if (gzip)
            h.emplace("Accept-Encoding", "gzip");
        return c.Get(std::string(TReportingStandIn::BasePath) + path, h);
    }
    int FAnn = 0, FBob = 0;
    int FStatus = 200;
    QStringList FSeen;
    // Must stay declared before FService, which is built from it and has to be destroyed first. It
    // is never started: the service only needs its password check.
    TLoginStandIn FLogins;
    TReportingStandIn FService{FLogins};
};

TEST_F(ReportingStandInTest, EachResourceHandsItsValuesToTheRendererAndServesTheDocument)
{
    const struct {
        const char* Path;
        // %1 stands for Ann's id, filled in at the comparison. The values appear in key order with
        // capitals first, so "summary" comes last although the path names it first.
        const char* Seen;
    } cases[] = {
        {"/invoice/pdf/100", "type 1 cust 40 user %1 format 1 pdf [BillId=100]"},
        {"/itemised/txt/40/70/8?summary=true&comparative=false&groupedBy=LINENO",
         "type 2 cust 40 user %1 format 2 txt [AccId=8,ServiceId=70,comparative=false,groupedBy=LINENO,summary=true]"},
        {"/statement/pdf/40", "type 3 cust 40 user %1 format 1 pdf []"},
        {"/routeUsage/xlsx/40/70/8", "type 5 cust 40 user %1 format 4 xlsx [AccId=8,ServiceId=70]"},
        {"/billingAnalysis/pdf/40/70/3,7,12", "type 9 cust 40 user %1 format 1 pdf [AccIdList=3,7,12,ServiceId=70]"},
        {"/topNumbers/csv/40/-1/8", "type 10 cust 40 user %1 format 3 csv [AccId=8,ServiceId=-1]"},
    };
    for (const auto& k : cases) {
        FSeen.clear();
        auto r = Get(k.Path);
        ASSERT_TRUE(r) << k.Path;
        EXPECT_EQ(r->status, 200) << k.Path;
        // Compares the whole list, so a second call of the renderer for one request would fail as
        // well.
        EXPECT_EQ(FSeen, QStringList{QString::fromLatin1(k.Seen).arg(FAnn)}) << k.Path;
        EXPECT_EQ(r->get_header_value("Content-Disposition"), "attachment; filename=\"Acme _May_.zip\"");
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/pdf");
        EXPECT_TRUE(QByteArray::fromStdString(r->body).startsWith("%PDF-fake")) << k.Path;
    }
}

TEST_F(ReportingStandInTest, ADocumentIsGzippedForAClientThatAcceptsIt)
{
    auto r = Get("/statement/pdf/40", "ann", "s3cret", true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get_header_value("Content-Encoding"), "gzip");
    // Get leaves the body compressed, so it is unpacked here. The 3 is the report type of a
    // statement.
    EXPECT_EQ(Gunzip(r->body), "%PDF-fake 3");
}

TEST_F(ReportingStandInTest, CredentialsRightsFormatsAndTheRendererDecideTheStatus)
{
    auto bad = Get("/statement/pdf/40", "ann", "wrong");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 401);
    EXPECT_EQ(bad->get_header_value("WWW-Authenticate"), "Basic realm=\"ORVO\"");
    EXPECT_EQ(bad->body, TReportingStandIn::BadCredentialsBody);
    EXPECT_EQ(Get("/statement/pdf/40", nullptr)->status, 401);
    // Bob may not see Ann's customer, neither by account nor through its bill.
    EXPECT_EQ(Get("/statement/pdf/40", "bob", "b0b")->status, 403);
    EXPECT_EQ(Get("/invoice/pdf/100", "bob", "b0b")->status, 403);
    EXPECT_EQ(Get("/invoice/pdf/999")->status, 404);
    // csv is a known format, served for topNumbers above, but an invoice is not made in it: the
    // formats depend on the report.
    auto format = Get("/invoice/csv/100");
    EXPECT_EQ(format->status, 400);
    EXPECT_EQ(format->body, "The report is not made in the format \"csv\".");
    // None of the refusals so far got as far as the renderer.
    EXPECT_TRUE(FSeen.isEmpty()) << FSeen.join(QLatin1Char('\n')).toStdString();

    // The renderer reads FStatus at each call, so the change works without a restart.
    FStatus = 204;
    auto none = Get("/statement/pdf/40");
    EXPECT_EQ(none->status, 204);
    EXPECT_TRUE(none->body.empty());
    FStatus = 500;
    auto failed = Get("/statement/pdf/40");
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->body, "renderer says no");

    // Without a renderer the answer is also 500, but with the service's own text.
    FService.SetRenderer(nullptr);
    auto missing = Get("/statement/pdf/40");
    EXPECT_EQ(missing->status, 500);
    EXPECT_EQ(missing->body, TReportingStandIn::NoRendererText);
}

// The program's log for as long as it lives: the lines of one category.
class CapturedLog {
public:
    explicit CapturedLog(const char* Category)
    {
        // qInstallMessageHandler takes a plain function, so the lambda cannot capture and its
        // state has to be static. Hence only one CapturedLog may live at a time. Only the pointer
        // is kept, so the category's text must outlive the object.
        FCategory = Category;
        FLines().clear();
        // While this handler is installed, messages of other categories are dropped and not passed
        // on to the previous one.
        FPrevious = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& Context, const QString& Text) {
            if (Context.category && qstrcmp(Context.category, FCategory) == 0) {
                // Messages can come from the service's threads while the test reads the lines.
                QMutexLocker lock(&FLock);
                FLines() << Text;
            }
        });
    }
    ~CapturedLog() { qInstallMessageHandler(FPrevious); }
    QStringList Lines() const
    {
        QMutexLocker lock(&FLock);
        return FLines();
    }

private:
    static QStringList& FLines()
    {
        static QStringList lines;
        return lines;
    }
    static inline const char* FCategory = nullptr;
    static inline QMutex FLock;
    QtMessageHandler FPrevious = nullptr;
};

TEST_F(ReportingStandInTest, EachRefusalLeavesOneLineInTheLogNamingTheUserTheCustomerAndTheRoute)
{
    CapturedLog log("orvo.services.reporting");
    EXPECT_EQ(Get("/statement/pdf/40", "bob", "b0b")->status, 403);
    EXPECT_EQ(Get("/invoice/pdf/100", "bob", "b0b")->status, 403);
    // The log line names the route without its query, so "?summary=true" is missing from the
    // expected text.
    EXPECT_EQ(Get("/itemised/txt/40/70/8?summary=true", "bob", "b0b")->status, 403);
    // Allowed, unknown and badly signed requests are no refusals of the customer.
    EXPECT_EQ(Get("/statement/pdf/40")->status, 200);
    EXPECT_EQ(Get("/invoice/pdf/999", "bob", "b0b")->status, 404);
    EXPECT_EQ(Get("/statement/pdf/40", "bob", "wrong")->status, 401);
    const QString who = QStringLiteral("Refused user \"bob\" (contact %1) from 127.0.0.1 the documents of customer 40 on route ").arg(FBob);
    // Exactly three lines in the order of the requests; the 200, 404 and 401 above add none.
    EXPECT_EQ(log.Lines(), (QStringList{who + "statement/pdf/40", who + "invoice/pdf/100", who + "itemised/txt/40/70/8"}));
    for (const QString& line : log.Lines())
        EXPECT_FALSE(line.contains(QStringLiteral("b0b"))) << "never the password";
}

} // namespace
