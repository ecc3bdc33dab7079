// The contract form's look-ups: the retention people of a stored contract's
// customer and the comparative tariff types, active only when asked.
#include "platform/data/DataSet.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

class ContractFormProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (501, 'Acme', 'A1'), (502, 'Other', 'O2')"));
        // Contact 12 is inactive and 13 belongs to the other customer, so neither may show up for
        // contract 100.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, Active) values "
                                    "(10, 501, 'Zoe', 'Adams', 1), (11, 501, 'Ann', 'Brown', 1), (12, 501, 'Old', 'Gone', 0), "
                                    "(13, 502, 'Not', 'Ours', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (100, 501, 40)"));
        // The null IsActive is there to show that a type counts as active unless it is marked 0.
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, IsActive) values "
                                    "(1, 'Saver', 1), (2, 'Legacy', 0), (3, 'Business', null)"));
    }
    // "text=id" per row, joined with commas.
    QString Rows(const QString& SQL, const char* Text, const char* ID)
    {
        // Rows keep the query's order, so the expected strings check sorting too.
        QStringList rows;
        auto q = Open(SQL);
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QString::fromLatin1(Text)).AsString() + QLatin1Char('=') +
                        q->FieldByName(QString::fromLatin1(ID)).AsString();
        return rows.join(QLatin1Char(','));
    }
};

TEST_F(ContractFormProceduresTest, RetentionListsTheActivePeopleOfTheContractsCustomerByName)
{
    // Order follows the displayed name, first name first: Ann Brown comes before Zoe Adams, though
    // a sort by surname would reverse them. An ID with no contract, such as -1 or 999, gives an
    // empty list and not an error.
    const struct { const char* Contract; const char* Expected; } cases[] = {
        {"100", "Ann Brown=11,Zoe Adams=10"},
        {"-1", ""},
        {"999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(QStringLiteral("exec dbo.spGetRetentionContactList @contractID = %1").arg(QLatin1String(c.Contract)),
                       "PersonName", "contactID"),
                  QString::fromUtf8(c.Expected))
            << c.Contract;
}

TEST_F(ContractFormProceduresTest, ComparativeTariffTypesAreTheActiveOnesWhenAskedElseAll)
{
    // Customer 1 is not one of those this fixture inserts; the types come back regardless.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewComparativeTariffTypesCust @custID = 1, @IsActive = 1"), "Description", "TariffTypeID"),
              QStringLiteral("Business=3,Saver=1"));
    // Passing 0 lifts the filter; it does not select the inactive ones, so Legacy joins the two
    // active types.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewComparativeTariffTypesCust @custID = 1, @IsActive = 0"), "Description", "TariffTypeID"),
              QStringLiteral("Business=3,Legacy=2,Saver=1"));
}

} // namespace
