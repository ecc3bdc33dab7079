/*
 * Fills a back-office database with invented sample data inside one transaction: a reseller with
 * offices and staff, its catalogue, customers, contracts, stock, calls, bills and tasks.
 * LoadSampleBackOffice refuses a database that holds customers of its own, then lets
 * TSampleBuilder::Build run its steps in a fixed order, and commits or rolls back the whole. The
 * steps hand data on through the builder's members: an earlier one inserts rows and keeps their
 * IDs, a later one reads them, so the order matters. Dates are counted from the server's clock,
 * and nearly everything else follows from a customer's or task's position in its loop, so two
 * loads on the same day build the same picture.
 */
#include "un_SampleBackOffice.h"
#include "un_SampleCalls.h"
#include "un_SampleRows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"

#include <QDate>
#include <QStringList>
#include <map>
#include <random>
#include <vector>

namespace orvosample {

namespace {

using rtl::Currency;

// The one customer an otherwise empty database may hold: HoldsOwnCustomers leaves it out of its
// count, and Staff files the reseller's people as its contacts.
constexpr int HouseCustID = 1;
constexpr int AdministratorsGroup = 1; // the seed's "Administrators"
// One rate serves the country row, the sentence printed on invoices and the arithmetic in VatOf,
// so the documents agree with their own text when it changes.
constexpr int VatPercent = 15;
// Twelve name words times three trades make 36 distinct names. Customers reads NameWords[k / 3],
// so a higher count would run past the end of that array. Tasks needs at least 18 customers and
// LinesAndContracts at least two.
constexpr int CustomerCount = 36;
// A month is billed this many days after its last day.
constexpr int BilledAfterDays = 5;
// Feeds the random engine behind Pick. With a fixed value the draws come out the same on each
// load; Tasks uses them for the statuses of its older tasks.
constexpr unsigned Seed = 85;
// Account types of the seed (dbo.CustType).
constexpr int HardwareSupplierType = 2, StockAccountType = 5;
// Payment types (dbo.AccountType) as the program reads them: a debit order (2) needs a bank
// account type; prepaid (4) picks the prepaid itemised bills of text messages.
constexpr int TransferAccountType = 1, DebitOrderAccountType = 2, PrepaidAccountType = 4;
constexpr int ChequeBankAccountType = 1; // the seed's "Current (cheque)"
// The service groups whose itemised bills have layouts of their own: text messages, hosted extensions.
constexpr int SmsServiceGroup = 6, ExtensionServiceGroup = 8;
// A contract of the service allocates lines (dbo.Service.AllocateType).
constexpr int LineAllocationType = 1;
// The seed's contract update types: the reasons for signing, disconnecting, disconnecting late.
constexpr int NewLineReasons = 1, DisconReasons = 3, LateDisconReasons = 7;

// Bill kinds and the transaction codes the sample uses (dbo.BillType, dbo.AccTrans).
constexpr int AdjustmentKind = 1, InvoiceKind = 2, PaymentKind = 3, CreditNoteKind = 4;
constexpr int InvoiceCode = 5, CreditNoteCode = 81, CreditAdjustmentCode = 43, DebitAdjustmentCode = 44, BankTransferCode = 50,
              DebitOrderCode = 48;
// Task statuses of the engine: not started, in progress, waiting, complete.
constexpr int TaskNotStarted = 1, TaskInProgress = 2, TaskWaiting = 3, TaskComplete = 4;

// Indexed by k / 3, so three customers in a row share a word and differ by trade: 0 is Acorn
// Bakery, 1 Acorn Motors, 2 Acorn Logistics, 3 Birchwood Bakery. The street address uses the same
// word.
const char* const NameWords[] = {"Acorn",   "Birchwood", "Cedar",      "Dunmore", "Elmstead", "Fernhill",
                                 "Granite", "Hollybank", "Ironbridge", "Juniper", "Kestrel",  "Larkspur"};
const char* const Trades[] = {"Bakery", "Motors", "Logistics"};
// Combined with LastNames by customer number. Twelve first names and six last names repeat
// together every twelve customers, so the contacts of customers 0 and 12 have equal names; the
// account number in the mail domain keeps their addresses apart.
const char* const FirstNames[] = {"Alex",  "Casey", "Jordan", "Morgan", "Riley", "Taylor",
                                  "Jamie", "Robin", "Quinn",  "Avery",  "Drew",  "Sky"};
const char* const LastNames[] = {"Sample", "Example", "Placeholder", "Demo", "Tester", "Mock"};

// Dates are stored as text at midnight: 1 March 2024 becomes 2024-03-01T00:00:00.000. The SQL in
// CdrImportStatistics appends the same tail by hand, so a change of format has to be made in both
// places.
QString Iso(const QDate& D)
{
    return D.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}
// Same text form as Iso with a full hour, padded to two digits: hour 9 gives T09:00:00.000. The
// callers pass hours from 6 to 16.
QString IsoAt(const QDate& D, int Hour)
{
    return D.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T%1:00:00.000").arg(Hour, 2, 10, QLatin1Char('0'));
}
// Wraps the amount as a Currency value, so it travels to the statement as exact money and is not
// turned into a floating-point number on the way.
QVariant Money(Currency C)
{
    return QVariant::fromValue(C);
}
// Currency keeps four decimals in its raw integer, so a cent is 100 raw units. Cents(95) is raw
// 9500, or 0.95; Cents(1500) is 15.00.
Currency Cents(std::int64_t C)
{
    return Currency::FromRaw(C * 100);
}
// Multiplies before dividing and rounds once, at the end, to whole cents with halves going away
// from zero. For 349 that is 5235 / 100 = 52.35, for 25 it is 3.75. The rounding is symmetric, so
// callers may negate the result for credits.
Currency VatOf(Currency Excl)
{
    return (Excl * Currency(VatPercent) / Currency(100)).RoundHalfAway(2);
}

// A calendar month and the billing run that belongs to it. Dates sets the days and the flag; AccID
// stays 0 until BillingRuns has inserted the row, so steps that link calls or bills to a run must
// come after that one.
struct TRun {
    int AccID = 0;
    QDate From, To; // the month's first and last day
    bool Closed = false;
};

// Rental is the monthly price of one line before VAT; Bills multiplies it by the lines of a
// contract, and VatOf adds the tax.
struct TTariff {
    int TariffTypeID = 0;
    QString Name;
    Currency Rental;
};

// A pair of services: ID is the one sold, used by contracts and charges, while InServiceID is the
// supply service under which lines and calls are booked. Mixing the two would attach lines to the
// sold service. Later steps address entries by their position in FServices, not by these IDs.
struct TService {
    int ID = 0;
    int InServiceID = 0;
    TTariff Tariff;
    QString Prefix; // line numbers
    bool HasSim = true;
    int Device = -1;    // the device its contracts hold (DeviceStock); -1: none
    int CallKind = -1;  // the one kind of call it carries (TSampleCallsPlan::OnlyKind); -1: a phone's voice, data and SMS
};

// ServiceIndex is a position in FServices and no database ID. LineIDs and LineNos run in parallel,
// entry for entry: LinesAndContracts appends to both in the same pass and Calls reads both with
// one index, so neither may be changed alone.
struct TContract {
    int ContractID = 0;
    QDate Active;
    int ServiceIndex = 0;
    std::vector<int> LineIDs;
    std::vector<QString> LineNos;
};

// What later steps need to know of a customer without asking the database again. OwnerID is a
// staff contact, and EntityID is the customer's head office entity, to which contracts and stock
// movements are tied. DebitOrder and Prepaid are never both set.
struct TCustomer {
    int CustID = 0;
    QString AcctNo, Name;
    int OfficeID = 0, OwnerID = 0, EntityID = 0;
    bool DebitOrder = false, Prepaid = false;
    std::vector<TContract> Contracts;
};

// Holds the IDs and dates that the steps pass to one another. An object is good for a single
// Build, because its vectors only grow and a second pass would append more months, offices and
// services to the first set. It keeps references to the connection and the progress callback, so
// both have to outlive it.
class TSampleBuilder {
public:
    TSampleBuilder(db::Connection& Db, const TSampleStep& OnStep) : FDb(Db), FSql{Db}, FOnStep(OnStep), FRng(Seed) {}

    // The sequence carries the dependencies. Dates gives every later date its base; Staff needs
    // offices; Customers need staff; contracts need the catalogue; Stock hands SIM cards to lines
    // that must exist. BillingRuns supplies the run IDs for Calls, and Bills and
    // CdrImportStatistics read the calls back from the database. Moving a step ahead of its source
    // would store zeros or fail on an empty vector.
    TSampleSummary Build()
    {
        Step("dates", [this] { Dates(); });
        Step("company", [this] { Company(); });
        Step("reference data", [this] { ReferenceData(); });
        Step("lookups", [this] { Lookups(); });
        Step("staff", [this] { Staff(); });
        Step("catalogue", [this] { Catalogue(); });
        Step("customers", [this] { Customers(); });
        Step("customer groups", [this] { CustomerGroups(); });
        Step("lines and contracts", [this] { LinesAndContracts(); });
        Step("stock", [this] { Stock(); });
        Step("billing runs", [this] { BillingRuns(); });
        Step("calls", [this] { Calls(); });
        Step("bills", [this] { Bills(); });
        Step("usage tracking", [this] { UsageTracking(); });
        Step("cdr import statistics", [this] { CdrImportStatistics(); });
        Step("tasks", [this] { Tasks(); });
        Step("quotes", [this] { Quotes(); });
        // The other totals are counted as rows are made. Customers come from the vector, which
        // leaves out the supplier and the stock room accounts that Stock also writes to the
        // Customer table.
        FSummary.Customers = int(FCustomers.size());
        return FSummary;
    }

private:
    // Reports the name before the work starts, so a listener shows the step that is under way. An
    // empty callback is allowed. Exceptions from the callback or the step pass straight through to
    // LoadSampleBackOffice, which undoes the load.
    template <class F> void Step(const char* Name, F&& Work)
    {
        if (FOnStep)
            FOnStep(QString::fromLatin1(Name));
        Work();
    }
    // Gives 0 to N - 1; N must be greater than zero. The engine's sequence is fixed by the C++
    // standard and a plain remainder keeps it so, whereas the standard distributions may give
    // other numbers from one library to the next.
    int Pick(int N) { return int(FRng() % unsigned(N)); }
    // Asked for right after an insert, before another row goes into the same table. Where one
    // statement inserts several rows, callers count back from the result, which relies on the rows
    // getting consecutive IDs in the order they are written.
    int LastID(const char* Key, const char* Table) { return FSql.LastID(Key, Table); }

    // ---- dates: the month of the server clock is open, the three before it closed
    void Dates()
    {
        // Takes the date from the server, so a client with a wrong clock still gets months that
        // match the database. The first ten characters of the text are the date; the time of day
        // is dropped.
        const QDate today =
            QDate::fromString(FSql.ExecSQLScalar(QStringLiteral("select getdate()")).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        FThisMonth = QDate(today.year(), today.month(), 1);
        FToday = today;
        // Runs from the oldest month to the current one, and others rely on that order: FRuns[2]
        // is the last closed month and FRuns.back() the open one. On 17 May the entries are
        // February, March and April, closed, and May, open.
        for (int k = 3; k >= 0; --k) {
            TRun run;
            run.From = FThisMonth.addMonths(-k);
            // Going a month forward and a day back finds the last day whatever the month's length,
            // leap years included. Starting from a first of the month, addMonths has no missing
            // day to adjust for.
            run.To = run.From.addMonths(1).addDays(-1);
            run.Closed = k > 0;
            FRuns.push_back(run);
        }
        // The sample's history begins two years back. The last customer signs 35 * 9 + 14 = 329
        // days after this date, so even the renewal one year after signing still lies in the past.
        FStart = FThisMonth.addMonths(-24);
    }

    // ---- the reseller: its company with the banners and messages of its documents, three offices
    void Company()
    {
        FSql.ExecSQL(
            QStringLiteral("insert into dbo.Country (description, currencyCode, currencyDesc, vatPercent) values (?, ?, ?, ?)"),
            {QStringLiteral("Sampleland"), QStringLiteral("SLD"), QStringLiteral("Sampleland dollar"), Money(Currency(VatPercent))});
        FCountryID = LastID("countryID", "Country");
        // The company goes in with a null ID and its new one is read back from the table below.
        // Values bind by position, so a parameter added to the text needs its value at the same
        // place in the list.
        FSql.ExecSQL(
            QStringLiteral("exec dbo.spSaveCompany @CompanyID = null, @CompanyName = ?, @DisplayAs = ?, @BankAccName = ?, @BankAccNo = ?, "
                           "@BankName = ?, @BankBranchName = ?, @BankAcctType = ?, @BankBranchNo = ?, @StatementMsg = ?, @VatRegNo = ?, "
                           "@CountryID = ?, @PostalAddress = ?, @BankDespositSlipInfo = ?, @BillingReturnEmailAddr = ?, "
                           "@EnquiriesEmailAddr = ?, @TelephoneNumber = ?, @PhysicalAddress = ?, @FromEmailAddr = ?, @CompanyRegNo = ?, "
                           "@InvoiceMSG = ?, @shortDesc = ?, @WebsiteURL = ?, @Enabled = 1"),
            {QStringLiteral("Sample Telecoms Ltd"),
             QStringLiteral("Sample Telecoms"),
             QStringLiteral("Sample Telecoms Ltd"),
             QStringLiteral("1002003004"),
             QStringLiteral("Sample Savings Bank"),
             QStringLiteral("Sampletown Central"),
             QStringLiteral("Current (cheque)"),
             QStringLiteral("100200"),
             QStringLiteral("Thank you for your business. Payment is due within 30 days of the statement date."),
             QStringLiteral("4000000001"),
             FCountryID,
             QStringLiteral("PO Box 100, Sampletown, 0001"),
             QStringLiteral("Quote your account number as the reference of every deposit."),
             QStringLiteral("billing@sample-telecoms.example"),
             QStringLiteral("enquiries@sample-telecoms.example"),
             QStringLiteral("010 555 0100"),
             QStringLiteral("1 Sample Street, Sampletown, 0001"),
             QStringLiteral("accounts@sample-telecoms.example"),
             QStringLiteral("2020/000001/07"),
             QStringLiteral("Prices are before VAT: VAT at %1% is added on each line.").arg(VatPercent),
             QStringLiteral("SAMPLE"),
             QStringLiteral("https://www.sample-telecoms.example")});
        FCompanyID = LastID("companyID", "company");
        // Billing colours: a dark blue banner over light blue rows.
        FSql.ExecSQL(
            QStringLiteral("exec dbo.spSaveCompanyBillingReportColour @CompanyID = ?, @dark = ?, @light = ?, @ShowPoweredByLable = 0, "
                           "@CompanyColour = ?"),
            {FCompanyID, 0x5F3A1F, 0xF0E6DC, 0x5F3A1F});
        // The first entry updates office 1, which must exist beforehand and keeps its name; the
        // others become new offices. Their order fixes the positions in FOfficeIDs: 0 is the head
        // office, whose stock room has a special part in Stock, and CustomerGroups counts on 1 and
        // 2 being Northgate and Harbour.
        const struct {
            const char* Name;
            const char* Tel;
            const char* Message;
        } offices[] = {{"Head Office", "010 555 0100", "Visit us at 1 Sample Street, Monday to Friday 08:00 to 17:00."},
                       {"Northgate Branch", "010 555 0200", "Our Northgate branch now opens on Saturday mornings."},
                       {"Harbour Branch", "010 555 0300", "Ask the Harbour branch about fleet tracking for your vehicles."}};
        for (const auto& o : offices) {
            int id = 1;
            if (FOfficeIDs.empty()) {
                FSql.ExecSQL(
                    QStringLiteral("update dbo.office set telNo = ?, statementMessage = ?, emailAddr = ? where officeID = 1"),
                    {QString::fromLatin1(o.Tel), QString::fromLatin1(o.Message), QStringLiteral("headoffice@sample-telecoms.example")});
            } else {
                // The number of offices made so far tells the branches apart: the second office
                // gets branch1 and PO Box 200, the third branch2 and PO Box 300. Box 100 is taken
                // by the company itself.
                FSql.ExecSQL(
                    QStringLiteral(
                        "insert into dbo.office (description, telNo, statementMessage, emailAddr, PostalAddress) values (?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(o.Name), QString::fromLatin1(o.Tel), QString::fromLatin1(o.Message),
                     QStringLiteral("branch%1@sample-telecoms.example").arg(FOfficeIDs.size()),
                     QStringLiteral("PO Box %1, Sampletown, 0001").arg(100 + 100 * FOfficeIDs.size())});
                id = LastID("officeID", "office");
            }
            // Office 1 is listed with company 1 as well as the sample company, the new offices
            // with the sample company alone.
            FSql.ExecSQL(QStringLiteral("exec dbo.spSetOfficeCompanies @OfficeID = ?, @CompanyIDList = ?"),
                         {id, id == 1 ? QStringLiteral("1,%1").arg(FCompanyID) : QString::number(FCompanyID)});
            FOfficeIDs.push_back(id);
        }
    }

    // ---- what customers need: master statuses, payment types
    void ReferenceData()
    {
        // Inserts a status only where its description is missing, so rows that are there already
        // are neither doubled nor changed. Of the three, Active is the one that allows active
        // contracts.
        for (const char* status : {"Active", "Prospect", "Suspended"})
            FSql.ExecSQL(QStringLiteral("insert into dbo.CustCategoryStatus (description, AllowForActiveContracts) select ?, ? "
                                        "where not exists (select 1 from dbo.CustCategoryStatus where description = ?)"),
                         {QString::fromLatin1(status), qstrcmp(status, "Active") == 0 ? 1 : 0, QString::fromLatin1(status)});
        // Looked up by name, since the row may have been there before. min() settles on one row if
        // the name occurs more than once.
        FActiveStatusID =
            FSql.ExecSQLScalar(QStringLiteral("select min(custCategoryStatusID) from dbo.CustCategoryStatus where description = 'Active'"))
                .toInt();
        FOtherStatusID =
            FSql.ExecSQLScalar(
                    QStringLiteral("select min(custCategoryStatusID) from dbo.CustCategoryStatus where description = 'Prospect'"))
                .toInt();
        // These IDs are written explicitly, because the program reads payment types by number. An
        // ID that exists already keeps its own description.
        const std::pair<int, const char*> paymentTypes[] = {
            {TransferAccountType, "Bank Transfer"}, {DebitOrderAccountType, "Debit Order"}, {PrepaidAccountType, "Prepaid"}};
        for (const auto& [id, type] : paymentTypes)
            FSql.ExecSQL(QStringLiteral("insert into dbo.AccountType (accountTypeID, description) select ?, ? where not exists "
                                        "(select 1 from dbo.AccountType where accountTypeID = ?)"),
                         {id, QString::fromLatin1(type), id});
        // Kept as a QVariant: min() over an empty table is null, and the customers are then given
        // null instead of a 0 that names no row.
        FChargeInterestID = FSql.ExecSQLScalar(QStringLiteral("select min(ID) from dbo.ChargeInterestType"));
        FSql.ExecSQL(QStringLiteral("insert into dbo.StatusCust (description) values ('Good standing'), ('Payment arrangement')"));
        // Two rows went in together, so the last ID is the payment arrangement and the one before
        // it good standing. Customers adds 1 to reach the arrangement for those who pay half of
        // their invoices.
        FGoodStandingID = LastID("statusCustID", "StatusCust") - 1;
        FSql.ExecSQL(QStringLiteral("insert into dbo.LineFutureStatus (description) values ('Port out requested'), ('Cancel at contract end')"));
        // Holds the last row, the cancellation at contract end. LinesAndContracts subtracts 1 to
        // get the port-out request, so the order of the two values above matters.
        FFutureStatusID = LastID("ID", "LineFutureStatus");
    }

    // ---- the lookup lists the maintenance windows edit
    void Lookups()
    {
        // One loop fills all these tables, a row per value. The order within a list can matter:
        // the holidays further down are found by counting back from the last description. A new
        // entry needs a statement whose placeholders can all take the same text.
        const struct {
            const char* Sql;
            std::vector<const char*> Values;
        } lists[] = {
            {"insert into dbo.Bank (description, UniversalBranchCode) values (?, '100200')",
             {"Sample Savings Bank", "Placeholder Mutual Bank"}},
            {"insert into dbo.JobTitle (description) values (?)", {"Director", "Financial Manager", "Office Manager"}},
            {"insert into dbo.PersonTitle (Description) values (?)", {"Mr", "Ms", "Dr"}},
            {"insert into dbo.CustomerOrigin (description) values (?)", {"Referral", "Website", "Walk-in"}},
            {"insert into dbo.HolidayDescription (Description) values (?)", {"New Year's Day", "Founders' Day"}},
            {"insert into dbo.PABXManufacturer (Description) values (?)", {"Sample Switching Systems"}},
            {"insert into dbo.StockClassification (description) values (?)", {"Handsets", "Accessories"}},
            {"insert into dbo.VASTariffTypeGroup (Description) values (?)", {"Value added bundles"}},
            {"insert into dbo.RocBillReason (Description) values (?)", {"Upgrade within contract", "Customer deceased"}},
            {"insert into dbo.LoeReason (Description) values (?)", {"Equipment not returned", "Equipment damaged"}},
        };
        for (const auto& l : lists)
            for (const char* v : l.Values) {
                const QString text = QString::fromUtf8(v);
                // The number of bound values has to equal the number of placeholders, so a
                // statement with two of them gets the text twice.
                FSql.ExecSQL(QString::fromLatin1(l.Sql),
                             QString::fromLatin1(l.Sql).count(QLatin1Char('?')) == 2 ? QVariantList{text, text} : QVariantList{text});
            }
        // The types the People tab's columns are read from, by name; 5, the cellphone, is the one other
        // windows select by number.
        const struct {
            int ID;
            const char* Name;
            const char* Short;
        } telephoneTypes[] = {{1, "Home", "Home"}, {2, "Work", "Work"}, {3, "Home Fax", "Fax H"}, {4, "Work Fax", "Fax W"}, {5, "Cellphone", "Cell"}};
        for (const auto& t : telephoneTypes)
            FSql.ExecSQL(QStringLiteral("insert into dbo.TelephoneType (TelephoneTypeID, description, ShortDesc) values (?, ?, ?)"),
                         {t.ID, QString::fromLatin1(t.Name), QString::fromLatin1(t.Short)});
        // Found by name because the bank may not be the first in the table; customers with a debit
        // order are given this ID.
        FBankID = FSql.ExecSQLScalar(QStringLiteral("select min(ID) from dbo.Bank where description = 'Sample Savings Bank'")).toInt();
        // The contract reasons under the seed's update types: signing, disconnection, late disconnection.
        const struct {
            int UpdateType;
            const char* Reason;
        } reasons[] = {{NewLineReasons, "New connection"},          {NewLineReasons, "Upgrade"},
                       {NewLineReasons, "Ported in"},               {DisconReasons, "Cancelled by the customer"},
                       {DisconReasons, "Ported out"},               {LateDisconReasons, "Notice received late"}};
        for (const auto& r : reasons) {
            FSql.ExecSQL(QStringLiteral("insert into dbo.ContractUpdateSubType (contractUpdateTypeID, description) values (?, ?)"),
                         {r.UpdateType, QString::fromLatin1(r.Reason)});
            // Remembers the first reason inserted, the new connection, which every sample contract
            // then carries as its signing reason. The list must therefore open with a reason of
            // the signing type.
            if (!FNewLineReasonID)
                FNewLineReasonID = LastID("contractUpdateSubTypeID", "ContractUpdateSubType");
        }
        FSql.ExecSQL(QStringLiteral("insert into dbo.PABXModel (Description, PABXID) values ('SX 100', ?)"),
                     {LastID("ID", "PABXManufacturer")});
        FSql.ExecSQL(QStringLiteral("insert into dbo.Industry (Description) values ('Retail'), ('Transport')"));
        // The last of the two industries just inserted is Transport, and one less is Retail.
        // Bakeries and car dealers go under Retail, freight under Transport.
        const int transport = LastID("ID", "Industry");
        FSql.ExecSQL(
            QStringLiteral(
                "insert into dbo.SubIndustry (Description, IndustryID) values ('Bakeries', ?), ('Car dealers', ?), ('Freight', ?)"),
            {transport - 1, transport - 1, transport});
        // The last description is Founders' Day and the one before it New Year's Day, in the order
        // of the list above. They are dated 21 March and 1 January of the server's current year.
        const int holiday = LastID("HolidayDescriptionId", "HolidayDescription");
        FSql.ExecSQL(QStringLiteral("insert into dbo.Holiday (DT, HolidayDescriptionId, Country_SA) values (?, ?, 1), (?, ?, 1)"),
                     {Iso(QDate(FToday.year(), 1, 1)), holiday - 1, Iso(QDate(FToday.year(), 3, 21)), holiday});
    }

    // ---- a remainder-of-contract and loss-of-equipment quote for the first customer
    void Quotes()
    {
        // The first customer's first contract is for the cellular service, since LinesOf gives
        // every customer at least one line of it. Both front() calls depend on that and on
        // LinesAndContracts having run.
        const TCustomer& c = FCustomers.front();
        const TService& s = FServices[std::size_t(c.Contracts.front().ServiceIndex)];
        FSql.ExecSQL(
            QStringLiteral("insert into dbo.Quote (CustID, ServiceID, QuoteNo, QuoteNoLabel, Description, Message, QuoteDate, ExpiryDate, "
                           "contactID, TimeStamped) values (?, ?, 'Q000001', 'Quote No', ?, ?, ?, ?, ?, ?)"),
            {c.CustID, s.ID, QStringLiteral("Early cancellation of %1").arg(s.Tariff.Name),
             QStringLiteral("This quote is valid for 30 days."), Iso(FToday), Iso(FToday.addDays(30)), FActing, IsoAt(FToday, 9)});
        const int quote = LastID("id", "Quote");
        // One item a row, as the server quotes them: quantity 1, the row's price, VAT and total.
        const struct {
            // Prices are before VAT. Fourteen months of the 349 rental come to 4886.00, with
            // 732.90 VAT and a total of 5618.90; the lost phone is 3500.00 plus 525.00, or
            // 4025.00.
            const char* Description;
            QString Desc2;
            Currency Price;
        } items[] = {{"Remainder of contract", QStringLiteral("%1, 14 months").arg(s.Tariff.Name), s.Tariff.Rental * 14},
                     {"Loss of equipment", QStringLiteral("Smartphone S1"), Currency(3500)}};
        for (const auto& i : items)
            FSql.ExecSQL(
                QStringLiteral(
                    "insert into dbo.QuoteItem (QuoteID, Description, desc2, qty, price, VAT, Total) values (?, ?, ?, 1, ?, ?, ?)"),
                {quote, QString::fromLatin1(i.Description), i.Desc2, Money(i.Price), Money(VatOf(i.Price)),
                 Money(i.Price + VatOf(i.Price))});
    }

    // ---- the reseller's people: contacts of the house customer in its departments
    void Staff()
    {
        // The order is used later: Customers takes the first two as owners and service contacts,
        // the next two as technicians and the fifth as debt collector. A sixth person can be added
        // at the end, but reordering changes those roles.
        const struct {
            const char* First;
            const char* Last;
            int Dept;
        } staff[] = {
            {"Robin", "Sample", 6}, {"Jamie", "Example", 6}, {"Quinn", "Demo", 2}, {"Avery", "Tester", 2}, {"Drew", "Placeholder", 3}};
        int n = 0;
        for (const auto& s : staff) {
            TSampleRow row;
            row.Set("CustID", HouseCustID);
            // Deals the staff out over the offices in turn: the first and fourth go to the head
            // office, the second and fifth to the second office, the third to the third.
            row.Set("OfficeID", FOfficeIDs[n % FOfficeIDs.size()]);
            row.Set("FirstName", QString::fromLatin1(s.First));
            row.Set("LastName", QString::fromLatin1(s.Last));
            row.Set("EMailAddr", QStringLiteral("%1.%2@sample-telecoms.example")
                                     .arg(QString::fromLatin1(s.First).toLower(), QString::fromLatin1(s.Last).toLower()));
            const int id = row.Insert(FDb, "CustContact", "contactID");
            // The select gives no row when the department does not exist, so the person is then
            // left without a department and the load goes on.
            FSql.ExecSQL(QStringLiteral("insert into dbo.DeptContact (DeptID, ContactID) select ?, ? where exists "
                                        "(select 1 from dbo.Department where DeptID = ?)"),
                         {s.Dept, id, s.Dept});
            FStaffIDs.push_back(id);
            ++n;
            ++FSummary.Persons;
        }
        // The contact in whose name later steps sign, modify and create rows: the lowest ID among
        // the administrators who have a login. None of the staff made above is given a login or
        // put in that group. If nobody qualifies, min() yields null and the QVariant carries the
        // null on.
        FActing = FSql.ExecSQLScalar(QStringLiteral("select min(c.contactID) from dbo.CustContact c join dbo.GroupContactControlContact g "
                                                    "on g.ContactID = c.contactID where g.GroupID = ? and coalesce(c.login, '') <> ''"),
                                     {AdministratorsGroup});
    }

    // ---- services, tariff types and rating tables, stock types
    void Catalogue()
    {
        FSql.ExecSQL(QStringLiteral("insert into dbo.GroupService (description, inbound) values ('Network supply', 1)"));
        const int inGroup = LastID("GroupID", "GroupService");
        FSql.ExecSQL(
            QStringLiteral("insert into dbo.PTT (description, CountryID) values ('Sample Mobile Network', ?), ('Sample Fixed Network', ?)"),
            {FCountryID, FCountryID});
        // Two networks were inserted together: the mobile one is the last ID less 1, the fixed one
        // follows it. The Ptt column in the table below is the offset, 0 or 1.
        const int mobilePtt = LastID("pttID", "PTT") - 1;
        // The row order is a contract with the rest of the class. LinesOf switches on these
        // positions, the stock table refers to them, Calls picks services 0 and 1 for its special
        // cases, and FServices.front() has to be the cellular one with the closed user group. New
        // services belong at the end, with a case of their own in LinesOf.
        const struct {
            const char* Group;
            const char* Service;
            const char* Supply;
            const char* Tariff;
            int Rental;
            const char* Prefix;
            int Ptt;
            int GroupID; // 0: the next
            bool HasSim;
            int Device;
            int CallKind;
        } services[] = {{"Cellular", "Business Cellular", "Mobile network supply", "Business Talk 300", 349, "082", 0, 0, true, 0, -1},
                        {"Fixed line", "Business Fixed Voice", "Fixed network supply", "Office Line Standard", 149, "011", 1, 0, false, 1, 0},
                        {"Data", "Mobile Data", "Mobile data supply", "Data 10 GB", 249, "083", 0, 0, true, 2, 1},
                        {"SMS", "Bulk SMS", "SMS gateway supply", "SMS Bundle 1000", 99, "084", 0, SmsServiceGroup, true, -1, 2},
                        {"Hosted extensions", "Hosted PBX", "Hosted PBX supply", "Extension Licence", 59, "087", 1, ExtensionServiceGroup,
                         false, -1, 0}};
        for (const auto& s : services) {
            // Each entry makes two services in the same table: first the supply side, whose ID
            // must be read before the second insert, then the one sold to customers.
            FSql.ExecSQL(
                QStringLiteral("insert into dbo.Service (Description, GroupID, CompanyID, isActive, Billable) values (?, ?, ?, 1, 1)"),
                {QString::fromLatin1(s.Supply), inGroup, FCompanyID});
            const int in = LastID("serviceID", "Service");
            // Every sample contract allocates lines: its service and group say so, or the contract
            // window shows no line allocations. The cellular service (the first) has closed user groups.
            FSql.ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound, defaultContractLeasCount, "
                                        "DefaultAllocateType) values (?, ?, 0, 1, ?)"),
                         {s.GroupID ? QVariant(s.GroupID) : QVariant(), QString::fromLatin1(s.Group), LineAllocationType});
            FSql.ExecSQL(
                QStringLiteral("insert into dbo.Service (Description, GroupID, CompanyID, isActive, Billable, DefaultContractLeasecount, "
                               "AllocateType, cug) values (?, ?, ?, 1, 1, 1, ?, ?)"),
                {QString::fromLatin1(s.Service), LastID("GroupID", "GroupService"), FCompanyID, LineAllocationType,
                 FServices.empty() ? 1 : 0});
            const int out = LastID("serviceID", "Service");
            // Both services are linked to the company; a link that exists already is skipped and
            // does not stop the load.
            for (int service : {in, out})
                FSql.ExecSQL(QStringLiteral("insert or ignore into dbo.ServiceCompany (ServiceID, CompanyID) values (?, ?)"),
                             {service, FCompanyID});
            FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateLinkService @OUTserviceID = ?, @INserviceID = ?, @inserted = 1"), {out, in});
            FSql.ExecSQL(
                QStringLiteral(
                    "insert into dbo.TariffType (description, pttId, IsActive, StdContractMonths, DefaultFactor) values (?, ?, 1, 24, 1)"),
                {QString::fromLatin1(s.Tariff), mobilePtt + s.Ptt});
            TService service;
            service.ID = out;
            service.InServiceID = in;
            service.Prefix = QString::fromLatin1(s.Prefix);
            service.HasSim = s.HasSim;
            service.Device = s.Device;
            service.CallKind = s.CallKind;
            service.Tariff = {LastID("tariffTypeID", "TariffType"), QString::fromLatin1(s.Tariff), Currency(s.Rental)};
            FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateServiceTariffType @ServiceID = ?, @TariffTypeID = ?, @inserted = 1"),
                         {out, service.Tariff.TariffTypeID});
            // Valid from the start of the sample's history, so a price is in force on the first
            // signing date two weeks later. Tariffs on the mobile network include 300 free
            // minutes, those on the fixed network none.
            FSql.ExecSQL(
                QStringLiteral(
                    "insert into dbo.Tariff (TariffTypeID, StartDate, FreeMinutes, MonthlyRental, SetupCost) values (?, ?, ?, ?, ?)"),
                {service.Tariff.TariffTypeID, Iso(FStart), s.Ptt ? 0 : 300, Money(service.Tariff.Rental), Money(Currency(250))});
            FServices.push_back(service);
        }
        // Call types by their group (voice, data, SMS), rating locations and one rate table.
        FSql.ExecSQL(
            QStringLiteral("insert or ignore into dbo.GroupCallType (id, description) values (1, 'Voice'), (2, 'Data'), (3, 'SMS')"));
        FSql.ExecSQL(QStringLiteral(
            "insert into dbo.CallType (Description, GroupCallTypeId) values ('Local', 1), ('National', 1), ('To mobile', 1), "
            "('International', 1), ('Mobile data', 2), ('Text message', 3)"));
        // Six types went in with one statement, so the others are counted back from the last: text
        // message is the last, mobile data one before, and four before is National, which stands
        // for all voice calls. Adding a type to the list shifts these offsets.
        FSmsCallTypeID = LastID("CallTypeID", "CallType");
        FDataCallTypeID = FSmsCallTypeID - 1;
        FVoiceCallTypeID = FSmsCallTypeID - 4;
        // The positions count here as well: 0 is the origin of all rates, and 2, Mobile, is the
        // sole target of the closed user group rates.
        const struct {
            const char* Location;
            const char* Code;
        } locations[] = {{"Sampletown", "011"}, {"Riverton", "012"}, {"Mobile", "08"}, {"International", "00"}};
        std::vector<int> locIDs;
        for (const auto& l : locations) {
            FSql.ExecSQL(QStringLiteral("insert into dbo.Location (Location) values (?)"), {QString::fromLatin1(l.Location)});
            locIDs.push_back(LastID("LocID", "Location"));
            FSql.ExecSQL(QStringLiteral("insert into dbo.LocationCode (LocCode, LocID, IsCountry) values (?, ?, ?)"),
                         {QString::fromLatin1(l.Code), locIDs.back(), qstrcmp(l.Location, "International") == 0 ? 1 : 0});
            // Kept for Calls, which sends its calls to these same places, so that the rate table
            // has an entry for each destination.
            FDestinations.push_back({.LocID = locIDs.back(), .Place = QString::fromLatin1(l.Location), .Code = QString::fromLatin1(l.Code)});
        }
        // Each tariff type's standard rates; the cellular one (the closed user group service's) also
        // its closed user group rates, to mobiles only.
        struct TRateSetType {
            // Points into FServices, which is complete by now; adding a service while this list is
            // in use could move the entries and leave the pointers dangling. The locations form a
            // half-open range: 0 to 4 means all four, 2 to 3 just the third.
            const TService* Service;
            const char* Type;
            QString Description;
            std::size_t FirstTo, EndTo; // the rated locations, from locIDs
        };
        std::vector<TRateSetType> rateSetTypes;
        for (const TService& s : FServices)
            rateSetTypes.push_back({&s, "Standard", s.Tariff.Name + QStringLiteral(" rates"), 0, locIDs.size()});
        // The range 2 to 3 covers one location, Mobile. With the five standard sets of four rates
        // each, the loop below writes 5 * 4 + 1 = 21 rates.
        rateSetTypes.push_back({&FServices.front(), "CUG", FServices.front().Tariff.Name + QStringLiteral(" closed user group"), 2, 3});
        for (const TRateSetType& t : rateSetTypes) {
            FSql.ExecSQL(
                QStringLiteral("insert into dbo.RateSetType (TariffTypeID, Type, Description, Active, PttID) values (?, ?, ?, 1, ?)"),
                {t.Service->Tariff.TariffTypeID, QString::fromLatin1(t.Type), t.Description, mobilePtt});
            FSql.ExecSQL(QStringLiteral("insert into dbo.RateSet (RateSetTypeID, Description, StartDate, Unit1, Unit2, Rate1, Rate2) "
                                        "values (?, 'Peak and off-peak', ?, 60, 1, ?, ?)"),
                         {LastID("RateSetTypeID", "RateSetType"), Iso(FStart), Money(Cents(95)), Money(Cents(60))});
            const int set = LastID("RateSetID", "RateSet");
            // Each further location costs more: 0.40 a step on the first rate and 0.30 on the
            // second. For index 2, Mobile, that is 0.80 + 2 * 0.40 = 1.60 and 0.50 + 2 * 0.30 =
            // 1.10 in Band 3. The per-minute value repeats the first rate as a plain number.
            for (std::size_t to = t.FirstTo; to < t.EndTo; ++to)
                FSql.ExecSQL(
                    QStringLiteral(
                        "insert into dbo.Rate (RateSetID, LocIDFrom, LocIDTo, RateBand, Unit1, Unit2, Rate1, Rate2, RatePerMinExcl) "
                        "values (?, ?, ?, ?, 60, 1, ?, ?, ?)"),
                    {set, locIDs[0], locIDs[to], QStringLiteral("Band %1").arg(to + 1), Money(Cents(80 + 40 * qint64(to))),
                     Money(Cents(50 + 30 * qint64(to))), (80 + 40 * double(to)) / 100});
        }
        // Stock: the SIM card and devices (tracked), the monthly and usage charges of the invoices.
        FSql.ExecSQL(QStringLiteral("insert into dbo.ChargeType (description) values ('Monthly'), ('Once-off')"));
        // The first of the two charge types. The once-off type has the next ID, and tracked goods
        // get it by adding 1.
        const int monthly = LastID("chargeTypeID", "ChargeType") - 1;
        FSql.ExecSQL(QStringLiteral("insert into dbo.GroupStock (Description) values ('SIM cards'), ('Devices'), ('Charges')"));
        // The last of the three stock groups. The table below counts its groups from the SIM
        // cards, which is this ID less 2, so devices (1) land on less 1 and charges (2) on the ID
        // itself.
        const int chargesGroup = LastID("GroupID", "GroupStock");
        // SimStock, DeviceStock and the other accessors read this table by position, so the order
        // must stay: the SIM card, three devices in the order of the services' Device numbers,
        // then rental, calls and credit.
        const struct {
            const char* Name;
            const char* Code;
            int Price;
            int Group; // from the SIM cards group
            bool Tracked;
            int Service; // -1: none
        } stock[] = {{"SIM card", "SIM", 0, 0, true, 0},
                     {"Smartphone S1", "PHS1", 4999, 1, true, 0},
                     {"Desk phone D2", "DPD2", 1299, 1, true, 1},
                     {"Wireless router R5", "RTR5", 899, 1, true, 2},
                     {"Monthly line rental", "RENT", 0, 2, false, -1},
                     {"Call charges", "CALLS", 0, 2, false, -1},
                     {"Service credit", "CREDIT", 0, 2, false, -1}};
        for (const auto& s : stock) {
            // The cost is 70 percent of the price in whole units, because the integer division
            // drops the rest: 4999 * 7 / 10 gives 3499. Tracked goods are charged once, the three
            // charge items monthly.
            FSql.ExecSQL(
                QStringLiteral(
                    "insert into dbo.Stock (description, chargeTypeID, StockCode, Price, CostPrice, GroupID, Allocatable, Trackable, "
                    "OutServiceID, VAT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {QString::fromLatin1(s.Name), s.Tracked ? monthly + 1 : monthly, QString::fromLatin1(s.Code), Money(Currency(s.Price)),
                 Money(Currency(s.Price * 7 / 10)), chargesGroup - 2 + s.Group, s.Tracked ? 1 : 0, s.Tracked ? 1 : 0,
                 s.Service >= 0 ? QVariant(FServices[s.Service].ID) : QVariant()});
            FStockIDs.push_back(LastID("stockID", "Stock"));
        }
        // The agents earn their commission on the line rental.
        FSql.ExecSQL(QStringLiteral("update dbo.Stock set Commissionable = 1, Commission = 5 where StockCode = 'RENT'"));
        FSql.ExecSQL(QStringLiteral("insert into dbo.StockClassificationLink (StockID, stockClassificationID) select stockID, "
                                    "(select min(stockClassificationID) from dbo.StockClassification) from dbo.Stock where GroupID = ?"),
                     {chargesGroup - 1});
        // Offers the line rental as the preselected charge of each service at its tariff's price,
        // the same amount Bills puts on the invoices.
        for (const TService& s : FServices) {
            FSql.ExecSQL(QStringLiteral("insert into dbo.ServiceCharge (ServiceID, StockID, DefaultChecked) values (?, ?, 1)"),
                         {s.ID, RentalStock()});
            FSql.ExecSQL(
                QStringLiteral("insert into dbo.ServiceDefaultCharge (ServiceID, StockID, DefaultCharge, Preselected) values (?, ?, ?, 1)"),
                {s.ID, RentalStock(), Money(s.Tariff.Rental)});
        }
    }
    // These accessors depend on the order of Catalogue's stock table and work only after that step
    // has run, as FStockIDs is empty before.
    int SimStock() const { return FStockIDs[0]; }
    // Takes a device number from 0 to 2. A service without a device has -1, which would land on
    // the SIM card here, so callers test for that first.
    int DeviceStock(int Service) const { return FStockIDs[1 + Service]; }
    int RentalStock() const { return FStockIDs[4]; }
    int CallChargeStock() const { return FStockIDs[5]; }
    int CreditStock() const { return FStockIDs[6]; }

    // ---- customers, their persons and groupings
    void Customers()
    {
        // Everything about a customer follows from k. Several cycles overlap: k % 3 chooses trade
        // and office, k % 2 the staff, k % 12 the prepaid and prospect accounts, k % 5 those who
        // pay half. Later steps compute the same remainders from the position in FCustomers, so
        // the vector must keep this order.
        for (int k = 0; k < CustomerCount; ++k) {
            TCustomer c;
            c.AcctNo = QStringLiteral("SMP%1").arg(k + 1, 3, 10, QLatin1Char('0'));
            c.Name = QStringLiteral("%1 %2").arg(QString::fromLatin1(NameWords[k / 3]), QString::fromLatin1(Trades[k % 3]));
            c.OfficeID = FOfficeIDs[k % FOfficeIDs.size()];
            c.OwnerID = FStaffIDs[k % 2];
            // Every twelfth from the sixth buys its text messages in advance.
            c.Prepaid = k % 12 == 5;
            // Two customers in three pay by debit order, less the prepaid ones. The prepaid
            // numbers 5, 17 and 29 all leave 2 when divided by 3, so without the second test they
            // would be both. The result is 21 debit orders, 12 bank transfers and 3 prepaid
            // accounts.
            c.DebitOrder = k % 3 != 1 && !c.Prepaid;
            TSampleRow row;
            row.Set("AcctName", c.Name);
            row.Set("AcctNo", c.AcctNo);
            row.Set("TradingAs", c.Name);
            row.Set("AccountTypeID", c.Prepaid ? PrepaidAccountType : c.DebitOrder ? DebitOrderAccountType : TransferAccountType);
            row.Set("ChargeInterestID", FChargeInterestID);
            row.Set("CompanyID", FCompanyID);
            row.Set("OfficeID", c.OfficeID);
            row.Set("CountryID", FCountryID);
            row.Set("StreetCountryID", FCountryID);
            // The twelfth, twenty-fourth and thirty-sixth customers are prospects, so lists
            // filtered on status have something to leave out.
            row.Set("MasterStatusID", k % 12 == 11 ? FOtherStatusID : FActiveStatusID);
            row.Set("Address1", QStringLiteral("PO Box %1").arg(1000 + k * 17));
            row.Set("City", QStringLiteral("Sampletown"));
            row.Set("Zip", QStringLiteral("%1").arg(1000 + k, 4, 10, QLatin1Char('0')));
            row.Set("StreetAddress1", QStringLiteral("%1 %2 Road").arg(k + 10).arg(QString::fromLatin1(NameWords[k / 3])));
            row.Set("StreetCity", QStringLiteral("Sampletown"));
            row.Set("VATRegNo", QStringLiteral("49%1").arg(10000000 + k * 7919));
            row.Set("RegNo", QStringLiteral("2019/%1/07").arg(100000 + k, 6, 10, QLatin1Char('0')));
            row.Set("MasterTelNo", QStringLiteral("+27 (10) 555 %1").arg(1000 + k));
            row.Set("UOwnerID", c.OwnerID);
            row.Set("UServiceID", FStaffIDs[k % 2]);
            row.Set("UTechID", FStaffIDs[2 + k % 2]);
            row.Set("UDebtCollectorID", FStaffIDs[4]);
            row.Set("VatExempt", 0);
            row.Set("Note", QStringLiteral("Prefers e-mail. Account reviewed with %1 at the last visit.").arg(c.Name));
            // Every customer has a debit order day (the record asks for one); a debit order its bank account too.
            row.Set("DebitOrderDayOfMonth", 1 + (k % 4) * 7);
            if (c.DebitOrder) {
                row.Set("BankId", FBankID);
                row.Set("BankBranchNo", QStringLiteral("100200"));
                row.Set("BankAccountType", ChequeBankAccountType);
                row.Set("BankAccountNo", QStringLiteral("62%1").arg(10000000 + k * 3571));
            }
            // Customers join nine days apart. LinesAndContracts signs their contracts on the same
            // scale plus 14 days, so nobody signs before being engaged.
            row.Set("EngagementDate", Iso(FStart.addDays(k * 9)));
            row.Set("CreatedDT", Iso(FStart.addDays(k * 9)));
            c.CustID = row.Insert(FDb, "Customer", "CustID");
            // A main and an accounts contact.
            for (int p = 0; p < 2; ++p) {
                // The second contact is moved five places in the first names and one in the last
                // names, so the two differ. Customer 0 gets Alex Sample as main contact and Taylor
                // Example for accounts.
                const QString first = QString::fromLatin1(FirstNames[(k + p * 5) % std::size(FirstNames)]);
                const QString last = QString::fromLatin1(LastNames[(k + p) % std::size(LastNames)]);
                TSampleRow person;
                person.Set("CustID", c.CustID);
                person.Set("OfficeID", c.OfficeID);
                person.Set("FirstName", first);
                person.Set("LastName", last);
                person.Set("EMailAddr", QStringLiteral("%1.%2@%3.example").arg(first.toLower(), last.toLower(), c.AcctNo.toLower()));
                person.Set(p == 0 ? "MainContact" : "AccountingContact", 1);
                // They take the reseller's news by e-mail (the communications console sends to those who opted in).
                person.Set("receivePromotions", 1);
                const int personID = person.Insert(FDb, "CustContact", "contactID");
                // Every other customer's accounts contact takes faxes.
                if (p == 1 && k % 2 == 0)
                    FSql.ExecSQL(QStringLiteral("insert into dbo.CustContactTelephoneType (ContactID, Number, TelephoneTypeID) "
                                                "select ?, ?, TelephoneTypeID from dbo.TelephoneType where description = 'Work Fax'"),
                                 {personID, QStringLiteral("+27 10 555 %1").arg(4000 + int(k))});
                ++FSummary.Persons;
            }
            // The customers with k % 5 == 2 have a payment arrangement, the rest are in good
            // standing. Bills tests the same remainder to let them pay half, so the two conditions
            // must change together.
            FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateCustStatus @CustID = ?, @StatusCustID = ?, @Selected = 1"),
                         {c.CustID, FGoodStandingID + (k % 5 == 2 ? 1 : 0)});
            FSql.ExecSQL(QStringLiteral("exec dbo.spInsertEntity @CustID = ?, @Description = 'Head office'"), {c.CustID});
            // Must be read before the branch is inserted below, or the contracts and stock of
            // every third customer would hang on the branch instead of the head office.
            c.EntityID = LastID("ID", "CustomerEntity");
            if (k % 3 == 0)
                FSql.ExecSQL(QStringLiteral("exec dbo.spInsertEntity @CustID = ?, @Description = 'Branch'"), {c.CustID});
            // Stores a copy, so all fields have to be set by now. The contracts are added later,
            // through a reference to this stored entry.
            FCustomers.push_back(c);
        }
        // Those who own customers may own customers (the owner pickers list only them).
        FSql.ExecSQL(QStringLiteral("update dbo.CustContact set allowOwnedCustomers = 1 where contactID in "
                                    "(select UOwnerID from dbo.Customer where UOwnerID is not null)"));
    }

    // Key accounts are every fourth customer: 0, 4, 8 and so on, nine in all. The other two groups
    // take the customers whose k % 3 equals the group's office position, twelve each, which
    // matches the office Customers gave them. The procedure gets the members as one text of quoted
    // account numbers, such as 'SMP001','SMP005'.
    void CustomerGroups()
    {
        const struct {
            const char* Name;
            int Every; // member: every n-th customer from the first
            int Office;
        } groups[] = {{"Key accounts", 4, 0}, {"Northgate customers", 3, 1}, {"Harbour customers", 3, 2}};
        for (const auto& g : groups) {
            FSql.ExecSQL(QStringLiteral("insert into dbo.CustGroup (Description, CompanyID, OfficeID) values (?, ?, ?)"),
                         {QString::fromLatin1(g.Name), FCompanyID, FOfficeIDs[g.Office]});
            QStringList members;
            for (std::size_t k = 0; k < FCustomers.size(); ++k)
                if (g.Every == 4 ? k % 4 == 0 : int(k % 3) == g.Office)
                    members << QLatin1Char('\'') + FCustomers[k].AcctNo + QLatin1Char('\'');
            FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateCustCustGroups @custGroupId = ?, @acctNoList = ?"),
                         {LastID("ID", "CustGroup"), members.join(QLatin1Char(','))});
        }
    }

    // ---- lines, contracts with their tariff types and line allocations, charges
    void LinesAndContracts()
    {
        // Counts lines over all customers and services, so no number is given out twice. It ends
        // at 132: 90 cellular, 12 fixed, 9 data, 9 text message and 12 extension lines.
        int serial = 0;
        for (std::size_t k = 0; k < FCustomers.size(); ++k) {
            // A reference, because the contracts are appended to the stored customer; on a copy
            // they would be lost, and Stock, Calls and Bills would find nothing.
            TCustomer& c = FCustomers[k];
            const QDate signedOn = FStart.addDays(int(k) * 9 + 14);
            for (std::size_t s = 0; s < FServices.size(); ++s) {
                // A customer without lines of a service gets no contract for it. That leaves at
                // most one contract per customer and service in the list, 72 in all.
                const int lines = LinesOf(k, s, c);
                if (!lines)
                    continue;
                const TService& service = FServices[s];
                TContract contract;
                contract.ServiceIndex = int(s);
                contract.Active = signedOn;
                FSql.ExecSQL(
                    QStringLiteral(
                        "exec dbo.spInsertContract @custid = ?, @outServiceid = ?, @entityID = ?, @signedDate = ?, @activeDate = ?, "
                        "@ownerContactID = ?, @lastModifiedByContactID = ?, @SalesDate = ?"),
                    {c.CustID, service.ID, c.EntityID, Iso(signedOn), Iso(signedOn), c.OwnerID, FActing, Iso(signedOn)});
                contract.ContractID = LastID("ContractID", "Contract");
                // Adds what the insert was not given: expiry after 24 months, the signing reason
                // and the term. The term is looked up by its length, and stays null if there is no
                // 24-month term.
                FSql.ExecSQL(QStringLiteral("update dbo.Contract set ActiveDate = ?, ExpiryDate = ?, NewLineTypeID = ?, "
                                            "termId = (select min(id) from dbo.ContractTerm where months = 24) where ContractID = ?"),
                             {Iso(signedOn), Iso(signedOn.addMonths(24)), FNewLineReasonID, contract.ContractID});
                FSql.ExecSQL(
                    QStringLiteral(
                        "exec dbo.spUpdateContractTariffType @ContractID = ?, @TariffTypeID = ?, @ActiveDate = ?, @LastModifiedBy = ?"),
                    {contract.ContractID, service.Tariff.TariffTypeID, Iso(signedOn), FActing});
                for (int l = 0; l < lines; ++l) {
                    // Service prefix plus seven digits: the first cellular line is 0825550001. The
                    // extra lines made at the end of this step use numbers from 5559000 upwards,
                    // well clear of the 132 counted here.
                    const QString lineNo = service.Prefix + QStringLiteral("%1").arg(5550000 + ++serial, 7, 10, QLatin1Char('0'));
                    const int lineID = InsertLine(service, lineNo, signedOn);
                    FSql.ExecSQL(
                        QStringLiteral("exec dbo.spInsertLineAllocation @contractId = ?, @activeDate = ?, @description = ?, @lineId = ?"),
                        {contract.ContractID, Iso(signedOn), QStringLiteral("Line %1").arg(lineNo), lineID});
                    contract.LineIDs.push_back(lineID);
                    contract.LineNos.push_back(lineNo);
                    // Renewed once at the end of a first year; every seventh line is to be ported out.
                    FSql.ExecSQL(QStringLiteral("exec dbo.spAddLineRenewal @LineID = ?, @renewalDate = ?"), {lineID, Iso(signedOn.addYears(1))});
                    // Counted over all customers, so the marked lines are the 7th, 14th and so on,
                    // 18 in total, wherever they fall. One less than FFutureStatusID is the
                    // port-out request.
                    if (serial % 7 == 0)
                        FSql.ExecSQL(QStringLiteral("exec dbo.spSaveLineStatus @LineID = ?, @StatusID = ?"), {lineID, FFutureStatusID - 1});
                }
                FSql.ExecSQL(
                    QStringLiteral(
                        "exec dbo.spUpdateCustOutserviceCharges @CustID = ?, @ServiceID = ?, @StockID = ?, @Charge = ?, @Selected = 1"),
                    {c.CustID, service.ID, RentalStock(), Money(service.Tariff.Rental)});
                // Appended once the line loop is done, because the vector takes a copy: lines
                // added to the local object afterwards would be missing from it.
                c.Contracts.push_back(contract);
                ++FSummary.Contracts;
            }
        }
        // The first customer's first contract was signed on a deal sheet.
        const TCustomer& first = FCustomers.front();
        FSql.ExecSQL(QStringLiteral("insert into dbo.DealSheet (description) values ('Cellular business deal')"));
        FSql.ExecSQL(QStringLiteral("update dbo.Contract set dealSheetId = ? where ContractID = ?"),
                     {LastID("id", "DealSheet"), first.Contracts.front().ContractID});
        // The first customer's cellular lines call each other at closed user group rates (the
        // cellular service is the one with such rates), and it has signed for one more line this
        // month, whose SIM card waits in the head office's stock room.
        FSql.ExecSQL(QStringLiteral("insert into dbo.CugDescription (CreatedByContactID, CreatedDT) values (?, ?)"),
                     {FActing, Iso(FStart)});
        FSql.ExecSQL(QStringLiteral("insert into dbo.CustCug (DescriptionId, custID, ServiceId, Selected, lastModifiedByContactID, "
                                    "lastModifiedDate) values (?, ?, ?, 1, ?, ?)"),
                     {LastID("DescriptionId", "CugDescription"), first.CustID, FServices.front().ID, FActing, Iso(FStart)});
        // No activation date is passed, neither here nor in the update below, so the contract
        // stays signed but not active. It is not added to the customer's Contracts either, and for
        // that reason gets no calls, stock or invoice lines.
        FSql.ExecSQL(QStringLiteral("exec dbo.spInsertContract @custid = ?, @outServiceid = ?, @entityID = ?, @signedDate = ?, "
                                    "@ownerContactID = ?, @lastModifiedByContactID = ?, @SalesDate = ?"),
                     {first.CustID, FServices.front().ID, first.EntityID, Iso(FThisMonth), first.OwnerID, FActing, Iso(FThisMonth)});
        const int waiting = LastID("ContractID", "Contract");
        FSql.ExecSQL(QStringLiteral("update dbo.Contract set NewLineTypeID = ?, termId = (select min(id) from dbo.ContractTerm where "
                                    "months = 24) where ContractID = ?"),
                     {FNewLineReasonID, waiting});
        FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateContractTariffType @ContractID = ?, @TariffTypeID = ?, @ActiveDate = ?, "
                                    "@LastModifiedBy = ?"),
                     {waiting, FServices.front().Tariff.TariffTypeID, Iso(FThisMonth), FActing});
        ++FSummary.Contracts;
        // A contract that ended: signed five months ago and cancelled by the customer three months later.
        {
            const TCustomer& second = FCustomers[1];
            // With May as the current month, this contract was signed on 1 December and ended on 1
            // March. Like the waiting one it is counted in the summary but kept out of the
            // customer's Contracts, so Bills does not invoice it.
            const QDate signedOn = FThisMonth.addMonths(-5), endedOn = FThisMonth.addMonths(-2);
            FSql.ExecSQL(QStringLiteral("exec dbo.spInsertContract @custid = ?, @outServiceid = ?, @entityID = ?, @signedDate = ?, "
                                        "@ownerContactID = ?, @lastModifiedByContactID = ?, @SalesDate = ?"),
                         {second.CustID, FServices.front().ID, second.EntityID, Iso(signedOn), second.OwnerID, FActing, Iso(signedOn)});
            const int ended = LastID("ContractID", "Contract");
            // The disconnection reason is the lowest ID under the disconnection type, and the
            // start and end dates are set together here because the insert carried just the
            // signing date.
            FSql.ExecSQL(QStringLiteral("update dbo.Contract set ActiveDate = ?, DisconDate = ?, NewLineTypeID = ?, DisconTypeID = (select "
                                        "min(contractUpdateSubTypeID) from dbo.ContractUpdateSubType where contractUpdateTypeID = ?), "
                                        "termId = (select min(id) from dbo.ContractTerm where months = 24) where ContractID = ?"),
                         {Iso(signedOn), Iso(endedOn), FNewLineReasonID, DisconReasons, ended});
            FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateContractTariffType @ContractID = ?, @TariffTypeID = ?, @ActiveDate = ?, "
                                        "@LastModifiedBy = ?"),
                         {ended, FServices.front().Tariff.TariffTypeID, Iso(signedOn), FActing});
            ++FSummary.Contracts;
        }
        // The line for the contract signed this month. It gets no allocation; Stock needs its ID
        // to reserve a SIM card for it.
        const QString waitingLineNo = FServices.front().Prefix + QStringLiteral("5559100");
        FWaitingLineID = InsertLine(FServices.front(), waitingLineNo, FThisMonth);
        // Lines nobody holds: a cancelled one and the spares the orphaned calls arrive on.
        for (int l = 0; l < 4; ++l) {
            // Four lines, 0825559000 to 0825559003, that belong to no contract. Number and ID are
            // kept together for Calls, which builds the orphaned calls on them.
            const QString lineNo = FServices[0].Prefix + QStringLiteral("%1").arg(5559000 + l, 7, 10, QLatin1Char('0'));
            FSpareLines.push_back({lineNo, InsertLine(FServices[0], lineNo, FStart)});
        }
    }

    // How many lines of a service the k-th customer holds.
    static int LinesOf(std::size_t k, std::size_t Service, const TCustomer& C)
    {
        // The case numbers are positions in Catalogue's service table. Customer 0 has one
        // cellular, one fixed and one text message line; customer 1 has two cellular lines, one
        // data line and two extensions. A service added to the table without a case here would be
        // handed out like the extensions.
        switch (Service) {
        case 0: return 1 + int(k % 4);                     // cellular: everyone
        case 1: return k % 3 == 0 ? 1 : 0;                 // fixed line
        case 2: return k % 4 == 1 ? 1 : 0;                 // data
        // The condition reads as (k % 6 == 0 or prepaid) ? 1 : 0. The second half makes sure that
        // prepaid customers hold a text message line, which k % 6 alone would not give them: 5, 17
        // and 29 all leave 5.
        case 3: return k % 6 == 0 || C.Prepaid ? 1 : 0;    // text messages
        default: return k % 6 == 1 ? 2 : 0;                // hosted extensions
        }
    }

    // The line's number as a trigger number is entered: international, as the number entry writes it.
    static QString TriggerNoOf(const QString& LineNo) { return QStringLiteral("+27 (%1) %2").arg(LineNo.mid(1, 2), LineNo.mid(3)); }

    // Books the line under the supply service, not the one sold, and gives it the tariff type from
    // the same day. The ID has to be read before the tariff call that needs it. Used for contract
    // lines, the waiting line and the spares alike, so all of them enter the total of 137.
    int InsertLine(const TService& Service, const QString& LineNo, const QDate& Active)
    {
        // The trigger number is the line number without its leading zero in international form:
        // 0825550001 becomes +27 (82) 5550001. Received and active dates are the same day.
        FSql.ExecSQL(
            QStringLiteral("exec dbo.spInsertLine @ServiceID = ?, @LineNo = ?, @ReceivedDate = ?, @ActiveDate = ?, @triggerNo = ?, "
                           "@lastModifiedByContactID = ?"),
            {Service.InServiceID, LineNo, Iso(Active), Iso(Active), TriggerNoOf(LineNo), FActing});
        const int lineID = LastID("LineID", "Line");
        FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateLineTariffType @LineID = ?, @TariffTypeID = ?, @ActiveDate = ?"),
                     {lineID, Service.Tariff.TariffTypeID, Iso(Active)});
        ++FSummary.Lines;
        return lineID;
    }

    // ---- stock: a supplier and the offices' stock accounts; SIM cards and devices received,
    // moved to the customers, allocated to their contracts
    void Stock()
    {
        // The supplier and the stock rooms are rows of the Customer table too, told apart by their
        // customer type. They stay out of FCustomers, so the later steps give them no calls, bills
        // or tasks.
        TSampleRow supplier;
        supplier.Set("AcctName", QStringLiteral("Sample Devices Wholesale"));
        supplier.Set("AcctNo", QStringLiteral("SUPP01"));
        supplier.Set("CompanyID", FCompanyID);
        supplier.Set("OfficeID", FOfficeIDs[0]);
        supplier.Set("CreatedDT", Iso(FStart));
        const int supplierID = supplier.Insert(FDb, "Customer", "CustID");
        FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateCustType @CustID = ?, @CustTypeID = ?, @Selected = 1"),
                     {supplierID, HardwareSupplierType});
        for (int stock : {SimStock(), DeviceStock(0), DeviceStock(1), DeviceStock(2)})
            FSql.ExecSQL(QStringLiteral("insert or ignore into dbo.StockSupplier (StockID, CustID) values (?, ?)"), {stock, supplierID});
        // Runs parallel to FOfficeIDs: entry 0 is the stock room of the head office. The rest of
        // this step uses one office index for both.
        std::vector<int> stockAccounts;
        for (std::size_t o = 0; o < FOfficeIDs.size(); ++o) {
            TSampleRow account;
            account.Set("AcctName", QStringLiteral("Stock room %1").arg(o + 1));
            account.Set("AcctNo", QStringLiteral("STOCK%1").arg(o + 1));
            account.Set("CompanyID", FCompanyID);
            account.Set("OfficeID", FOfficeIDs[o]);
            account.Set("CreatedDT", Iso(FStart));
            stockAccounts.push_back(account.Insert(FDb, "Customer", "CustID"));
            FSql.ExecSQL(QStringLiteral("exec dbo.spUpdateCustType @CustID = ?, @CustTypeID = ?, @Selected = 1"),
                         {stockAccounts.back(), StockAccountType});
            FSql.ExecSQL(QStringLiteral("exec dbo.spSaveOfficeMainStockAccount @OfficeID = ?, @CustID = ?"),
                         {FOfficeIDs[o], stockAccounts.back()});
            for (int stock : {SimStock(), DeviceStock(0)})
                FSql.ExecSQL(QStringLiteral("insert into dbo.StockOfficeLevel (StockID, OfficeID, CompanyID, HoldLevel, ReorderLevel) "
                                            "values (?, ?, ?, 20, 10)"),
                             {stock, FOfficeIDs[o], FCompanyID});
        }
        // Receipts: one batch per stock type and office, a few spares left in each stock room.
        int serial = 0;
        std::map<int, std::vector<int>> received; // office index -> items, in order
        // Receives Count items of one stock type into an office's stock room and returns their
        // inventory IDs in the order of the serial numbers. The counter is shared by all batches,
        // so no serial number repeats, and the value it has reached also numbers the supplier's
        // invoice. Count has to be at least 1 for that number to differ from the last batch's; the
        // spares below see to it.
        const auto receive = [&](int Office, int StockID, int Count, Currency Cost) {
            QStringList items;
            QStringList serials;
            for (int i = 0; i < Count; ++i) {
                // SIM cards and devices differ by prefix but draw on the same counter. The first
                // SIM card is 8927100000001, and a device made as number 45 is SN700045.
                const QString s = StockID == SimStock() ? QStringLiteral("8927%1").arg(100000000 + ++serial)
                                                        : QStringLiteral("SN%1").arg(700000 + ++serial);
                serials << s;
                items << QStringLiteral("[\"%1\", \"\", null, []]").arg(s);
            }
            // All items go to the procedure in one call as a JSON array, one inner array per item
            // with its serial number first. For a single SIM card the text is [["8927100000001",
            // "", null, []]].
            FSql.ExecSQL(QStringLiteral("exec dbo.spImportInventoryItems @CompanyID = ?, @stockID = ?, @InvoiceNo = ?, @PurchaseDate = ?, "
                                        "@ActualCost = ?, @SrcCustID = ?, @DestCustID = ?, @contactID = ?, @DescID = 4, @Items = ?"),
                         {FCompanyID, StockID, QStringLiteral("SUP-%1").arg(serial), Iso(FStart), Money(Cost), supplierID,
                          stockAccounts[Office], FActing, QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']')});
            // The procedure's call returns no IDs here, so each is read back by its serial number.
            // Keeping the order of the serials lets the caller take items from the front and find
            // spares at the back.
            std::vector<int> ids;
            for (const QString& s : serials)
                ids.push_back(FSql.ExecSQLScalar(QStringLiteral("select InventoryID from dbo.Inventory where SerialNo = ?"), {s}).toInt());
            FSummary.InventoryItems += Count;
            return ids;
        };
        // Per office: what its customers hold, and spares.
        for (std::size_t o = 0; o < FOfficeIDs.size(); ++o) {
            // Pointers into FCustomers and its contracts, valid because nothing is added to either
            // during this step. Gathering customer by customer keeps the contracts of one customer
            // together, which the transfers below depend on.
            std::vector<std::pair<const TContract*, const TCustomer*>> contracts;
            int sims = 0;
            for (const TCustomer& c : FCustomers)
                if (c.OfficeID == FOfficeIDs[o])
                    for (const TContract& t : c.Contracts) {
                        contracts.push_back({&t, &c});
                        if (FServices[std::size_t(t.ServiceIndex)].HasSim)
                            sims += int(t.LineIDs.size());
                    }
            // One SIM card per line of a service that uses them, plus five. The head office needs
            // 39 and receives 44: index 39 goes to the waiting line, the last is written off and
            // three stay on the shelf. In the other offices four stay.
            std::vector<int> simItems = receive(int(o), SimStock(), sims + 5, Cents(1500));
            std::vector<int> devices[3];
            // Devices are counted per contract, not per line, with two to spare. The spares
            // guarantee that the last smartphone, which the branches send back as faulty below,
            // has not been given to a customer, and that a batch is not empty.
            for (int d = 0; d < 3; ++d) {
                int n = 0;
                for (const auto& [t, c] : contracts)
                    n += FServices[std::size_t(t->ServiceIndex)].Device == d ? 1 : 0;
                devices[d] = receive(int(o), DeviceStock(d), n + 2, Currency(d == 0 ? 3500 : d == 1 ? 900 : 600));
            }
            // One transfer per customer: its SIM cards and devices, then allocated to its contracts.
            std::size_t nextSim = 0, nextDevice[3] = {0, 0, 0};
            // A change of customer opens a new transfer. This works because a customer's contracts
            // stand next to each other in the list; in a mixed order the same customer would get
            // several transfers.
            const TCustomer* current = nullptr;
            int tran = 0;
            for (const auto& [t, c] : contracts) {
                if (c != current) {
                    current = c;
                    tran = NewTransfer(stockAccounts[o], c->CustID);
                }
                const TService& service = FServices[std::size_t(t->ServiceIndex)];
                std::vector<int> items;
                if (service.HasSim)
                    for (std::size_t l = 0; l < t->LineIDs.size(); ++l) {
                        // Cards are used up from the front. The loop asks for exactly as many as
                        // were counted above, so afterwards nextSim stands on the first spare.
                        const int sim = simItems[nextSim++];
                        // The link is stored on both sides: the item learns its line, and the line
                        // takes the item's serial number as its SIM card number. Changing one
                        // without the other would leave them in disagreement.
                        FSql.ExecSQL(QStringLiteral("update dbo.Inventory set LineID = ? where InventoryID = ?"), {t->LineIDs[l], sim});
                        FSql.ExecSQL(QStringLiteral("update dbo.Line set SimCardNo = (select SerialNo from dbo.Inventory where InventoryID "
                                                    "= ?) where LineID = ?"),
                                     {sim, t->LineIDs[l]});
                        items.push_back(sim);
                    }
                if (service.Device >= 0)
                    items.push_back(devices[service.Device][nextDevice[service.Device]++]);
                // Each item is first moved from the stock room to the customer and then allocated
                // to the contract, under the contract's own start date.
                for (int item : items) {
                    FSql.ExecSQL(
                        QStringLiteral(
                            "exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = ?, @InvTranID = ?, @EntityID = ?, @DescID = 4"),
                        {item, tran, c->EntityID});
                    FSql.ExecSQL(
                        QStringLiteral(
                            "exec dbo.spInsertInventoryAllocation @contractId = ?, @activeDate = ?, @description = ?, @inventoryId = ?"),
                        {t->ContractID, Iso(t->Active), QStringLiteral("Item %1").arg(item), item});
                }
            }
            // The SIM card of the line signed for this month, in the head office's stock room.
            if (o == 0) {
                // Needs the position that nextSim has after all contracts are served. The card
                // gets its line but no transfer and no allocation, so it stays in the stock room.
                FSql.ExecSQL(QStringLiteral("update dbo.Inventory set LineID = ? where InventoryID = ?"), {FWaitingLineID, simItems[nextSim]});
                FSql.ExecSQL(QStringLiteral("update dbo.Line set SimCardNo = (select SerialNo from dbo.Inventory where InventoryID = ?) "
                                            "where LineID = ?"),
                             {simItems[nextSim], FWaitingLineID});
            }
            // A device sent back faulty from one stock room to the head office's.
            if (o > 0) {
                // The last smartphone of the branch's batch goes to the head office under a
                // transfer of its own, marked faulty. The head office itself is left out, as it
                // would be sending to its own account.
                FSql.ExecSQL(QStringLiteral(
                                 "exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = ?, @InvTranID = ?, @DescID = 4, @Faulty = 1"),
                             {devices[0].back(), NewTransfer(stockAccounts[o], stockAccounts[0])});
            }
            // A spare SIM card lost in each stock room, written off.
            FSql.ExecSQL(QStringLiteral("exec dbo.spWriteOffInventory @InventoryIds = ?, @contactID = ?, @notes = ?, @timeStamped = ?, "
                                        "@WriteOffReasonId = 2"),
                         {QString::number(simItems.back()), FActing, QStringLiteral("Lost in the stock room"), Iso(FThisMonth)});
        }
    }

    // A transfer between two accounts under the engine's next transaction number.
    int NewTransfer(int From, int To)
    {
        // Creates just the heading of a movement; the callers add the items to the ID it returns.
        // The number comes from the procedure through an output parameter, so it must be read from
        // params after the call, and the value set here is merely the empty slot for it.
        std::vector<db::CommandParam> params{
            {.Name = QStringLiteral("InvTranNo"), .Type = db::FieldType::String, .Direction = db::ParamDirection::Output, .Size = 100}};
        db::CommandResult result;
        FDb.ExecProc(QStringLiteral("dbo.spGetTransactionNo"), params, result);
        FSql.ExecSQL(QStringLiteral("insert into dbo.InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID) values (?, ?, ?, ?)"),
                     {params[0].Value, From, To, FActing});
        return LastID("InvTranID", "InventoryTran");
    }

    // ---- billing runs: three closed months and the open one
    void BillingRuns()
    {
        FSql.ExecSQL(QStringLiteral("insert into dbo.AccountCodeGroup (Description) values ('Monthly billing')"));
        const int group = LastID("groupID", "AccountCodeGroup");
        // By reference, because the ID of the inserted row is written back into FRuns, where Calls
        // and Bills look for it.
        for (TRun& run : FRuns) {
            // The billing date is the month's last day plus five, so April is billed on 5 May.
            // Exactly one run, the open month, is current, and the other three are closed off.
            FSql.ExecSQL(QStringLiteral("insert into dbo.AccountCode (groupId, description, shortDesc, billingDate, isCurrent, closedOff) "
                                        "values (?, ?, ?, ?, ?, ?)"),
                         {group, QStringLiteral("Billing ") + run.From.toString(QStringLiteral("MMMM yyyy")),
                          // The short description reads as the month's first day with "/01" after it.
                          run.From.toString(QStringLiteral("yyyy/MM")), Iso(run.To.addDays(BilledAfterDays)), run.Closed ? 0 : 1,
                          run.Closed ? 1 : 0});
            run.AccID = LastID("accID", "AccountCode");
            ++FSummary.BillingRuns;
        }
    }

    // ---- calls: rated ones of every month on the customers' lines; unrated, unratable, late,
    // orphaned and written-off ones waiting in the consoles
    void Calls()
    {
        // The contract lines sorted by service, in the form the call generator takes. They come
        // from the customers' Contracts, so the waiting and spare lines are not among them. The
        // IMSI is a fixed start plus the line ID padded to ten digits, 15 in all and different for
        // every line.
        std::vector<std::vector<TSampleCallLine>> held(FServices.size()); // per service
        for (const TCustomer& c : FCustomers)
            for (const TContract& t : c.Contracts)
                for (std::size_t l = 0; l < t.LineIDs.size(); ++l)
                    held[t.ServiceIndex].push_back({.LineNo = t.LineNos[l],
                                                    .IMSI = QStringLiteral("65510%1").arg(t.LineIDs[l], 10, 10, QLatin1Char('0')),
                                                    .InServiceID = FServices[t.ServiceIndex].InServiceID,
                                                    .CompanyID = FCompanyID,
                                                    .OfficeID = c.OfficeID,
                                                    .LineID = t.LineIDs[l],
                                                    .CustID = c.CustID});
        // Takes lines and plan by value, so setting the run and call types here does not disturb
        // the lists the caller uses again. An empty AccID marks calls that belong to no billing
        // run.
        const auto add = [this](std::vector<TSampleCallLine> Lines, const QVariant& AccID, TSampleCallsPlan Plan) {
            for (TSampleCallLine& l : Lines)
                l.AccID = AccID;
            // Rated and waiting calls alike know their call type; spread over their span.
            Plan.VoiceCallTypeID = FVoiceCallTypeID;
            Plan.DataCallTypeID = FDataCallTypeID;
            Plan.SmsCallTypeID = FSmsCallTypeID;
            // Every call goes somewhere the rating knows, so the usage documents have rows.
            Plan.Destinations = FDestinations;
            // The spacing is 1.4 times an even spread, and at least 37 seconds. For 1260 calls in
            // a 30-day month, 2591999 / 1260 gives 2057, times 7 / 5 makes 2879 seconds. The inner
            // max avoids a division by zero when a service has no lines.
            Plan.StepSeconds = std::max(37, Plan.SpanSeconds / std::max(1, Plan.Count) * 7 / 5);
            // Two services' plans of one size make different calls.
            Plan.FirstValue = FSummary.Calls;
            AddSampleCalls(FDb, Lines, Plan);
            FSummary.Calls += Plan.Count;
        };
        // A closed month counts both its first and last day: 1 to 30 April is 29 + 1 = 30 days. In
        // the open one, on 17 May, there are 16 days, the 1st to the 16th. On the first of a month
        // the difference is 0 and one day is used, so the span stays positive.
        for (const TRun& run : FRuns) {
            // The open month has had its calls up to the day before today.
            const int days = run.Closed ? int(run.From.daysTo(run.To)) + 1 : std::max(1, int(run.From.daysTo(FToday)));
            // Fourteen calls a line in a closed month and six in the open one: the 90 cellular
            // lines make 1260 and 540.
            for (std::size_t s = 0; s < FServices.size(); ++s)
                add(held[s], run.AccID,
                    {.Count = int(held[s].size()) * (run.Closed ? 14 : 6),
                     .RateStatus = RatedStatus,
                     .From = Iso(run.From),
                     .SpanSeconds = days * 86400 - 1,
                     .OnlyKind = FServices[s].CallKind});
        }
        const TRun& open = FRuns.back();
        // One second less than the full days keeps the span from reaching the midnight that begins
        // the next day. The same is done for the monthly calls above.
        const int openSpan = std::max(1, int(open.From.daysTo(FToday))) * 86400 - 1;
        // Calls that wait for rating have no billing run yet, hence the empty AccID, and Bills
        // does not pick them up.
        add(held[0], {}, {.Count = 120, .RateStatus = UnratedStatus, .From = Iso(open.From), .SpanSeconds = openSpan});
        add(held[1], {},
            {.Count = 60, .RateStatus = UnratableStatus, .From = Iso(open.From), .SpanSeconds = openSpan, .OnlyKind = FServices[1].CallKind});
        // Late: made in the last days of the last closed month, received after it was billed.
        const TRun& last = FRuns[2];
        // With April as the last closed month, these start on 21 April and arrive 15 days after
        // they were made. The earliest arrives on 6 May, one day after the billing date of 5 May,
        // so all of them are late.
        add(held[0], last.AccID,
            {.Count = 90,
             .RateStatus = RatedStatus,
             .From = Iso(last.To.addDays(-9)),
             .SpanSeconds = 9 * 86400,
             .ReceivedAfterDays = BilledAfterDays + 10});
        // The spare lines' calls have no holder.
        std::vector<TSampleCallLine> spare;
        // Line and customer IDs are left at their defaults, which is what makes these calls
        // orphans. The number and an IMSI made from the line ID are still there, as a real record
        // would have them.
        for (const auto& [lineNo, lineID] : FSpareLines)
            spare.push_back({.LineNo = lineNo,
                             .IMSI = QStringLiteral("65510%1").arg(lineID, 10, 10, QLatin1Char('0')),
                             .InServiceID = FServices[0].InServiceID,
                             .CompanyID = FCompanyID,
                             .OfficeID = FOfficeIDs[0]});
        // Spread from the start of the last closed month to the end of yesterday, so both the
        // closed and the open month show orphans.
        add(spare, {},
            {.Count = 240,
             .RateStatus = OrphanedStatus,
             .From = Iso(last.From),
             .SpanSeconds = std::max(1, int(last.From.daysTo(FToday))) * 86400 - 1});
        const QString writtenOn = Iso(FToday.addDays(-1));
        // Rated, but without a billing run: the query in Bills asks for one, so calls that were
        // written off do not end up on an invoice.
        add(held[0], {},
            {.Count = 80,
             .RateStatus = RatedStatus,
             .From = Iso(open.From),
             .SpanSeconds = openSpan,
             .WrittenOff = true,
             .WriteOffDT = writtenOn,
             .WriteOffReason = QStringLiteral("Duplicate CDR"),
             .WriteOffFrom = QStringLiteral("Rated calls")});
        // Dated from the second closed month, and both written off and archived, to give the
        // archive something older to show.
        add(spare, {},
            {.Count = 40,
             .RateStatus = OrphanedStatus,
             .From = Iso(FRuns[1].From),
             .WrittenOff = true,
             .Archived = true,
             .WriteOffDT = writtenOn,
             .WriteOffReason = QStringLiteral("Line not ours"),
             .WriteOffFrom = QStringLiteral("Orphaned calls")});
    }

    // ---- bills: per closed month an invoice with its lines and VAT; the payments of the month
    // after; adjustments and credit notes. The first month's invoices that the next month's
    // payment settles in full are history, together with that payment, so that what the
    // statement leaves out adds up to nothing
    void Bills()
    {
        // The rated calls' customer costs, added up per customer and month.
        std::map<std::pair<int, int>, Currency> usage;
        {
            // The inner block ends the query before the first bill is written. Adding up happens
            // here in Currency, with the fractions of a cent kept; they are rounded once per
            // customer and month when the invoice is made.
            db::Query q;
            q.SetConnection(&FDb);
            q.SetSQL(QStringLiteral(
                "select CustID, AccID, CustomerCost from dbo.Calls where RateStatus = 1 and AccID is not null and CustID is not null"));
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                usage[{q.FieldByName(QStringLiteral("CustID")).AsInteger(), q.FieldByName(QStringLiteral("AccID")).AsInteger()}] +=
                    q.FieldByName(QStringLiteral("CustomerCost")).AsCurrency();
        }
        // Invoices and credit notes share the counter. The first month uses INV000001 to
        // INV000036; in the second, customer 0 gets INV000037 and right after it CRN000038.
        int invoiceNo = 0;
        std::map<int, Currency> owing; // the last invoice's total per customer
        // Months run on the outside, oldest first, and within a month the payment comes before the
        // invoice. The payment needs the previous month's total from owing, which the new invoice
        // then overwrites.
        for (std::size_t r = 0; r < FRuns.size(); ++r) {
            const TRun& run = FRuns[r];
            for (std::size_t k = 0; k < FCustomers.size(); ++k) {
                const TCustomer& c = FCustomers[k];
                // Every fifth customer pays half of each invoice.
                const bool paysHalf = k % 5 == 2;
                // The payment of the month before's invoice.
                if (r > 0 && owing.count(c.CustID)) {
                    // Half is rounded to cents, with half a cent going up. Customer 2 with three
                    // cellular lines owes 3 * (349.00 + 52.35) = 1204.05 before call charges; half
                    // is 602.025, paid as 602.03.
                    Currency paid = owing[c.CustID];
                    if (paysHalf)
                        paid = (paid * Currency(50) / Currency(100)).RoundHalfAway(2);
                    // Payments are negative and carry no VAT. Debit orders are dated the 1st, the
                    // others the 10th. The history flag must mirror the one on the first month's
                    // invoice further down: an invoice of T and a payment of -T leave the
                    // statement together, and hiding just one would shift the balance by T.
                    AddBill({.CustID = c.CustID,
                             .AccID = run.AccID,
                             .Kind = PaymentKind,
                             .Code = c.DebitOrder ? DebitOrderCode : BankTransferCode,
                             .Amount = -paid,
                             .Vat = Currency(),
                             .Date = run.From.addDays(c.DebitOrder ? 0 : 9),
                             .History = r == 1 && !paysHalf,
                             .Description = QStringLiteral("Payment, thank you"),
                             .Reference = QStringLiteral("PAY%1%2").arg(run.AccID).arg(c.CustID)});
                    // Charged once, in the last closed month, to the seven customers who pay half:
                    // 25.00 plus 3.75 VAT, dated the 21st.
                    if (paysHalf && r == 2)
                        AddBill({.CustID = c.CustID,
                                 .AccID = run.AccID,
                                 .Kind = AdjustmentKind,
                                 .Code = DebitAdjustmentCode,
                                 .Amount = Currency(25),
                                 .Vat = VatOf(Currency(25)),
                                 .Date = run.From.addDays(20),
                                 .Description = QStringLiteral("Late payment fee")});
                }
                // The open month takes payments for the last closed one but has no invoice of its
                // own yet.
                if (!run.Closed)
                    continue;
                // The month's invoice: the rental of each contract's lines and the calls.
                std::vector<TLine> lines;
                // One invoice line per contract, with the number of its phone lines as the
                // quantity, so a contract for two extensions reads 2 at 59.00.
                for (const TContract& t : c.Contracts) {
                    const TService& s = FServices[t.ServiceIndex];
                    lines.push_back(
                        {RentalStock(), s.Tariff.Name, QStringLiteral("Monthly line rental"), int(t.LineIDs.size()), s.Tariff.Rental});
                }
                // Billed in cents.
                const Currency calls = usage[{c.CustID, run.AccID}].RoundHalfAway(2);
                // Asking the map for a customer without calls creates a zero entry, so no usage
                // line is printed in that case.
                if (calls != Currency())
                    lines.push_back({CallChargeStock(), QStringLiteral("Usage ") + run.From.toString(QStringLiteral("MMMM yyyy")),
                                     QStringLiteral("Call charges"), 1, calls});
                const Currency total = AddInvoice(c, run, lines, QStringLiteral("INV%1").arg(++invoiceNo, 6, 10, QLatin1Char('0')),
                                                  InvoiceKind, r == 0 && !paysHalf);
                // Holds the invoice total including VAT and nothing else. Fees, credit notes and
                // goodwill credits do not change what is paid next month, and they remain in the
                // customer's balance.
                owing[c.CustID] = total;
                // A credit note for a dropped line in the second month; a goodwill credit in the third.
                if (r == 1 && k % 9 == 0)
                    AddInvoice(c, run,
                               {{CreditStock(), QStringLiteral("Dropped calls"), QStringLiteral("Service credit"), 1, Currency(40)}},
                               QStringLiteral("CRN%1").arg(++invoiceNo, 6, 10, QLatin1Char('0')), CreditNoteKind, false);
                // Customers 0, 7, 14, 21, 28 and 35 are credited 50.00 plus 7.50 VAT. Both amounts
                // are negated by hand, since AddBill writes signs as it gets them.
                if (r == 2 && k % 7 == 0)
                    AddBill({.CustID = c.CustID,
                             .AccID = run.AccID,
                             .Kind = AdjustmentKind,
                             .Code = CreditAdjustmentCode,
                             .Amount = -Currency(50),
                             .Vat = -VatOf(Currency(50)),
                             .Date = run.To.addDays(-3),
                             .Description = QStringLiteral("Goodwill credit")});
            }
        }
    }

    // Price is for one unit before VAT and positive, on credit notes too; AddInvoice applies the
    // sign.
    struct TLine {
        int StockID;
        QString Desc2, Description;
        int Qty;
        Currency Price;
    };
    // Amount excludes VAT and both are signed: what the customer owes is positive, what is
    // credited or paid negative. A payment has its full sum in Amount and zero VAT.
    struct TBill {
        int CustID = 0, AccID = 0, Kind = 0, Code = 0;
        Currency Amount, Vat;
        QDate Date;
        bool History = false;
        QString Description{}, Reference{}, InvNo{};
    };

    // The single way into the Bill table, for payments and adjustments as well as invoices, so the
    // totals and common columns are set in one place. The due date is 30 days after the
    // transaction, as the statement message promises. Amounts are stored as given; the caller is
    // responsible for the sign. Returns the ID that invoice lines need.
    int AddBill(const TBill& B)
    {
        TSampleRow row;
        row.Set("AccID", B.AccID);
        row.Set("AccTransID", B.Code);
        row.Set("BillTypeID", B.Kind);
        row.Set("Amount", Money(B.Amount));
        row.Set("VAT", Money(B.Vat));
        row.Set("CustID", B.CustID);
        row.Set("TransactionDate", Iso(B.Date));
        row.Set("DueDate", Iso(B.Date.addDays(30)));
        row.Set("Timestamped", IsoAt(B.Date, 9));
        row.Set("History", B.History ? 1 : 0);
        row.SetOptional("Description", B.Description);
        row.SetOptional("Reference", B.Reference);
        row.SetOptional("InvNo", B.InvNo);
        row.Set("UserID", FActing);
        // For the 36 customers this adds up to 233: 108 invoices, 108 payments, 4 credit notes, 7
        // late fees and 6 goodwill credits.
        ++FSummary.Bills;
        return row.Insert(FDb, "Bill", "BillID");
    }

    // An invoice or credit note with its lines, as the billing run writes them: each line holds
    // its unit price and the VAT of one unit (signed on a credit note), the bill the sums of
    // quantity times each; its total.
    Currency AddInvoice(const TCustomer& C, const TRun& Run, const std::vector<TLine>& Lines, const QString& No, int Kind, bool History)
    {
        // VAT is rounded for one unit and then multiplied, so that the bill equals the sum of its
        // printed lines. Two extensions at 59.00 give 118.00 and 2 * 8.85 = 17.70. Rounding the
        // VAT of the whole sum instead could differ from the lines by some cents.
        Currency excl, vat;
        for (const TLine& l : Lines) {
            excl += l.Price * l.Qty;
            vat += VatOf(l.Price) * l.Qty;
        }
        // Turns both the bill and its lines negative for a credit note, while the quantity stays
        // positive. The 40.00 credit is stored as -40.00 with -6.00 VAT.
        const int sign = Kind == CreditNoteKind ? -1 : 1;
        const int bill = AddBill({.CustID = C.CustID,
                                  .AccID = Run.AccID,
                                  .Kind = Kind,
                                  .Code = Kind == CreditNoteKind ? CreditNoteCode : InvoiceCode,
                                  .Amount = excl * sign,
                                  .Vat = vat * sign,
                                  .Date = Run.To,
                                  .History = History,
                                  .Description = (Kind == CreditNoteKind ? QStringLiteral("Credit note ") : QStringLiteral("Invoice ")) +
                                                 Run.From.toString(QStringLiteral("MMMM yyyy")),
                                  .Reference = C.AcctNo,
                                  .InvNo = No});
        // Comes after the bill, because each line refers to its ID.
        for (const TLine& l : Lines)
            FSql.ExecSQL(QStringLiteral(
                             "insert into dbo.Invoice (BillID, StockID, Desc2, Description, Qty, Price, VAT) values (?, ?, ?, ?, ?, ?, ?)"),
                         {bill, l.StockID, l.Desc2, l.Description, l.Qty, Money(l.Price * sign), Money(VatOf(l.Price) * sign)});
        // Returned without the sign, so a credit note gives a positive total too. Bills uses the
        // result for invoices alone, as the sum to be paid next month.
        return excl + vat;
    }

    // ---- what the reseller tracks of each customer's cellular service
    void UsageTracking()
    {
        // Writes a row for every contract in the list, whichever service it is for. The signing
        // date repeats the formula of LinesAndContracts, nine days per customer plus 14, and has
        // to follow it if that changes; installation is a week later.
        for (std::size_t k = 0; k < FCustomers.size(); ++k) {
            const TCustomer& c = FCustomers[k];
            for (const TContract& t : c.Contracts) {
                // Estimated as if the customer had one more line than it has. Two cellular lines
                // give 349 * 3 = 1047, and the average turnover is put 0 to 40 below that,
                // depending on k % 5: 1037 for customer 1.
                const Currency estimate = FServices[t.ServiceIndex].Tariff.Rental * int(t.LineIDs.size() + 1);
                FSql.ExecSQL(
                    QStringLiteral(
                        "insert into dbo.CustomerTracking_Usage (CustID, ServiceID, AvgTurnover, EstimatedTurnover, LastModifiedDate, "
                        "LastModifiedByContactID, SignedDate, InstalledDate, ServiceLevelAgreement, OwnerContactID, minBillingAmount) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {c.CustID, FServices[t.ServiceIndex].ID, Money(estimate - Currency(int(k % 5) * 10)), Money(estimate), Iso(FThisMonth),
                     FActing, Iso(FStart.addDays(int(k) * 9 + 14)), Iso(FStart.addDays(int(k) * 9 + 21)), 99.5, c.OwnerID,
                     Money(FServices[t.ServiceIndex].Tariff.Rental)});
            }
        }
    }

    // ---- what the import received per supply service and day, and which days are complete
    void CdrImportStatistics()
    {
        // Counted from the calls themselves, so it must run after Calls to agree with them.
        // Grouping by the day received as well as the day made gives late calls rows of their own.
        // Whatever does not have rate status 1 counts as pending.
        FSql.ExecSQL(QStringLiteral(
            "insert into dbo.CdrImportStat (InServiceID, CallDate, ReceivedDate, NoCalls, UsageMinutes, RatedCalls, PendingCalls, "
            "InboundCost) "
            "select InServiceID, date(CallDateTime) || 'T00:00:00.000', date(ReceivedDate) || 'T00:00:00.000', count(*), sum(Minutes), "
            "sum(case when RateStatus = 1 then 1 else 0 end), sum(case when RateStatus = 1 then 0 else 1 end), sum(SupplierCost) "
            "from dbo.Calls group by InServiceID, date(CallDateTime), date(ReceivedDate)"));
        for (const TService& s : FServices) {
            FSql.ExecSQL(
                QStringLiteral(
                    "insert into dbo.InServiceCdrImportSetting (InServiceID, ServiceIncompleteDropPercent, ContractAlertableDropPercent, "
                    "AcceptableTimeLagDays, EnableSupplierAlerts, ProviderName, ProviderEmail) values (?, 30, 50, 3, 1, ?, ?)"),
                {s.InServiceID, QStringLiteral("Sample Network Operations"), QStringLiteral("cdr-desk@sample-network.example")});
            // Covers the last closed month and the open one up to yesterday, as today's import
            // cannot be complete yet.
            for (QDate d = FRuns[2].From; d < FToday; d = d.addDays(1)) {
                // The 11th and the 22nd of a month are incomplete. They get a reason and no
                // completion time; the other days are completed at 06:00 on the following day.
                const bool complete = d.day() % 11 != 0;
                FSql.ExecSQL(
                    QStringLiteral(
                        "exec dbo.spSaveInServicesCDRStat @InServiceID = ?, @CallDate = ?, @Complete = ?, @reason = ?, @CompleteDT = ?"),
                    {s.InServiceID, Iso(d), complete ? 1 : 0, complete ? QString() : QStringLiteral("Files of the afternoon missing"),
                     complete ? QVariant(IsoAt(d.addDays(1), 6)) : QVariant()});
            }
        }
    }

    // ---- tasks of the staff about the customers, with notes; history items of the workbench
    void Tasks()
    {
        const struct {
            const char* Category;
            const char* Sub[2];
        } categories[] = {{"Customer service", {"Query", "Complaint"}},
                          {"Technical", {"Installation", "Fault"}},
                          {"Billing", {"Invoice query", "Debit order"}}};
        // Six IDs in the order of the table above. The first, Query, is also used for the welcome
        // calls at the end; the sub-category for communications is left out on purpose of the
        // rotation, as it is not added here.
        std::vector<int> subs;
        for (const auto& c : categories) {
            FSql.ExecSQL(QStringLiteral("insert into dbo.TaskCategory (description) values (?)"), {QString::fromLatin1(c.Category)});
            const int category = LastID("TaskCategoryID", "TaskCategory");
            for (const char* s : c.Sub) {
                FSql.ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (taskCategoryId, description) values (?, ?)"),
                             {category, QString::fromLatin1(s)});
                subs.push_back(LastID("TaskSubCategoryID", "TaskSubCategory"));
            }
        }
        // What the program writes on a customer after sending it documents or messages goes under its own
        // sub-category, which the setting names.
        FSql.ExecSQL(QStringLiteral("insert into dbo.TaskCategory (description) values ('Communications')"));
        FSql.ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (taskCategoryId, description) values (?, 'Sent to the customer')"),
                     {LastID("TaskCategoryID", "TaskCategory")});
        // Removed first, so that one row with this name is left whether or not the setting
        // existed. The new value is the sub-category inserted just above, stored as text.
        FSql.ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'CustHistSubCatIDReportDone'"));
        FSql.ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('CustHistSubCatIDReportDone', ?)"),
                     {QString::number(LastID("TaskSubCategoryID", "TaskSubCategory"))});
        const QVariant priority = FSql.ExecSQLScalar(QStringLiteral("select min(PriorityID) from dbo.Priority where PriorityID <> 17"));
        const char* const subjects[] = {"Add a line for a new employee", "Query on last month's invoice", "Handset not charging",
                                        "Move the office line",          "Change the debit order day",    "Roaming for a trip abroad"};
        const int statuses[] = {TaskNotStarted, TaskInProgress, TaskWaiting, TaskComplete};
        // Forty tasks go round the first 18 customers, so the first four have three tasks each and
        // the other fourteen have two. The remaining customers have none, apart from the welcome
        // calls.
        for (int t = 0; t < 40; ++t) {
            const TCustomer& c = FCustomers[std::size_t(t % 18)];
            // The last few are this week's and still open, so that the workbench's history shows them.
            const bool recent = t >= 36;
            // Pick is called for the 36 older tasks only. Another call placed before or between
            // these would shift the sequence and change the statuses that follow.
            const int status = recent ? TaskInProgress : statuses[Pick(4)];
            // The older tasks are two days apart, from 80 to 10 days ago; the last four fall on
            // the last three days and today. A task can be complete only among the older ones, so
            // its completion three days after creation is already past.
            const QDate created = recent ? FToday.addDays(t - 39) : FToday.addDays(t * 2 - 80);
            TSampleRow row;
            row.Set("Subject", QString::fromLatin1(subjects[t % std::size(subjects)]));
            row.Set("CreatorContactID", FStaffIDs[t % 2]);
            row.Set("CreatedDT", IsoAt(created, 8 + t % 9));
            row.Set("DueDT", Iso(created.addDays(7)));
            if (status == TaskComplete)
                row.Set("CompletedDT", IsoAt(created.addDays(3), 15));
            row.Set("StatusID", status);
            row.Set("PriorityID", priority);
            row.Set("TaskSubCategoryID", subs[std::size_t(t) % subs.size()]);
            row.Set("ownerID", FStaffIDs[t % FStaffIDs.size()]);
            row.Set("OUTServiceID", FServices[std::size_t(t) % FServices.size()].ID);
            row.Set("ReferenceNo", QStringLiteral("T%1").arg(1000 + t));
            row.Set("CreatorNote", QStringLiteral("%1 asked for this on the phone.").arg(c.Name));
            const int task = row.Insert(FDb, "Task", "TaskID");
            FSql.ExecSQL(QStringLiteral("insert into dbo.TaskCust (TaskID, CustID) values (?, ?)"), {task, c.CustID});
            // Tasks with an even number get one note, the odd ones a second as a follow-up, a day
            // later and by the next member of staff.
            for (int n = 0; n <= t % 2; ++n)
                FSql.ExecSQL(QStringLiteral(
                                 "insert into dbo.TaskNote (TaskID, Subject, Detail, creatorContactID, CreatedDT) values (?, ?, ?, ?, ?)"),
                             {task, n == 0 ? QStringLiteral("Called the customer") : QStringLiteral("Follow-up"),
                              n == 0 ? QStringLiteral("Explained the next steps; the customer agreed.")
                                     : QStringLiteral("Waiting for the signed form."),
                              FStaffIDs[(t + n) % FStaffIDs.size()], IsoAt(created.addDays(n + 1), 10)});
            ++FSummary.Tasks;
        }
        // Every third customer has a welcome call six days after signing: 20 days on this scale
        // against 14. The twelve items count as tasks, which makes 52 in the summary.
        for (std::size_t k = 0; k < FCustomers.size(); k += 3) {
            FSql.ExecSQL(QStringLiteral("exec dbo.spInsertHistoryItem @Subject = 'Welcome call', @CreatorID = ?, @CreatedDateTime = ?, "
                                        "@TaskSubCategoryID = ?, @CreatorNote = ?, @CustomerID = ?"),
                         {FStaffIDs[0], IsoAt(FStart.addDays(int(k) * 9 + 20), 11), subs[0],
                          QStringLiteral("Welcomed %1 and explained the first invoice.").arg(FCustomers[k].Name), FCustomers[k].CustID});
            ++FSummary.Tasks;
        }
    }

    db::Connection& FDb;
    TSampleSql FSql;
    // A reference to the caller's callback, not a copy; a temporary passed to the constructor
    // would be gone by the time Build runs.
    const TSampleStep& FOnStep;
    std::mt19937 FRng;
    TSampleSummary FSummary;
    QDate FToday, FThisMonth, FStart;
    // Four months, oldest first, the open one last.
    std::vector<TRun> FRuns;
    // QVariant instead of int so that a missing row stays null when the value is bound to later
    // statements.
    QVariant FActing, FChargeInterestID;
    int FGoodStandingID = 0, FFutureStatusID = 0, FNewLineReasonID = 0;
    int FWaitingLineID = 0; // of the contract signed this month; its SIM card is still in stock
    int FVoiceCallTypeID = 0, FDataCallTypeID = 0, FSmsCallTypeID = 0;
    std::vector<TSampleDestination> FDestinations; // the rating locations, with their places and codes
    int FCountryID = 0, FCompanyID = 0, FActiveStatusID = 0, FOtherStatusID = 0, FBankID = 0;
    std::vector<int> FOfficeIDs, FStaffIDs, FStockIDs;
    // In the order of Catalogue's table. Contracts refer to entries by position, so nothing may be
    // inserted in the middle or removed.
    std::vector<TService> FServices;
    std::vector<TCustomer> FCustomers;
    std::vector<std::pair<QString, int>> FSpareLines;
};

} // namespace

// Each arg() fills the lowest-numbered marker left, so the calls must follow the order of the
// sentence. The values are plain numbers and cannot bring in new markers. With nine counts the
// text uses %1 to %9.
QString TSampleSummary::Text() const
{
    return QStringLiteral("%1 customers, %2 persons, %3 lines, %4 contracts, %5 stock items, %6 billing runs, %7 bills, %8 calls, %9 tasks")
        .arg(Customers)
        .arg(Persons)
        .arg(Lines)
        .arg(Contracts)
        .arg(InventoryItems)
        .arg(BillingRuns)
        .arg(Bills)
        .arg(Calls)
        .arg(Tasks);
}

// True as soon as there is one customer besides the house customer; an empty table gives false. A
// loaded sample counts as well, so the load cannot be repeated on top of itself.
bool HoldsOwnCustomers(db::Connection& Db)
{
    return TSampleSql{Db}.ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer where CustID <> ?"), {HouseCustID}).toInt() > 0;
}

// All or nothing: either the complete sample is committed and its totals returned, or the database
// is left as it was and the exception reaches the caller. A refusal takes the same path as a
// failing statement or callback, by way of the rollback.
TSampleSummary LoadSampleBackOffice(db::Connection& Db, const TSampleStep& OnStep)
{
    Db.StartTransaction();
    try {
        // Checked inside the transaction: nothing comes between the check and the rows.
        if (HoldsOwnCustomers(Db))
            throw rtl::Exception(SampleRefusedText);
        TSampleBuilder builder(Db, OnStep);
        const TSampleSummary made = builder.Build();
        // Inside the try block, so a commit that throws is followed by a rollback as well.
        Db.Commit();
        return made;
    } catch (...) {
        // Rolls back first and then passes the original exception on with its type intact, so the
        // caller can tell a refusal from another error.
        Db.Rollback();
        throw;
    }
}

} // namespace orvosample
