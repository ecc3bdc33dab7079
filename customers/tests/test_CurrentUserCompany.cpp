// The signed-in user's company: person, then customer, then company.
#include "customers_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "parties/companies/un_Companies.h"
#include "testing/ErrorText.h"

using customerstest::CustomerTest;

// Calls the loader with a person's id and follows its path through the stored rows: the person
// names a customer, the customer names company 5, and that company's name must come back. The
// customer is moved to company 5 by a direct update after it was added.
TEST_F(CustomerTest, TheUsersCompanyIsTheCompanyOfTheCustomerHeIsAContactOf)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (5, 'Reseller North', 1)"));
    const int cust = People().AddCustomer({.AcctName = QStringLiteral("House Account")});
    Db().ExecSQL(QStringLiteral("update dbo.Customer set CompanyID = 5 where CustID = :c"), {cust});
    const int user = People().AddPerson({.LastName = QStringLiteral("Lee"), .Login = QStringLiteral("lee"), .CustID = cust});

    const auto company = std::dynamic_pointer_cast<IOrvoCompany>(TOrvoGlobalVariables::CurrentUserCompanyLoader(user));
    ASSERT_TRUE(company);
    EXPECT_EQ(company->GetCompanyName(), QStringLiteral("Reseller North"));

    // Customer 999 is not stored, so the path breaks at its second step.
    const int orphan = People().AddPerson({.LastName = QStringLiteral("Nobody"), .CustID = 999});
    EXPECT_NE(orvotest::ErrorOf([&] { TOrvoGlobalVariables::CurrentUserCompanyLoader(orphan); }), QStringLiteral("no error"))
        << "a person naming no stored customer raises";
}
