// The procedures of the rating locations and the rate tables: paging from a
// 1-based offset, search by name or code, the longest code a number begins
// with, the kinds of location, and the rate set in force first.
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Seeds a small tree of locations with dialling codes and checks how the procedures page, search,
// match and order them. Most tests read one column through Column and compare it in the order
// returned; the number lookup reads named fields of a single row. Rate sets are seeded in their
// own test, which also pins the server clock because their order depends on the current date.
class RatingLocationsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Soweto lies under Johannesburg, which lies under South Africa, so its parent and its
        // country are different rows.
        Db().ExecSQL(QStringLiteral("insert into dbo.Location (LocID, Location, ParentLocID) values "
                                    "(1, 'South Africa', null), (2, 'Johannesburg', 1), (3, 'SA Mobile', 1), (4, 'Soweto', 2)"));
        // The codes 27, 2711 and 27119 begin with one another, which gives the longest match
        // something to choose from. Only 27 is marked as a country and only 2782 as a route.
        Db().ExecSQL(QStringLiteral("insert into dbo.LocationCode (LocCodeID, LocCode, LocID, IsCountry, IsRoute) values "
                                    "(10, '27', 1, 1, 0), (11, '2711', 2, 0, 0), (12, '2782', 3, 0, 1), (13, '27119', 4, 0, 0)"));
    }
    void TearDown() override
    {
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    // Fields are counted from 0, so the default reads the second column. In the location lists
    // that is the name, and in spGetLocations column 2 is the parent's name.
    QStringList Column(const QString& SQL, int Field = 1)
    {
        auto q = Open(SQL);
        QStringList out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->Fields(Field).AsString();
        return out;
    }
};

TEST_F(RatingLocationsProceduresTest, TheLocationPagesCountTheirOffsetFromOne)
{
    // The arguments are pattern, search by code (1) or name (0), offset and page size. Of four
    // names in alphabetical order, offset 3 with size 2 gives the third and fourth, and offset 5
    // lies past the end and gives an empty page. Without a wildcard, '2782' matches just that
    // code.
    const struct {
        const char* Args;
        const char* Names;
    } cases[] = {
        {"'%', 0, 1, 2", "Johannesburg,SA Mobile"},
        {"'%', 0, 3, 2", "South Africa,Soweto"},
        {"'%', 0, 5, 2", ""},
        {"'So%', 0, 1, 40", "South Africa,Soweto"},
        {"'2711%', 1, 1, 40", "Johannesburg,Soweto"},
        {"'2782', 1, 1, 40", "SA Mobile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Column(QStringLiteral("exec dbo.spGetLocations %1").arg(QLatin1String(c.Args))).join(QLatin1Char(',')),
                  QString::fromUtf8(c.Names))
            << c.Args;
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spGetLocations 'Sow%', 0, 1, 40"), 2), QStringList{QStringLiteral("Johannesburg")})
        << "the parent's name";
}

TEST_F(RatingLocationsProceduresTest, ANumberBelongsToTheLongestCodeItBeginsWith)
{
    // The number begins with 27, 2711 and 27119, and the last wins as the longest. The country
    // comes from two levels further up the tree.
    auto q = Open(QStringLiteral("exec dbo.spGetLocationInfoForNumber @number = '271195551234'"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("LocCode")).AsString(), QStringLiteral("27119"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("ParentLocation")).AsString(), QStringLiteral("Johannesburg"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Country")).AsString(), QStringLiteral("South Africa"));
    // The number does not begin with 2782, the only route code, so there is no route to report.
    EXPECT_TRUE(q->FieldByName(QStringLiteral("RouteLocID")).IsNull());
    // A number that begins with none of the codes gives no row at all, not a row of nulls.
    EXPECT_TRUE(Open(QStringLiteral("exec dbo.spGetLocationInfoForNumber @number = '4420'"))->IsEmpty());
}

TEST_F(RatingLocationsProceduresTest, TheListFiltersByKindAndRefusesAnUnknownSearchColumn)
{
    // The flags stand for countries, routes and other locations. Three nulls leave the list
    // unfiltered, whereas three zeros exclude each kind and empty it. Johannesburg and Soweto are
    // neither country nor route and so count as other.
    const struct {
        const char* Kinds;
        const char* Names;
    } cases[] = {
        {"null, null, null", "Johannesburg,SA Mobile,South Africa,Soweto"},
        {"1, 0, 0", "South Africa"},
        {"0, 1, 0", "SA Mobile"},
        {"0, 0, 1", "Johannesburg,Soweto"},
        {"0, 0, 0", ""},
    };
    for (const auto& c : cases) {
        const QStringList kinds = QString::fromLatin1(c.Kinds).split(QStringLiteral(", "));
        EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewLocations @SearchColumn = '', @SearchText = '', @IncludeCountries = %1, "
                                        "@IncludeRoutes = %2, @IncludeOtherLocations = %3")
                             .arg(kinds[0], kinds[1], kinds[2]))
                      .join(QLatin1Char(',')),
                  QString::fromUtf8(c.Names))
            << c.Kinds;
    }
    // An unknown column name must raise an error when the query is opened, not return an empty
    // list.
    EXPECT_THROW(Open(QStringLiteral("exec dbo.spViewLocations @SearchColumn = 'Location; drop table x', @SearchText = 'a'")),
                 db::EDatabaseError);
}

TEST_F(RatingLocationsProceduresTest, TheRateSetInForceComesFirstThenTheNewest)
{
    // On this date only set 2 of type 5 is in force: set 3 has no end but starts in 2025, and sets
    // 1 and 4 have ended.
    dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 1, 9, 0, 0, 0); });
    Db().ExecSQL(QStringLiteral("insert into dbo.RateSet (RateSetID, RateSetTypeID, StartDate, EndDate) values "
                                "(1, 5, '2022-01-01', '2022-12-31'), (2, 5, '2024-01-01', '2024-12-31'), "
                                "(3, 5, '2025-01-01', null), (4, 5, '2023-01-01', '2023-12-31'), (5, 6, '2024-01-01', null)"));
    // After set 2 the rest follow by start date, newest first: 3 (2025), 4 (2023), 1 (2022). Set 5
    // has another type and is left out.
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spGetRateSetsForRateSetType @RateSetTypeID = 5"), 0),
              (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("1")}));
}

} // namespace
