// The tariff type, PTT and VAS group procedures: the list filters, the
// inbound-to-outbound links, the preferred call type and the PTT list with
// its country.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Checks the lists, single-row lookups and updates for tariff types, PTTs and VAS groups. SetUp
// stores four tariff types that differ in PTT, active state, prepaid state and group, so that a
// filter changes the list in a way that can be seen, and links type 20 to types 10 and 12. Ids
// reduces a result to its first column in row order, which makes a comparison cover both the
// choice of rows and their sorting. Link adds or removes a pair through the same procedure, and
// the link test then reads the result through Ids.
class TariffTypesProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values (27, 'South Africa')"));
        // Cellco has no country, so that the PTT list can be checked for a row with nothing to
        // look up.
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description, CountryID) values (1, 'Netco', 27), (2, 'Cellco', null)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.VASTariffTypeGroup (VASTariffTypeGroupID, Description) values (5, 'Music'), (6, 'Alerts')"));
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive, Prepaid, VASTariffTypeGroupID) values "
            "(10, 'Business', 1, 1, 0, null), (11, 'Prepaid Chat', 1, 1, 1, 5), (12, 'Old Business', 1, 0, 0, 5), "
            "(20, 'Supplier Bulk', 2, 1, 0, null)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.InOutTariffTypeLink (InTariffTypeId, OutTariffTypeId) values (20, 10), (20, 12)"));
    }
    // The first column of every row, in order.
    QList<int> Ids(const QString& Sql)
    {
        auto q = Open(Sql);
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(0).AsInteger();
        return ids;
    }
    void Link(int In, int Out, bool Linked)
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spSaveInOutTariffTypeLink @InTariffTypeId = %1, @OutTariffTypeId = %2, @Linked = %3")
                         .arg(In)
                         .arg(Out)
                         .arg(Linked ? 1 : 0));
    }
};

TEST_F(TariffTypesProceduresTest, TheTariffTypeListAppliesEveryFilterGivenAndIgnoresNullsAndMinusOne)
{
    // The lists are in description order: Business (10), Old Business (12), Prepaid Chat (11),
    // Supplier Bulk (20). A 0 does not mean the same in both flags: @ActiveOnly = 0 keeps inactive
    // types in the list, while @PrepaidFilter = 0 leaves out the prepaid type 11. Filters add up:
    // inbound type 20 gives 10 and 12, and @ActiveOnly = 1 then drops the inactive 12.
    const struct {
        const char* Arguments;
        QList<int> Expected;
    } cases[] = {
        {"", {10, 12, 11, 20}},
        {"@ActiveOnly = 1", {10, 11, 20}},
        {"@ActiveOnly = 0", {10, 12, 11, 20}},
        {"@PrepaidFilter = 1", {11}},
        {"@PrepaidFilter = 0", {10, 12, 20}},
        {"@VASTariffTypeGroup = 5", {12, 11}},
        {"@VASTariffTypeGroup = -1", {10, 12, 11, 20}},
        {"@InTariffTypeFilterId = 20", {10, 12}},
        {"@InTariffTypeFilterId = 20, @ActiveOnly = 1", {10}},
        {"@InTariffTypeFilterId = -1, @PrepaidFilter = null", {10, 12, 11, 20}},
        {"@SearchColumn = 'description', @SearchText = '%Business%'", {10, 12}},
    };
    for (const auto& c : cases) {
        QString sql = QStringLiteral("exec dbo.spViewTariffTypes");
        // The first case has no arguments and runs the bare procedure, so its parameters must have
        // defaults.
        if (*c.Arguments)
            sql += QLatin1Char(' ') + QLatin1String(c.Arguments);
        EXPECT_EQ(Ids(sql), c.Expected) << c.Arguments;
    }
}

TEST_F(TariffTypesProceduresTest, TheRowOfATariffTypeIsFoundByIDAndByDescription)
{
    auto row = Open(QStringLiteral("exec dbo.spGetTariffType @TariffTypeID = 11"));
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->Fields(0).FieldName(), QStringLiteral("TariffTypeID"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("VASTariffTypeGroupID")).AsInteger(), 5);
    EXPECT_TRUE(row->FieldByName(QStringLiteral("CHKRateOptionID")).IsNull());
    // The stored text is 'Prepaid Chat', so the lookup ignores case. A description that is not
    // found gives no rows and no error.
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spGetTariffTypeByDescription @Description = 'prepaid chat'")), QList<int>({11}));
    EXPECT_TRUE(Ids(QStringLiteral("exec dbo.spGetTariffTypeByDescription @Description = 'Nothing'")).isEmpty());
    // Type 20 belongs to PTT 2 and is missing from both lists. The flag decides whether the
    // inactive type 12 appears.
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spViewTariffTypesForPTT @PTTID = 1, @ActiveTariffTypesOnly = 1")), QList<int>({10, 11}));
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spViewTariffTypesForPTT @PTTID = 1, @ActiveTariffTypesOnly = 0")), QList<int>({10, 12, 11}));
}

TEST_F(TariffTypesProceduresTest, LinksAreMadeOnceRemovedAndRefusedForAnUnknownTariffType)
{
    Link(20, 11, true);
    // Making the same link again must neither fail nor store a second row, or 11 would appear
    // twice below.
    Link(20, 11, true);
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spViewOutTariffTypesForInTariffType @InTariffTypeId = 20, @ActiveOnly = 0")),
              QList<int>({10, 12, 11}));
    Link(20, 12, false);
    // Removing a link that is already gone is accepted too.
    Link(20, 12, false);
    // Type 12 is inactive, so this list would leave it out even if its link were still stored. The
    // count at the end is what proves the removal.
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spViewOutTariffTypesForInTariffType @InTariffTypeId = 20, @ActiveOnly = 1")),
              QList<int>({10, 11}));
    EXPECT_THROW(Link(20, 99, true), db::EDatabaseError);
    // SetUp stored two links; adding 11 and removing 12 leaves two again. The refused link to type
    // 99 must not have added a third.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.InOutTariffTypeLink")).toInt(), 2);
}

TEST_F(TariffTypesProceduresTest, APreferredCallTypeIsSetAndANullClearsIt)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateTariffTypePreferredCallType @TariffTypeID = 10, @CallTypeID = 4"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select PreferredCallTypeID from dbo.TariffType where tariffTypeID = 10")).toInt(), 4);
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateTariffTypePreferredCallType @TariffTypeID = 10, @CallTypeID = null"));
    // Tested with isNull because toInt would turn both a null and a stored 0 into 0.
    EXPECT_TRUE(Db().ExecSQLScalar(QStringLiteral("select PreferredCallTypeID from dbo.TariffType where tariffTypeID = 10")).isNull());
}

TEST_F(TariffTypesProceduresTest, ThePttListShowsTheCountryNameAndTheRowItsCountryID)
{
    // The pattern '%co%' matches both Netco and Cellco. Cellco comes first although Netco has the
    // lower ID, so the list is sorted by description.
    auto list = Open(QStringLiteral("exec dbo.spViewPTTs @SearchColumn = 'Description', @SearchText = '%co%'"));
    ASSERT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(list->Fields(0).AsInteger(), 2);
    // A PTT without a country stays in the list, with a null in place of the name.
    EXPECT_TRUE(list->FieldByName(QStringLiteral("Country")).IsNull());
    list->Next();
    EXPECT_EQ(list->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Netco"));
    EXPECT_EQ(list->FieldByName(QStringLiteral("Country")).AsString(), QStringLiteral("South Africa"));
    // The single row carries the country's ID, 27, where the list shows its name.
    auto row = Open(QStringLiteral("exec dbo.spGetPTT @PTTID = 1"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("countryId")).AsInteger(), 27);
}

TEST_F(TariffTypesProceduresTest, VasGroupsAreListedByDescriptionForBothLists)
{
    // Alerts (6) comes before Music (5), the reverse of both the ID order and the order of
    // insertion.
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spGetVASTariffTypeGroups")), QList<int>({6, 5}));
    EXPECT_EQ(Ids(QStringLiteral("exec dbo.spViewVASTariffTypeGroup @SearchColumn = 'Description', @SearchText = '%Mus%'")),
              QList<int>({5}));
    auto row = Open(QStringLiteral("exec dbo.spVASTariffTypeGroup @VASTariffTypeGroup = 6"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Alerts"));
}

} // namespace
