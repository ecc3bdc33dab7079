// The report forms of the parameter families: what each shows in its title
// band and writes into the audit, and what reaches the data interface.
#include "ParamFamilyFixture.h"
#include "reporting/families/rpt_ParamFamilies.h"

using namespace rpttest;

namespace {

// The family modules over a query that answers nothing of note.
template <class TBase> class TdmFamilyProbe : public TBase {
public:
    // The this-> is required: TBase is a template parameter, so a plain AddQuery would not be
    // looked up in it. The query selects one constant, so no caption checked below can come from
    // its rows.
    TdmFamilyProbe() { qryView = this->AddQuery(QStringLiteral("qryView"), QStringLiteral("select 1 as X"), {}); }
    db::DataSet* GetViewDataset() override { return qryView; }
    QString GetReportName() const override { return QStringLiteral("Probe"); }
    // Left empty so that loading does no work of its own; the tests look at parameters and
    // captions, not at rows.
    void DoLoad() override {}
    db::Query* qryView = nullptr;
};

template <class TInterface, class TModule> class TFamilyInterface : public TInterface {
public:
    // The module is handed over as a unique_ptr, so the interface base takes ownership of it.
    TFamilyInterface() : TInterface(std::make_unique<TdmFamilyProbe<TModule>>()) {}
};

template <class TReport, class TInterface, class TModule> class TrptFamilyProbe : public TReport {
public:
    // The title set here is the one the date-range test expects as the first line of its audit
    // text.
    explicit TrptFamilyProbe(QWidget* AOwner = nullptr) : TReport(AOwner) { this->SetReportTitle(QStringLiteral("Probe Report")); }
    TrptBasicDef GetDefinition() const override
    {
        // The definition holds a factory, not an object: a call of it builds a new interface with
        // a module of its own.
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TFamilyInterface<TInterface, TModule>>()); }};
    }
    QString Caption(const char* Name)
    {
        // Name must belong to a label of the report, because the cast is unchecked and its result
        // is used at once.
        return static_cast<report::Label*>(this->Report().FindObject(QString::fromLatin1(Name)))->caption;
    }
};

using TrptAccountProbe = TrptFamilyProbe<TrptAccountID, TOrvoAccountIDInterface, TdmAccountID>;
using TrptAccServiceProbe = TrptFamilyProbe<TrptAccService, TOrvoAccServiceInterface, TdmAccService>;
using TrptAccDateRangeProbe = TrptFamilyProbe<TrptAccDateRange, TOrvoAccDateRangeInterface, TdmAccDateRange>;
using TrptAccDateRangeServiceProbe =
    TrptFamilyProbe<TrptAccDateRangeService, TOrvoAccDateRangeServiceInterface, TdmAccDateRangeService>;
using TrptDateRangeProbe = TrptFamilyProbe<TrptDateRange, TOrvoDateRangeInterface, TdmDateRange>;
using TrptOfficeOwnerProbe = TrptFamilyProbe<TrptOfficeOwnerDateRange, TOrvoOfficeOwnerDateRangeInterface, TdmOfficeOwnerDateRange>;

class ParamFamilyReportTest : public ParamFamilyTest {
protected:
    void SetUp() override
    {
        ParamFamilyTest::SetUp();
        // Service 5 is the row behind the "Voice Out" captions; without it the tests that set
        // ServiceID 5 have no name to show.
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (5, 'Voice Out')"));
    }
};

TEST_F(ParamFamilyReportTest, TheAccountCodeReportShowsTheBillingPeriod)
{
    auto r = New<TrptAccountProbe>();
    r->SetAccountID(4);
    // Read before PrepareReport, so this also proves that the setter passes the value on at once
    // and not during preparation.
    EXPECT_EQ(static_cast<TOrvoAccountIDInterface&>(r->DataInterface()).GetAccountID(), 4);
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplAccountCode"), QStringLiteral("Billing Period:"));
    EXPECT_EQ(r->Caption("pplAccountCodeCaption"), QStringLiteral("November 2026"));
    EXPECT_EQ(r->GetAuditDescription(), QStringLiteral("Account Code: November 2026"));
}

TEST_F(ParamFamilyReportTest, TheServiceCaptionOfEachFamily)
{
    // All services: the account-code family says so, the date-range family leaves it empty.
    auto acc = New<TrptAccServiceProbe>();
    acc->SetAccountID(4);
    // Service ID -1 stands for all services, and no row with that ID is inserted above.
    acc->SetServiceID(-1);
    acc->PrepareReport();
    EXPECT_EQ(acc->Caption("pplServiceCaption"), QStringLiteral("All"));
    EXPECT_EQ(acc->GetAuditDescription(), QStringLiteral("Account Code: November 2026\rService: All"));
    // The same report is prepared a second time, which checks that the captions are set anew and
    // not kept from the first run.
    acc->SetServiceID(5);
    acc->PrepareReport();
    EXPECT_EQ(acc->Caption("pplServiceCaption"), QStringLiteral("Voice Out"));

    auto range = New<TrptAccDateRangeServiceProbe>();
    range->SetServiceID(-1);
    range->SetAccountID(4);
    range->PrepareReport();
    // Qt treats a null QString and an empty one as equal, so either passes here.
    EXPECT_EQ(range->Caption("pplServiceCaption"), QString());
    range->SetServiceID(5);
    range->PrepareReport();
    EXPECT_EQ(range->Caption("pplServiceCaption"), QStringLiteral("Voice Out"));
}

TEST_F(ParamFamilyReportTest, TheAccountOrDateRangeReportShowsTheChosenOne)
{
    auto r = New<TrptAccDateRangeProbe>();
    r->SetAccountID(4);
    r->SetOption(TOrvoGenerationOption::goBillingPeriod);
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplGenerationType"), QStringLiteral("Billing Period:"));
    EXPECT_EQ(r->Caption("pplGenerationTypeCaption"), QStringLiteral("November 2026"));
    // The account ID from above stays set; the option alone decides which of the two the band
    // shows.
    r->SetOption(TOrvoGenerationOption::goDateRange);
    r->SetStartDate(TestDay(2026, 11, 1));
    r->SetEndDate(TestDay(2026, 11, 30));
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplGenerationType"), QStringLiteral("Date Range:"));
    EXPECT_EQ(r->Caption("pplGenerationTypeCaption"), QStringLiteral("2026/11/01 - 2026/11/30"));
    EXPECT_EQ(r->GetAuditDescription(), QStringLiteral("Date Range:: 2026/11/01 - 2026/11/30"));
    // The start date stays set, so one open end is enough to empty the caption, even though the
    // range option is still chosen.
    r->GetEndDate()->SetIsNull(true);
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplGenerationTypeCaption"), QString());
}

TEST_F(ParamFamilyReportTest, ADateRangeWithAnOpenEndShowsNoRange)
{
    auto r = New<TrptDateRangeProbe>();
    r->SetStartDate(TestDay(2026, 11, 1));
    r->SetEndDate(TestDay(2026, 11, 30));
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplDateRangeCaption"), QStringLiteral("2026/11/01 - 2026/11/30"));
    // The audit text parts its lines with a bare CR, so the title and the range are two lines.
    EXPECT_EQ(r->GetAuditDescription(), QStringLiteral("Probe Report\rDate Range: 2026/11/01 - 2026/11/30"));
    r->GetEndDate()->SetIsNull(true);
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplDateRangeCaption"), QString());
}

TEST_F(ParamFamilyReportTest, TheOfficeOwnerReportShowsItsNames)
{
    auto r = New<TrptOfficeOwnerProbe>();
    // The names are given by hand and come back unchanged, while the IDs below are checked
    // separately on the data interface.
    r->OfficeName = QStringLiteral("Head office");
    r->OwnerName = QStringLiteral("Ann");
    r->OUTServiceName = QStringLiteral("Voice Out");
    r->SetServicePersonName(QStringLiteral("Sam"));
    r->SetOfficeID(3);
    r->SetServicePersonID(33);
    r->PrepareReport();
    EXPECT_EQ(r->Caption("pplOffice"), QStringLiteral("Head office"));
    EXPECT_EQ(r->Caption("pplOwner"), QStringLiteral("Ann"));
    EXPECT_EQ(r->Caption("pplService"), QStringLiteral("Voice Out"));
    EXPECT_EQ(r->GetServicePersonName(), QStringLiteral("Sam"));
    // The cast holds because the probe's definition builds its interface on exactly this type.
    auto& dm = static_cast<TOrvoOfficeOwnerDateRangeInterface&>(r->DataInterface());
    EXPECT_EQ(dm.GetOfficeID(), 3);
    EXPECT_EQ(dm.GetServicePersonID(), 33);
}

} // namespace
