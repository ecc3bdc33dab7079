// Procedures of the companies: get one row, the lists (search list, all
// companies, the offices of one company, every link), the save of the row
// and the save of its billing colours.
#include "CompanyOfficeDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The kind of a saved column decides two things: how CompanySaveParams declares its parameter and
// how CompanySaveValue turns the argument into the stored value. A new kind needs a case in both
// switches.
enum class CompanyArg { Text, Int, Bit, Money };

// One entry ties a parameter of the save to the column it writes. The same table drives the
// parameter list, the insert and the update, so a plain new column needs just one more entry here.
struct CompanySaveColumn {
    // Includes the leading @ and is the name under which the argument is read back.
    const char* Param;
    // Goes into the SQL text as it stands. It may be spelled differently from the parameter, as
    // with @shortDesc and ShortDesc.
    const char* Column;
    CompanyArg Kind;
    // Read for Text only: a positive size is the declared length and a negative one declares a
    // Memo instead. The other kinds leave it at 0.
    int Size = 0;
};

// The parameters of dbo.spSaveCompany after @CompanyID, in their order, with
// the column each one writes.
const CompanySaveColumn CompanySaveColumns[] = {
    {"@CompanyName", "CompanyName", CompanyArg::Text, 50},
    {"@DisplayAs", "DisplayAs", CompanyArg::Text, 50},
    {"@BankAccName", "BankAccName", CompanyArg::Text, 50},
    {"@BankAccNo", "BankAccNo", CompanyArg::Text, 20},
    {"@BankName", "BankName", CompanyArg::Text, 50},
    {"@BankBranchName", "BankBranchName", CompanyArg::Text, 50},
    {"@BankAcctType", "BankAcctType", CompanyArg::Text, 20},
    {"@BankBranchNo", "BankBranchNo", CompanyArg::Text, 20},
    {"@StatementMsg", "StatementMsg", CompanyArg::Text, -1},
    {"@VatRegNo", "VatRegNo", CompanyArg::Text, 50},
    {"@CountryID", "CountryID", CompanyArg::Int},
    {"@PostalAddress", "PostalAddress", CompanyArg::Text, 200},
    {"@LogoName", "LogoName", CompanyArg::Text, 50},
    {"@FooterLogoName", "FooterLogoName", CompanyArg::Text, 50},
    {"@BankLogoName", "BankLogoName", CompanyArg::Text, 20},
    {"@BankDespositSlipInfo", "BankDespositSlipInfo", CompanyArg::Text, 200},
    {"@BillingReturnEmailAddr", "BillingReturnEmailAddr", CompanyArg::Text, 100},
    {"@EnquiriesEmailAddr", "EnquiriesEmailAddr", CompanyArg::Text, 100},
    {"@TelephoneNumber", "TelephoneNumber", CompanyArg::Text, 50},
    {"@PhysicalAddress", "PhysicalAddress", CompanyArg::Text, 400},
    {"@FromEmailAddr", "FromEmailAddr", CompanyArg::Text, 100},
    {"@BillRemindDontSendCurrent", "BillRemindDontSendCurrent", CompanyArg::Bit},
    {"@BillRemindDontSend30Days", "BillRemindDontSend30Days", CompanyArg::Bit},
    {"@BillRemindMinBalance", "BillRemindMinBalance", CompanyArg::Money},
    {"@BillRemindLineID", "BillRemindLineID", CompanyArg::Int},
    // Arrives sealed by the client: wider than the 50 characters of the clear
    // password.
    {"@BillRemindPassword", "BillRemindPassword", CompanyArg::Text, 400},
    {"@CompanyRegNo", "CompanyRegNo", CompanyArg::Text, 50},
    {"@InvoiceMSG", "InvoiceMSG", CompanyArg::Text, 1000},
    {"@shortDesc", "ShortDesc", CompanyArg::Text, 20},
    {"@BillingSuppressDepositSlip", "BillingSuppressDepositSlip", CompanyArg::Bit},
    {"@HideBillingFooterOfficeDetail", "HideBillingFooterOfficeDetail", CompanyArg::Bit},
    {"@HideOfficeStatementMessage", "HideOfficeStatementMessage", CompanyArg::Bit},
    {"@WebsiteURL", "WebsiteURL", CompanyArg::Text, 1000},
    {"@Enabled", "enabled", CompanyArg::Bit},
    {"@AllowCreditCardBilling", "AllowCreditCardBilling", CompanyArg::Bit},
    {"@AllowPrepaymentBilling", "AllowPrepaymentBilling", CompanyArg::Bit},
    {"@LowerFooterLogo", "LowerFooterLogo", CompanyArg::Bit},
};

// Builds the parameter list of dbo.spSaveCompany from the table, so that the declaration and the
// save cannot drift apart. @CompanyID comes first and is also an output, because an insert has to
// hand the new ID back. The parameters taken from the table are all optional.
std::vector<ProcParam> CompanySaveParams()
{
    std::vector<ProcParam> params{Int("@CompanyID").Output()};
    for (const CompanySaveColumn& col : CompanySaveColumns) {
        const QString name = QLatin1String(col.Param);
        switch (col.Kind) {
        // For example @CompanyName with size 50 becomes a Text of 50, while @StatementMsg with
        // size -1 becomes a Memo.
        case CompanyArg::Text: params.push_back(col.Size < 0 ? Memo(name).Opt() : Text(name, col.Size).Opt()); break;
        case CompanyArg::Int: params.push_back(Int(name).Opt()); break;
        case CompanyArg::Bit: params.push_back(Bit(name).Opt()); break;
        case CompanyArg::Money: params.push_back(Money(name).Opt()); break;
        }
    }
    return params;
}

// Text that is empty after trimming is kept as null; -1 IDs as null.
QVariant CompanySaveValue(ProcContext& c, const CompanySaveColumn& col)
{
    const QString name = QLatin1String(col.Param);
    // A null argument does not mean "leave unchanged": the save writes each column of the table,
    // so null clears the column on an update. The exception is enabled, which becomes 1, so a
    // company saved without that argument ends up enabled.
    if (c.IsNull(name))
        return col.Kind == CompanyArg::Bit && qstrcmp(col.Column, "enabled") == 0 ? QVariant(1) : QVariant();
    switch (col.Kind) {
    case CompanyArg::Text: {
        // Trimming is used only for the emptiness test. Three blanks become null, but " Acme " is
        // stored with its blanks.
        const QString text = c.ArgStr(name);
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    }
    case CompanyArg::Int: return IdOrNull(c, name);
    // Bits are bound as the integers 1 and 0, the same form that the @enabled filter of the
    // company list compares with.
    case CompanyArg::Bit: return c.ArgBool(name) ? 1 : 0;
    case CompanyArg::Money: return c.Arg(name);
    }
    return {};
}

// Called ahead of the updates, because an update whose where clause matches no row changes nothing
// and reports no error by itself. A null ID is written as NULL in the message, since its text
// would otherwise be empty.
void CompanyCheckExists(ProcContext& c, const QVariant& id)
{
    RequireRow(c, QStringLiteral("select 1 from dbo.company where companyID = ?"), {id}, QStringLiteral("Company %1 does not exist.").arg(id.isNull() ? QStringLiteral("NULL") : id.toString()));
}

// The company form: editing and adding a company.
void RequireEditCompanyRight(ProcContext& c)
{
    // The view permission that both company saves ask for through this one function, so the
    // company row and its billing colours stay under the same right.
    constexpr int EditCompanyPermission = 25;
    RequireSessionViewPermission(c, EditCompanyPermission, QStringLiteral("You do not have permission to edit companies."));
}

} // namespace

void RegisterCompaniesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCompany"), {Int("@CompanyID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select * from dbo.company where companyID = ?"), {c.Arg(QStringLiteral("@CompanyID"))});
    });

    // Every company while @enabled is null, else the enabled or the disabled ones.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCompanies"),
                        .Select = QStringLiteral("select companyID as CompanyID, CompanyName, DisplayAs, ShortDesc, enabled as Enabled "
                                                 "from dbo.company where 1 = 1"),
                        .Columns = {{QStringLiteral("CompanyID"), QStringLiteral("companyID")},
                                    {QStringLiteral("CompanyName"), QStringLiteral("CompanyName")},
                                    {QStringLiteral("DisplayAs"), QStringLiteral("DisplayAs")},
                                    {QStringLiteral("ShortDesc"), QStringLiteral("ShortDesc")}},
                        .OrderBy = QStringLiteral("order by CompanyName"),
                        .Extra = {Bit("@enabled").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // With no condition added, enabled and disabled companies are both
                            // listed.
                            if (c.IsNull(QStringLiteral("@enabled")))
                                return;
                            // The condition and its value are appended together; placeholders are
                            // matched by position, so one without the other would shift the values
                            // after it.
                            sql += QStringLiteral(" and enabled = ?");
                            values << (c.ArgBool(QStringLiteral("@enabled")) ? 1 : 0);
                        }});

    // Unlike the search list this takes no parameters and names the company's name Description.
    // Disabled companies are included, with enabled in the row to tell them apart.
    RegisterProcedure(QStringLiteral("dbo.spGetAllCompanyList"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select companyID as CompanyID, CompanyName as Description, DisplayAs, enabled "
                                "from dbo.company order by CompanyName"));
    });

    // The offices linked to one company (none for a null company); company 0
    // (the pickers' "<all>") gives every office.
    RegisterProcedure(QStringLiteral("dbo.spGetCompanyOffices"), {Int("@CompanyID")}, [](ProcContext& c) {
        // Null is tested first so that only a real 0 asks for every office. A null company goes on
        // to the query below, where "companyID = null" matches no link.
        if (!c.IsNull(QStringLiteral("@CompanyID")) && c.ArgInt(QStringLiteral("@CompanyID")) == 0) {
            c.Select(QStringLiteral("select officeID as OfficeID, description as Description from dbo.office order by description"));
            // Leaves before the second select, so the procedure answers with one result only.
            return;
        }
        c.Select(QStringLiteral("select o.officeID as OfficeID, o.description as Description from dbo.CompanyOffice l "
                                "join dbo.office o on o.officeID = l.officeID where l.companyID = ? order by o.description"),
                 {c.Arg(QStringLiteral("@CompanyID"))});
    });

    // Inserts when @CompanyID is null (or -1), updates that company otherwise;
    // the company's ID goes back in @CompanyID.
    RegisterProcedure(QStringLiteral("dbo.spSaveCompany"), CompanySaveParams(), [](ProcContext& c) {
        // The right is checked before the arguments are converted or the table is touched.
        RequireEditCompanyRight(c);
        // columns and values are filled in the same loop and stay parallel: the value at a
        // position belongs to the column at that position in both statements below.
        QStringList columns;
        QVariantList values;
        for (const CompanySaveColumn& col : CompanySaveColumns) {
            columns << QLatin1String(col.Column);
            values << CompanySaveValue(c, col);
        }
        if (!HasId(c, QStringLiteral("@CompanyID"))) {
            // Only column names from the fixed table are joined into the SQL text; what the caller
            // sent is bound through placeholders, one for each column.
            c.Exec(QStringLiteral("insert into dbo.company (%1) values (%2)").arg(columns.join(QStringLiteral(", ")),
                                                                               Placeholders(columns.size())),
                   values);
            // Read directly after the insert, before another statement could change what the last
            // identity is.
            c.SetOutput(QStringLiteral("@CompanyID"), c.LastIdentity());
            return;
        }
        // From here on the caller named a company, so an ID without a row is an error and does not
        // lead to an insert.
        const QVariant id = c.Arg(QStringLiteral("@CompanyID"));
        CompanyCheckExists(c, id);
        QStringList assignments;
        // Gives "CompanyName = ?", "DisplayAs = ?" and so on, in the order in which the values
        // were collected.
        for (const QString& column : columns)
            assignments << column + QStringLiteral(" = ?");
        // The ID is appended as the last value because the placeholder of the where clause follows
        // those of the set list.
        c.Exec(QStringLiteral("update dbo.company set %1 where companyID = ?").arg(assignments.join(QStringLiteral(", "))),
               values << id);
        // Sets the output on the update path too, so callers can read @CompanyID in the same way
        // after either kind of save.
        c.SetOutput(QStringLiteral("@CompanyID"), id);
    });

    // Writes four columns that are not in CompanySaveColumns, so saving the company row leaves
    // them alone and saving the colours leaves the rest of the row alone. It only updates: the
    // company has to exist already.
    RegisterProcedure(QStringLiteral("dbo.spSaveCompanyBillingReportColour"),
                      {Int("@CompanyID"), Int("@dark").Opt(), Int("@light").Opt(), Bit("@ShowPoweredByLable").Opt(),
                       Int("@CompanyColour").Opt()},
                      [](ProcContext& c) {
                          RequireEditCompanyRight(c);
                          const QVariant id = c.Arg(QStringLiteral("@CompanyID"));
                          CompanyCheckExists(c, id);
                          // Keeps null apart from false: null stays null, false is stored as 0 and
                          // true as 1.
                          const QVariant label = c.IsNull(QStringLiteral("@ShowPoweredByLable"))
                                                     ? QVariant()
                                                     : QVariant(c.ArgBool(QStringLiteral("@ShowPoweredByLable")) ? 1 : 0);
                          // The four columns are written together on each call, so a null argument
                          // clears its column. The values follow the placeholders, with the ID
                          // last.
                          c.Exec(QStringLiteral("update dbo.company set BillingDarkColour = ?, BillingLightColour = ?, "
                                                "ShowPoweredByLable = ?, CompanyColour = ? where companyID = ?"),
                                 {c.Arg(QStringLiteral("@dark")), c.Arg(QStringLiteral("@light")), label,
                                  c.Arg(QStringLiteral("@CompanyColour")), id});
                      });
}
