// Procedures of the offices: get one row (written back by the client's
// generic save), the list, the companies of one office and their
// replacement, the own-branch account and the regional stock account.
#include "CompanyOfficeDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

void OfficeCheckExists(ProcContext& c, const QVariant& id)
{
    RequireRow(c, QStringLiteral("select 1 from dbo.office where officeID = ?"), {id}, QStringLiteral("Office %1 does not exist.").arg(id.isNull() ? QStringLiteral("NULL") : id.toString()));
}

// The office form: viewing an office and saving it.
void RequireEditOfficeRight(ProcContext& c)
{
    constexpr int EditOfficePermission = 72;
    RequireSessionViewPermission(c, EditOfficePermission, QStringLiteral("You do not have permission to edit offices."));
}

} // namespace

void RegisterOfficesProcedures()
{
    // The columns of the table under their own names, so that the client's
    // generic update writes them back.
    RegisterProcedure(QStringLiteral("dbo.spGetOffice"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select officeID as OfficeID, description, bankAcctName, bankAcctNo, bankAcctType, bankBranchName, "
                                "bankBranchNo, bankName, emailAddr, faxNo, PostalAddress, statementMessage, telNo, updateUrl, "
                                "smtpUrl, blueChipThreshold, RegionalStockAccountCustID, opsAdminEmailAddr "
                                "from dbo.office where officeID = ?"),
                 {c.Arg(QStringLiteral("@ID"))});
    });

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewOffices"),
                        .Select = QStringLiteral("select officeID as OfficeID, description as Description from dbo.office where 1 = 1"),
                        .Columns = {{QStringLiteral("OfficeID"), QStringLiteral("officeID")},
                                    {QStringLiteral("Description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description")});

    RegisterProcedure(QStringLiteral("dbo.spGetOfficeCompanies"), {Int("@OfficeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select co.companyID as CompanyID, co.DisplayAs from dbo.CompanyOffice l "
                                "join dbo.company co on co.companyID = l.companyID where l.officeID = ? order by co.DisplayAs"),
                 {c.Arg(QStringLiteral("@OfficeID"))});
    });

    // The listed companies become the office's whole set; an empty list
    // removes every link. The IDs are bound one by one.
    RegisterProcedure(QStringLiteral("dbo.spSetOfficeCompanies"), {Int("@OfficeID"), Text("@CompanyIDList", 1000).Opt(QString())},
                      [](ProcContext& c) {
                          RequireEditOfficeRight(c);
                          const QVariant office = c.Arg(QStringLiteral("@OfficeID"));
                          OfficeCheckExists(c, office);
                          const QVariantList companies = IdListArg(c, QStringLiteral("@CompanyIDList"));
                          for (const QVariant& company : companies)
                              RequireRow(c, QStringLiteral("select 1 from dbo.company where companyID = ?"), {company}, QStringLiteral("Company %1 does not exist.").arg(company.toInt()));
                          c.Exec(QStringLiteral("delete from dbo.CompanyOffice where officeID = ?"), {office});
                          for (const QVariant& company : companies)
                              c.Exec(QStringLiteral("insert or ignore into dbo.CompanyOffice (companyID, officeID) values (?, ?)"),
                                     {company, office});
                      });

    // The office's own-branch account: its customer of account type 1 (own
    // branch); null when it has none.
    RegisterProcedure(QStringLiteral("dbo.spGetOfficeBranch"), {Int("@OfficeID"), Int("@CustID").Output().Opt()},
                      [](ProcContext& c) {
                          c.SetOutput(QStringLiteral("@CustID"),
                                      c.Scalar(QStringLiteral("select min(cu.CustID) from dbo.Customer cu "
                                                              "join dbo.customerLinkCustType l on l.custID = cu.CustID and l.custTypeID = 1 "
                                                              "where cu.OfficeID = ?"),
                                               {c.Arg(QStringLiteral("@OfficeID"))}));
                      });

    RegisterProcedure(QStringLiteral("dbo.spSaveOfficeMainStockAccount"), {Int("@OfficeID"), Int("@CustID").Opt()},
                      [](ProcContext& c) {
                          RequireEditOfficeRight(c);
                          const QVariant office = c.Arg(QStringLiteral("@OfficeID"));
                          OfficeCheckExists(c, office);
                          c.Exec(QStringLiteral("update dbo.office set RegionalStockAccountCustID = ? where officeID = ?"),
                                 {IdOrNull(c, QStringLiteral("@CustID")), office});
                      });
}
