/*
 * Fills lists for a usage tracking console: three filter lists and a usage tree of total, office,
 * person, account code and outbound service. The simple loaders copy records or services into the
 * caller's list. The usage loader makes a single pass over the records, opening a new group row
 * whenever an ID differs from the open group's and writing a group's sums into its cells when that
 * group ends. Both tree-building loaders therefore rely on the records of one group arriving
 * together. The loaders empty the list first, so a failed read does not leave old entries behind.
 */
#include "dm_UsageTrackerConsole.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using db::FieldType;

namespace UsageTrackerParam {
const QString ContactTypeID = QStringLiteral("contactTypeID");
const QString FilterOfficeIDs = QStringLiteral("FilterOfficeIDs");
const QString FilterContactIDs = QStringLiteral("FilterContactIDs");
const QString FilterAccIDs = QStringLiteral("FilterAccIDs");
const QString FilterOutServiceIDs = QStringLiteral("FilterOutServiceIDs");

// Closes the data set when the scope ends, also when an exception passes through. It holds only a
// reference, so the data set must outlive it.
struct TCloseTrackerQuery {
    db::DataSet& DataSet;
    ~TCloseTrackerQuery() { DataSet.Close(); }
};

// The list must be one whose Add creates items that support IIDStringWithSubItems, as the new item
// is cast to that interface before its ID and text are set.
IIDStringWithSubItemsPtr AddEntry(IOwnedItemList& List, int ID, const QString& Text)
{
    const auto item = IntfCast<IIDStringWithSubItems>(List.Add());
    item->setIdDescription(ID, Text);
    return item;
}

IIDStringWithSubItemsPtr AddChild(const IIDStringWithSubItemsPtr& Parent, int ID, const QString& Text)
{
    const IIDStringWithSubItemsPtr child = Parent->AddSubItem();
    child->setIdDescription(ID, Text);
    return child;
}

// "%16.2n" and "%10.0n": thousands separated, right-aligned.
QString Padded(double Value, const char* Format, int Width)
{
    // Padded(1234.5, "#,##0.00", 16) gives "1,234.50" with eight spaces in front. rightJustified
    // does not cut longer text, so a very large number widens the cell instead of losing digits.
    return rtl::FormatFloat(QLatin1String(Format), Value).rightJustified(Width);
}

// The three cells of a row (the group rows leave "Sites" empty).
void SetCells(const IIDStringWithSubItemsPtr& Row, const QString& Sites, const QString& Minutes, const QString& Turnover)
{
    // Cells are found by position, so the order is fixed as sites, minutes, turnover, and an
    // unused cell is added as empty text to keep the later ones in place. Clearing first means a
    // second call replaces the cells.
    const IOwnedItemListPtr cells = Row->GetSubItems();
    cells->Clear();
    for (const QString& text : {Sites, Minutes, Turnover})
        IntfCast<IIdentityDescription>(cells->Add())->setDescription(text);
}

// A level's running total.
struct TLevelData {
    // The ID alone does not tell whether a group is open; a null Row does. The loader tests Row
    // first, so a record whose ID really is -1 still opens its group.
    int ID = -1;
    IIDStringWithSubItemsPtr Row;
    int Clients = 0;
    long double Usage = 0;
    rtl::Currency Turnover;

    void Add(int AClients, long double AUsage, rtl::Currency ATurnover)
    {
        Clients += AClients;
        Usage += AUsage;
        Turnover += ATurnover;
    }
    // The row gets its sums; the level starts again.
    void Close()
    {
        // Without a Row there are no cells to write, so closing a level that was never opened, or
        // closing it twice, does no harm. The reset also drops Row, which makes the next record
        // open a new group.
        if (Row)
            SetCells(Row, QString(), Padded(double(Usage), "#,##0.00", 16), rtl::FormatCurr(QStringLiteral("#,##0.00"), Turnover));
        *this = TLevelData();
    }
};
} // namespace UsageTrackerParam

TdmUsageTrackerConsole::TdmUsageTrackerConsole()
{
    using namespace UsageTrackerParam;
    const QString drmq = QStringLiteral("DRMQ");
    qryAccountCodes = AddQuery(QStringLiteral("qryAccountCodes"), QStringLiteral("exec dbo.spViewUsageTrackableAccountCodes"), {}, drmq);
    // Office and contact are fixed in the text; the contact type is the only value the caller can
    // vary.
    qryFilterDetail = AddQuery(QStringLiteral("qryFilterDetail"),
                               QStringLiteral("exec dbo.spViewFilterDetailForUageTrackingConsole @OfficeID = -2, @contactID = -2, "
                                              "@contactTypeID = :contactTypeID"),
                               {{ContactTypeID, FieldType::Integer}}, drmq);
    // The four filters are declared as memo parameters, as each carries a list of IDs in one text.
    qryUsageTracking = AddQuery(QStringLiteral("qryUsageTracking"),
                                QStringLiteral("exec dbo.spViewUsageTrackingForConsoleExpanded @contactTypeID = :contactTypeID, "
                                               "@FilterOfficeIDs = :FilterOfficeIDs, @FilterContactIDs = :FilterContactIDs, "
                                               "@FilterAccIDs = :FilterAccIDs, @FilterOutServiceIDs = :FilterOutServiceIDs"),
                                {{ContactTypeID, FieldType::Integer},
                                 {FilterOfficeIDs, FieldType::Memo},
                                 {FilterContactIDs, FieldType::Memo},
                                 {FilterAccIDs, FieldType::Memo},
                                 {FilterOutServiceIDs, FieldType::Memo}},
                                drmq);
}

QString TdmUsageTrackerConsole::GrowthText(std::optional<double> Growth)
{
    // No value means that growth is unknown, which is kept apart from zero growth: the first reads
    // "(n/a)", the second "(0.0%)".
    if (!Growth)
        return QStringLiteral("(n/a)");
    // A minus sign comes from the formatted number, but a plus has to be added: 12.34 gives
    // "(+12.3%)" and -5 gives "(-5.0%)". The sign is chosen before rounding, so 0.04 reads
    // "(+0.0%)".
    return QStringLiteral("(") + (*Growth > 0 ? QStringLiteral("+") : QString()) +
           rtl::FormatFloat(QStringLiteral("#,##0.0"), *Growth).trimmed() + QStringLiteral("%)");
}

void TdmUsageTrackerConsole::LoadUsageTrackableAccountCodes(IOwnedItemList& List)
{
    List.Clear();
    db::Query& q = *qryAccountCodes;
    q.Close();
    // Created before Open, so that the query is closed even if opening it or reading a record
    // throws.
    UsageTrackerParam::TCloseTrackerQuery closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        UsageTrackerParam::AddEntry(List, q.FieldByName(QStringLiteral("accID")).AsInteger(),
                                    q.FieldByName(QStringLiteral("Description")).AsString());
}

void TdmUsageTrackerConsole::LoadOfficeAndUserFilters(IOwnedItemList& List, int ContactType)
{
    List.Clear();
    db::Query& q = *qryFilterDetail;
    q.Close();
    q.ParamByName(UsageTrackerParam::ContactTypeID).SetAsInteger(ContactType);
    UsageTrackerParam::TCloseTrackerQuery closer{q};
    q.Open();
    IIDStringWithSubItemsPtr office;
    for (q.First(); !q.Eof(); q.Next()) {
        const int officeID = q.FieldByName(QStringLiteral("OfficeID")).AsInteger();
        // Only the previous record's office is compared. Office IDs 3, 3, 5 give two entries, the
        // first with two people, but 3, 5, 3 would give office 3 two separate entries.
        if (!office || office->getId() != officeID)
            office = UsageTrackerParam::AddEntry(List, officeID, q.FieldByName(QStringLiteral("Office")).AsString());
        UsageTrackerParam::AddChild(office, q.FieldByName(QStringLiteral("ContactID")).AsInteger(),
                                    q.FieldByName(QStringLiteral("PersonName")).AsString());
    }
}

void TdmUsageTrackerConsole::LoadOutboundServices(IOwnedItemList& List)
{
    List.Clear();
    // A local list that goes away on return; its IDs and descriptions are copied into entries of
    // the caller's list.
    TOrvoIDStringList services;
    TOrvoServices().GetServices(false, services, true, -1);
    for (int i = 0; i < services.Count(); ++i)
        UsageTrackerParam::AddEntry(List, services.GetObjectID(i), services.GetDescriptionValue(i));
}

// The four filter texts share one type and their order here differs from that of the procedure's
// parameters, so a mix-up at the call compiles. Inside, they are bound by name.
void TdmUsageTrackerConsole::LoadUsageTrackingForConsole(int ContactType, const QString& OfficeIDs, IOwnedItemList& List,
                                                         const QString& OutServiceIDs, const QString& AccIDs, const QString& ContactIDs)
{
    using namespace UsageTrackerParam;
    List.Clear();
    TLevelData total, office, person, account;
    // Added before the query runs, so a result without records still shows "Total Usage", with
    // 0.00 for minutes and turnover once it is closed at the end.
    total.Row = AddEntry(List, -1, QStringLiteral("Total Usage"));
    db::Query& q = *qryUsageTracking;
    q.Close();
    q.ParamByName(ContactTypeID).SetAsInteger(ContactType);
    q.ParamByName(FilterOfficeIDs).SetAsString(OfficeIDs);
    q.ParamByName(FilterContactIDs).SetAsString(ContactIDs);
    q.ParamByName(FilterAccIDs).SetAsString(AccIDs);
    q.ParamByName(FilterOutServiceIDs).SetAsString(OutServiceIDs);
    TCloseTrackerQuery closer{q};
    q.Open();
    int serviceID = -1;
    // Keeps a null growth as "no value" so that GrowthText can show it as "(n/a)" and not as a
    // figure.
    const auto growth = [&q](const char* Name) -> std::optional<double> {
        const db::Field& f = q.FieldByName(QLatin1String(Name));
        return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
    };
    for (q.First(); !q.Eof(); q.Next()) {
        const auto id = [&q](const char* Name) { return q.FieldByName(QLatin1String(Name)).AsInteger(); };
        const auto text = [&q](const char* Name) { return q.FieldByName(QLatin1String(Name)).AsString(); };
        // A new office ends the person and account below it as well. If contact 7 is the last in
        // one office and the first in the next, the closed person level has no Row, so the contact
        // gets a new row under the new office instead of adding to the old one.
        if (!office.Row || office.ID != id("OfficeID")) {
            account.Close();
            person.Close();
            office.Close();
            office.ID = id("OfficeID");
            office.Row = AddChild(total.Row, office.ID, text("Office"));
            // Forgets the last service, so that the same service under the new group gets a row of
            // its own. The person and account branches do this for the same reason.
            serviceID = -1;
        }
        if (!person.Row || person.ID != id("contactID")) {
            account.Close();
            person.Close();
            person.ID = id("contactID");
            person.Row = AddChild(office.Row, person.ID, text("contactName"));
            serviceID = -1;
        }
        // Runs for a new account code and also after either branch above, since both have closed
        // the account level and left it without a Row.
        if (!account.Row || account.ID != id("AccID")) {
            account.Close();
            account.ID = id("AccID");
            account.Row = AddChild(person.Row, account.ID, text("AccountCode"));
            serviceID = -1;
        }
        IIDStringWithSubItemsPtr service;
        if (serviceID != id("OutServiceID")) {
            serviceID = id("OutServiceID");
            service = AddChild(account.Row, serviceID, text("OutBoundService"));
        }
        const int clients = id("Clients");
        const double usage = q.FieldByName(QStringLiteral("Usage")).AsFloat();
        const rtl::Currency turnover = q.FieldByName(QStringLiteral("Turnover")).AsCurrency();
        // Growth comes from the record itself and is shown on service rows only; group rows show
        // just their sums.
        if (service)
            SetCells(service, Padded(clients, "#,##0", 10) + GrowthText(growth("ClientsGrowth")),
                     Padded(usage, "#,##0.00", 16) + GrowthText(growth("UsageGrowth")),
                     rtl::FormatCurr(QStringLiteral("#,##0.00"), turnover) + GrowthText(growth("TurnoverGrowth")));
        // Each record is added to all four levels directly, so no level passes its sum up when it
        // closes. Usage of 10 and 5 under one account and 2.5 under the next gives accounts of
        // 15.00 and 2.50 and a person of 17.50.
        for (TLevelData* level : {&office, &person, &account, &total})
            level->Add(clients, usage, turnover);
    }
    // The loop closes a group only when a later record starts another, so the last account, person
    // and office are still open here and would be left without figures. The total spans all
    // records and is closed only now.
    account.Close();
    person.Close();
    office.Close();
    total.Close();
}
