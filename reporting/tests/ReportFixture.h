/*
 * Provides small reports whose content can be worked out in advance. The registered procedure
 * generates rows from @Rows alone, TdmRPTFixture queries it, TOrvoFixtureRows wraps that module,
 * and TrptPlainFixture lays the rows out while counting loads and prepares. TrptFixture adds the
 * CSV and text outputs to the same layout. RegisterFixtureProcedure has to run before a report
 * loads its data.
 */
#pragma once
// A fixture report over a stand-in procedure that answers @Rows numbered
// rows (RowNo, Customer, Amount): a title, column headings and one detail
// line per row; CSV and text outputs. A second report offers neither.
#include "reporting/base/rpt_Basic.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace rpttest {

inline constexpr const char* FixtureProc = "dbo.spRptFixtureRows";

inline void RegisterFixtureProcedure()
{
    using namespace dbengine::proc;
    dbengine::RegisterProcedure(QString::fromLatin1(FixtureProc), {Int("@Rows")}, [](dbengine::ProcContext& c) {
        // The start row exists only when @Rows is above 0, so 0 gives an empty result and 3 gives
        // rows 1, 2 and 3. Amount follows the row number: row 1 has 10.5, row 6 has 63 and row 7
        // is back at 0. The names contain double quotes, as in Customer "1", so text outputs meet
        // the quote character. The two placeholders are positional, which is why @Rows is passed
        // twice.
        c.Select(QStringLiteral("with recursive n(i) as (select 1 where ? > 0 union all select i + 1 from n where i < ?) "
                                "select i as RowNo, 'Customer \"' || i || '\"' as Customer, (i % 7) * 10.5 as Amount from n"),
                 {c.Arg(QStringLiteral("@Rows")), c.Arg(QStringLiteral("@Rows"))},
                 {IntColumn("RowNo"), TextColumn("Customer"), FloatColumn("Amount")});
    });
}

class TdmRPTFixture : public TdmReport {
public:
    TdmRPTFixture()
    {
        qryView = AddQuery(QStringLiteral("qryView"), QStringLiteral("EXEC dbo.spRptFixtureRows @Rows = :Rows"),
                           {{"Rows", db::FieldType::Integer}});
    }
    db::DataSet* GetViewDataset() override { return qryView; }
    QString GetReportName() const override { return QStringLiteral("Fixture Rows"); }
    void DoLoad() override
    {
        // The parameter is filled at load time, before the base class loads, so a test can change
        // Rows up to that moment.
        qryView->ParamByName(QStringLiteral("Rows")).SetAsInteger(Rows);
        TdmReport::DoLoad();
    }
    int Rows = 10;
    // Raised by TrptPlainFixture::LoadData and not by DoLoad, so loading the module directly
    // leaves it as it is.
    int Loads = 0;
    db::Query* qryView = nullptr;
};

class TOrvoFixtureRows : public TOrvoReportInterface {
public:
    TOrvoFixtureRows() : TOrvoReportInterface(std::make_unique<TdmRPTFixture>()) {}
    // The type named here has to be the one handed to the base constructor above.
    TdmRPTFixture& Dm() const { return Module<TdmRPTFixture>(); }
};

// The layout: title, headings, a 5 mm detail line.
class TrptPlainFixture : public TrptBasic {
public:
    explicit TrptPlainFixture(QWidget* AOwner = nullptr) : TrptBasic(AOwner)
    {
        using namespace report;
        Report().Title().height = 10;
        auto& t = Report().Title().Add<Label>(QStringLiteral("lblTitle"));
        t.caption = QStringLiteral("Fixture Report");
        t.SetBounds(0, 0, 184.6, 8);
        t.font = {QStringLiteral("Arial"), 14, true};
        Report().PageHeader().height = 6;
        // Each column is 50 wide and starts 60 after the one before, so the three begin at 0, 60
        // and 120.
        double x = 0;
        for (const char* c : {"RowNo", "Customer", "Amount"}) {
            auto& l = Report().PageHeader().Add<Label>(QStringLiteral("lbl") + QString::fromLatin1(c));
            l.caption = QString::fromLatin1(c);
            l.SetBounds(x, 0, 50, 5);
            l.font.bold = true;
            x += 60;
        }
        Report().Detail().height = 5;
        // Kept equal to the detail height set just above, so the background fills the line.
        ppShapeDetailBackground->height = 5;
        // Starts again at 0 with the same steps, which puts each value under its heading.
        x = 0;
        for (const char* f : {"RowNo", "Customer", "Amount"}) {
            auto& d = Report().Detail().Add<DataText>(QStringLiteral("dbt") + QString::fromLatin1(f));
            d.fieldName = QString::fromLatin1(f);
            d.SetBounds(x, 0, 50, 4.5);
            x += 60;
        }
        // Finds the field by the name built in the loop, "dbt" plus the field name. Renaming the
        // column or the prefix would make this lookup miss.
        static_cast<DataText*>(Report().Detail().Find(QStringLiteral("dbtAmount")))->displayFormat = QStringLiteral("#,##0.00");
        SetReportTitle(QStringLiteral("Fixture Report"));
        // A fixed print time keeps pages comparable.
        Report().SetPrintDateTime(rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    }
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoFixtureRows>()); }};
    }
    TdmRPTFixture& Dm() { return static_cast<TOrvoFixtureRows&>(DataInterface()).Dm(); }
    void LoadData() override
    {
        // Counted before the base call, so a load that throws is counted as well.
        ++Dm().Loads;
        TrptBasic::LoadData();
    }
    int Prepares = 0;
    void PrepareReport() override
    {
        // Counted first, as in LoadData, so a failed attempt shows up too.
        ++Prepares;
        TrptBasic::PrepareReport();
    }
};

class TrptFixture : public TrptPlainFixture {
public:
    using TrptPlainFixture::TrptPlainFixture;
    bool GetAllowCSV() const override { return true; }
    // The three headings have to stay in the order in which WriteCSVLine adds its values.
    void WriteCSVHeader(TLineFormatter& F) override
    {
        F.Add(QStringLiteral("RowNo"), 0, TAlignment::taLeftJustify);
        F.Add(QStringLiteral("Customer"), 0, TAlignment::taLeftJustify);
        F.Add(QStringLiteral("Amount"), 0, TAlignment::taLeftJustify);
    }
    void WriteCSVLine(TLineFormatter& F) override
    {
        // Reads the record the dataset stands on and does not move it; stepping through the rows
        // is left to the caller.
        db::DataSet& ds = *DataInterface().ViewDataset();
        F.Add(ds.FieldByName(QStringLiteral("RowNo")).AsString(), 0, TAlignment::taLeftJustify);
        F.Add(ds.FieldByName(QStringLiteral("Customer")).AsString(), 0, TAlignment::taLeftJustify);
        // Two decimals and no thousands separator, unlike the printed column, so no grouping comma
        // gets into a CSV value. Row 1 gives 10.50.
        F.Add(rtl::FormatFloat(QStringLiteral("0.00"), ds.FieldByName(QStringLiteral("Amount")).AsFloat()), 0,
              TAlignment::taLeftJustify);
    }
    void printToTXT() override
    {
        TkvxMakeTextFile t;
        t.SetFileName(FileName);
        t.Header() << GetReportTitle() << QString(20, u'-');
        db::DataSet& ds = *DataInterface().ViewDataset();
        // Goes back to the first record, so the output is complete even if the dataset was read
        // before.
        for (ds.First(); !ds.Eof(); ds.Next())
            t.Detail() << TextQualifier + ds.FieldByName(QStringLiteral("Customer")).AsString() + TextQualifier;
        t.Footer() << QStringLiteral("* end OF FILE *");
        t.Execute();
    }
};

} // namespace rpttest
