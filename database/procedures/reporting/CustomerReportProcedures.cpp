// The letterhead of a customer document: the customer's account, postal
// address with its country, company, office, servicer's e-mail and the
// dealer's own footer look, all as output parameters. An unknown customer
// leaves every output null.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"
#include <iterator>

using namespace dbengine;
using namespace dbengine::proc;

// Registers one lookup that queries a single row for the customer and copies its columns, by
// position, to the output parameters. An unknown @CustID ends the handler before any output is
// set.
void RegisterCustomerReportProcedures()
{
    RegisterProcedure(
        QStringLiteral("dbo.spGetCustomerReportDetails"),
        {Int("@CustID"), Text("@AcctName", 100).Output().Opt(), Text("@AcctNo", 10).Output().Opt(),
         Text("@Address1", 50).Output().Opt(), Text("@Address2", 50).Output().Opt(), Text("@Address3", 50).Output().Opt(),
         Text("@City", 50).Output().Opt(), Text("@Country", 50).Output().Opt(), Text("@Zip", 10).Output().Opt(),
         Int("@Owner").Output().Opt(), Int("@CompanyID").Output().Opt(), Int("@OfficeID").Output().Opt(),
         Int("@AccountTypeID").Output().Opt(), Text("@Reference", 50).Output().Opt(),
         Text("@CustomerServicerEmailAddr", 100).Output().Opt(), Text("@VATRegNo", 50).Output().Opt(),
         Text("@FooterLogoName", 50).Output().Opt(), Bit("@ShowPoweredByLable").Output().Opt(),
         Bit("@LowerFooterLogo").Output().Opt()},
        [](ProcContext& c) {
            // The other tables are left-joined so that a customer without a country, servicer or
            // footer row still gets a letterhead. nullif turns an empty CSMQueueEmail into null,
            // so the coalesce moves on to the servicer's own EMailAddr. The two footer flags fall
            // back to 0 when there is no footer row.
            const db::RowStore row = c.Query(
                QStringLiteral("select cu.AcctName, cu.AcctNo, cu.Address1, cu.Address2, cu.Address3, cu.City, co.description, "
                               "cu.Zip, cu.UOwnerID, cu.CompanyID, cu.OfficeID, cu.AccountTypeID, cu.Reference, "
                               "coalesce(nullif(s.CSMQueueEmail, ''), s.EMailAddr), cu.VATRegNo, b.FooterLogoName, "
                               "coalesce(b.ShowPoweredByLable, 0), coalesce(b.LowerFooterLogo, 0) "
                               "from dbo.Customer cu left join dbo.Country co on co.countryID = cu.CountryID "
                               "left join dbo.CustContact s on s.contactID = cu.UServiceID "
                               "left join dbo.BusinessPartnerBillingCustomise b on b.CustID = cu.CustID where cu.CustID = ?"),
                {c.Arg(QStringLiteral("@CustID"))});
            if (row.RowCount() == 0)
                return;
            // The names are matched to the select list by position alone: entry 6, @Country, takes
            // column 6, co.description. A column added to the query needs its name at the same
            // place here.
            const char* outputs[] = {"@AcctName", "@AcctNo", "@Address1", "@Address2", "@Address3", "@City",
                                     "@Country", "@Zip", "@Owner", "@CompanyID", "@OfficeID", "@AccountTypeID",
                                     "@Reference", "@CustomerServicerEmailAddr", "@VATRegNo", "@FooterLogoName",
                                     "@ShowPoweredByLable", "@LowerFooterLogo"};
            // std::size follows the array, so the loop needs no count of its own, but the query
            // has to return at least that many columns.
            for (int i = 0; i < int(std::size(outputs)); ++i)
                c.SetOutput(QLatin1String(outputs[i]), row.Value(0, i));
        });
}
