// The record's values with their own null rules, the interface copy, and the
// billing collections reached through their hook (a fake here).
#include "customers_fixture.h"
#include "customers/record/dm_Customers.h"
#include "customers/record/un_CustBillingCollections.h"
#include "platform/data/DataSet.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace customerstest;

namespace {

// Writes each hook call as one line of text into a list owned by the test, so a single comparison
// checks which calls came, in what order and with which ids.
class TFakeBillingCollections : public ICustBillingCollections {
public:
    explicit TFakeBillingCollections(QStringList& Calls) : FCalls(Calls) {}
    void LoadNew(db::Connection&) override { FCalls << QStringLiteral("new"); }
    void Load(db::Connection&, int CustID, int CompanyID, int MasterStatusID) override
    {
        FCalls << QStringLiteral("load %1 %2 %3").arg(CustID).arg(CompanyID).arg(MasterStatusID);
    }
    void Save(db::Connection& Connection, int CustID) override
    {
        // The connection is asked for its state at the moment of the call, so a save made outside
        // the customer's own transaction would read "no" and fail the comparison.
        FCalls << QStringLiteral("save %1 in transaction %2").arg(CustID).arg(Connection.InTransaction() ? "yes" : "no");
    }
    void Assign(const ICustBillingCollections&) override { FCalls << QStringLiteral("assign"); }

private:
    // A reference, not a copy: the list has to outlive each object built on it. The test declares
    // its list before the hook and the customers, so it is destroyed after them.
    QStringList& FCalls;
};

class CustomerValuesTest : public CustomerTest {};

TEST_F(CustomerValuesTest, BillingCollectionsAreLoadedAndSavedWithTheCustomerWhenBillingRegistersThem)
{
    QStringList calls;
    // The hook has to be in place before the first customer is made, since the expected list
    // already starts with that customer's "new".
    orvotest::ScopedHook<TCustomerSeams::TBillingCollectionsHook> seam(
        TCustomerSeams::BillingCollections, [&] { return std::make_unique<TFakeBillingCollections>(calls); });
    IOrvoCustomerPtr c = ValidCustomer();
    c->Save();
    IOrvoCustomerPtr loaded = NewCustomer();
    loaded->Load(c->GetID());
    CopyOrvoCustomer(*loaded, *c);
    const QString id = QString::number(c->GetID());
    // In order: making the first customer, saving it, making the second, loading it with company 1
    // and master status 1, then the copy. One missing, repeated or reordered call breaks the
    // comparison.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("new"), QStringLiteral("save %1 in transaction yes").arg(id), QStringLiteral("new"),
                                  QStringLiteral("load %1 1 1").arg(id), QStringLiteral("assign")}));
}

TEST_F(CustomerValuesTest, TheModulesOwnConnectionIsASecondConnectionToTheSameDatabase)
{
    IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Seen twice"));
    c->Save();
    TdmCustomers dm;
    ASSERT_NE(dm.dbCust, nullptr);
    EXPECT_EQ(dm.dbCust->ConnectionName(), QStringLiteral("DRMQ_Cust"));
    // The module must not share the fixture's connection object, yet the query below has to find
    // the row that was saved through the customer.
    EXPECT_NE(dm.dbCust, &Db());
    dm.dbCust->Open();
    EXPECT_EQ(dm.dbCust->ExecSQLScalar(QStringLiteral("select AcctName from dbo.Customer where CustID = :id"), {c->GetID()}).toString(),
              QStringLiteral("Seen twice"));
}

TEST_F(CustomerValuesTest, WithoutBillingTheCustomerHasNoBillingCollections)
{
    // An empty hook is a valid state: the customer is still made and hands out null, so users of
    // the collections have to check the pointer.
    orvotest::ScopedHook<TCustomerSeams::TBillingCollectionsHook> none(TCustomerSeams::BillingCollections, nullptr);
    EXPECT_EQ(NewCustomer()->GetBillingCollections(), nullptr);
}

// The billing subsystem behind the seam, as the program wires it.
TEST_F(CustomerValuesTest, ANewCustomersAdditionalAccountNumberIsSavedWithItAndLoadedBack)
{
    IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Acme"));
    // The getter returns the interface, so the cast also proves which implementation is wired in.
    // It gives null both for another class and for no collections.
    auto* billing = dynamic_cast<TCustBillingCollections*>(c->GetBillingCollections());
    ASSERT_NE(billing, nullptr);
    // The entry is added while the customer is still unsaved and has no id of its own, so the save
    // has to tie the two together.
    auto* entry = static_cast<TOrvoAdditionalAcctNo*>(billing->AdditionalAcctNos.Add());
    entry->SetID(-1);
    entry->SetServiceId(7);
    entry->SetAcctNo(QStringLiteral("ALT-1"));
    entry->SetUserName(QStringLiteral("acme"));
    c->Save();
    ASSERT_GT(c->GetID(), 0);

    IOrvoCustomerPtr loaded = NewCustomer();
    loaded->Load(c->GetID());
    auto* back = dynamic_cast<TCustBillingCollections*>(loaded->GetBillingCollections());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->AdditionalAcctNos.Count(), 1);
    EXPECT_EQ(back->AdditionalAcctNos.GetItem(0)->GetAcctNo(), QStringLiteral("ALT-1"));
    EXPECT_EQ(back->AdditionalAcctNos.GetItem(0)->GetServiceId(), 7);
}

TEST_F(CustomerValuesTest, AddressesAreThreeLinesAndAShorterListChangesOnlyItsLines)
{
    IOrvoCustomerPtr c = NewCustomer();
    rtl::TStringList three;
    for (const char* line : {"1 Main Rd", "Berea", "Durban"})
        three.Add(QString::fromLatin1(line));
    c->SetAddress(three);
    rtl::TStringList one;
    one.Add(QStringLiteral("2 Side St"));
    // One line is set over three: only index 0 changes, and the count stays 3 with "Berea" still
    // at index 1.
    c->SetAddress(one);
    rtl::TStringList& lines = c->GetAddress();
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("2 Side St"));
    EXPECT_EQ(lines[1], QStringLiteral("Berea"));
    // No street address was set in this test, and it holds three lines all the same.
    EXPECT_EQ(c->GetStreetAddress().Count(), 3);
}

TEST_F(CustomerValuesTest, ValuesWithTheirOwnNullRulesAreStoredAsTheRowExpects)
{
    IOrvoCustomerPtr c = ValidCustomer();
    // Zero extensions and -1 years are each stored as null and must come back as 0 and -1, so null
    // stands for a different value in each column.
    c->SetExtensionCount(0);
    c->SetYearsAtProp(-1);
    c->SetPrimSegInternat(TNullBoolean(-1));
    c->SetSofsQuotationRefNo(QStringLiteral("  Q-1 "));
    rtl::TStringList note;
    note.Add(QStringLiteral("first"));
    note.Add(QStringLiteral("second"));
    c->SetNote(note);
    c->Save();
    const int id = c->GetID();
    auto column = [&](const char* name) {
        // The column name is put into the text because SQL cannot bind a name as a parameter; the
        // id is bound.
        return Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.Customer where CustID = :id").arg(QLatin1String(name)), {id});
    };
    EXPECT_TRUE(column("ExtensionCount").isNull());
    EXPECT_TRUE(column("YearsAtProp").isNull());
    EXPECT_TRUE(column("PrimSegInternat").isNull());
    // Each line of the note ends in CR LF, the last one too. Loading must not turn that final
    // break into a third, empty line, hence the count of 2 further down.
    EXPECT_EQ(column("Note").toString(), QStringLiteral("first\r\nsecond\r\n"));
    EXPECT_TRUE(column("MasterStatusID").toInt() == OpenStatus);

    IOrvoCustomerPtr loaded = NewCustomer();
    loaded->Load(id);
    EXPECT_EQ(loaded->GetExtensionCount(), 0);
    EXPECT_EQ(loaded->GetYearsAtProp(), -1);
    EXPECT_EQ(int(loaded->GetPrimSegInternat()), -1);
    // The blanks around the number are gone after the round trip: "  Q-1 " comes back as "Q-1".
    EXPECT_EQ(loaded->GetSofsQuotationRefNo(), QStringLiteral("Q-1"));
    EXPECT_EQ(loaded->GetNote().Count(), 2);
    EXPECT_EQ(loaded->GetSVAStatusID(), 0);
    EXPECT_FALSE(loaded->GetHasBpAgreement());
}

TEST_F(CustomerValuesTest, CopyingARecordCarriesItsValuesAndCollectionsIntoAnother)
{
    IOrvoCustomerPtr source = ValidCustomer(QStringLiteral("Source"));
    source->SetMasterStatusID(CheckedStatus);
    source->SetUTechID(12);
    source->GetStatus().GetItem(1)->SetSelected(true);
    auto* r = static_cast<TOrvoCustAccountRelationship*>(source->GetAccountRelationships().Add());
    r->SetSlaveCustID(1);
    IOrvoCustomerPtr copy = NewCustomer();
    // Neither record is saved, so the values and the collection entries have to travel in memory
    // alone.
    copy->Copy_(*source);
    EXPECT_EQ(copy->GetAcctName(), QStringLiteral("Source"));
    EXPECT_EQ(copy->GetMasterStatusID(), CheckedStatus);
    EXPECT_TRUE(dynamic_cast<TOrvoCustomer&>(*copy).CheckCustData());
    EXPECT_EQ(copy->GetUTechID(), 12);
    EXPECT_TRUE(copy->GetStatus().GetItem(1)->GetSelected());
    EXPECT_EQ(copy->GetAccountRelationships().Count(), 1);
    EXPECT_EQ(copy->GetDebitOrderDayOfMonth(), 1);
}

} // namespace
