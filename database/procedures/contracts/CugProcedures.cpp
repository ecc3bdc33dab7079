// The closed user groups. An account belongs to the group in which it has a
// ticked (Selected) membership; it may belong to one group at a time. The
// group of a customer lists every member account with every active CUG
// service; a service row is flagged HasUnchargedContract while the account
// has an active contract of that service without the "VAS CUG Charge" stock
// among its charges. The save document is read without expanding entities
// (a document holding a DOCTYPE or an '&' is refused), bounded in size and
// items, holds each account's service once, and every attribute is checked
// before anything is written.
#include "CugDatabase.h"
#include "ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <QXmlStreamReader>
#include <optional>
#include <vector>

using namespace dbengine;
using namespace dbengine::proc;

namespace cugproc {

// ?1 the group (NULL for none), ?2 the server time, ?3 the account asked
// about; members are ?3 plus, with MembersToo, every ticked member of ?1.
QString GroupRowsSql(bool MembersToo)
{
    // The cross join pairs each chosen account with each active CUG service, and the left join
    // adds the stored membership where there is one. Two accounts and three services give six
    // rows; a pair that was never stored has a null id and Selected 0. With ?1 null the left join
    // matches nothing, and DifferentGroup is 1 for a ticked membership of whatever group; with ?1
    // = 5 it is 1 only for a ticked one outside group 5. The account asked about sorts first.
    return QStringLiteral(
               "select c.AcctNo, c.AcctName, "
               "case when exists (select 1 from dbo.CustCug o where o.custID = c.CustID and o.Selected = 1 "
               "and (?1 is null or o.DescriptionId <> ?1)) then 1 else 0 end as DifferentGroup, "
               "?1 as descriptionId, c.CustID as custID, s.Description as Service, m.id as id, s.serviceID as ServiceId, "
               "coalesce(m.Selected, 0) as Selected, "
               "case when exists (select 1 from dbo.Contract k where k.CustID = c.CustID and k.OutServiceID = s.serviceID "
               "and k.ActiveDate <= ?2 and (k.DisconDate is null or k.DisconDate > ?2) "
               "and not exists (select 1 from dbo.ContractCharge ch join dbo.Stock st on st.stockID = ch.StockID "
               "where ch.ContractID = k.ContractID and st.description = 'VAS CUG Charge')) then 1 else 0 end "
               "as HasUnchargedContract "
               "from dbo.Customer c cross join dbo.Service s "
               "left join dbo.CustCug m on m.DescriptionId = ?1 and m.custID = c.CustID and m.ServiceId = s.serviceID "
               "where s.cug = 1 and coalesce(s.isActive, 1) = 1 and (c.CustID = ?3%1) "
               "order by case when c.CustID = ?3 then 0 else 1 end, c.AcctNo, c.CustID, s.Description, s.serviceID")
        .arg(MembersToo ? QStringLiteral(" or c.CustID in (select custID from dbo.CustCug where DescriptionId = ?1 and Selected = 1)")
                        : QString());
}

// Types are stated for the columns that are computed, come from a parameter, or can be null
// through the left join. Both group views return the same columns and share this list.
const ColumnTypes GroupRowTypes = {IntColumn("DifferentGroup"), IntColumn("descriptionId"), IntColumn("id"),
                                   BitColumn("Selected"), BitColumn("HasUnchargedContract")};

// One membership as the client sends it. ParseDocument fills in every field, so the -1 defaults do
// not outlive parsing unless the document itself holds -1. An id above 0 names a stored row; 0 or
// less makes MembershipOf look for the row by group, account and service.
struct TCugItem {
    int id = -1;
    int custId = -1;
    int serviceId = -1;
    bool selected = false;
};

// One save request: a single group and the memberships to change in it. Items carry no group of
// their own, so each is checked and written against DescriptionId.
struct TCugDocument {
    int DescriptionId = -1;
    std::vector<TCugItem> Items;
};

// Callers carry on after a call to this as if the refused case were gone, without a return of
// their own, so RaiseError must leave by throwing. Returning from a noreturn function would be
// undefined behaviour.
[[noreturn]] void Refuse(ProcContext& c, const QString& Message) { c.RaiseError(Message); }

// Reads one required integer attribute. A missing attribute and an unreadable one get different
// messages, and neither falls back to a default that could be taken for a real ID.
int IntAttribute(ProcContext& c, const QXmlStreamAttributes& Attributes, const QString& Element, const QString& Name)
{
    // The pattern admits an optional minus and one to ten digits, so an empty text, a plus sign or
    // a space is refused, although toInt alone would accept some of these.
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!Attributes.hasAttribute(Name))
        Refuse(c, QStringLiteral("The CUG document's <%1> has no %2 attribute.").arg(Element, Name));
    const QString text = Attributes.value(Name).toString();
    bool ok = false;
    // Ten digits can still exceed an int: 2147483647 is read, while 9999999999 matches the pattern
    // but makes toInt clear ok. Without a match toInt is not called and ok stays false, so one
    // test below covers both cases.
    const int value = integer.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok)
        Refuse(c, QStringLiteral("The CUG document's %1 attribute of <%2> is not an integer: \"%3\".").arg(Name, Element, text));
    return value;
}

// A misspelt attribute is reported instead of being passed over. The comparison uses the qualified
// name, so a prefixed "x:id" does not count as "id".
void RefuseOtherAttributes(ProcContext& c, const QXmlStreamAttributes& Attributes, const QString& Element, const QStringList& Allowed)
{
    for (const QXmlStreamAttribute& a : Attributes)
        if (!Allowed.contains(a.qualifiedName().toString()))
            Refuse(c, QStringLiteral("The CUG document's <%1> has an unknown attribute %2.").arg(Element, a.qualifiedName().toString()));
}

// A group's rows are its member accounts times the CUG services, far fewer
// than this; an item is some 70 characters.
const DocumentBound CugDocumentBound{QStringLiteral("The CUG document"), 2000000, 20000};

// Turns the text into a checked document or raises an error; a partly read document is not
// returned. It looks only at the form of the text, and whether the group, accounts and services
// exist is left to spUpdateCustCugs and CheckItem.
TCugDocument ParseDocument(ProcContext& c, const QString& Text)
{
    // The size is checked before the text is searched or parsed, so an oversized document costs
    // neither.
    CugDocumentBound.CheckSize(c, Text);
    // No attribute of the document needs a reference, so none is expanded.
    if (Text.contains(QLatin1Char('&')))
        Refuse(c, QStringLiteral("The CUG document may not declare or use entities."));
    TCugDocument doc;
    bool seenRoot = false;
    // The group is not part of the key because one document holds one group.
    QSet<std::pair<int, int>> seen;   // (account, service)
    QXmlStreamReader xml(Text);
    // Only start elements are acted on; end tags, comments and text between elements are skipped.
    // Malformed input makes the reader report an error and atEnd() turn true, so the loop ends and
    // the check after it raises the error.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // A DOCTYPE comes before the root element, so it is refused before any item has been read.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            Refuse(c, QStringLiteral("The CUG document may not declare or use entities."));
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        // The first start element has to be the root, and it sets the group for all items. Each
        // later one falls through to the item branch, where a second <root> is refused by its
        // name.
        if (!seenRoot) {
            if (name != QLatin1String("root"))
                Refuse(c, QStringLiteral("The CUG document's root element must be <root>, not <%1>.").arg(name));
            RefuseOtherAttributes(c, attributes, name, {QStringLiteral("descriptionId")});
            doc.DescriptionId = IntAttribute(c, attributes, name, QStringLiteral("descriptionId"));
            seenRoot = true;
            continue;
        }
        if (name != QLatin1String("item") || xml.hasError())
            Refuse(c, QStringLiteral("The CUG document may hold only <item> elements, not <%1>.").arg(name));
        RefuseOtherAttributes(c, attributes, name,
                              {QStringLiteral("id"), QStringLiteral("custId"), QStringLiteral("serviceId"), QStringLiteral("selected")});
        TCugItem item;
        item.id = IntAttribute(c, attributes, name, QStringLiteral("id"));
        item.custId = IntAttribute(c, attributes, name, QStringLiteral("custId"));
        item.serviceId = IntAttribute(c, attributes, name, QStringLiteral("serviceId"));
        // A missing attribute yields an empty string, which is neither "true" nor "false", so it
        // is refused here without a test of its own. The comparison is case-sensitive: "True" and
        // "1" are refused too.
        const QString selected = attributes.value(QStringLiteral("selected")).toString();
        if (selected != QLatin1String("true") && selected != QLatin1String("false"))
            Refuse(c, QStringLiteral("The CUG document's selected attribute of <item> must be true or false: \"%1\".").arg(selected));
        item.selected = selected == QLatin1String("true");
        // Two rows for one membership would leave it to the later one.
        if (seen.contains({item.custId, item.serviceId}))
            Refuse(c, QStringLiteral("The CUG document lists account %1 with service %2 more than once.")
                          .arg(item.custId)
                          .arg(item.serviceId));
        seen.insert({item.custId, item.serviceId});
        doc.Items.push_back(item);
        // Counting as items arrive stops a long document at the item that breaks the bound, not
        // after the whole of it has been collected.
        CugDocumentBound.CheckItems(c, qsizetype(doc.Items.size()));
        // An item holds nothing.
        if (xml.readNext() != QXmlStreamReader::EndElement && !xml.hasError())
            Refuse(c, QStringLiteral("The CUG document's <item> elements must be empty."));
    }
    // This has to come after the loop: a text that breaks off behind several good items has
    // already filled the list, and only the reader's error tells it from a complete one.
    if (xml.hasError())
        Refuse(c, QStringLiteral("The CUG document is not well-formed: %1").arg(xml.errorString()));
    if (!seenRoot)
        Refuse(c, QStringLiteral("The CUG document has no <root> element."));
    return doc;
}

// The customer form's closed user group frame saves through these.
constexpr int CugSavePermission = 437;
constexpr int MigrateCugContractsPermission = 408;

// Shared by creating a group and saving its members, so both ask for the same right. Migrating
// contracts asks for a different permission, and holding one does not grant the other.
void RequireCugSaveRight(ProcContext& c)
{
    RequireSessionViewPermission(c, CugSavePermission, QStringLiteral("You do not have permission to change closed user groups."));
}

// The membership row an item changes: its own, else the one of its group,
// account and service; none for a membership never stored.
std::optional<int> MembershipOf(ProcContext& c, int DescriptionId, const TCugItem& Item)
{
    // All four values must match the stored row. If row 12 belongs to group 5 and a document for
    // group 6 sends id 12, the count is 0 and the item is refused, so an id cannot steer the
    // update to another group's or account's row.
    if (Item.id > 0) {
        const QVariant match = c.Scalar(
            QStringLiteral("select count(*) from dbo.CustCug where id = ? and DescriptionId = ? and custID = ? and ServiceId = ?"),
            {Item.id, DescriptionId, Item.custId, Item.serviceId});
        if (match.toInt() != 1)
            Refuse(c, QStringLiteral("CUG membership %1 does not belong to group %2, account %3 and service %4.")
                          .arg(Item.id)
                          .arg(DescriptionId)
                          .arg(Item.custId)
                          .arg(Item.serviceId));
        return Item.id;
    }
    // An item without an id may still have a row, for example when it was stored after the client
    // read the group. Finding that row here makes the save update it and not insert a second one.
    const QVariant id = c.Scalar(QStringLiteral("select id from dbo.CustCug where DescriptionId = ? and custID = ? and ServiceId = ?"),
                                 {DescriptionId, Item.custId, Item.serviceId});
    if (id.isNull() || !id.isValid())
        return std::nullopt;
    return id.toInt();
}

// Raises an error for an item that may not be saved and writes nothing itself, so it can run over
// the whole document before the first change.
void CheckItem(ProcContext& c, int DescriptionId, const TCugItem& Item)
{
    if (c.Scalar(QStringLiteral("select count(*) from dbo.Service where serviceID = ? and cug = 1"), {Item.serviceId}).toInt() == 0)
        Refuse(c, QStringLiteral("Service %1 is not a CUG service.").arg(Item.serviceId));
    // The number and name are fetched together with the existence test because the refusal further
    // down shows them to the user.
    const db::RowStore cust = c.Query(QStringLiteral("select AcctNo, AcctName from dbo.Customer where CustID = ?"), {Item.custId});
    if (cust.RowCount() == 0)
        Refuse(c, QStringLiteral("Account %1 does not exist.").arg(Item.custId));
    // Only a ticked item is tested. An account ticked in group 7 cannot be ticked in group 5, but
    // it can be sent unticked for group 5, since that does not put it in two groups.
    if (Item.selected
        && c.Scalar(QStringLiteral("select count(*) from dbo.CustCug where custID = ? and Selected = 1 and DescriptionId <> ?"),
                    {Item.custId, DescriptionId})
                   .toInt()
               > 0)
        Refuse(c, QStringLiteral("Account %1 - %2 is already in another CUG group.")
                      .arg(cust.Value(0, 0).toString(), cust.Value(0, 1).toString()));
    // The result is dropped on purpose: the call is made for its refusal of an id that does not
    // fit, which has to come before any item is written.
    MembershipOf(c, DescriptionId, Item);
}

} // namespace cugproc

void RegisterCugProcedures()
{
    using namespace cugproc;
    RegisterProcedure(QStringLiteral("dbo.spViewCustCugGroups"), {Int("@custID")}, [](ProcContext& c) {
        // An aggregate returns a row even when nothing matches, so an account without a ticked
        // membership gets a null group. GroupRowsSql then finds no other members and lists just
        // this account with the services, unticked.
        const QVariant group = c.Scalar(QStringLiteral("select min(DescriptionId) from dbo.CustCug where custID = ? and Selected = 1"),
                                        {c.Arg(QStringLiteral("@custID"))});
        // The values fill ?1, ?2 and ?3 in this order: group, server time, account. The server's
        // clock decides which contracts count as active, not the client's.
        c.Select(GroupRowsSql(true), {group, QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@custID"))}, GroupRowTypes);
    });

    RegisterProcedure(QStringLiteral("dbo.spViewCustCugOtherCustToAddGroups"),
                      {Int("@custID"), Int("@OtherCustID"), Int("@ForThisDescriptionId").Opt()}, [](ProcContext& c) {
                          const QString group = QStringLiteral("@ForThisDescriptionId");
                          // Null, 0 and negative numbers all become a null group, as for a group
                          // that has not been created yet. A ticked membership of the other
                          // account then shows as DifferentGroup; with a real group number,
                          // memberships of that group do not.
                          const QVariant forGroup = !c.IsNull(group) && c.ArgInt(group) > 0 ? c.Arg(group) : QVariant();
                          c.Select(GroupRowsSql(false), {forGroup, QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@OtherCustID"))},
                                   GroupRowTypes);
                      });

    RegisterProcedure(QStringLiteral("dbo.spFindCugCustomersToAdd"),
                      {Int("@CustIdToExclude"), Text("@SearchText", 100).Opt(), Int("@FromRowNumber").Opt(1), Int("@RowCount").Opt(10)},
                      [](ProcContext& c) {
                          const QString pattern = LikePattern(c.ArgStr(QStringLiteral("@SearchText")));
                          // Row numbers start at 1 and offsets at 0, hence the "from - 1" below:
                          // row 21 with a count of 10 becomes limit 10 offset 20, which is rows 21
                          // to 30. A start of 0 or less is raised to 1 so that the offset cannot
                          // be negative.
                          const int from = c.IsNull(QStringLiteral("@FromRowNumber")) ? 1 : std::max(1, c.ArgInt(QStringLiteral("@FromRowNumber")));
                          // The count is kept between 0 and 1000: 5000 becomes 1000, and -3
                          // becomes 0 and returns no rows.
                          const int count = c.IsNull(QStringLiteral("@RowCount")) ? 10 : std::clamp(c.ArgInt(QStringLiteral("@RowCount")), 0, 1000);
                          // CustID ends the sort order because numbers and names may repeat;
                          // without it, equal rows could change places between two pages and be
                          // shown twice or not at all.
                          c.Select(QStringLiteral("select CustID as custID, AcctNo, AcctName from dbo.Customer "
                                                  "where CustID <> ? and (AcctNo like ? or AcctName like ?) "
                                                  "order by AcctNo, AcctName, CustID limit ? offset ?"),
                                   {c.Arg(QStringLiteral("@CustIdToExclude")), pattern, pattern, count, from - 1});
                      });

    RegisterProcedure(QStringLiteral("dbo.spCreateNewCugDescription"), {Int("@DescriptionId").Output().Opt()}, [](ProcContext& c) {
        RequireCugSaveRight(c);
        // The new group starts without members. Its ID goes back to the caller, who sends it as
        // descriptionId in the save document, and spUpdateCustCugs refuses a group that has no row
        // here.
        c.Exec(QStringLiteral("insert into dbo.CugDescription (CreatedByContactID, CreatedDT) values (?, ?)"),
               {SessionUserOrNull(c), QVariant::fromValue(ServerNow())});
        c.SetOutput(QStringLiteral("@DescriptionId"), c.LastIdentity());
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateCustCugs"), {Memo("@xmlStr").Output()}, [](ProcContext& c) {
        // The right is checked before the document is parsed, so a user without it learns nothing
        // about the document's errors.
        RequireCugSaveRight(c);
        const QString text = c.ArgStr(QStringLiteral("@xmlStr"));
        const TCugDocument doc = ParseDocument(c, text);
        if (c.Scalar(QStringLiteral("select count(*) from dbo.CugDescription where DescriptionId = ?"), {doc.DescriptionId}).toInt() == 0)
            Refuse(c, QStringLiteral("CUG group %1 does not exist.").arg(doc.DescriptionId));
        // Every item is checked before the first is written.
        for (const TCugItem& item : doc.Items)
            CheckItem(c, doc.DescriptionId, item);
        // An existing row is updated whether ticked or not, a missing one is inserted if ticked,
        // and a missing unticked one needs no write. Unticking keeps the row with Selected 0, so
        // ticking the account again later reuses the same id.
        for (const TCugItem& item : doc.Items) {
            const std::optional<int> id = MembershipOf(c, doc.DescriptionId, item);
            if (id)
                c.Exec(QStringLiteral("update dbo.CustCug set Selected = ?, lastModifiedByContactID = ?, lastModifiedDate = ? where id = ?"),
                       {item.selected ? 1 : 0, SessionUserOrNull(c), QVariant::fromValue(ServerNow()), *id});
            else if (item.selected)
                c.Exec(QStringLiteral("insert into dbo.CustCug (DescriptionId, custID, ServiceId, Selected, lastModifiedByContactID, "
                                      "lastModifiedDate) values (?, ?, ?, 1, ?, ?)"),
                       {doc.DescriptionId, item.custId, item.serviceId, SessionUserOrNull(c), QVariant::fromValue(ServerNow())});
        }
        // The caller gets back exactly the text it sent. IDs of newly inserted memberships are not
        // in it and have to be read from the group again.
        c.SetOutput(QStringLiteral("@xmlStr"), text);
    });
    // Brings the group's contracts of a CUG service onto the "VAS CUG Charge":
    // every contract of the service active at the date, of every account
    // ticked in the group of the given contract's account, gets the charge
    // unless it has it.
    RegisterProcedure(QStringLiteral("dbo.spMigrateAllCUGCustContractsOfService"), {Int("@ContractID"), DateTime("@MigrateDateTime")},
                      [](ProcContext& c) {
        // The four RequireRow checks after this go from the contract to its service, its group and
        // the charge stock, so the message names the first thing that is missing. Without them the
        // insert would meet a null in a subquery and either add nothing, with no word to the user,
        // or store a charge without stock.
        RequireSessionViewPermission(c, MigrateCugContractsPermission, QStringLiteral("You do not have permission to migrate CUG contracts."));
        const QVariant contract = c.Arg(QStringLiteral("@ContractID"));
        const QVariant when = c.Arg(QStringLiteral("@MigrateDateTime"));
        RequireRow(c, QStringLiteral("select 1 from dbo.Contract where ContractID = ?"), {contract},
                   QStringLiteral("Contract %1 does not exist.").arg(contract.toInt()));
        RequireRow(c, QStringLiteral("select 1 from dbo.Contract k join dbo.Service s on s.serviceID = k.OutServiceID "
                                     "where k.ContractID = ? and s.cug = 1"),
                   {contract}, QStringLiteral("The contract's service is not a closed user group service."));
        RequireRow(c, QStringLiteral("select 1 from dbo.Contract k join dbo.CustCug m on m.custID = k.CustID and m.ServiceId = k.OutServiceID "
                                     "and m.Selected = 1 where k.ContractID = ?"),
                   {contract}, QStringLiteral("The contract's account is in no closed user group of its service."));
        RequireRow(c, QStringLiteral("select 1 from dbo.Stock where description = 'VAS CUG Charge'"), {},
                   QStringLiteral("There is no \"VAS CUG Charge\" stock."));
        // A contract disconnected exactly at @MigrateDateTime is left out, and so is the given
        // contract itself if it is not active then. Members count only if ticked for this same
        // service. If several stocks bear the description, the lowest ID is inserted, but a charge
        // with any of them counts as having it. Running the migration again for the same date adds
        // nothing.
        c.Exec(QStringLiteral(
                   "insert into dbo.ContractCharge (ContractID, StockID, Qty, lastModifiedByContactID, lastModifiedDT) "
                   "select k.ContractID, (select min(stockID) from dbo.Stock where description = 'VAS CUG Charge'), 1, ?1, ?2 "
                   "from dbo.Contract k where k.OutServiceID = (select OutServiceID from dbo.Contract where ContractID = ?3) "
                   "and k.ActiveDate <= ?4 and (k.DisconDate is null or k.DisconDate > ?4) "
                   "and k.CustID in (select m.custID from dbo.CustCug m where m.Selected = 1 and m.ServiceId = k.OutServiceID "
                   "and m.DescriptionId = (select g.DescriptionId from dbo.CustCug g join dbo.Contract o on o.CustID = g.custID "
                   "and o.OutServiceID = g.ServiceId where o.ContractID = ?3 and g.Selected = 1 limit 1)) "
                   "and not exists (select 1 from dbo.ContractCharge ch join dbo.Stock st on st.stockID = ch.StockID "
                   "where ch.ContractID = k.ContractID and st.description = 'VAS CUG Charge')"),
               {SessionUserOrNull(c), QVariant::fromValue(ServerNow()), contract, when});
    });
}
