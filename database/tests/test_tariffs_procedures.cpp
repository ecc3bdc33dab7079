// The tariff procedures: which tariff is in force on a day, the supplier
// discount update, and the customers' discount overrides.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Checks the tariff procedures against a small set of tariffs whose periods meet, overlap or stay
// open. SetUp gives type 10 three tariffs and type 11 one with no end, and TariffOn asks the
// server which of them applies on a day. The other two tests change or add discounts on top of
// those rows and read them back, telling a stored null from a number.
class TariffsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, MaximumDiscount) values "
                                    "(10, 'Business', 1, 20), (11, 'Chat', 1, null)"));
        // Tariff 3 overlaps tariff 2 and starts later; tariff 4 belongs to another type.
        Db().ExecSQL(QStringLiteral("insert into dbo.Tariff (TariffID, TariffTypeID, StartDate, EndDate) values "
                                    "(1, 10, '2024-01-01', '2024-01-31'), (2, 10, '2024-02-01', null), "
                                    "(3, 10, '2024-03-01', '2024-03-31'), (4, 11, '2024-01-01', null)"));
    }
    // Returns the first column of the first row, or -1 when the procedure finds no tariff. The day
    // goes into the statement as text, so a case can also give a time.
    int TariffOn(int TariffTypeID, const char* Day)
    {
        auto q = Open(QStringLiteral("exec dbo.spGetTariffFromTariffTypeAndDate @tariffTypeId = %1, @date = '%2'")
                          .arg(TariffTypeID)
                          .arg(QLatin1String(Day)));
        return q->IsEmpty() ? -1 : q->Fields(0).AsInteger();
    }
};

TEST_F(TariffsProceduresTest, TheTariffInForceIsTheLatestStartedThatHasNotEnded)
{
    // The end date counts as a whole day: tariff 1 ends on 2024-01-31 and still applies at 18:00.
    // On 2024-03-31 tariffs 2 and 3 are both open and 3 wins because it started later; a day later
    // it has ended and the open tariff 2 applies again. Type 12 has no tariffs, which gives -1.
    const struct {
        int TariffTypeID;
        const char* Day;
        int Expected;
    } cases[] = {
        {10, "2023-12-31", -1}, {10, "2024-01-01", 1}, {10, "2024-01-31 18:00", 1}, {10, "2024-02-15", 2},
        {10, "2024-03-31", 3},  {10, "2024-04-01", 2}, {11, "2030-01-01", 4},       {12, "2024-01-01", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TariffOn(c.TariffTypeID, c.Day), c.Expected) << c.TariffTypeID << " " << c.Day;
}

TEST_F(TariffsProceduresTest, TheSupplierDiscountUpdateStoresBothAndRefusesAnUnknownTariff)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateTariffSupplierDiscounts @TariffID = 2, @supplierCallDiscount = 12.5, "
                                "@supplierSubsDiscount = null"));
    // The cast returns the discount as a floating-point number, ready for the comparison with
    // 12.5.
    auto q = Open(QStringLiteral("select cast(supplierCallDiscount as real), supplierSubsDiscount from dbo.Tariff where TariffID = 2"));
    EXPECT_DOUBLE_EQ(q->Fields(0).AsFloat(), 12.5);
    EXPECT_TRUE(q->Fields(1).IsNull());
    // An unknown tariff must raise an error; an update that merely matched no row would pass in
    // silence.
    EXPECT_THROW(Db().ExecSQL(QStringLiteral("exec dbo.spUpdateTariffSupplierDiscounts @TariffID = 99, @supplierCallDiscount = 1, "
                                             "@supplierSubsDiscount = 1")),
                 db::EDatabaseError);
}

TEST_F(TariffsProceduresTest, TheOverridesOfACustomerComeWithTheTariffTypesOwnMaximum)
{
    // Customer 8's row must not show up for customer 7. Type 11 is inserted before type 10 but
    // expected after it, so the result has an order of its own.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustTariffTypeMaxDiscount (custID, tariffTypeID, maximumDiscount) values "
                                "(7, 11, 30), (7, 10, 12.5), (8, 10, 5)"));
    auto q = Open(QStringLiteral("exec dbo.spViewCustTariffDiscountOverrides @custID = 7"));
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(q->FieldByName(QStringLiteral("TariffTypeID")).AsInteger())
                    .arg(q->FieldByName(QStringLiteral("TariffType")).AsString())
                    .arg(q->FieldByName(QStringLiteral("TariffTypeMaxDiscount")).AsString())
                    .arg(q->FieldByName(QStringLiteral("CustMaxDiscountForTariff")).AsCurrency().ToDouble());
    // Type 11 has no maximum of its own. Its null reads as empty text, which leaves two spaces
    // between Chat and the customer's 30.
    EXPECT_EQ(rows, (QStringList{"10 Business 20 12.5", "11 Chat  30"}));
}

} // namespace
