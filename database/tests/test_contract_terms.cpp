// The terms a contract and its renewals run in come with the database: a new
// one offers them, and one made before they came gains them at its next
// start, keeping the terms it had.
#include "dbengine/EmbeddedDriver.h"
#include "dbengine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "id description months" per term the renewal dialog is offered.
QStringList OfferedTerms(db::Connection& c)
{
    QStringList out;
    db::Query q(&c);
    q.SetSQL(QStringLiteral("exec dbo.spViewSelectableContractTermsForCustOrContract @custID = 1, @contractID = 0"));
    q.Open();
    for (; !q.Eof(); q.Next())
        out << QStringLiteral("%1 %2 %3").arg(q.FieldByName(QStringLiteral("id")).AsString(),
                                              q.FieldByName(QStringLiteral("description")).AsString(),
                                              q.FieldByName(QStringLiteral("months")).AsString());
    return out;
}

const QStringList FixedTerms = {"1 12 months 12", "2 18 months 18", "3 24 months 24", "4 36 months 36"};

class ContractTermsTest : public OrvoDbTest {};

TEST_F(ContractTermsTest, ANewDatabaseOffersTwelveToThirtySixMonthsWithTheUsualTwentyFourAsTermThree)
{
    EXPECT_EQ(OfferedTerms(Db()), FixedTerms);
}

class ContractTermsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        dbengine::RegisterEmbeddedDriver();
        db::ConnectionManager::Instance().AddConnectionDef(QString::fromLatin1(DefName), QString::fromLatin1(dbengine::EmbeddedDriverId),
                                                           {QStringLiteral("Database=Terms"), QStringLiteral("Folder=") + FDir.path()});
    }
    void TearDown() override { db::ConnectionManager::Instance().RemoveConnectionDef(QString::fromLatin1(DefName)); }
    static std::unique_ptr<db::Connection> Connect()
    {
        auto c = std::make_unique<db::Connection>();
        c->SetConnectionDefName(QString::fromLatin1(DefName));
        c->Open();
        return c;
    }
    static constexpr const char* DefName = "OrvoContractTerms";
    QTemporaryDir FDir;
};

TEST_F(ContractTermsFileTest, ADatabaseMadeBeforeTheTermsGainsThemAtItsNextStartAndKeepsItsOwn)
{
    {
        auto c = Connect();
        EXPECT_EQ(OfferedTerms(*c), FixedTerms);
        // As an earlier version left it: no terms but one of its own, and
        // the fixed rows it knew written by other scripts.
        c->ExecSQL(QStringLiteral("delete from dbo.ContractTerm"));
        c->ExecSQL(QStringLiteral("insert into dbo.ContractTerm (id, description, months) values (7, 'Month to month', 1)"));
        c->ExecSQL(QStringLiteral("update dbo.EngineFixedRows set Digest = 'earlier'"));
        EXPECT_EQ(OfferedTerms(*c), QStringList{"7 Month to month 1"});
    }
    auto c = Connect();
    EXPECT_EQ(OfferedTerms(*c), (QStringList{"7 Month to month 1", "1 12 months 12", "2 18 months 18", "3 24 months 24", "4 36 months 36"}));
}

} // namespace
