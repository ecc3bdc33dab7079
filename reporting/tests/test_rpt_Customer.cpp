// The customer-facing bases: the letterhead of a customer document in its
// PDF, the company address as it reads, the customer details procedure, the
// text blocks, the file name and footer note of a service, the contact line
// and the in-house base.
#include "CustomerReportFixture.h"
#include "reporting/bases/rpt_Internal.h"

using namespace rpttest;

namespace {

// A concrete in-house report for the last test. It adds no layout of its own, only the data source
// the base asks for and a way to reach the fixture's data module.
class TrptInternalFixture : public TrptInternal {
public:
    using TrptInternal::TrptInternal;
    // The definition holds a factory, not an object: calling the lambda makes a new
    // TOrvoFixtureRows and hands it over as a unique_ptr, so ownership passes to the caller.
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoFixtureRows>()); }};
    }
    // The static_cast is unchecked. It holds because GetDefinition above makes a TOrvoFixtureRows,
    // so change the two together, or this call is undefined behaviour.
    TdmRPTFixture& Dm() { return static_cast<TOrvoFixtureRows&>(DataInterface()).Dm(); }
};

class RptCustomerTest : public CustomerReportTest {};

TEST_F(RptCustomerTest, LetterheadPdfCarriesCompanyRegistrationsAccountAndOfficeNumbers)
{
    auto r = Letter(34);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->Print();
    // The "-" makes pdftotext write to standard output, so the checks read the text of the
    // finished page and not the label captions. A label that has its text but is left off the page
    // would fail here.
    const QString text = RunTool(QStringLiteral("pdftotext"), {r->FileName, QStringLiteral("-")});
    for (const QString& expected :
         {QStringLiteral("Letter Telecom"), QStringLiteral("Reg No. 2001/012345/07"), QStringLiteral("VAT No. 4410012345"),
          QStringLiteral("Account No: ACM001"), QStringLiteral("Tel: 011 555 0100"), QStringLiteral("Fax: 011 555 0199"),
          QStringLiteral("Acme Mining"), QStringLiteral("VAT No: 4999988888"), QStringLiteral("Your ref: PO 77"),
          QStringLiteral("Account Servicer: Servicer, Sam (sam@letter.example)"), QStringLiteral("PO Box 12,Rivonia"),
          QStringLiteral("www.letter.example"), QStringLiteral("Gold City")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The page text is searched for each number on its own. The exact join, with two spaces
    // between telephone and fax, is checked on the caption, where no text extraction can change
    // the spacing.
    EXPECT_EQ(r->Lbl("ppLabelOfficeTelNo").caption, QStringLiteral("Tel: 011 555 0100  Fax: 011 555 0199"));
    // The audit names the customer and the pages.
    ASSERT_EQ(Audits().size(), 1);
    EXPECT_EQ(Audits().front(), QStringLiteral("11|Letter|Customer: Account No: ACM001\r\nPages: 1"));
    // The message leaves from the company's billing address.
    EXPECT_EQ(r->Email().From, QStringLiteral("Letter Telecom Billing <billing@letter.example>"));
}

TEST_F(RptCustomerTest, CustomerDetailsProcedureFillsTheModule)
{
    // The same customer is loaded with both settings on a fresh interface, so nothing from the
    // first pass can carry over into the second.
    for (bool merge : {false, true}) {
        TOrvoCustomerReportInterface i;
        i.SetCustomerID(34);
        i.SetMergeZipAndCountry(merge);
        int loaded = 0;
        i.SetOnCustomerLoaded([&] { ++loaded; });
        i.Load();
        // One Load must call the handler once: code hooked to it would otherwise run twice or not
        // at all.
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(i.GetCompanyID(), 31);
        EXPECT_EQ(i.GetOfficeID(), 32);
        EXPECT_EQ(i.GetCustomerAccountNo(), QStringLiteral("ACM001"));
        EXPECT_EQ(i.GetCustomerServicerEmailAddr(), QStringLiteral("sam@letter.example"));
        // Here -1 means that there is no ID, as it does for the company of an unknown customer
        // further down.
        EXPECT_EQ(i.GetCustomerOwnerID(), -1);
        // Blank lines go; the postal code and country share a line when merged.
        const QStringList expected = merge ? QStringList{"1 Main Road", "Gold City", "2001 Wakanda"}
                                           : QStringList{"1 Main Road", "Gold City", "2001", "Wakanda"};
        EXPECT_EQ(i.GetCustomerAddress(), expected);
    }
    // Merged with no postal code: the country alone.
    TOrvoCustomerReportInterface i;
    i.SetCustomerID(35);
    i.SetMergeZipAndCountry(true);
    i.Load();
    EXPECT_EQ(i.GetCustomerAddress(), (QStringList{"9 Side Street", "Tin Town", "Wakanda"}));
    // An unknown customer leaves the module empty.
    TOrvoCustomerReportInterface none;
    // Load on a missing customer must not throw. The getters then give their empty values, -1 for
    // an ID and an empty list for the address, so callers have to test for those and not wait for
    // an error.
    none.SetCustomerID(999);
    none.Load();
    EXPECT_EQ(none.GetCompanyID(), -1);
    EXPECT_TRUE(none.GetCustomerAddress().isEmpty());
}

TEST_F(RptCustomerTest, NoVatNumberHidesTheLabelAndMovesTheAddressUp)
{
    auto r = Letter(35);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->Print();
    EXPECT_FALSE(r->Lbl("ppLabelCustVATno").visible);
    EXPECT_FALSE(r->Lbl("ppLabelCustomerRef").visible);
    // Hiding the VAT label alone would leave a gap. The address memo has to take over the label's
    // own top position, and comparing the two positions keeps the test free of layout numbers.
    EXPECT_DOUBLE_EQ(r->AddressMemo().top, r->Lbl("ppLabelCustVATno").top);
}

TEST_F(RptCustomerTest, ServiceNameLeadsTheFileNameAndEndsTheFooterNote)
{
    // The empty service checks that the separators go as well: no leading underscore in the file
    // name and no colon after "Letter" in the footer note.
    for (const QString& service : {QString(), QStringLiteral("Cellular")}) {
        auto r = Letter(34);
        r->ServiceName = service;
        r->Destination = TOrvoReportDestination::rdFile;
        r->fileFormat = TOrvoReportFileFormat::ffPDF;
        r->Print();
        const QString name = QFileInfo(r->FileName).fileName();
        // Only the start of the name is compared, so what follows "LTR_" may differ from run to
        // run.
        EXPECT_TRUE(name.startsWith(service.isEmpty() ? QStringLiteral("ACM001_LTR_") : QStringLiteral("Cellular_ACM001_LTR_")))
            << name.toStdString();
        EXPECT_EQ(r->GetFooterNote(), service.isEmpty() ? QStringLiteral("Letter") : QStringLiteral("Letter: Cellular"));
    }
}

TEST_F(RptCustomerTest, TextBlocksOfHeaderOfficeAndAddressee)
{
    auto r = Letter(34);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    // Printing comes first so that the company and customer data are loaded before the text blocks
    // are asked for.
    r->Print();
    QStringList header;
    r->AddTextHeader(header, false);
    ASSERT_EQ(header.size(), 4);
    // The box is 80 characters wide: 78 dashes plus a "+" at each end. The text lines between the
    // rules must have the same width, which the size check on header[1] confirms.
    const QString rule = QLatin1Char('+') + QString(78, u'-') + QLatin1Char('+');
    EXPECT_EQ(header[0], rule);
    EXPECT_EQ(header[3], rule);
    EXPECT_EQ(header[1].size(), 80);
    EXPECT_TRUE(header[1].startsWith(QLatin1Char('|')) && header[1].endsWith(QLatin1Char('|')));
    EXPECT_TRUE(header[1].contains(QStringLiteral("Letter Telecom (Pty) Ltd")));
    EXPECT_TRUE(header[2].contains(QStringLiteral("VAT Reg No: 4410012345")));
    // Seven office lines: five padded ones in e-mail and file text, every non-empty one otherwise.
    QStringList office;
    // L3 is blank, so the five padded lines come out as four, each behind 78 spaces, and L6 and L7
    // are left out.
    r->AddTextOfficeAddress(office, false);
    EXPECT_EQ(office, (QStringList{QString(78, u' ') + "L1", QString(78, u' ') + "L2", QString(78, u' ') + "L4",
                                   QString(78, u' ') + "L5"}));
    // The destination is read at the time of the call, so changing it after printing is enough to
    // switch the form. The list still holds the four lines from before, yet the result is just the
    // new six: false replaces the content.
    r->Destination = TOrvoReportDestination::rdPrinter;
    r->AddTextOfficeAddress(office, false);
    EXPECT_EQ(office, (QStringList{"L1", "L2", "L4", "L5", "L6", "L7"}));
    QStringList address{QStringLiteral("kept")};
    // With true the lines are appended, so "kept" stays in front.
    r->AddTextAddress(address, true);
    EXPECT_EQ(address, (QStringList{"kept", "Acme Mining", "1 Main Road", "Gold City", "2001", "Wakanda"}));
    EXPECT_EQ(r->Address, QStringLiteral("Tel: 011 555 0100    Fax: 011 555 0199\r\nL1,L2,L4,L5,L6,L7"));
}

TEST_F(RptCustomerTest, ContactLineJoinsTitleNameAndMail)
{
    const struct {
        const char *Title, *Name, *Mail, *Line;
    } cases[] = {{"Account Servicer", "Servicer, Sam", "s@x", "Account Servicer: Servicer, Sam (s@x)"},
                 {"", "Servicer, Sam", "", "Servicer, Sam"},
                 {"", "", "s@x", "(s@x)"},
                 {"Boss", "", "s@x", "Boss (s@x)"}};
    for (const auto& c : cases) {
        // Nothing is loaded or printed between the setters and the check, so the setters
        // themselves must keep the caption up to date. The colon appears only between a title and
        // a name: "Boss" with mail alone gives "Boss (s@x)".
        auto r = NewReport<TrptLetterFixture>(1);
        r->SetContactPersonJobTitle(QString::fromLatin1(c.Title));
        r->SetContactPersonName(QString::fromLatin1(c.Name));
        r->SetContactPersonEmail(QString::fromLatin1(c.Mail));
        EXPECT_EQ(r->Lbl("ppLabelContactPerson").caption, QString::fromLatin1(c.Line));
    }
}

TEST_F(RptCustomerTest, TheCompanyAddressReadsAsItsLinesWithNoQuotesOfItsOwn)
{
    // A run of line breaks, CRLF or LF, becomes one comma without a space, and an empty line adds
    // nothing. Commas and quotes already inside a line stay as stored.
    const struct {
        const char *Stored, *Printed;
    } cases[] = {{"PO Box 12\r\nRivonia", "PO Box 12,Rivonia"},
                 {"PO Box 100, Sampletown, 0001", "PO Box 100, Sampletown, 0001"},
                 {"The \"Old\" Mill, 3 Dam Road\n\nRivonia", "The \"Old\" Mill, 3 Dam Road,Rivonia"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // Company 31 is the company of customer 34, and the update must come before the report
        // loads, since the caption is built from the stored address.
        Db().ExecSQL(QStringLiteral("update dbo.company set PostalAddress = :a where companyID = 31"), {QString::fromLatin1(c.Stored)});
        auto r = Letter(34);
        r->LoadData();
        r->PrepareReport();
        EXPECT_EQ(r->Lbl("ppLabelCompanyAddress").caption, QString::fromLatin1(c.Printed));
    }
}

TEST_F(RptCustomerTest, WithoutCustomerTheUsersCompanyPrints)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID) values (36, 'House', 'H1', 31)"));
    // Contact 10 now belongs to customer 36, and that customer to company 31, which is the company
    // expected below although the report is given no customer.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set custID = 36 where contactID = 10"));
    auto r = NewReport<TrptLetterFixture>(2);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->Print();
    EXPECT_EQ(r->GetCompanyID(), 31);
    // Without a customer there is no currency. Qt treats null and empty strings as equal, so
    // either one passes.
    EXPECT_EQ(r->GetCurrency(), QString());
    const QString text = RunTool(QStringLiteral("pdftotext"), {r->FileName, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Reg No. 2001/012345/07"))) << text.toStdString();
}

TEST_F(RptCustomerTest, InternalReportTitleIsItsFooterNote)
{
    auto r = NewReport<TrptInternalFixture>(2);
    // Until SetReportTitle is called the report returns this text, so a derived report has to set
    // its own title.
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("the subtitle of the report goes here"));
    r->SetReportTitle(QStringLiteral("Stock Levels"));
    r->SetSubTitle(QStringLiteral("All offices"));
    // Footer note and audit description both follow the title. The subtitle appears on the page
    // but in neither of them.
    EXPECT_EQ(r->GetFooterNote(), QStringLiteral("Stock Levels"));
    EXPECT_EQ(r->GetAuditDescription(), QStringLiteral("Stock Levels"));
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->Print();
    const QString text = RunTool(QStringLiteral("pdftotext"), {r->FileName, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Vosk Telecom")) && text.contains(QStringLiteral("All offices"))) << text.toStdString();
    EXPECT_EQ(Audits(), QStringList{QStringLiteral("11|Stock Levels|Stock Levels")});
}

} // namespace
