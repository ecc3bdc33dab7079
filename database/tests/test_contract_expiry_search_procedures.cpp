// The contract expiry search: a contract's current term is its newest
// renewal or else its activation, contracts disconnected by now are left
// out, each ID filter is off at -1 or null, and the dates bound the term's
// end by day.
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include "platform/rtl/DateTime.h"
#include "testing/QtPrint.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using db::FieldType;

// Midnight of the given day, wrapped in a variant so that a bound can share a column with the null
// variant that means no bound.
QVariant ExpiryDay(int Y, int M, int D) { return QVariant::fromValue(rtl::EncodeDate(Y, M, D)); }

class ContractExpirySearchTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The search compares disconnection dates with now, so now is pinned. It falls after 904's
        // disconnection of 1 May 2024 and before 905's of 1 June 2025, which is why 904 is missing
        // from the results and 905 is there. On the real clock the expected lists would change
        // with the day of the run.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        Exec("insert into dbo.office (officeID, description) values (91, 'North'), (92, 'East')");
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (50, 'Ann', 'Zulu'), (51, 'Bo', 'Alpha'), "
             "(52, 'Cy', 'Mid')");
        Exec("insert into dbo.CustProfileBusiness (ID, Description) values (1, 'A grade')");
        Exec("insert into dbo.CustProfileVolume (ID, description) values (3, 'C band')");
        // Customer 801 has an owner, a service person and both profiles; 802 has only an owner.
        // Its contracts are still expected in the unfiltered list, so the nulls must not drop a
        // row.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, UOwnerID, UServiceID, ProfileBusinessID, "
             "ProfileVolumeID) values (801, 'Acme', 'AC1', 91, 50, 51, 1, 3), (802, 'Best', 'BE2', 92, 52, null, null, null)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID) values (40, 'Support', 2), (41, 'Cell plan', 3)");
        Exec("insert into dbo.ContractTerm (id, description, months) values (71, '11 months', 11), (72, '12 months', 12)");
        // 901: activation only, 11 months from 2023/03/31; 902: two renewals, the
        // newest 2024/03/01 - 2025/03/01; 903 and 905: the expiry kept on the
        // contract (905's with a time of day, disconnected later); 904:
        // disconnected before now; 906: no term at all.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, termId, ExpiryDate, DisconDate) values "
             "(901, 801, 40, '2023-03-31T00:00:00.000', 71, null, null), "
             "(902, 801, 41, '2022-03-01T00:00:00.000', 72, null, null), "
             "(903, 802, 40, '2024-01-15T00:00:00.000', null, '2025-01-15T00:00:00.000', null), "
             "(904, 802, 40, '2024-01-20T00:00:00.000', null, '2025-01-20T00:00:00.000', '2024-05-01T00:00:00.000'), "
             "(905, 802, 41, '2024-02-10T00:00:00.000', null, '2025-02-10T17:30:00.000', '2025-06-01T00:00:00.000'), "
             "(906, 802, 40, '2024-02-11T00:00:00.000', null, null, null)");
        // The newer renewal has the lower ID, so choosing by highest ID would end 902's term on
        // 2024/03/01 rather than 2025/03/01. The choice has to be made by date.
        Exec("insert into dbo.ContractRenewal (ContractRenewalID, ContractID, RenewalDate, ExpiryDate, ContractTermId) values "
             "(1, 902, '2024-03-01T00:00:00.000', '2025-03-01T00:00:00.000', 72), "
             "(2, 902, '2023-03-01T00:00:00.000', '2024-03-01T00:00:00.000', 72)");
    }
    void TearDown() override
    {
        // The clock is set through a free function, not through this test's database, so it is
        // cleared here lest later tests run with the pinned time.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }

    // Returns the query already open, and the caller owns it. It points at the fixture's
    // connection, so it has to be gone before TearDown.
    std::unique_ptr<db::Query> Search(const QVariantList& IDs, const QVariant& From, const QVariant& To)
    {
        auto q = std::make_unique<db::Query>();
        q->SetConnection(&Db());
        q->SetSQL(QStringLiteral("exec dbo.spViewCustContractRenewalSearch @custid = :custid, @OwnerID = :OwnerID, "
                                 "@OfficeID = :OfficeID, @ServicePersonID = :ServicePersonID, @OutServiceID = :OutServiceID, "
                                 "@FromDate = :FromDate, @ToDate = :ToDate"));
        db::DeclareParams(*q, {{"custid", FieldType::Integer},
                               {"OwnerID", FieldType::Integer},
                               {"OfficeID", FieldType::Integer},
                               {"ServicePersonID", FieldType::Integer},
                               {"OutServiceID", FieldType::Integer},
                               {"FromDate", FieldType::DateTime},
                               {"ToDate", FieldType::DateTime}});
        // The order here gives meaning to the positions in IDs. QVariantList::value yields an
        // invalid variant past the end, so a list that is too short leaves the remaining filters
        // null.
        const char* names[] = {"custid", "OwnerID", "OfficeID", "ServicePersonID", "OutServiceID"};
        for (int i = 0; i < 5; ++i)
            q->ParamByName(QLatin1String(names[i])).SetValue(IDs.value(i));
        q->ParamByName(QStringLiteral("FromDate")).SetValue(From);
        q->ParamByName(QStringLiteral("ToDate")).SetValue(To);
        q->Open();
        return q;
    }
    // Joins the contract IDs in row order, so a comparison checks the sorting as well as the
    // selection. No rows give an empty string.
    QString Listed(const QVariantList& IDs, const QVariant& From = {}, const QVariant& To = {})
    {
        auto q = Search(IDs, From, To);
        QStringList ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("ContractID")).AsString();
        return ids.join(QLatin1Char(' '));
    }
};

TEST_F(ContractExpirySearchTest, EachFilterNarrowsTheCurrentTermsByTheirEnd)
{
    const QVariant none;
    // Ends of term in the expected order: 901 on 2024/02/29, 903 on 2025/01/15, 905 on 2025/02/10,
    // 902 on 2025/03/01. In the inclusive case 905 ends at 17:30 on the upper bound's day, after
    // the midnight that ExpiryDay passes, and is still listed because days are compared. The last
    // case asks for 2024/03/01, where only 902's older renewal ends, and so expects nothing.
    const struct {
        const char* What;
        QVariantList IDs;
        QVariant From, To;
        const char* Expected;
    } cases[] = {
        {"no filter, ordered by expiry", {-1, -1, -1, -1, -1}, none, none, "901 903 905 902"},
        {"null IDs as -1", {none, none, none, none, none}, none, none, "901 903 905 902"},
        {"customer", {802, -1, -1, -1, -1}, none, none, "903 905"},
        {"owner", {-1, 50, -1, -1, -1}, none, none, "901 902"},
        {"office", {-1, -1, 92, -1, -1}, none, none, "903 905"},
        {"service person", {-1, -1, -1, 51, -1}, none, none, "901 902"},
        {"outbound service", {-1, -1, -1, -1, 41}, none, none, "905 902"},
        {"both days inclusive", {-1, -1, -1, -1, -1}, ExpiryDay(2025, 1, 15), ExpiryDay(2025, 2, 10), "903 905"},
        {"from only", {-1, -1, -1, -1, -1}, ExpiryDay(2025, 2, 11), none, "902"},
        {"to only", {-1, -1, -1, -1, -1}, none, ExpiryDay(2024, 2, 29), "901"},
        {"the newest renewal, not an older one", {-1, -1, -1, -1, -1}, ExpiryDay(2024, 3, 1), ExpiryDay(2024, 3, 1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(c.IDs, c.From, c.To), QString::fromUtf8(c.Expected)) << c.What;
}

TEST_F(ContractExpirySearchTest, ARowNamesTheAccountItsPeopleAndTheTerm)
{
    // Contracts 901 and 903 both have a current term on service 40, but 903 ends on 2025/01/15,
    // past the bound, so 901 is the one row left.
    auto q = Search({-1, -1, -1, -1, 40}, {}, ExpiryDay(2024, 12, 31));
    ASSERT_FALSE(q->IsEmpty());
    QStringList columns;
    for (int i = 0; i < q->FieldCount(); ++i)
        columns << q->Fields(i).FieldName();
    EXPECT_EQ(columns.join(QLatin1Char(',')),
              QStringLiteral("AcctName,BV,AcctNo,Office,Owner,Servicer,ContractID,OutboundTariff,StartDate,ExpiryDate,custID"));
    // BV is expected to be the first letters of the business profile 'A grade' and the volume
    // profile 'C band'. People are shown surname first.
    const struct {
        const char* Field;
        const char* Value;
    } expected[] = {{"AcctName", "Acme"},     {"BV", "AC"},          {"AcctNo", "AC1"},          {"Office", "North"},
                    {"Owner", "Zulu, Ann"},   {"Servicer", "Alpha, Bo"}, {"ContractID", "901"}, {"OutboundTariff", "Support"},
                    {"custID", "801"}};
    for (const auto& e : expected)
        EXPECT_EQ(q->FieldByName(QLatin1String(e.Field)).AsString(), QString::fromUtf8(e.Value)) << e.Field;
    EXPECT_EQ(rtl::ToQDate(q->FieldByName(QStringLiteral("StartDate")).AsDateTime()), QDate(2023, 3, 31));
    // 901 stores no expiry, so this one comes from its activation and term 71: 2023/03/31 plus 11
    // months would be 31 February 2024, which is cut back to the 29th in a leap year.
    EXPECT_EQ(rtl::ToQDate(q->FieldByName(QStringLiteral("ExpiryDate")).AsDateTime()), QDate(2024, 2, 29))
        << "11 months from the 31st end on the last day of February";
}

} // namespace
