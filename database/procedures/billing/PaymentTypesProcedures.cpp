// Procedures of the billing lookups: get one payment type, charge interest
// type, bank or bank account type; list banks and bank account types; the
// bank account types valid for a company.
#include "PaymentTypesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// The single lookups take an ID and give one row, or an empty result where the ID is unknown or
// null; they raise no error of their own for it.
void RegisterPaymentTypesProcedures()
{
    // The alias sets the spelling of the result column's name, which differs from the table's.
    RegisterProcedure(QStringLiteral("dbo.spGetAccountType"), {Int("@AccountTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select accountTypeID as AccountTypeID, description from dbo.AccountType where accountTypeID = ?"),
                 {c.Arg(QStringLiteral("@AccountTypeID"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetChargeInterestType"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description from dbo.ChargeInterestType where ID = ?"), {c.Arg(QStringLiteral("@ID"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetBank"), {Int("@id")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select id, description, UniversalBranchCode from dbo.Bank where id = ?"),
                 {c.Arg(QStringLiteral("@id"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetBankAccountType"), {Int("@id")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select id, description from dbo.BankAccountType where id = ?"), {c.Arg(QStringLiteral("@id"))});
    });

    // The condition 1 = 1 holds for each row, so the text already has a where clause that further
    // conditions can follow with "and". Columns pairs the name on the left with the SQL column on
    // the right.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewBanks"),
                        .Select = QStringLiteral("select id, description, UniversalBranchCode as universalBranchCode "
                                                 "from dbo.Bank where 1 = 1"),
                        .Columns = {{QStringLiteral("id"), QStringLiteral("id")},
                                    {QStringLiteral("Description"), QStringLiteral("description")},
                                    {QStringLiteral("universalBranchCode"), QStringLiteral("UniversalBranchCode")}},
                        .OrderBy = QStringLiteral("order by description")});
    // Same pattern as the bank list, without a branch code.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewBankAccountTypes"),
                        .Select = QStringLiteral("select id, description from dbo.BankAccountType where 1 = 1"),
                        .Columns = {{QStringLiteral("id"), QStringLiteral("id")},
                                    {QStringLiteral("Description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description")});

    // The types linked to the company; a company with no links offers every
    // type, so a new company (and company 0, a picker not yet told its
    // company) can still choose one.
    RegisterProcedure(QStringLiteral("dbo.spViewValidBankAccountTypesForCompany"), {Int("@CompanyID").Opt()},
                      [](ProcContext& c) {
                          const QVariant company = c.Arg(QStringLiteral("@CompanyID"));
                          // The company is bound twice, once for each exists test. If company 5 is
                          // linked to types 1 and 3, the first test fails and the second lets
                          // through just those two. If company 7 has no links, the first test
                          // holds for each type and all are listed. A null company equals no
                          // link's company, so it too gets the full list. The type ID settles the
                          // order of equal descriptions.
                          c.Select(QStringLiteral("select t.id as ID, t.description from dbo.BankAccountType t "
                                                  "where not exists (select 1 from dbo.CompanyBankAccountType l where l.CompanyID = ?) "
                                                  "or exists (select 1 from dbo.CompanyBankAccountType l "
                                                  "where l.CompanyID = ? and l.BankAccountTypeID = t.id) "
                                                  "order by t.description, t.id"),
                                   {company, company});
                      });
}
