// The holiday procedures: the list between two instants and for one of the
// two countries, the row of one holiday, the save with its refusals, and the
// services of the companies in the countries that keep a holiday.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ErrorText.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/ParamDecls.h"
#include "platform/rtl/DateTime.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;

// These tests run the holiday procedures against five seeded holidays and compare rows, stored
// values and error texts. SetUp stores the names, then the holidays that point to them, and lastly
// makes a user with the needed right the acting one. The list is called through Listed, which
// binds typed parameters and returns IDs in row order. Saves go through SaveProc, which only
// prepares the call, so that a test can run it and read the ID back or catch its refusal. The
// remaining calls are plain exec statements.
class HolidaysProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The holidays below and the save test use these IDs, so 1 to 3 are the names that exist;
        // the save test relies on -1 and 99 having no row here.
        Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values "
                                    "(1, 'New Year''s Day'), (2, 'Christmas Day'), (3, 'Independence Day')"));
        // 1: both countries; 2: the first only; 3: the second only; 4 and 5 just outside 2024.
        Db().ExecSQL(QStringLiteral("insert into dbo.Holiday (HolidayID, DT, HolidayDescriptionId, Country_SA, Country_Nam) values "
                                    "(1, '2024-01-01T00:00:00.000', 1, 1, 1), (2, '2024-12-31T00:00:00.000', 2, 1, 0), "
                                    "(3, '2024-03-21 00:00', 3, 0, 1), (4, '2023-12-31T00:00:00.000', 2, 1, 1), "
                                    "(5, '2025-01-01T00:00:00.000', 1, 1, 1)"));
        // The session acts for a user of Maintenance > Holiday Module > Holidays.
        const int user = People().AddPerson({.LastName = QStringLiteral("Holiday keeper")});
        // The right and the session are both tied to the ID that AddPerson returned, so the person
        // has to be added first.
        orvotest::GrantRights(Db(), user, {278});
        orvotest::ActAs(Db(), user);
    }

    // The IDs the list gives; an invalid value sends null.
    QList<int> Listed(const QVariant& Start, const QVariant& End, const QVariant& CountryID)
    {
        db::Query q;
        q.SetConnection(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spViewHolidays @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                "@StartDate = :StartDate, @EndDate = :EndDate, @CountryID = :CountryID"));
        // The search text % matches any description, which leaves the dates and the country to
        // decide the result. Those three are declared with a type and no value, so a null still
        // goes out as a typed parameter.
        db::DeclareParams(q, {{"SearchColumn", FieldType::WideString, QString()},
                              {"SearchText", FieldType::WideString, QStringLiteral("%")},
                              {"StartDate", FieldType::DateTime},
                              {"EndDate", FieldType::DateTime},
                              {"CountryID", FieldType::Integer}});
        // A null drops its own filter: with both dates and the country null, the list gives all
        // five seeded holidays.
        q.ParamByName(QStringLiteral("StartDate")).SetValue(Start);
        q.ParamByName(QStringLiteral("EndDate")).SetValue(End);
        q.ParamByName(QStringLiteral("CountryID")).SetValue(CountryID);
        q.Open();
        // The IDs keep the order of the rows, so comparing two lists checks the sorting as well as
        // the selection.
        QList<int> ids;
        for (q.First(); !q.Eof(); q.Next())
            ids << q.FieldByName(QStringLiteral("HolidayID")).AsInteger();
        return ids;
    }

    // Builds the call without running it; the caller owns it, runs ExecProc and may then read
    // @holidayID back. An invalid HolidayID goes out as null and asks for a new row, while a
    // stored ID asks for an update.
    std::unique_ptr<db::StoredProc> SaveProc(const QVariant& HolidayID, const QVariant& Date, const QVariant& NameID, bool SA,
                                             bool Nam)
    {
        auto p = std::make_unique<db::StoredProc>();
        p->SetConnection(&Db());
        p->SetStoredProcName(QStringLiteral("dbo.spSaveHoliday"));
        // No parameter is declared by hand here, so Prepare must come before the ParamByName calls
        // that look them up.
        p->Prepare();
        p->ParamByName(QStringLiteral("@holidayID")).SetValue(HolidayID);
        p->ParamByName(QStringLiteral("@DT")).SetValue(Date);
        p->ParamByName(QStringLiteral("@HolidayDescriptionId")).SetValue(NameID);
        p->ParamByName(QStringLiteral("@country_sa")).SetAsBoolean(SA);
        p->ParamByName(QStringLiteral("@country_nam")).SetAsBoolean(Nam);
        return p;
    }

    // Gives midnight when only the date is passed. The result is a QVariant so that it can stand
    // in the same case tables as {}, which means null.
    static QVariant At(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int MS = 0)
    {
        return QVariant::fromValue(rtl::EncodeDateTime(Y, M, D, H, N, S, MS));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
};

TEST_F(HolidaysProceduresTest, TheListHoldsTheHolidaysBetweenItsBoundsForTheChosenCountry)
{
    const QVariant yearStart = At(2024, 1, 1);
    // The last millisecond of the year takes in holiday 2, at midnight on 31 December, and leaves
    // out holiday 5, which begins one millisecond later.
    const QVariant yearEnd = At(2024, 12, 31, 23, 59, 59, 999);
    // Expected IDs stand in date order: 1 is 1 January, 3 is 21 March, 2 is 31 December. Country 1
    // reads Country_SA and 2 reads Country_Nam; 7 matches neither, so even holidays kept in both
    // countries drop out. The start in "only a start" equals the instant of holiday 2, which shows
    // that the bound is inclusive. The last end lies one millisecond before holiday 4, the
    // earliest, so nothing is left.
    const struct {
        const char* Name;
        QVariant Start, End, CountryID;
        QList<int> IDs;
    } cases[] = {
        {"the year, every country", yearStart, yearEnd, {}, {1, 3, 2}},
        {"the year, the first country", yearStart, yearEnd, 1, {1, 2}},
        {"the year, the second country", yearStart, yearEnd, 2, {1, 3}},
        {"a country without a flag", yearStart, yearEnd, 7, {}},
        {"no bounds", {}, {}, {}, {4, 1, 3, 2, 5}},
        {"only a start", At(2024, 12, 31), {}, 1, {2, 5}},
        {"an end a moment before midnight", {}, At(2023, 12, 30, 23, 59, 59, 999), {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(c.Start, c.End, c.CountryID), c.IDs) << c.Name;
}

TEST_F(HolidaysProceduresTest, TheListAndTheRowNameTheDayOfTheWeek)
{
    // Holidays 4 and 2 share the name Christmas Day. The earlier one, on Sunday 31 December 2023,
    // comes first, and the checks below read that row.
    auto list = Open(QStringLiteral("exec dbo.spViewHolidays @SearchColumn = 'Description', @SearchText = '%Christmas%'"));
    ASSERT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(list->FieldByName(QStringLiteral("HolidayID")).AsInteger(), 4);
    EXPECT_EQ(list->FieldByName(QStringLiteral("DOW")).AsString(), QStringLiteral("Sunday"));
    EXPECT_EQ(list->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Christmas Day"));
    EXPECT_TRUE(list->FieldByName(QStringLiteral("SouthAfrica")).AsBoolean());
    EXPECT_EQ(list->FieldByName(QStringLiteral("HolidayDescriptionId")).AsInteger(), 2);
    // DT is a real column of dbo.Holiday, yet it is refused: the procedure accepts only certain
    // columns for the search, not whatever the table has.
    EXPECT_EQ(orvotest::ErrorOf([&] { Open(QStringLiteral("exec dbo.spViewHolidays @SearchColumn = 'DT', @SearchText = '%'")); }),
              QStringLiteral("Invalid column name 'DT'."));

    auto row = Open(QStringLiteral("exec dbo.spGetHoliday @HolidayID = 3"));
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Independence Day"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("DOW")).AsString(), QStringLiteral("Thursday"));
    EXPECT_FALSE(row->FieldByName(QStringLiteral("Country_SA")).AsBoolean());
    EXPECT_TRUE(row->FieldByName(QStringLiteral("Country_Nam")).AsBoolean());
    // An ID without a row gives an empty result, not an error.
    EXPECT_TRUE(Open(QStringLiteral("exec dbo.spGetHoliday @HolidayID = -1"))->IsEmpty());
}

TEST_F(HolidaysProceduresTest, SavingInsertsOrUpdatesAndRefusesAHolidayWithoutDateOrName)
{
    auto insert = SaveProc({}, At(2026, 9, 24), 3, true, false);
    insert->ExecProc();
    // The procedure hands the new ID back through the same parameter that went in as null.
    const int id = insert->ParamByName(QStringLiteral("@holidayID")).AsInteger();
    EXPECT_GT(id, 5);
    // Packs both flags into one number: 1 is the first country only, 2 the second only, 3 both.
    EXPECT_EQ(Cell(QStringLiteral("select Country_SA + 2 * Country_Nam from dbo.Holiday where HolidayID = %1").arg(id)).toInt(), 1);

    // Passing the stored ID changes the row in place. Date, name and both flags all differ from
    // the insert, so a column left out of the update would show below.
    SaveProc(id, At(2026, 9, 25), 2, false, true)->ExecProc();
    EXPECT_EQ(Cell(QStringLiteral("select HolidayDescriptionId from dbo.Holiday where HolidayID = %1").arg(id)).toInt(), 2);
    EXPECT_EQ(Cell(QStringLiteral("select Country_SA + 2 * Country_Nam from dbo.Holiday where HolidayID = %1").arg(id)).toInt(), 2);
    EXPECT_EQ(Cell(QStringLiteral("select date(DT) from dbo.Holiday where HolidayID = %1").arg(id)).toString(), QStringLiteral("2026-09-25"));

    // Each case breaks one rule and keeps the other arguments valid, so the text can come from
    // that rule alone. Holiday 77, for instance, has a good date and name.
    const struct {
        const char* Name;
        QVariant HolidayID, Date, NameID;
        const char* Error;
    } refused[] = {
        {"no name", {}, At(2026, 1, 2), -1, "A holiday must have a name."},
        {"a name not stored", {}, At(2026, 1, 2), 99, "A holiday must have a name."},
        {"no date", {}, {}, 1, "A holiday must have a date."},
        {"an unknown holiday", 77, At(2026, 1, 2), 1, "Holiday 77 does not exist."},
    };
    for (const auto& r : refused)
        EXPECT_EQ(orvotest::ErrorOf([&] { SaveProc(r.HolidayID, r.Date, r.NameID, true, true)->ExecProc(); }),
                  QString::fromLatin1(r.Error))
            << r.Name;
    // Five seeded rows and one insert make 6; the update and the four refusals must add none.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Holiday")).toInt(), 6);
}

TEST_F(HolidaysProceduresTest, TheServicesOfAHolidayAreThoseOfCompaniesInItsCountries)
{
    // Country 9 belongs to neither flag, so service 13 of company 73 must not appear in any case
    // below.
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, CountryID) values "
                                "(71, 'Home', 1), (72, 'North', 2), (73, 'Elsewhere', 9)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, CompanyID, isActive) values "
                                "(10, 'Alpha', 71, 1), (11, 'Beta', 72, 1), (12, 'Gamma', 71, 0), (13, 'Delta', 73, 1)"));
    // Country and status are kept as SQL text so that null can be written into the statement. A
    // null status lists inactive services too: holiday 2 is kept in country 1 only, which leads to
    // company 71 and its services 10 and 12. Holiday 3 is kept in country 2 only, so asking for
    // country 1 leaves nothing.
    const struct {
        int HolidayID;
        const char* CountryID;
        const char* Active;
        QList<int> IDs;
    } cases[] = {
        {1, "null", "null", {10, 11, 12}}, {1, "2", "null", {11}}, {1, "null", "1", {10, 11}},
        {1, "1", "0", {12}},               {2, "null", "null", {10, 12}}, {3, "1", "null", {}},
    };
    for (const auto& c : cases) {
        auto q = Open(QStringLiteral("exec dbo.spViewHolidayServices @HolidayID = %1, @countryID = %2, @activeStatus = %3")
                          .arg(c.HolidayID)
                          .arg(QLatin1String(c.CountryID), QLatin1String(c.Active)));
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("ServiceID")).AsInteger();
        EXPECT_EQ(ids, c.IDs) << c.HolidayID << " " << c.CountryID << " " << c.Active;
    }
}

} // namespace
