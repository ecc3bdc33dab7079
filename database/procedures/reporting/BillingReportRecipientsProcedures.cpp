/*
 * Lists, switches on or off, and deletes the subscriptions that say which person receives which
 * billing report of which customer account. A subscription is known in two ways: by its row ID, as
 * the list returns it, or by the five-part key of person, customer, service, report and format.
 * Switching works with the key, through a shared value list and a shared condition that must keep
 * the same order. A null service means all services and takes part in the key like any other.
 */
#include "BillingReportRecipientsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The subscription's key: -1 and NULL both mean all services.
QVariantList SubscriptionKey(ProcContext& c)
{
    // The order is fixed: it matches the placeholders of SubscriptionWhere and the column list of
    // the insert, and the checks below take the person from key[0] and the customer from key[1].
    return {c.Arg(QStringLiteral("@contactId")), c.Arg(QStringLiteral("@custId")), IdOrNull(c, QStringLiteral("@outServiceId")),
            c.Arg(QStringLiteral("@reportTypeId")), c.Arg(QStringLiteral("@reportFormatId"))};
}

// Both sides of the service go through ifnull because null = null is not true in SQL. A stored
// null and a requested null become -1 = -1 and match; with a plain = an all-services row would
// never be found, so it could not be deleted and would be inserted again on each save.
const QString SubscriptionWhere = QStringLiteral("ContactID = ? and CustID = ? and ifnull(OutServiceID, -1) = ifnull(?, -1) "
                                                 "and CustReportTypeID = ? and ReportFormatID = ?");

} // namespace

void RegisterBillingReportRecipientsProcedures()
{
    // The billing reports received, for a customer's account (@custID) or by a
    // person (@contactID); the other one is null. With neither, nothing. By
    // person, then account, then report and format.
    RegisterProcedure(QStringLiteral("dbo.spViewBillingReportsByCustOrContact"), {Int("@custID").Opt(), Int("@contactID").Opt()},
                      [](ProcContext& c) {
                          // Collects the conditions that follow "where 1 = 1" in the statement,
                          // hence the leading " and".
                          QString where;
                          QVariantList values;
                          // Text and value are added in the same step, so placeholders and values
                          // stay in line. With @custID 12 alone this gives " and r.CustID = ?" and
                          // the list [12]; with both parameters given, both conditions must hold.
                          for (const auto& [param, column] : {std::pair{"@custID", "r.CustID"}, std::pair{"@contactID", "r.ContactID"}})
                              if (!c.IsNull(QLatin1String(param))) {
                                  where += QStringLiteral(" and %1 = ?").arg(QLatin1String(column));
                                  values << c.Arg(QLatin1String(param));
                              }
                          // Without this the statement would have no condition left and would list
                          // the recipients of all customers.
                          if (values.isEmpty())
                              where = QStringLiteral(" and 1 = 0");
                          // The inner joins leave out rows whose person or account no longer
                          // exists, while a missing service, report or format only leaves its text
                          // empty or, for the service, '<all>'. Two customers take part: cu is the
                          // account the report is about, pc the one the person belongs to, and
                          // they can differ. The IDs in the order separate equal names.
                          c.Select(QStringLiteral("select r.BillingReportRecipientID as id, r.CustID as custId, cu.AcctNo, cu.AcctName, "
                                                  "r.OutServiceID as outServiceId, coalesce(s.Description, '<all>') as OutService, "
                                                  "r.CustReportTypeID as reportTypeId, t.Description as ReportType, "
                                                  "r.ReportFormatID as reportFormatId, f.Format, "
                                                  "r.ContactID as PersonID, %1 as FullName, p.EMailAddr as EmailAddr, "
                                                  "p.Active = 0 as PersonInactive, pc.AcctName as PersonIsAt "
                                                  "from dbo.BillingReportRecipient r "
                                                  "join dbo.CustContact p on p.contactID = r.ContactID "
                                                  "join dbo.Customer cu on cu.CustID = r.CustID "
                                                  "left join dbo.Customer pc on pc.CustID = p.CustID "
                                                  "left join dbo.Service s on s.ServiceID = r.OutServiceID "
                                                  "left join dbo.ReportingServiceReport t on t.ReportId = r.CustReportTypeID "
                                                  "left join dbo.ReportFormat f on f.FormatId = r.ReportFormatID "
                                                  "where 1 = 1%2 order by FullName, r.ContactID, cu.AcctName, r.CustID, "
                                                  "ReportType, r.CustReportTypeID, OutService, r.ReportFormatID, r.BillingReportRecipientID")
                                       .arg(ShellFullNameSql(QStringLiteral("p")), where),
                                   values,
                                   {IntColumn("id"), IntColumn("custId"), TextColumn("AcctNo"), TextColumn("AcctName"),
                                    IntColumn("outServiceId"), TextColumn("OutService"), IntColumn("reportTypeId"),
                                    TextColumn("ReportType"), IntColumn("reportFormatId"), TextColumn("Format"), IntColumn("PersonID"),
                                    TextColumn("FullName"), TextColumn("EmailAddr"), BitColumn("PersonInactive"),
                                    TextColumn("PersonIsAt")});
                      });

    // Selected: the person receives the report (written once, however often
    // sent); not selected: no longer.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContactReport"),
                      {Int("@contactId"), Int("@custId"), Int("@outServiceId").Opt(), Int("@reportTypeId"), Int("@reportFormatId"),
                       Bit("@selected").Opt(true)},
                      [](ProcContext& c) {
                          // The service is not in this list because leaving it out is a valid
                          // choice, all services.
                          for (const char* name : {"@contactId", "@custId", "@reportTypeId", "@reportFormatId"})
                              if (!HasId(c, QLatin1String(name)))
                                  c.RaiseError(QStringLiteral("A report recipient needs a person, a customer, a report and a format."));
                          const QVariantList key = SubscriptionKey(c);
                          // Handled before the existence checks, so that a subscription can still
                          // be switched off after its person or customer is gone. Switching off
                          // one that doesn't exist deletes nothing and is no error.
                          if (!c.ArgBool(QStringLiteral("@selected"))) {
                              c.Exec(QStringLiteral("delete from dbo.BillingReportRecipient where ") + SubscriptionWhere, key);
                              return;
                          }
                          // Only the person and the customer are looked up; the report and the
                          // format just need an ID.
                          RequireRow(c, QStringLiteral("select 1 from dbo.CustContact where contactID = ?"), {key[0]},
                                     QStringLiteral("The person does not exist."));
                          RequireRow(c, QStringLiteral("select 1 from dbo.Customer where CustID = ?"), {key[1]},
                                     QStringLiteral("The customer does not exist."));
                          // Test and insert are one statement: the select yields its single row
                          // only if no such subscription exists, so a second identical call adds
                          // nothing.
                          c.Exec(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, OutServiceID, "
                                                "CustReportTypeID, ReportFormatID) select ?, ?, ?, ?, ? "
                                                "where not exists (select 1 from dbo.BillingReportRecipient where ")
                                     + SubscriptionWhere + QLatin1Char(')'),
                                 key + key);
                      });

    // A subscription by its row; one already gone is no error.
    RegisterProcedure(QStringLiteral("dbo.spDeleteContactReport"), {Int("@id").Opt()}, [](ProcContext& c) {
        // Without an ID nothing is deleted, and the call still returns 0.
        if (HasId(c, QStringLiteral("@id")))
            c.Exec(QStringLiteral("delete from dbo.BillingReportRecipient where BillingReportRecipientID = ?"),
                   {c.Arg(QStringLiteral("@id"))});
        c.SetReturnValue(0);
    });
}
