/*
 * Prepares customer reports for tests from generated detail rows and seeded customer records. The
 * suite registers the domain classes once, and SetUp inserts country, company, office, contact and
 * customers before each test, with referenced rows ahead of those that point to them. Letter then
 * creates a report and sets the customer whose details it should show. The detail lines come from
 * the fixture procedure and do not depend on the chosen customer.
 */
#pragma once
// A customer document over the fixture rows, and a database with its company
// (31, "Letter Telecom"), office (32, seven address lines), servicer (33) and
// customers (34 with a VAT number and a reference, 35 without).
#include "report_test.h"
#include "reporting/bases/rpt_Customer.h"
#include "catalogue/un_CatalogueInit.h"

namespace rpttest {

// A customer document over the fixture rows.
class TrptLetterFixture : public TrptCustomer {
public:
    explicit TrptLetterFixture(QWidget* AOwner = nullptr) : TrptCustomer(AOwner)
    {
        auto& d = Report().Detail().Add<report::DataText>(QStringLiteral("dbtCustomer"));
        d.fieldName = QStringLiteral("Customer");
        d.SetBounds(0, 0, 80, 4);
        SetReportTitle(QStringLiteral("Letter"));
    }
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoFixtureRows>()); }};
    }
    // The cast holds because GetDefinition above creates a TOrvoFixtureRows; change one and the
    // other has to follow.
    TdmRPTFixture& Dm() { return static_cast<TOrvoFixtureRows&>(DataInterface()).Dm(); }
    bool GetShowMessage() const override { return FShow; }
    void SetShowMessage(bool Value) override { FShow = Value; }
    QString GetFileSuffix() const override { return QStringLiteral("_LTR"); }
    // Reachable for the checks.
    report::Label& Lbl(const char* Name) { return *static_cast<report::Label*>(Report().FindObject(QString::fromLatin1(Name))); }
    report::Memo& AddressMemo() { return *rbmCustAddr; }
    bool FShow = true;
};

class CustomerReportTest : public ReportTest {
protected:
    static void SetUpTestSuite()
    {
        // A static function hides the one in the base class and does not chain to it, so the base
        // registrations have to be called by name.
        ReportTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
    }
    void SetUp() override
    {
        ReportTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values (77, 'Wakanda')"));
        // char(13) and char(10) put a real line break into the postal address, which a plain SQL
        // literal in this string would not show.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.company (companyID, CompanyName, DisplayAs, VatRegNo, CompanyRegNo, CountryID, PostalAddress, "
            "BillingReturnEmailAddr, EnquiriesEmailAddr, WebsiteURL, BillingDarkColour, BillingLightColour) values "
            "(31, 'Letter Telecom (Pty) Ltd', 'Letter Telecom', '4410012345', '2001/012345/07', 77, "
            "'PO Box 12' || char(13) || char(10) || 'Rivonia', 'billing@letter.example', 'help@letter.example', "
            "'www.letter.example', 8421504, 16777215)"));
        // The address is bound as a parameter, so its escapes reach the table as real line breaks.
        // The third of the seven lines is empty, which gives the reports a gap to deal with.
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description, telNo, faxNo, PostalAddress) values "
                                    "(32, 'Letter office', '011 555 0100', '011 555 0199', :a)"),
                     {QStringLiteral("L1\r\nL2\r\n\r\nL4\r\nL5\r\nL6\r\nL7")});
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName, EMailAddr, CSMQueueEmail) "
                                    "values (33, 'Sam', 'Servicer', 'sam@letter.example', :q)"),
                     {QString()});
        // Address2 holds two blanks instead of null, so this customer covers an address line that
        // is present but has nothing to print. UServiceID 33 points to the contact inserted above.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID, Address1, "
                                    "Address2, City, Zip, VATRegNo, Reference, UServiceID) values "
                                    "(34, 'Acme Mining', 'ACM001', 31, 32, 77, '1 Main Road', '  ', 'Gold City', '2001', "
                                    "'4999988888', 'PO 77', 33)"));
        // Leaves out Address2, Zip, VATRegNo, Reference and UServiceID, so the optional parts of a
        // customer document can be checked when their values are not given.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID, Address1, City) "
                                    "values (35, 'No Vat CC', 'NOV002', 31, 32, 77, '9 Side Street', 'Tin Town')"));
    }
    std::unique_ptr<TrptLetterFixture> Letter(int CustomerID)
    {
        // Three detail rows are enough for a short document. The report is only set up here; the
        // test itself loads or prints it.
        auto r = NewReport<TrptLetterFixture>(3);
        r->SetCustomerID(CustomerID);
        return r;
    }
};

} // namespace rpttest
