// Contract renewals: the renewal values (expiry, equality, copy order, the
// date objects), the renewal list, the write rules and the read-back on a
// fresh database, the term picker and the renewal search.
#include "contracts/renewals/dm_ContractRenewalSearch.h"
#include "contracts/renewals/dm_ContractRenewals.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "contracts/renewals/un_ContractRenewalItem.h"
#include "contracts/renewals/un_ContractRenewals.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <optional>
#include "held_rights.h"

namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

// Checks contract renewals from bare values in memory up to the database, the term picker and the
// search. The value tests build renewals by hand, with Date and NoDate giving filled and null date
// objects. The database tests store a few renewals of two contracts under a fixed server clock,
// read them into a list, change the rows, write the list back and compare the table as text. A
// renewal read from the database arrives selected, and clearing that selection is what sends it to
// the write. The search tests register their own procedure under the search's name, which records
// its arguments in SearchArgs and returns fixed rows.
INullDateTimePtr Date(rtl::TDateTime Value)
{
    INullDateTimePtr d = CreateNullDateTime();
    d->SetDateTime(false, Value);
    return d;
}
INullDateTimePtr NoDate() { return CreateNullDateTime(); }

// When the target month is too short, the day drops to that month's last one: 31 August 2026 plus
// 13 months is 30 September 2027. Zero months or a null renewal date give a null expiry, which
// reads as an empty string.
TEST(ContractRenewalValues, TheExpiryIsTheRenewalDayMovedOnByTheTermsMonths)
{
    struct Case {
        INullDateTimePtr Renewal;
        int Months;
        const char* Expected;   // empty: null
    } cases[] = {
        {Date(EncodeDate(2026, 1, 31)), 1, "2026/02/28"},
        {Date(EncodeDate(2024, 1, 31)), 1, "2024/02/29"},
        {Date(EncodeDateTime(2026, 3, 15, 14, 30, 5, 0)), 24, "2028/03/15"},
        {Date(EncodeDate(2026, 8, 31)), 13, "2027/09/30"},
        {Date(EncodeDate(2026, 1, 31)), 0, ""},
        {NoDate(), 12, ""},
    };
    for (const Case& c : cases) {
        TContractRenewalItem renewal;
        // The expiry starts out filled, so the cases that expect null prove that
        // CalculateExpiryDate clears an old value and does not just leave it alone.
        renewal.SetExpiryDate(Date(EncodeDate(2030, 1, 1)));
        renewal.SetRenewalDate(c.Renewal);
        renewal.SetContractTermMonths(c.Months);
        renewal.CalculateExpiryDate();
        EXPECT_EQ(renewal.GetExpiryDate()->GetAsCompactString(), QString::fromUtf8(c.Expected))
            << c.Renewal->GetAsString().toStdString() << " + " << c.Months;
    }
}

// Each case fills two renewals alike, changes one value in the second and compares. The values
// left out of equality are descriptions, flags and the completed months, so a renewal that differs
// only in those counts as unchanged.
TEST(ContractRenewalValues, EqualityComparesIdsMonthsDatesAndDealSheetOnly)
{
    // The sales date is left null and the signed date filled, so that the cases can cover both
    // directions: a null date that gets a value and a filled one that is cleared.
    const auto filled = [](TContractRenewalItem& r) {
        r.SetRenewalId(7);
        r.SetContractTermId(3);
        r.SetContractTermMonths(24);
        r.SetContractTermDescription(QStringLiteral("24 months"));
        r.SetRenewalDate(Date(EncodeDate(2026, 1, 1)));
        r.SetExpiryDate(Date(EncodeDate(2028, 1, 1)));
        r.SetSignedDate(Date(EncodeDate(2025, 12, 20)));
        r.SetSalesDate(NoDate());
        r.SetDealSheetId(4);
        r.SetCompletedMonths(3.25f);
    };
    // The case with the renewal date one second on shows that dates are compared with their time
    // of day, not by calendar day.
    struct Case {
        const char* Change;
        std::function<void(TContractRenewalItem&)> Apply;
        bool Equal;
    } cases[] = {
        {"nothing", [](TContractRenewalItem&) {}, true},
        {"term description", [](TContractRenewalItem& r) { r.SetContractTermDescription(QStringLiteral("two years")); }, true},
        {"completed months", [](TContractRenewalItem& r) { r.SetCompletedMonths(9); }, true},
        {"flags", [](TContractRenewalItem& r) { r.SetModified(true); r.SetMustDelete(true); r.SetMayDelete(true); }, true},
        {"deal sheet description", [](TContractRenewalItem& r) { r.SetDealSheetDescription(QStringLiteral("x")); }, true},
        {"renewal ID", [](TContractRenewalItem& r) { r.SetRenewalId(8); }, false},
        {"term ID", [](TContractRenewalItem& r) { r.SetContractTermId(4); }, false},
        {"term months", [](TContractRenewalItem& r) { r.SetContractTermMonths(12); }, false},
        {"expiry", [](TContractRenewalItem& r) { r.SetExpiryDate(Date(EncodeDate(2028, 1, 2))); }, false},
        {"renewal date one second on", [](TContractRenewalItem& r) { r.SetRenewalDate(Date(EncodeDateTime(2026, 1, 1, 0, 0, 1, 0))); }, false},
        {"sales date set", [](TContractRenewalItem& r) { r.SetSalesDate(Date(EncodeDate(2026, 1, 1))); }, false},
        {"signed date cleared", [](TContractRenewalItem& r) { r.SetSignedDate(NoDate()); }, false},
        {"deal sheet", [](TContractRenewalItem& r) { r.SetDealSheetId(-1); }, false},
    };
    for (const Case& c : cases) {
        TContractRenewalItem a, b;
        filled(a);
        filled(b);
        c.Apply(b);
        // Both directions are compared, because an IsEqual that looked at a date only when its own
        // side was filled could give different answers for a.IsEqual(b) and b.IsEqual(a).
        EXPECT_EQ(a.IsEqual(b), c.Equal) << c.Change;
        EXPECT_EQ(b.IsEqual(a), c.Equal) << c.Change;
    }
}

// Notes what the term's other values were when the term ID arrived.
class TTermSpy : public TBaseContractRenewalItem<> {
public:
    QString SeenWithTermId;
    // Works because Assign goes through the virtual setter. The text is taken before the base
    // call, so it shows what Assign had already copied when the term ID came: "12 months/12" if
    // description and months went first, while an ID copied first would still find 0 months.
    void SetContractTermId(int Value) override
    {
        SeenWithTermId = QStringLiteral("%1/%2").arg(GetContractTermDescription()).arg(GetContractTermMonths());
        TBaseContractRenewalItem<>::SetContractTermId(Value);
    }
};

// A bare value and the value inside a list item are checked through the same interface, so both
// must start with the same defaults. The rest covers who owns the date objects and the order in
// which Assign copies.
TEST(ContractRenewalValues, NewValuesAndTheirCopyOwnDatesAndSetTheTermLast)
{
    TContractRenewalItem plain;
    TOrvoContractRenewalItem item;
    for (const IContractRenewalItem* r : {static_cast<const IContractRenewalItem*>(&plain), static_cast<const IContractRenewalItem*>(item.GetIntf().get())}) {
        EXPECT_EQ(r->GetRenewalId(), -1);
        EXPECT_EQ(r->GetContractTermId(), -1);
        EXPECT_EQ(r->GetContractTermMonths(), 0);
        // A new value has deal sheet 0, whereas a renewal read from a row with no deal sheet has
        // -1. IsEqual compares this ID, so the two forms of "none" are not interchangeable.
        EXPECT_EQ(r->GetDealSheetId(), 0);
        EXPECT_TRUE(r->GetRenewalDate()->GetIsNull() && r->GetExpiryDate()->GetIsNull() && r->GetSignedDate()->GetIsNull()
                    && r->GetSalesDate()->GetIsNull());
        EXPECT_FALSE(r->GetModified() || r->GetMustDelete() || r->GetMayDelete());
    }
    EXPECT_EQ(item.GetID(), -1);
    EXPECT_FALSE(item.GetSelected());

    // The getter gives the value's own object; the setter copies.
    plain.GetRenewalDate()->SetDateTime(false, EncodeDate(2026, 5, 1));
    EXPECT_EQ(plain.GetRenewalDate()->GetAsCompactString(), QStringLiteral("2026/05/01"));
    INullDateTimePtr signedDate = Date(EncodeDate(2026, 4, 30));
    plain.SetSignedDate(signedDate);
    // Nulling the caller's date after the call would also clear the renewal's signed date if the
    // setter had kept the pointer.
    signedDate->SetIsNull(true);
    EXPECT_EQ(plain.GetSignedDate()->GetAsCompactString(), QStringLiteral("2026/04/30"));

    plain.SetRenewalId(5);
    plain.SetContractTermDescription(QStringLiteral("12 months"));
    plain.SetContractTermMonths(12);
    plain.SetContractTermId(2);
    plain.SetCompletedMonths(1.5f);
    plain.SetDealSheetId(9);
    plain.SetDealSheetDescription(QStringLiteral("Spring deal"));
    plain.SetMayDelete(true);
    auto spy = std::make_shared<TTermSpy>();
    spy->Assign(plain);
    EXPECT_EQ(spy->SeenWithTermId, QStringLiteral("12 months/12"));
    EXPECT_TRUE(spy->IsEqual(plain));
    EXPECT_EQ(spy->GetDealSheetDescription(), QStringLiteral("Spring deal"));
    EXPECT_FLOAT_EQ(spy->GetCompletedMonths(), 1.5f);
    EXPECT_TRUE(spy->GetMayDelete());
    // This compares the pointers. IsEqual above has already shown that the dates hold the same
    // values, so together they prove separate objects with equal content.
    EXPECT_NE(spy->GetRenewalDate(), plain.GetRenewalDate()) << "values are copied, not the date objects";
}

// Assign has to work in both directions of length: a target of five shrinks to three, and an empty
// one grows to three.
TEST(ContractRenewalValues, AListTakesAnotherListsLengthAndValues)
{
    TOrvoContractRenewalList source, target;
    for (int id : {30, 20, 0}) {
        TOrvoContractRenewalItem* item = source.AddRenewal();
        // The list item's ID and the renewal ID inside its interface are set separately; setting
        // one is not relied on to set the other, so a copy has to carry both.
        item->SetID(id);
        item->SetSelected(true);
        item->GetIntf()->SetRenewalId(id);
        item->GetIntf()->SetContractTermMonths(id);
    }
    for (int i = 0; i < 5; ++i)
        target.AddRenewal();
    target.Assign(source);
    ASSERT_EQ(target.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.Renewal(i)->GetID(), source.Renewal(i)->GetID());
        EXPECT_TRUE(target.Renewal(i)->GetSelected());
        EXPECT_TRUE(target.Renewal(i)->GetIntf()->IsEqual(*source.Renewal(i)->GetIntf()));
    }
    TOrvoContractRenewalList shorter;
    shorter.Assign(source);
    EXPECT_EQ(shorter.Count(), 3);

    // The plain list is empty, so it is the kind of list that is refused and not something found
    // in its rows.
    TOrvoItemList plainItems;
    EXPECT_THROW(target.Assign(plainItems), EOrvoException);

    TOrvoContractRenewalItem* added = target.InsertRenewal(0);
    EXPECT_EQ(target.Renewal(0), added) << "a new renewal goes on top";
    EXPECT_EQ(added->GetIntf()->GetRenewalId(), -1);
}

// Contract 900 has two renewals, 11 and the newer 12, and contract 901 has one, 13. The second
// contract is there to show that reads and writes for 900 leave other contracts alone.
class ContractRenewalsDbTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        // The completed months of the newest renewal run up to the server's time, so with a moving
        // clock the expected 5.5 would change from day to day.
        dbengine::SetServerClock([] { return EncodeDateTime(2026, 7, 1, 12, 0, 0, 0); });
        Exec("delete from dbo.ContractTerm");   // these terms in place of those a new database holds
        // Term 3 has 0 months and so yields no expiry. Term 4 is inactive but is used by renewal
        // 13, which lets the picker test tell an old term still in use from one that is merely
        // inactive.
        Exec("insert into dbo.ContractTerm (id, description, months, isActive) values "
             "(1, '12 months', 12, 1), (2, '24 months', 24, 1), (3, 'Month to month', 0, 1), (4, 'Old 36', 36, 0)");
        Exec("insert into dbo.DealSheet (id, description) values (5, 'Spring deal')");
        // The highest ID here is 13, and the write test counts on the next inserted renewal
        // getting 14.
        Exec("insert into dbo.ContractRenewal (ContractRenewalID, ContractID, RenewalDate, SignedDate, SalesDate, ExpiryDate, "
             "ContractTermId, DealSheetId) values "
             "(11, 900, '2024-01-15T00:00:00.000', '2024-01-10T00:00:00.000', '2024-01-11T00:00:00.000', '2026-01-15T00:00:00.000', 2, 5), "
             "(12, 900, '2026-01-15T00:00:00.000', null, null, '2027-01-15T00:00:00.000', 1, null), "
             "(13, 901, '2025-01-01T00:00:00.000', null, null, null, 4, null)");
    }
    void TearDown() override
    {
        // The clock is set through a free function and does not belong to the fixture, so it has
        // to be cleared here or the fixed time would stay in force for later tests.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    // Gives a contract's stored renewals as one string, ordered by ID, with "-" for null, such as
    // "13|2025-01-01|-|-|4|-". The date() calls cut off the time, so a renewal date of 09:00 shows
    // as its day. The sales date is not among the columns.
    QString Rows(int ContractID)
    {
        QStringList rows;
        auto q = Open(QStringLiteral("select ContractRenewalID, date(RenewalDate), coalesce(date(SignedDate), '-'), "
                                     "coalesce(date(ExpiryDate), '-'), coalesce(cast(ContractTermId as text), '-'), coalesce(cast(DealSheetId as text), '-') "
                                     "from dbo.ContractRenewal where ContractID = %1 order by ContractRenewalID")
                          .arg(ContractID));
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            // The limit must match the number of columns in the select above.
            for (int i = 0; i < 6; ++i)
                cells << q->Fields(i).AsString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(' '));
    }
};

// Newest first puts 12, of January 2026, ahead of 11, of January 2024. The tests that follow pick
// their rows by these positions.
TEST_F(ContractRenewalsDbTest, RenewalsAreReadNewestFirstAndSelected)
{
    TdmContractRenewals dm;
    TOrvoContractRenewalList list;
    // A row already in the list must be gone after the read; if ReadRenewals only added rows, the
    // count would be three.
    list.AddRenewal();
    dm.ReadRenewals(900, list);
    ASSERT_EQ(list.Count(), 2);
    const IContractRenewalItemPtr newest = list.Renewal(0)->GetIntf();
    const IContractRenewalItemPtr older = list.Renewal(1)->GetIntf();
    EXPECT_EQ(list.Renewal(0)->GetID(), 12);
    EXPECT_EQ(newest->GetRenewalId(), 12);
    EXPECT_TRUE(list.Renewal(0)->GetSelected() && list.Renewal(1)->GetSelected());
    EXPECT_EQ(newest->GetRenewalDate()->GetAsCompactString(), QStringLiteral("2026/01/15"));
    EXPECT_TRUE(newest->GetSignedDate()->GetIsNull());
    EXPECT_EQ(newest->GetContractTermDescription(), QStringLiteral("12 months"));
    EXPECT_EQ(newest->GetContractTermMonths(), 12);
    EXPECT_EQ(newest->GetDealSheetId(), -1);
    EXPECT_TRUE(newest->GetMayDelete());
    EXPECT_FALSE(older->GetMayDelete()) << "only the newest renewal may go";
    // Five whole months reach 15 June, and the rest up to the fixed 1 July brings the value to
    // 5.5.
    EXPECT_FLOAT_EQ(newest->GetCompletedMonths(), 5.5f) << "15 January to 1 July";
    // From 15 January 2024 to the next renewal on 15 January 2026 is 24 months. Counting on to the
    // server's date would give more than the term holds.
    EXPECT_FLOAT_EQ(older->GetCompletedMonths(), 24.0f) << "up to the newer renewal, within the term";
    EXPECT_EQ(older->GetDealSheetDescription(), QStringLiteral("Spring deal"));
    EXPECT_EQ(older->GetSalesDate()->GetAsCompactString(), QStringLiteral("2024/01/11"));
    EXPECT_EQ(older->GetExpiryDate()->GetAsCompactString(), QStringLiteral("2026/01/15"));
    EXPECT_FALSE(dm.qryViewRenewalsForContract->Active());
}

// Selection works as a "leave alone" mark: the rows come back selected from ReadRenewals, and
// WriteRenewals passes over those that still are. A changed value is therefore not enough to get a
// row stored.
TEST_F(ContractRenewalsDbTest, OnlyUnselectedAndDeletedRenewalsAreWritten)
{
    TdmContractRenewals dm;
    TOrvoContractRenewalList list;
    dm.ReadRenewals(900, list);

    // Stored and unchanged: a changed value that is still selected is not written.
    list.Renewal(1)->GetIntf()->SetDealSheetId(-1);
    // Stored and edited: new term, deal sheet and renewal date.
    TOrvoContractRenewalItem* edited = list.Renewal(0);
    // Only the term ID is set here, not the months. The stored expiry still becomes 2028-01-31,
    // which is the new renewal date plus the 24 months of term 2, and not plus the 12 months of
    // the old term.
    edited->GetIntf()->SetContractTermId(2);
    edited->GetIntf()->SetDealSheetId(5);
    edited->GetIntf()->SetRenewalDate(Date(EncodeDateTime(2026, 1, 31, 9, 0, 0, 0)));
    edited->SetSelected(false);
    // New, on top, without a signed date and without a term's months.
    TOrvoContractRenewalItem* added = list.InsertRenewal(0);
    // No SetSelected(false) is needed, since a new row starts unselected. Its renewal ID of -1
    // leads to an insert, term 3 with its 0 months leaves the expiry null, and deal sheet -1 is
    // stored as null.
    added->GetIntf()->SetRenewalDate(Date(EncodeDate(2026, 6, 1)));
    added->GetIntf()->SetSalesDate(Date(EncodeDate(2026, 6, 2)));
    added->GetIntf()->SetContractTermId(3);
    added->GetIntf()->SetDealSheetId(-1);
    // The activation row goes with 0 and changes no renewal.
    TOrvoContractRenewalItem* activation = list.AddRenewal();
    // Being a new row, this one is unselected too, so selection does not keep it out of the write.
    // The rows read back show that nothing was added for it.
    activation->SetID(0);
    activation->GetIntf()->SetRenewalId(0);
    activation->GetIntf()->SetContractTermId(1);

    dm.WriteRenewals(900, list);
    // Row 11 keeps deal sheet 5 although the list held -1 for it, because it was still selected
    // when the list was written.
    EXPECT_EQ(Rows(900), QStringLiteral("11|2024-01-15|2024-01-10|2026-01-15|2|5 "
                                        "12|2026-01-31|-|2028-01-31|2|5 "
                                        "14|2026-06-01|-|-|3|-"));

    TOrvoContractRenewalList again;
    dm.ReadRenewals(900, again);
    // After the first write the order is 14, 12, 11, so index 2 is the oldest renewal.
    again.Renewal(2)->GetIntf()->SetMustDelete(true);   // deletion by its ID alone
    again.Renewal(2)->SetSelected(false);
    dm.WriteRenewals(900, again);
    EXPECT_EQ(Rows(900), QStringLiteral("12|2026-01-31|-|2028-01-31|2|5 14|2026-06-01|-|-|3|-"));
    EXPECT_EQ(Rows(901), QStringLiteral("13|2025-01-01|-|-|4|-")) << "another contract's renewals stay";
}

// The renewal's values are not changed, only its selection is cleared, so the refusal comes from
// the contract it belongs to. The write must throw and not pass over the row in silence, and the
// stored row must stay as it was.
TEST_F(ContractRenewalsDbTest, AnEditedRenewalOfAnotherContractIsRefused)
{
    TdmContractRenewals dm;
    TOrvoContractRenewalList list;
    dm.ReadRenewals(901, list);
    list.Renewal(0)->SetSelected(false);
    EXPECT_THROW(dm.WriteRenewals(900, list), db::EDatabaseError);
    EXPECT_EQ(Rows(901), QStringLiteral("13|2025-01-01|-|-|4|-"));
}

// With no customer, or with customer 0, the list is empty. With nothing chosen,
// GetSelectedTermItem still returns an item, with ID -1 and 0 months, so callers test the ID.
TEST_F(ContractRenewalsDbTest, TheTermPickerOffersNothingWithoutACustomer)
{
    std::unique_ptr<TfrSelectContractTerm> picker(TfrBasic::Create<TfrSelectContractTerm>());
    EXPECT_EQ(picker->lblCaption->text(), QStringLiteral("Term:"));
    EXPECT_EQ(picker->FComboBox->count(), 0);
    EXPECT_EQ(picker->GetSelectedTermItem().id, -1);
    EXPECT_EQ(picker->GetSelectedTermItem().months, 0);

    picker->SetCustId(7);
    picker->SetContractID(901);
    // The customer and contract are set first and the list is loaded afterwards, as the load
    // depends on both.
    picker->ReloadItems();
    ASSERT_EQ(picker->FComboBox->count(), 4) << "the active terms and the contract's own old one";
    // Term 3 has 0 months and comes first, while the 36 months of term 4 come last. That fits an
    // order by months and rules out one by ID or by description.
    EXPECT_EQ(picker->FComboBox->itemText(0), QStringLiteral("Month to month"));
    // A QComboBox makes its first entry current when it is filled from empty, so the picker has to
    // undo that choice or a term would look chosen that nobody picked.
    EXPECT_EQ(picker->GetSelectedTermItem().id, -1) << "nothing chosen after loading";
    picker->FComboBox->setCurrentIndex(3);
    const TContractTermItem term = picker->GetSelectedTermItem();
    EXPECT_EQ(term.id, 4);
    EXPECT_EQ(term.description, QStringLiteral("Old 36"));
    EXPECT_EQ(term.months, 36);

    picker->SetCustId(0);
    picker->ReloadItems();
    EXPECT_EQ(picker->FComboBox->count(), 0);
    EXPECT_EQ(picker->GetSelectedTermItem().id, -1);
}

// What the stand-in of the expiry search was last given (the search reads the
// contracts and customers of other subsystems).
QVariantList SearchArgs;

class ContractRenewalSearchTest : public OrvoDbTest {
protected:
    // The real search is put back for the suites after this one.
    static inline std::optional<dbengine::ProcedureDef> RealSearch;
    // Runs once after the suite's last test. Procedures are registered for the whole process, so
    // without this later suites would get the three fixed rows.
    static void TearDownTestSuite()
    {
        if (RealSearch)
            dbengine::RegisterProcedure(*RealSearch);
    }
    static void SetUpTestSuite()
    {
        using namespace dbengine::proc;
        // The definition must be copied before the next call registers another under the same
        // name; a lookup after that would find the test's own one.
        if (const dbengine::ProcedureDef* real = dbengine::FindProcedure(QStringLiteral("dbo.spViewCustContractRenewalSearch")))
            RealSearch = *real;
        dbengine::RegisterProcedure(
            QStringLiteral("dbo.spViewCustContractRenewalSearch"),
            {Int("@custid"), Int("@OwnerID"), Int("@OfficeID"), Int("@ServicePersonID"), Int("@OutServiceID"),
             DateTime("@FromDate"), DateTime("@ToDate")},
            [](dbengine::ProcContext& c) {
                // Clearing first keeps SearchArgs at the seven arguments of the latest call, in
                // the order of the names below, so tests can use fixed indexes.
                SearchArgs.clear();
                for (const char* name : {"@custid", "@OwnerID", "@OfficeID", "@ServicePersonID", "@OutServiceID", "@FromDate", "@ToDate"})
                    SearchArgs << c.Arg(QString::fromLatin1(name));
                // Customer 12 appears twice, with customer 3 in between, so the rows can show both
                // the removal of duplicates and the sorting in GetViewCustIDs.
                c.Select(QStringLiteral("select 100 as ContractID, 12 as custID union all select 101, 3 union all select 102, 12"),
                         {}, {IntColumn("ContractID"), IntColumn("custID")});
            });
    }
};

TEST_F(ContractRenewalSearchTest, TheSearchSendsItsFilterAndListsEachCustomerOnce)
{
    TdmContractRenewalSearch dm;
    EXPECT_EQ(dm.GetCurrentContractID(), -1) << "before any search";
    // The arguments land in SearchArgs in this order: index 1 is the owner 4, index 3 the service
    // person 6, index 5 the from-date and index 6 the to-date.
    dm.ViewCustContractRenewals(-1, 4, -1, 6, 40, Date(EncodeDate(2026, 7, 1)), NoDate());
    ASSERT_EQ(SearchArgs.size(), 7);
    EXPECT_EQ(SearchArgs[0].toInt(), -1) << "IDs go as given";
    EXPECT_EQ(SearchArgs[1].toInt(), 4);
    EXPECT_EQ(SearchArgs[3].toInt(), 6);
    EXPECT_FALSE(SearchArgs[5].isNull());
    EXPECT_TRUE(SearchArgs[6].isNull()) << "no to-date";
    // A null pointer and a date object that is null both reach the procedure as null.
    dm.ViewCustContractRenewals(-1, -1, -1, -1, -1, nullptr, nullptr);
    EXPECT_TRUE(SearchArgs[5].isNull() && SearchArgs[6].isNull());

    // The search leaves its first row, contract 100, current. Moving to the second gives
    // GetViewCustIDs a position other than the first to restore.
    dm.GetViewDataset()->Next();
    EXPECT_EQ(dm.GetCurrentContractID(), 101);
    // As texts "12" sorts before "3"; a numeric sort would give 3 first.
    EXPECT_EQ(dm.GetViewCustIDs(), (QVector<int>{12, 3})) << "sorted as texts, each once";
    EXPECT_EQ(dm.GetCurrentContractID(), 101) << "the same row is current again";
    // Controls left disabled by the walk through the rows would keep bound views from following
    // the dataset.
    EXPECT_FALSE(dm.GetViewDataset()->ControlsDisabled());
}

// Options 1 to 3 give the owners, offices and service people, sorted by their text, and options 0
// and 4 give nothing. The owner and service lists hold just the contacts that customers refer to:
// 51 is missing from option 1 because no customer has it as owner.
TEST_F(ContractRenewalSearchTest, TheFilterValueListsOfEachOption)
{
    Db().ExecSQL(QStringLiteral("delete from dbo.office"));
    Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (1, 'North'), (2, 'East')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName) values (50, 'Ann', 'Zulu'), (51, 'Bo', 'Alpha')"));
    // Customers already in the database may refer to contacts of their own, which would add
    // entries to options 1 and 3.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UOwnerID = null, UServiceID = null"));
    // Two customers share owner 50, who must still be listed once, and the null service person of
    // the second must add no entry.
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, UOwnerID, UServiceID) values (801, 'A', 50, 51), (802, 'B', 50, null)"));
    struct Case {
        int Option;
        const char* Expected;
    } cases[] = {{0, ""}, {1, "Zulu, Ann=50"}, {2, "East=2,North=1"}, {3, "Alpha, Bo=51"}, {4, ""}};
    TdmContractRenewalSearch dm;
    TOrvoIDStringList list;
    // The same list is passed to each case, so what it held before must go, even for the options
    // that load nothing.
    list.Add(QStringLiteral("stale"), 9);
    for (const Case& c : cases) {
        dm.LoadContractSearchSelectionList(c.Option, list);
        QStringList texts;
        for (int i = 0; i < list.Count(); ++i)
            texts << QStringLiteral("%1=%2").arg(list.GetDescriptionValue(i)).arg(list.GetObjectID(i));
        EXPECT_EQ(texts.join(QLatin1Char(',')), QString::fromUtf8(c.Expected)) << c.Option;
    }
    EXPECT_FALSE(dm.qryContractSearchSelectionList->Active());
}

} // namespace
