// The contract renewals document of a customer: its details with the terms
// and conditions document, the contracts of one outbound service whose current
// term ends in a range, its contact persons, the billing presentation choices,
// and the customers an owner's renewal run goes to.
//
// Table: dbo.ContractRenewalDocument, the terms and conditions (RTF) the
// document ends with, per company or for every company (CompanyID null); a
// test document is kept beside the live one. A company's own document wins
// over the shared one, the newest of either.
#include "ReportingDatabase.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/contracts/RenewalsDatabase.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Non-blank parts joined by CR LF.
QString LinesSql(const QStringList& Columns)
{
    // Each column adds its trimmed text and a line break, or an empty string. For 'A', '' and 'B'
    // the SQL builds A, CR LF, B, CR LF, and the outer rtrim takes off the last break, leaving two
    // lines.
    QStringList parts;
    // A blank column turns into null through nullif, null swallows the line break joined to it,
    // and coalesce makes it ''. Without the coalesce one null column would make the whole address
    // null.
    for (const QString& column : Columns)
        parts << QStringLiteral("coalesce(nullif(trim(%1), '') || char(13) || char(10), '')").arg(column);
    // The second argument of rtrim is a set of characters, so trailing CR and LF go in whatever
    // order. If all columns are blank the result is an empty string, not null.
    return QStringLiteral("rtrim(%1, char(13) || char(10))").arg(parts.join(QStringLiteral(" || ")));
}

// The contracts that are still connected at the server's time, with the
// expiry of their current term. Bound: the server's time.
QString ContractTermsSql()
{
    // A disconnection date in the future still counts as connected; one equal to the server's time
    // does not. julianday compares the dates as numbers, so differently written date texts compare
    // correctly. The callers wrap this as subquery x, and its placeholder must be bound ahead of
    // those in their own where clause.
    return QStringLiteral("select c.ContractID, c.CustID, c.OutServiceID, c.EntityID, %1 as ExpiryDate from dbo.Contract c %2 "
                          "where c.DisconDate is null or julianday(c.DisconDate) > julianday(?)")
        .arg(ContractTermExpirySql(), ContractTermJoinsSql());
}

// " and date(x.ExpiryDate) between ? and ?" with its days, when the range filters.
void AddExpiryRange(ProcContext& c, QString& Sql, QVariantList& Values)
{
    // With the switch off the dates are ignored, even when they are given.
    if (!c.ArgBool(QStringLiteral("@FilterDateRange")))
        return;
    // Each end is tested on its own, so a missing one leaves the range open on that side.
    for (const char* name : {"@FromDate", "@ToDate"}) {
        const QString param = QString::fromLatin1(name);
        if (c.IsNull(param))
            continue;
        // The letter after the @ tells the two ends apart, F for @FromDate, so renaming the
        // parameters would break this test. Both ends are included, and date() drops the time of
        // day: an expiry on the last day at 15:00 is still in the range.
        Sql += name[1] == 'F' ? QStringLiteral(" and date(x.ExpiryDate) >= ?") : QStringLiteral(" and date(x.ExpiryDate) <= ?");
        // Bound as yyyy-MM-dd, the form that date() returns, so that comparing the texts compares
        // the days.
        Values << rtl::ToQDate(c.ArgDate(param)).toString(Qt::ISODate);
    }
}

// The newest tariff type on the line of a contract's lease.
const QString ContractTariffSql = QStringLiteral(
    "(select tt.description from dbo.ContractLease k join dbo.LineTariffType lt on lt.LineID = k.LineID "
    "join dbo.TariffType tt on tt.tariffTypeID = lt.TariffTypeID where k.ContractID = x.ContractID "
    "order by k.ActiveDate desc, lt.ActiveDate desc, lt.ID desc limit 1)");

// A person's first number of a kind that is, or is not, a mobile one.
QString NumberSql(bool Mobile)
{
    // Depends on the outer query naming the person p. The type counts as mobile if its description
    // contains "mobile" or "cell" in any case, so "Cellphone" is mobile and "Work" is not. A
    // number without a type has its description read as '' and falls under the others; without
    // that coalesce the test would be null and the number would show up in neither column. The
    // lowest row ID wins, and a person without such a number gives null.
    return QStringLiteral("(select n.Number from dbo.CustContactTelephoneType n left join dbo.TelephoneType y "
                          "on y.TelephoneTypeID = n.TelephoneTypeID where n.ContactID = p.contactID and coalesce(n.Number, '') <> '' "
                          "and %1(lower(coalesce(y.description, '')) like '%mobile%' or lower(coalesce(y.description, '')) like '%cell%') "
                          "order by n.CustContactTelephoneTypeID limit 1)")
        .arg(Mobile ? QString() : QStringLiteral("not "));
}

} // namespace

void RegisterContractRenewalDocumentProcedures()
{
    // DocumentID also serves as the age of a document: the highest number is taken as the newest.
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("contract_renewal_document"), QStringLiteral(R"(
        CREATE TABLE ContractRenewalDocument (DocumentID INTEGER PRIMARY KEY, CompanyID INT, IsTest BIT NOT NULL DEFAULT 0,
            ShowServiceCharges BIT NOT NULL DEFAULT 0, TermsAndConditions VARBINARY(MAX));
    )"));

    // Gives one row for an existing customer even without a company, servicer or document, since
    // all of these are left joined.
    RegisterProcedure(QStringLiteral("dbo.spGetCustomerDetailsForContractRenewalReport"),
                      {Int("@custid"), Bit("@UseTestDocIdForContractRenewals").Opt(false)}, [](ProcContext& c) {
                          // The placeholders are numbered because the test flag, ?2, stands in the
                          // text before the customer, ?1, while the values are bound customer
                          // first. In the document's order, "CompanyID is null" is 0 for the
                          // company's own and 1 for the shared one: own document 4 beats shared
                          // document 9, and only among equals does the higher ID win. IsTest must
                          // match exactly, so a test request without a test document gets null
                          // terms and not the live ones. A blank TradingAs drops the whole " t/a "
                          // part of the name.
                          c.Select(QStringLiteral(
                                       "select cu.CustID, cu.AcctName || coalesce(' t/a ' || nullif(trim(cu.TradingAs), ''), '') as FullAcctName, "
                                       "co.CompanyName, co.DisplayAs as CompanyDisplayAs, cu.AcctName, cu.AcctNo, %1 as Servicer, "
                                       "%2 as PhysicalAddress, %3 as PostalAddress, cu.VATRegNo as VatRegNo, cu.RegNo, "
                                       "d.TermsAndConditions, coalesce(d.ShowServiceCharges, 0) as DoShowServiceCharges "
                                       "from dbo.Customer cu left join dbo.company co on co.companyID = cu.CompanyID "
                                       "left join dbo.CustContact sp on sp.contactID = cu.UServiceID "
                                       "left join dbo.ContractRenewalDocument d on d.DocumentID = (select n.DocumentID "
                                       "from dbo.ContractRenewalDocument n where n.IsTest = ?2 and (n.CompanyID = cu.CompanyID "
                                       "or n.CompanyID is null) order by n.CompanyID is null, n.DocumentID desc limit 1) "
                                       "where cu.CustID = ?1")
                                       .arg(ShellFullNameSql(QStringLiteral("sp")),
                                            LinesSql({QStringLiteral("cu.StreetAddress1"), QStringLiteral("cu.StreetAddress2"),
                                                      QStringLiteral("cu.StreetAddress3"), QStringLiteral("cu.StreetCity"),
                                                      QStringLiteral("cu.StreetZip")}),
                                            LinesSql({QStringLiteral("cu.Address1"), QStringLiteral("cu.Address2"),
                                                      QStringLiteral("cu.Address3"), QStringLiteral("cu.City"),
                                                      QStringLiteral("cu.Zip")})),
                                   {c.Arg(QStringLiteral("@custid")), c.ArgBool(QStringLiteral("@UseTestDocIdForContractRenewals")) ? 1 : 0},
                                   {TextColumn("FullAcctName"), TextColumn("Servicer"), TextColumn("PhysicalAddress"),
                                    TextColumn("PostalAddress"), {QStringLiteral("TermsAndConditions"), db::FieldType::Blob},
                                    BitColumn("DoShowServiceCharges")});
                      });

    // Lists the contracts of one customer and one service; the service is the outbound one of the
    // contract.
    RegisterProcedure(QStringLiteral("dbo.spviewcustcontractrenewals"),
                      {Int("@custid"), Int("@ServiceID"), DateTime("@FromDate").Opt(), DateTime("@ToDate").Opt(),
                       Bit("@FilterDateRange").Opt(false)},
                      [](ProcContext& c) {
                          // The tariff subquery refers to x.ContractID, so the terms subquery has
                          // to keep the alias x. Contracts whose expiry can't be worked out are
                          // left out. One without an entity is put under '<Other>', and one
                          // without a tariff shows an empty text.
                          QString sql = QStringLiteral("select 'Service: ' || s.Description as PrefixedService, s.Description as Service, "
                                                       "coalesce(e.Description, '<Other>') as GrpDescr, coalesce(%1, '') as Tariff, "
                                                       "x.ExpiryDate, x.ContractID from (%2) x "
                                                       "left join dbo.Service s on s.serviceID = x.OutServiceID "
                                                       "left join dbo.CustomerEntity e on e.ID = x.EntityID "
                                                       "where x.ExpiryDate is not null and x.CustID = ? and x.OutServiceID = ?")
                                            .arg(ContractTariffSql, ContractTermsSql());
                          // The server's time comes first because its placeholder sits inside the
                          // subquery, ahead of the customer and the service.
                          QVariantList values{QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@custid")),
                                              c.Arg(QStringLiteral("@ServiceID"))};
                          // Adds its conditions to the end of the text and its values to the end
                          // of the list, so it must run after the base values are set and before
                          // the order is added.
                          AddExpiryRange(c, sql, values);
                          // Contracts of one group stay together, the earliest expiry first; the
                          // contract ID settles equal dates.
                          sql += QStringLiteral(" order by GrpDescr, x.ExpiryDate, x.ContractID");
                          c.Select(sql, values,
                                   {TextColumn("PrefixedService"), TextColumn("GrpDescr"), TextColumn("Tariff"), DateColumn("ExpiryDate")});
                      });

    // Uses the same terms and range as the contract list, so a customer found here has at least
    // one row there when service and dates are the same.
    RegisterProcedure(QStringLiteral("dbo.spViewCustomersForCustContractRenewal"),
                      {Int("@ServiceID"), DateTime("@FromDate").Opt(), DateTime("@ToDate").Opt(), Bit("@FilterDateRange").Opt(false),
                       Int("@OwnerContactID").Opt()},
                      [](ProcContext& c) {
                          // A customer with several matching contracts would appear once for each
                          // of them; distinct reduces that to one row. Customer is joined for the
                          // owner condition below.
                          QString sql = QStringLiteral("select distinct x.CustID from (%1) x join dbo.Customer cu on cu.CustID = x.CustID "
                                                       "where x.ExpiryDate is not null and x.OutServiceID = ?")
                                            .arg(ContractTermsSql());
                          QVariantList values{QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@ServiceID"))};
                          // Without an owner the run covers the customers of all owners.
                          if (HasId(c, QStringLiteral("@OwnerContactID"))) {
                              sql += QStringLiteral(" and cu.UOwnerID = ?");
                              values << c.Arg(QStringLiteral("@OwnerContactID"));
                          }
                          // Called after the owner's condition, so the values stay in placeholder
                          // order: time, service, owner, first day, last day.
                          AddExpiryRange(c, sql, values);
                          c.Select(sql + QStringLiteral(" order by x.CustID"), values);
                      });

    // Web access is a log-in of the person; billing, being a recipient of
    // one of the customer's billing reports.
    RegisterProcedure(QStringLiteral("dbo.spViewCustContactsForCustContactRenewal"), {Int("@CustID")}, [](ProcContext& c) {
        // Only active persons are listed. Receiving billing counts only for the person's own
        // customer: a recipient row for another account leaves getBilling at 0. The two number
        // columns come from the same subquery, once for numbers that are not mobile and once for
        // mobile ones, and both rely on the alias p.
        c.Select(QStringLiteral("select p.contactID as ContactID, %1 as FullName, coalesce(j.description, '') as JobTitle, "
                                "coalesce(%2, '') as ContactNo, coalesce(%3, '') as Mobile, coalesce(p.EMailAddr, '') as Email, "
                                "p.MainContact, p.AccountingContact, p.TechContact, "
                                "case when coalesce(trim(p.login), '') <> '' then 1 else 0 end as sysLogin, "
                                "case when exists (select 1 from dbo.BillingReportRecipient b where b.ContactID = p.contactID "
                                "and b.CustID = p.CustID) then 1 else 0 end as getBilling, p.getNotifications as GetNotifications "
                                "from dbo.CustContact p left join dbo.JobTitle j on j.JobTitleID = p.JobTitleID "
                                "where p.CustID = ? and p.Active = 1 order by FullName, p.contactID")
                     .arg(ShellFullNameSql(QStringLiteral("p")), NumberSql(false), NumberSql(true)),
                 {c.Arg(QStringLiteral("@CustID"))},
                 {TextColumn("FullName"), TextColumn("JobTitle"), TextColumn("ContactNo"), TextColumn("Mobile"), TextColumn("Email"),
                  BitColumn("MainContact"), BitColumn("AccountingContact"), BitColumn("TechContact"), BitColumn("sysLogin"),
                  BitColumn("getBilling"), BitColumn("GetNotifications")});
    });

    // Every report type the customer gets against every delivery option, type
    // by type; no choice is stored, so the subscriber ticks them on paper.
    RegisterProcedure(QStringLiteral("dbo.spViewCompleteCustReportOptions"), {Int("@CustID")}, [](ProcContext& c) {
        // A report type that is linked to no service is offered to every customer; a linked one
        // needs a contract of the customer for one of its services, whether still connected or
        // not. The option is the first sort key: options 1 and 2 with types 5 and 8 come as 1/5,
        // 1/8, 2/5, 2/8.
        c.Select(QStringLiteral("select t.Description as Type, o.Description as Option, 0 as Checked "
                                "from dbo.CustReportType t cross join dbo.CustReportOption o "
                                "where not exists (select 1 from dbo.CustReportService l where l.CustReportTypeID = t.CustReportTypeID) "
                                "or exists (select 1 from dbo.CustReportService l join dbo.Contract k on k.OutServiceID = l.OUTServiceID "
                                "where l.CustReportTypeID = t.CustReportTypeID and k.CustID = ?) "
                                "order by o.CustReportOptionID, t.CustReportTypeID"),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("Type"), TextColumn("Option"), BitColumn("Checked")});
    });

    // Counts the delivery options, the same table that the list above crosses with the types. With
    // three options the result is 3, and each type has three rows in that list.
    RegisterProcedure(QStringLiteral("dbo.spGetReportFormatCount"), {Int("@FormatCount").Output().Opt()}, [](ProcContext& c) {
        const db::RowStore rows = c.Query(QStringLiteral("select count(*) from dbo.CustReportOption"));
        // A count always yields a row, 0 for an empty table; the fallback keeps the output a
        // number if no row comes back.
        c.SetOutput(QStringLiteral("@FormatCount"), rows.RowCount() > 0 ? rows.Value(0, 0) : QVariant(0));
    });
}
