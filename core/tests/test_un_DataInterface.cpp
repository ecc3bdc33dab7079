// The audit front: lists, filters, report audits; and the date-text helpers.
#include "core_db_fixture.h"
#include "core/data/dm_AuditEntries.h"
#include "core/domain/un_AuditEntries.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Exception.h"

namespace {
class AuditFrontTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the insert needs its database. The rows go in
        // as Logged on, Invoice, Logged off, O'Brien statement; the lists expected further down
        // run in the reverse order.
        CoreDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditTypeID, EntityName, Description) values "
                                    "(5, 'Logged on', 'Login Type: Orvo/REST'), (4, 'Invoice', 'printed'), "
                                    "(6, 'Logged off', 'Login Type: Orvo'), (9, 'O''Brien statement', 'mailed')"));
    }
};
} // namespace

TEST_F(AuditFrontTest, CreatingAndFreeingAFrontOpensNoDataset)
{
    TOrvoAuditEntries front;
    EXPECT_FALSE(front.DataSet()->Active());
    EXPECT_FALSE(front.ViewDataset()->Active());
    EXPECT_FALSE(front.ViewDatasetLoaded());
}

TEST_F(AuditFrontTest, ListsBySearchColumnAndFilters)
{
    // An empty member sets no restriction. Searching AuditType matches the type's text and not its
    // number, so "report%" finds the rows of types 9 and 4. Category 1 takes in types 5 and 6, and
    // category 2 with type 9 must satisfy both filters. The text containing "or 1=1" has to match
    // nothing: it is compared as a plain value, whereas as part of the SQL it could bring back all
    // four rows.
    struct Case { QString column, text, cat, type; QStringList expected; };
    const Case cases[] = {
        {{}, {}, {}, {}, {"O'Brien statement", "Logged off", "Invoice", "Logged on"}},
        {"EntityName", "Logged%", {}, {}, {"Logged off", "Logged on"}},
        {"AuditType", "report%", {}, {}, {"O'Brien statement", "Invoice"}},
        {"EntityName", "O'Brien%", {}, {}, {"O'Brien statement"}},
        {"EntityName", "x' or 1=1 --", {}, {}, {}},
        {{}, {}, "1", {}, {"Logged off", "Logged on"}},
        {{}, {}, {}, "4", {"Invoice"}},
        {{}, {}, "2", "9", {"O'Brien statement"}},
    };
    for (const Case& c : cases) {
        // A new front for each case keeps the filters of the previous case from narrowing this
        // one.
        TOrvoAuditEntries front;
        front.SetSearchColumn(c.column);
        front.SetSearchText(c.text);
        front.SetCatID(c.cat);
        front.SetTypeID(c.type);
        TOrvoIDStringList list;
        front.GetEntities(list);
        QStringList got;
        for (int i = 0; i < list.Count(); ++i) {
            got << list.GetDescriptionValue(i);
            EXPECT_GT(list.GetObjectID(i), 0);
        }
        EXPECT_EQ(got, c.expected) << c.column.toStdString() << " " << c.text.toStdString();
    }
}

// The setters accept whatever text they get; the refusal comes when LoadViewDataSet runs. The
// message quotes the whole column text as one name, which shows that the part after the semicolon
// was not run as a statement.
TEST_F(AuditFrontTest, UnknownSearchColumnAndBadFilterAreRefused)
{
    TOrvoAuditEntries front;
    front.SetSearchColumn(QStringLiteral("EntityName; drop table Audit"));
    front.SetSearchText(QStringLiteral("%"));
    try {
        front.LoadViewDataSet();
        FAIL();
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid column name 'EntityName; drop table Audit'."));
    }
    TOrvoAuditEntries filtered;
    filtered.SetCatID(QStringLiteral("1 or 1=1"));
    EXPECT_THROW(filtered.LoadViewDataSet(), db::EDatabaseError);
    // Still four rows, so the table exists and neither refused load changed it.
    EXPECT_EQ(AuditCount(), 4);
}

TEST_F(AuditFrontTest, LoadViewDataSetKeepsTheRecordNumber)
{
    TOrvoAuditEntries front;
    front.LoadViewDataSet();
    EXPECT_TRUE(front.ViewDatasetLoaded());
    db::DataSet& view = *front.ViewDataset();
    EXPECT_EQ(view.RecordCount(), 4);
    // Moves off the first record, where a plain reopening would leave the cursor. The second load
    // must come back to record 3, and the reference taken before it still serves.
    view.SetRecNo(3);
    front.LoadViewDataSet();
    EXPECT_EQ(view.RecNo(), 3);
    EXPECT_EQ(view.Fields(1).FieldName(), QStringLiteral("EntityName"));
}

TEST_F(AuditFrontTest, ReportAuditsWriteOneEntryOfTheDestinationsType)
{
    using D = TOrvoReportDestination;
    struct Case { D destination; int type; };
    for (const Case c : {Case{D::rdEmail, 9}, Case{D::rdFax, 8}, Case{D::rdPrinter, 4}, Case{D::rdScreen, 7}, Case{D::rdFile, 11}}) {
        // Emptying the table on each pass leaves one row at most, so the count of 1 and the three
        // single-value reads below concern the entry just written.
        Db().ExecSQL(QStringLiteral("delete from dbo.Audit"));
        TOrvoAuditEntries front;
        front.AuditReportDone(c.destination, QStringLiteral("Debtors age analysis"), QStringLiteral("to printer X"));
        EXPECT_EQ(AuditCount(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("select AuditTypeID from dbo.Audit")).toInt(), c.type);
        EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit")).toString(), QStringLiteral("Debtors age analysis"));
        EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.Audit")).toString(), QStringLiteral("to printer X"));
    }
}

// With its table gone the insert cannot succeed, and the caller must learn of it through the
// exception: an audit entry may not get lost silently.
TEST_F(AuditFrontTest, FailingAuditWriteRaisesTheDatabaseError)
{
    Db().ExecSQL(QStringLiteral("drop table dbo.Audit"));
    TOrvoAuditEntries front;
    EXPECT_THROW(front.InsertAuditEntity(QStringLiteral("d"), 4, QStringLiteral("r")), db::EDatabaseError);
}

TEST(DateTextHelpers, StandardTextBothWays)
{
    // A leap day, with the seconds at zero so that the later format without seconds can still give
    // exactly the same value.
    const rtl::TDateTime leap = rtl::EncodeDateTime(2024, 2, 29, 13, 5, 0, 0);
    EXPECT_EQ(DateTimeToStdStr(leap), QStringLiteral("2024/02/29 13:05:00"));
    EXPECT_DOUBLE_EQ(StdStrToDateTime(QStringLiteral("2024/02/29 13:05:00")).Value, leap.Value);
    // 30 February is refused and not rolled over to 1 March.
    EXPECT_THROW(StdStrToDateTime(QStringLiteral("2024/02/30 13:05:00")), rtl::EConvertError);
    EXPECT_DOUBLE_EQ(FmtStrToDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QStringLiteral("29/02/2024 13:05")).Value, leap.Value);
    // The text must follow the given format: a year-first date does not fit a day-first pattern,
    // and no other order is tried.
    EXPECT_THROW(FmtStrToDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QStringLiteral("2024/02/29 13:05")), rtl::EConvertError);
}
