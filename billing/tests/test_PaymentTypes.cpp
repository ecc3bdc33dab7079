// The billing lookups over a fresh database: each record saves and loads its
// fields with its own blank rule, the all-types lists, and the bank account
// types a company offers.
#include "testing/FreshDatabase.h"
#include "billing/banking/un_Banks.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "billing/un_BillingInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "platform/data/DataSet.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

class PaymentTypesTest : public OrvoDbTest {
protected:
    // Runs once for the suite, before the first test, because New() can create a record only after
    // its interface is registered with the factory.
    static void SetUpTestSuite() { RegisterBillingDomainClasses(); }
    // Returns the first column of the row the query opens on. A database null comes back as a null
    // QVariant, which the blank checks test with isNull().
    QVariant Value(const QString& SQL)
    {
        auto q = Open(SQL);
        return q->Fields(0).Value();
    }
    template <class I> std::shared_ptr<I> New() { return TOrvoDomainObjectFactory::GetInstance().Create<I>(); }
};

// The description typed, what the table holds, and what a load reads back.
TEST_F(PaymentTypesTest, EachLookupStoresItsDescriptionByItsOwnBlankRule)
{
    // One line per lookup. Table and Key are pasted into the SQL text of the check below, and Make
    // is a function because each lookup needs two separate objects.
    const struct {
        const char* Name;
        std::function<std::shared_ptr<IOrvoLookupDescription>()> Make;
        const char* Table;
        const char* Key;
        bool BlankAsNull;
    } lookups[] = {
        {"payment type", [this] { return std::shared_ptr<IOrvoLookupDescription>(New<IOrvoAccountType>()); }, "AccountType", "accountTypeID", false},
        {"interest type", [this] { return std::shared_ptr<IOrvoLookupDescription>(New<IOrvoChargeInterestType>()); }, "ChargeInterestType", "ID", false},
        {"bank", [this] { return std::shared_ptr<IOrvoLookupDescription>(New<IOrvoBank>()); }, "Bank", "id", true},
        {"bank account type", [this] { return std::shared_ptr<IOrvoLookupDescription>(New<IOrvoBankAccountType>()); }, "BankAccountType", "id", true},
    };
    for (const auto& l : lookups) {
        auto record = l.Make();
        record->SetDescription(QStringLiteral(" Debit Order "));
        record->Save();
        // Stops the test here when no ID was given, since the load and the null check below both
        // depend on it.
        ASSERT_GT(record->GetID(), 0) << l.Name;
        // A second object does the load, so the text compared comes from the table and not from
        // the memory of the object that saved it.
        auto again = l.Make();
        again->Load(record->GetID());
        // The spaces at both ends must survive: a description with visible text is stored
        // untrimmed.
        EXPECT_EQ(again->GetDescription(), " Debit Order ") << l.Name;

        // Only the bank and the bank account type go through this step; the other two end with the
        // read back above.
        if (l.BlankAsNull) {
            again->SetDescription(QStringLiteral("  "));
            again->Save();
            // The first arg call fills %1 and %2 together with the table and key names, and the
            // second fills %3 with the ID.
            EXPECT_TRUE(Value(QStringLiteral("select description from dbo.%1 where %2 = %3")
                                  .arg(l.Table, l.Key).arg(again->GetID()))
                            .isNull())
                << l.Name;
        }
    }
}

TEST_F(PaymentTypesTest, ABankKeepsItsUniversalBranchCodeAndABlankCodeIsStoredAsNull)
{
    auto bank = New<IOrvoBank>();
    bank->SetDescription(QStringLiteral("First Bank"));
    bank->SetUniversalBranchCode(QStringLiteral("250655"));
    bank->Save();
    auto again = New<IOrvoBank>();
    again->Load(bank->GetID());
    EXPECT_EQ(again->GetUniversalBranchCode(), "250655");
    // The code was stored as 250655 before, so a null afterwards shows that saving a single space
    // overwrites the old value.
    again->SetUniversalBranchCode(QStringLiteral(" "));
    again->Save();
    EXPECT_TRUE(Value(QStringLiteral("select UniversalBranchCode from dbo.Bank where id = %1").arg(bank->GetID())).isNull());
}

TEST_F(PaymentTypesTest, BankListsSearchTheirColumnsAndRefuseOthers)
{
    Db().ExecSQL("insert into dbo.Bank (id, description, UniversalBranchCode) values (1, 'First Bank', '250655'), "
                 "(2, 'Second Bank', '632005')");
    Db().ExecSQL("delete from dbo.BankAccountType"); // the seeded type
    Db().ExecSQL("insert into dbo.BankAccountType (id, description) values (1, 'Cheque'), (2, 'Current')");
    TOrvoBanks banks;
    // The search column is spelled with a small u here and a capital in the insert above, and the
    // search still has to accept it.
    banks.SetSearchColumn(QStringLiteral("universalBranchCode"));
    // The pattern matches 632005 and not 250655, so just the second bank is left.
    banks.SetSearchText(QStringLiteral("6320%"));
    banks.LoadViewDataSet();
    ASSERT_EQ(banks.ViewDataset()->RecordCount(), 1);
    EXPECT_EQ(banks.ViewDataset()->FieldByName("description").AsString(), "Second Bank");
    EXPECT_EQ(banks.ViewDataset()->FieldByName("id").AsInteger(), 2);

    TOrvoBankAccountTypes types;
    types.SetSearchColumn(QStringLiteral("Description"));
    // Finds "Current" although the pattern is in small letters, so the search ignores case.
    types.SetSearchText(QStringLiteral("cur%"));
    types.LoadViewDataSet();
    EXPECT_EQ(types.ViewDataset()->RecordCount(), 1);
    // Setting an unknown column must not throw, as this line stands outside the check; the refusal
    // comes when the list is loaded.
    types.SetSearchColumn(QStringLiteral("description; drop table dbo.Bank"));
    EXPECT_ANY_THROW(types.LoadViewDataSet());
    // Both banks are still there, so the text after the semicolon was not run.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.Bank")).toInt(), 2);
}

TEST_F(PaymentTypesTest, TheAllTypesListsEmptyTheItemListAndSelectEveryItem)
{
    Db().ExecSQL("insert into dbo.AccountType (accountTypeID, description) values (1, 'Debit Order'), (2, 'Cash')");
    Db().ExecSQL("delete from dbo.ChargeInterestType"); // the seeded type
    Db().ExecSQL("insert into dbo.ChargeInterestType (ID, Description) values (3, 'Prime'), (4, 'None')");
    TOrvoItemList items;
    // A leftover entry that the call must remove; if it stayed, the count below would be 3.
    items.Add()->SetID(99);
    TOrvoAccountTypes().GetAccountTypes(items);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetIDsAsString(true), "2,1"); // by description
    TOrvoIDStringList ids;
    TOrvoAccountTypes().GetAccountTypes(ids);
    EXPECT_EQ(ids.Count(), 2);
    EXPECT_EQ(ids.GetDescriptionValue(0), "Cash");

    TdmChargeInterestTypes interest;
    // The item list still holds 2 and 1 from the payment types, so the result "4,3" shows again
    // that old entries go. "None" (4) sorts before "Prime" (3).
    interest.GetChargeInterestTypes(items);
    EXPECT_EQ(items.GetIDsAsString(true), "4,3");
    interest.GetChargeInterestTypes(ids);
    // Index 1 must be "Prime". Had the new entries been appended to the old ones, index 1 would
    // still be payment type 1.
    EXPECT_EQ(ids.GetObjectID(1), 3);
}

TEST_F(PaymentTypesTest, ACompanyOffersItsLinkedBankAccountTypesOrEveryTypeWithoutLinks)
{
    Db().ExecSQL("delete from dbo.BankAccountType"); // the seeded type
    Db().ExecSQL("insert into dbo.BankAccountType (id, description) values (1, 'Cheque'), (2, 'Current'), (3, 'Savings')");
    // Company 5 is linked to types 2 and 3 and company 6 to type 1. Company 7 and the ID 0 have no
    // links, so they must be offered all three types.
    Db().ExecSQL("insert into dbo.CompanyBankAccountType (CompanyID, BankAccountTypeID) values (5, 2), (5, 3), (6, 1)");
    const struct {
        int Company;
        const char* IDs;
    } cases[] = {{5, "2,3"}, {6, "1"}, {7, "1,2,3"}, {0, "1,2,3"}};
    for (const auto& c : cases) {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spViewValidBankAccountTypesForCompany :CompanyID"));
        q.ParamByName(QStringLiteral("CompanyID")).SetAsInteger(c.Company);
        q.Open();
        QStringList ids;
        for (q.First(); !q.Eof(); q.Next())
            ids << q.Fields(0).AsString();
        // Joining the IDs checks their order as well as which ones were returned.
        EXPECT_EQ(ids.join(','), QString::fromLatin1(c.IDs)) << c.Company;
        // Pins the column layout: the ID is read by position 0 above, and the description has to
        // follow it at position 1.
        EXPECT_EQ(q.Fields(1).FieldName(), "description");
    }
}

} // namespace
