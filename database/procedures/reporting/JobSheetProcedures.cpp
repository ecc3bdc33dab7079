// The technician's job sheet of one task: the task with its client, the
// house's equipment at the client, the client's groupings with their lines,
// SIM cards and items, the task's notes, the client's last site visits, the
// networks its PABX routes, and its PABXs and their technicians.
// The task's client is the first customer the task is linked to; its
// address is the street address, its parts joined by commas.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The person's telephone numbers, in the order they were entered.
QString TelNosSql(const QString& contactColumn)
{
    // The inner select sorts the numbers before they are joined, and leaves out empty ones so that
    // no stray commas appear. A person without numbers gives null, not empty text, and the callers
    // rely on that to put their own fallback in place. The column name is pasted into the SQL, so
    // it must be one that the surrounding query can see.
    return QStringLiteral("(select group_concat(Number, ', ') from (select n.Number from dbo.CustContactTelephoneType n "
                          "where n.ContactID = %1 and coalesce(n.Number, '') <> '' order by n.CustContactTelephoneTypeID))")
        .arg(contactColumn);
}

// Written-off items are no longer anywhere.
const QString ItemInPlace = QStringLiteral("coalesce(i.WriteOffStatusID, 0) <> 2");

} // namespace

// Each procedure runs a single select and keeps no state, so they can be called in any order. Two
// take the task's id and the others the client's, which the task query returns as CustID.
void RegisterJobSheetProcedures()
{
    // The first customer is the one with the lowest CustID. min gives one row even for a task
    // without customers, so the not-null join is what leaves such a task without a result. A
    // client without an active person still gets its row, with MasterTelNo as the telephone
    // number, as it does when the person has no numbers. Empty address parts vanish with their
    // commas: "12 Main Rd", an empty line, "Durban" and no zip give "12 Main Rd, Durban", the last
    // comma being cut by rtrim.
    RegisterProcedure(QStringLiteral("dbo.spGetTaskForJobSheet"), {Int("@TaskID")}, [](ProcContext& c) {
        // The client contact is the client's first active person.
        c.Select(QStringLiteral(
                     "with tc as (select min(CustID) as CustID from dbo.TaskCust where TaskID = ?1), "
                     "cp as (select min(p.contactID) as contactID from dbo.CustContact p, tc where p.CustID = tc.CustID and p.Active = 1) "
                     "select t.TaskID, cu.CustID, cu.AcctName as Client, "
                     "rtrim(coalesce(nullif(trim(cu.StreetAddress1), '') || ', ', '') || "
                     "coalesce(nullif(trim(cu.StreetAddress2), '') || ', ', '') || coalesce(nullif(trim(cu.StreetAddress3), '') || ', ', '') || "
                     "coalesce(nullif(trim(cu.StreetCity), '') || ', ', '') || coalesce(trim(cu.StreetZip), ''), ', ') "
                     "as PhysicalAddress, t.DueDT as DueDate, %1 as Technician, %2 as ClientContact, "
                     "coalesce(%3, cu.MasterTelNo) as ContactTel, t.Subject as JobDescription, t.CreatorNote as JobBody, "
                     "cu.Note as ClientNote, co.LogoName, ctry.currencyCode "
                     "from dbo.Task t join tc on tc.CustID is not null join dbo.Customer cu on cu.CustID = tc.CustID "
                     "left join cp on 1 = 1 left join dbo.CustContact p on p.contactID = cp.contactID "
                     "left join dbo.CustContact o on o.contactID = t.ownerID "
                     "left join dbo.company co on co.companyID = cu.CompanyID "
                     "left join dbo.Country ctry on ctry.countryID = co.CountryID where t.TaskID = ?1")
                     .arg(ShellFullNameSql(QStringLiteral("o")), ShellFullNameSql(QStringLiteral("p")),
                          TelNosSql(QStringLiteral("p.contactID"))),
                 {c.Arg(QStringLiteral("@TaskID"))},
                 {TextColumn("Client"), TextColumn("PhysicalAddress"), DateColumn("DueDate"), TextColumn("Technician"),
                  TextColumn("ClientContact"), TextColumn("ContactTel"), TextColumn("JobDescription"), TextColumn("JobBody"),
                  TextColumn("ClientNote"), TextColumn("LogoName"), TextColumn("currencyCode")});
    });

    // Kind 1: a line allocated on one of the client's contracts, with the SIM
    // card on the line; kind 2: an item at the client that is on no line.
    // Contracts and items outside a grouping fall under "<Other>" (ID 0).
    RegisterProcedure(QStringLiteral("dbo.spViewCustEntityItemsForJobSheet"), {Int("@custID")}, [](ProcContext& c) {
        // The two halves are paired by column position, and the item half fills the line and SIM
        // columns with null. An allocation or tariff whose disconnection lies in the future still
        // counts as running. The SIM is the item with the lowest InventoryID on the line, so a
        // line holding items 7 and 12 gives one row, showing 7. LineFreeMins is Yes as soon as one
        // running tariff type has a tariff with free minutes. Sorting puts "<Other>" last, and
        // within a grouping the lines come before the loose items.
        c.Select(QStringLiteral(
                     "select * from ("
                     "select coalesce(e.ID, 0) as ID, coalesce(e.Description, '<Other>') as entityDesc, 1 as ItemKind, "
                     "l.LineNo as itemDesc, s.Description as itemDesc2, "
                     "case when exists (select 1 from dbo.LineTariffType lt join dbo.Tariff tf on tf.TariffTypeID = lt.TariffTypeID "
                     "  where lt.LineID = l.LineID and (lt.DisconDate is null or lt.DisconDate > getdate()) and tf.FreeMinutes > 0) "
                     "  then 'Yes' else 'No' end as LineFreeMins, "
                     "k.ActiveDate as itemDate, sim.SerialNo as SimItemDesc, simst.description as SimItemDesc2, "
                     "sim.Timestamped as SimItemDate "
                     "from dbo.Contract ct join dbo.ContractLease k on k.ContractID = ct.ContractID and k.LineID is not null "
                     "join dbo.Line l on l.LineID = k.LineID left join dbo.Service s on s.serviceID = l.ServiceID "
                     "left join dbo.CustomerEntity e on e.ID = ct.EntityID "
                     "left join dbo.Inventory sim on sim.InventoryID = (select min(i.InventoryID) from dbo.Inventory i "
                     "  where i.LineID = l.LineID and %1) "
                     "left join dbo.Stock simst on simst.stockID = sim.StockID "
                     "where ct.CustID = ?1 and (k.DisconDate is null or k.DisconDate > getdate()) "
                     "union all "
                     "select coalesce(e.ID, 0), coalesce(e.Description, '<Other>'), 2, i.SerialNo, st.description, null, "
                     "i.Timestamped, null, null, null "
                     "from dbo.Inventory i left join dbo.Stock st on st.stockID = i.StockID "
                     "left join dbo.CustomerEntity e on e.ID = i.EntityID "
                     "where i.CurrentCustID = ?1 and i.LineID is null and %1) "
                     "order by case when ID = 0 then 1 else 0 end, entityDesc, ID, ItemKind, itemDesc")
                     .arg(ItemInPlace),
                 {c.Arg(QStringLiteral("@custID"))},
                 {IntColumn("ID"), TextColumn("entityDesc"), IntColumn("ItemKind"), TextColumn("itemDesc"),
                  TextColumn("itemDesc2"), TextColumn("LineFreeMins"), DateColumn("itemDate"), TextColumn("SimItemDesc"),
                  TextColumn("SimItemDesc2"), DateColumn("SimItemDate")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewTaskNotesForJobSheetTask"), {Int("@TaskID")}, [](ProcContext& c) {
        // Notes run from oldest to newest, with TaskNoteID settling equal times. The left join
        // keeps a note whose creator is not found among the contacts.
        c.Select(QStringLiteral("select n.TaskNoteID, n.CreatedDT, %1 as CreatorName, n.Subject, n.Detail "
                                "from dbo.TaskNote n left join dbo.CustContact p on p.contactID = n.creatorContactID "
                                "where n.TaskID = ? order by n.CreatedDT, n.TaskNoteID")
                     .arg(ShellFullNameSql(QStringLiteral("p"))),
                 {c.Arg(QStringLiteral("@TaskID"))}, {DateColumn("CreatedDT"), TextColumn("CreatorName")});
    });

    // The house's equipment is what a company of the house owns (the item
    // names its company); its insurance value is what it cost.
    RegisterProcedure(QStringLiteral("dbo.spViewQXOwnedEquipmentAtCust"), {Int("@CustID"), Int("@StockID").Opt()},
                      [](ProcContext& c) {
                          // An item that names no company is dropped by the inner join, which is
                          // what limits the list to the house's own equipment. A null stock id
                          // lists every kind of item; the numbered placeholder lets one bound
                          // value serve both the null test and the match. An item with no
                          // write-off status counts as in place, and one with no cost is shown at
                          // 0. The pasted condition needs the inventory table to be called i, here
                          // and in the query for the groupings.
                          c.Select(QStringLiteral("select i.InventoryID, co.CompanyName, st.description, i.SerialNo as serialNo, "
                                                  "coalesce(i.ActualCost, 0) as InsuranceValue from dbo.Inventory i "
                                                  "join dbo.company co on co.companyID = i.CompanyID "
                                                  "left join dbo.Stock st on st.stockID = i.StockID "
                                                  "where i.CurrentCustID = ?1 and %1 and (?2 is null or i.StockID = ?2) "
                                                  "order by co.CompanyName, st.description, i.SerialNo")
                                       .arg(ItemInPlace),
                                   {c.Arg(QStringLiteral("@CustID")), IdOrNull(c, QStringLiteral("@StockID"))},
                                   {TextColumn("CompanyName"), TextColumn("description"), TextColumn("serialNo"),
                                    {QStringLiteral("InsuranceValue"), db::FieldType::Currency}});
                      });

    // A visit is a completed task of the client other than a history item,
    // newest first.
    RegisterProcedure(QStringLiteral("dbo.spViewCustLastNSiteVisits"), {Int("@custID"), Int("@n")}, [](ProcContext& c) {
        // Seq 1 is the latest visit, the higher TaskID going first when two were completed at the
        // same time. With visits completed on 1, 3 and 9 May and n of 2, the result is 9 May and
        // then 3 May. A negative n is raised to 0 and gives no rows. The coalesce matters for
        // tasks without a priority: a plain comparison with null would drop them. The two values
        // are bound by position, the client first and then n.
        c.Select(QStringLiteral("select row_number() over (order by t.CompletedDT desc, t.TaskID desc) as Seq, "
                                "sc.description as taskSubCategory, t.Subject as TaskSubject, t.CreatedDT as createdDT, "
                                "%1 as CreatedBy, %2 as AssignedTo, t.CompletedDT as CompleteDT, t.CreatorNote "
                                "from dbo.Task t join dbo.TaskCust tc on tc.TaskID = t.TaskID "
                                "left join dbo.TaskSubCategory sc on sc.TaskSubCategoryID = t.TaskSubCategoryID "
                                "left join dbo.CustContact cr on cr.contactID = t.CreatorContactID "
                                "left join dbo.CustContact o on o.contactID = t.ownerID "
                                "where tc.CustID = ? and t.StatusID = 4 and coalesce(t.PriorityID, 0) <> 17 "
                                "order by Seq limit max(?, 0)")
                     .arg(ShellFullNameSql(QStringLiteral("cr")), ShellFullNameSql(QStringLiteral("o"))),
                 {c.Arg(QStringLiteral("@custID")), c.ArgInt(QStringLiteral("@n"))},
                 {IntColumn("Seq"), TextColumn("taskSubCategory"), TextColumn("TaskSubject"), DateColumn("createdDT"),
                  TextColumn("CreatedBy"), TextColumn("AssignedTo"), DateColumn("CompleteDT"), TextColumn("CreatorNote")});
    });

    // The networks are the outbound services of the client's running
    // contracts, in the order of their names; each gets its write-in line.
    RegisterProcedure(QStringLiteral("dbo.spViewNetworksForJobsheet"), {Int("@CustID")}, [](ProcContext& c) {
        // Selecting from the services with an in test lists a network once, however many of the
        // client's contracts use it; a join to the contracts would repeat it. A contract without
        // an outbound service adds nothing. Running means no disconnection date or one still to
        // come. The service id settles equal names, so the numbering stays the same from one run
        // to the next.
        c.Select(QStringLiteral("select row_number() over (order by s.Description, s.serviceID) as Precedence, "
                                "s.Description as Network, 1 as ShowUnderline from dbo.Service s "
                                "where s.serviceID in (select ct.OutServiceID from dbo.Contract ct where ct.CustID = ? "
                                "and (ct.DisconDate is null or ct.DisconDate > getdate())) order by Precedence"),
                 {c.Arg(QStringLiteral("@CustID"))}, {IntColumn("Precedence"), TextColumn("Network"), BitColumn("ShowUnderline")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewPABXTechDetailForJobsheet"), {Int("@CustID")}, [](ProcContext& c) {
        // The order by goes by column position, company first and then technician, so moving a
        // column in the select list would change the sorting. A technician whose person record is
        // not found is left out, while one whose company is not found stays with an empty Company.
        // TelNosSql gives null for a person without numbers, which is turned into empty text here.
        c.Select(QStringLiteral("select %1 as Tech, sup.AcctName as Company, coalesce(%2, '') as TelNos "
                                "from dbo.CustPABXTechnician x join dbo.CustContact p on p.contactID = x.TechID "
                                "left join dbo.Customer sup on sup.CustID = p.CustID where x.CustID = ? order by 2, 1")
                     .arg(ShellFullNameSql(QStringLiteral("p")), TelNosSql(QStringLiteral("p.contactID"))),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("Tech"), TextColumn("Company"), TextColumn("TelNos")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewPABXDetailForJobsheet"), {Int("@CustID")}, [](ProcContext& c) {
        // Sorted by make and then model, again by column position. The note belongs to the model,
        // so clients with the same model see the same text. Each link between client and model
        // gives a row, and a model whose manufacturer is not found is still listed, with a null
        // Make.
        c.Select(QStringLiteral("select m.Description as Model, mf.Description as Make, m.Note "
                                "from dbo.CustPABXModel x join dbo.PABXModel m on m.ID = x.PABXModelID "
                                "left join dbo.PABXManufacturer mf on mf.ID = m.PABXID where x.CustID = ? order by 2, 1"),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("Model"), TextColumn("Make"), TextColumn("Note")});
    });
}
