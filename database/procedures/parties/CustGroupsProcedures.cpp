// Procedures of the customer groups: get and list a group, its children in the
// tree of one office, its member accounts and their replacement, and the
// services of its members.
#include "CustGroupsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// A group is shown to a contact when it has no members or the contact may see
// at least one of them; no contact (null) sees every group.
void AddGroupVisibility(ProcContext& c, const QString& param, const QString& groupID, QString& sql, QVariantList& values)
{
    if (!HasId(c, param))
        return;
    const int contact = c.ArgInt(param);
    sql += QStringLiteral(" and (not exists (select 1 from dbo.CustCustGroup m where m.CustGroupID = %1) "
                          "or exists (select 1 from dbo.CustCustGroup m where m.CustGroupID = %1 and %2))")
               .arg(groupID, ShellViewableCustomerCondition(QStringLiteral("m.CustID"), QStringLiteral("?")));
    values << contact << contact << contact << contact;
}

} // namespace

void RegisterCustGroupsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCustGroup"), {Int("@id")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description, CompanyID, OfficeID, ParentGroupID from dbo.CustGroup where ID = ?"),
                 {c.Arg(QStringLiteral("@id"))});
    });

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCustGroups"),
                        .Select = QStringLiteral("select g.ID, g.Description, co.CompanyName as CompanyDesc, o.description as Office "
                                                 "from dbo.CustGroup g left join dbo.company co on co.companyID = g.CompanyID "
                                                 "left join dbo.office o on o.officeID = g.OfficeID where 1 = 1"),
                        .Columns = {{QStringLiteral("ID"), QStringLiteral("g.ID")},
                                    {QStringLiteral("Description"), QStringLiteral("g.Description")},
                                    {QStringLiteral("CompanyDesc"), QStringLiteral("co.CompanyName")},
                                    {QStringLiteral("Office"), QStringLiteral("o.description")}},
                        .OrderBy = QStringLiteral("order by g.Description, g.ID"),
                        .Types = {TextColumn("CompanyDesc"), TextColumn("Office")},
                        .Extra = {Int("@contactId").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            AddGroupVisibility(c, QStringLiteral("@contactId"), QStringLiteral("g.ID"), sql, values);
                        }});

    // The child groups of a group (null: the top-level groups), of one office
    // unless the office is null.
    RegisterProcedure(QStringLiteral("dbo.spViewCustGroupChildren"),
                      {Int("@ParentGroupID").Opt(), Int("@OfficeID").Opt(), Int("@contactID").Opt()}, [](ProcContext& c) {
                          QString sql = QStringLiteral("select g.ID as CustGroupID, g.Description as CustGroup from dbo.CustGroup g where ");
                          QVariantList values;
                          if (HasId(c, QStringLiteral("@ParentGroupID"))) {
                              sql += QStringLiteral("g.ParentGroupID = ?");
                              values << c.ArgInt(QStringLiteral("@ParentGroupID"));
                          } else {
                              sql += QStringLiteral("g.ParentGroupID is null");
                          }
                          if (HasId(c, QStringLiteral("@OfficeID"))) {
                              sql += QStringLiteral(" and g.OfficeID = ?");
                              values << c.ArgInt(QStringLiteral("@OfficeID"));
                          }
                          AddGroupVisibility(c, QStringLiteral("@contactID"), QStringLiteral("g.ID"), sql, values);
                          sql += QStringLiteral(" order by g.Description, g.ID");
                          c.Select(sql, values, {TextColumn("CustGroup")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewCustomersForGroup"), {Int("@custGroupID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select cu.AcctNo, cu.AcctName from dbo.CustCustGroup m join dbo.Customer cu on cu.CustID = m.CustID "
                                "where m.CustGroupID = ? order by cu.AcctNo, cu.CustID"),
                 {c.Arg(QStringLiteral("@custGroupID"))});
    });

    // The listed accounts become the group's whole membership. The list is
    // taken apart here and every account number bound on its own; a number
    // that names no customer refuses the whole list, a repeated one counts once.
    RegisterProcedure(QStringLiteral("dbo.spUpdateCustCustGroups"), {Int("@custGroupId"), Memo("@acctNoList").Opt(QString())},
                      [](ProcContext& c) {
                          // The group form's save: the form opens from "Customer Groups" and
                          // from the group picker of the "Inventory" report's parameters.
                          constexpr int CustomerGroupsPermission = 192;
                          constexpr int InventoryReportPermission = 193;
                          RequireAnySessionViewPermission(c, {CustomerGroupsPermission, InventoryReportPermission},
                                                          QStringLiteral("You do not have permission to change customer groups."));
                          const QVariant group = c.Arg(QStringLiteral("@custGroupId"));
                          if (!HasId(c, QStringLiteral("@custGroupId"))
                              || c.Scalar(QStringLiteral("select count(*) from dbo.CustGroup where ID = ?"), {group}).toInt() == 0)
                              c.RaiseError(QStringLiteral("Customer group %1 does not exist.")
                                               .arg(c.IsNull(QStringLiteral("@custGroupId")) ? QStringLiteral("NULL") : group.toString()));
                          QStringList numbers;
                          if (!ParseQuotedAccountNumbers(c.ArgStr(QStringLiteral("@acctNoList")), numbers))
                              c.RaiseError(QStringLiteral("The account number list must be quoted account numbers separated by commas."));
                          QVariantList customers;
                          for (const QString& number : numbers) {
                              const QVariant cust =
                                  c.Scalar(QStringLiteral("select min(CustID) from dbo.Customer where AcctNo = ?"), {number});
                              if (cust.isNull())
                                  c.RaiseError(QStringLiteral("No customer has the account number '%1'.").arg(number));
                              customers << cust;
                          }
                          c.Exec(QStringLiteral("delete from dbo.CustCustGroup where CustGroupID = ?"), {group});
                          for (const QVariant& cust : customers)
                              c.Exec(QStringLiteral("insert or ignore into dbo.CustCustGroup (CustGroupID, CustID) values (?, ?)"),
                                     {group, cust});
                      });

    // The outbound services of the members' contracts, each once; active
    // only: contracts not disconnected by now.
    RegisterProcedure(QStringLiteral("dbo.spViewServicesForCustGroup_NEW"), {Int("@custGroupId").Opt(), Bit("@activeOnly").Opt(false)},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select s.serviceID as ServiceID, s.Description from dbo.Service s where exists ("
                                                  "select 1 from dbo.Contract k join dbo.CustCustGroup m on m.CustID = k.CustID "
                                                  "where m.CustGroupID = ? and k.OutServiceID = s.serviceID "
                                                  "and (? = 0 or k.DisconDate is null or k.DisconDate > ?)) order by s.Description, s.serviceID"),
                                   {IdOrNull(c, QStringLiteral("@custGroupId")), c.ArgBool(QStringLiteral("@activeOnly")) ? 1 : 0,
                                    QVariant::fromValue(ServerNow())});
                      });
}
