/*
 * Runs reports over a dataset through DataSetPipeline and checks how FieldRef keeps a field's
 * index. FixedDataSet takes the place of a database command: its Execute turns rows into a
 * two-column table, so the tests fill rows before a pipeline is built on the dataset. The report
 * pulls the records, breaks them into groups and leaves a Document, whose first page is read back
 * as texts in print order.
 */
#include "platform/report/report_Report.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"
#include <gtest/gtest.h>

using namespace report;

namespace {
// A dataset whose command returns a fixed table.
class FixedDataSet : public db::DataSet {
public:
    std::vector<std::pair<QString, int>> rows;
protected:
    // Builds a new store from rows on each call and moves it into the result, so running the
    // command again gives the same table while rows is unchanged.
    void Execute(db::CommandResult& result) override {
        auto column = [](const QString& name, db::FieldType type) {
            db::ColumnDesc c;
            c.Name = name;
            c.Type = type;
            return c;
        };
        db::RowStore store({column("Account", db::FieldType::String), column("Units", db::FieldType::Integer)});
        for (const auto& [a, u] : rows) {
            // Cells are set by position, so 0 and 1 must match the order of the column
            // descriptions above.
            const int r = store.AppendRow();
            store.SetText(r, 0, a);
            store.SetInt(r, 1, u);
        }
        result.ResultSets.push_back(std::move(store));
    }
};
} // namespace

TEST(ReportDataSetPipeline, ReportsTraverseDataSetsWithGroups) {
    FixedDataSet ds;
    ds.rows = {{"A", 1}, {"A", 2}, {"B", 5}};
    DataSetPipeline pipe(ds, "plUnits");
    Report r;
    r.SetPipeline(&pipe);
    r.Detail().Add<DataText>("dbtUnits").fieldName = "UNITS";
    Group& g = r.AddGroup("g");
    g.breakField = "account";
    g.Footer().height = 5;
    auto& sum = g.Footer().Add<Calc>("sum");
    sum.fieldName = "Units";
    // The sum starts over with each group: 1 + 2 gives 3 for A, then 5 for B instead of 8.
    sum.resetGroup = &g;
    auto& acct = g.Footer().Add<DataText>("acct");   // the footer sees its group's last record
    acct.fieldName = "Account";
    acct.left = 50;
    const Document d = r.Generate();
    EXPECT_EQ(d.PageTexts(0), (QStringList{"1", "2", "3", "A", "5", "5", "B"}));
    EXPECT_TRUE(pipe.Eof());
    EXPECT_EQ(pipe.RecordCount(), 3);

    FixedDataSet empty;
    DataSetPipeline none(empty);
    Report e;
    e.SetPipeline(&none);
    e.Detail().Add<DataText>("x").fieldName = "Units";
    EXPECT_EQ(e.Generate().PageTexts(0), QStringList{});
}

// A field's kept index follows the pipeline's fields: asked in another case,
// renamed, moved, or asked by another name.
TEST(ReportFieldRef, AKeptIndexFollowsTheFieldsAndTheNameAsked) {
    MemoryPipeline pipe({"Account", "Units"});
    pipe.AddRow({QVariant("A"), QVariant(7)});
    pipe.First();
    FieldRef ref;
    QString asked = "UNITS";
    EXPECT_EQ(ref.Value(pipe, asked).toInt(), 7);
    EXPECT_EQ(ref.Value(pipe, asked).toInt(), 7);   // kept
    // Units moves from index 1 to 0 while the row's values stay where they are, so an index kept
    // from before would still read 7.
    pipe.SetFields({"Units", "Account"});
    EXPECT_EQ(ref.Index(pipe, asked), 0);
    EXPECT_EQ(ref.Value(pipe, asked).toString(), "A");
    asked = "account";
    EXPECT_EQ(ref.Index(pipe, asked), 1);
    asked[0] = u'X';                                  // changed in place
    EXPECT_EQ(ref.Index(pipe, asked), -1);
    // The miss just returned for Xccount must not be kept either: once a field has that name, it
    // is found at 0.
    pipe.SetFields({"Xccount", "Units"});
    EXPECT_EQ(ref.Index(pipe, asked), 0);
}
