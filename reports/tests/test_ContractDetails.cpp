// The contract activation, ZNF and disconnection reports: their text files
// against golden files, the parameters the options forms send, the captions
// and summary layouts, and the report module's entries that queue them.
#include "GoldenFiles.h"
#include "reporting/tests/ParamFamilyFixture.h"
#include "reports/contracts/fm_RPTContractDetails.h"
#include "reports/contracts/rpt_ContractDetails.h"
#include "reports/contracts/un_ContractReportsInit.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using rpttest::TestDay;

// Contracts on the outbound service 910 "Cellular":
//   101 Acme (office 901), owner Ann (office 901, internal), New, sold 2026-11-05, active 11-10, 24 months of "Talk 100"
//   102 Beta (office 902), owner Dee (no office, a dealer), Additional, sold 11-20, active 12-02, disconnected 2027-01-15
//   103 Acme, owner Ann, Renewal, sold 2026-10-01, active 11-01, disconnected 12-01 ("Bad debt")
class ContractDetailsTest : public rpttest::ParamFamilyTest {
protected:
    // The base SetUp runs first, because the inserts below go through Db() and refer to rows this
    // method does not add, such as office 901 and contact 10. After that the rows go in with the
    // referenced ones first: offices and people, services and customers, update types, tariffs and
    // terms, then the contracts and their tariff links.
    void SetUp() override
    {
        rpttest::ParamFamilyTest::SetUp();
        // A fixed clock makes the forms' default dates predictable. With 10 February 2027 as the
        // server's time, the activation form test expects an active range from 1 to 28 February
        // 2027, the whole of that month.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2027, 2, 10, 9, 0, 0, 0); });
        Exec("insert into dbo.office (officeID, description) values (902, 'North office')");
        // Dee has no office, and the owner filter cases rely on that: they expect her contract 102
        // under ofDealer and Ann's contract 101 under ofInternal.
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName, OfficeID) values (11, 'Dee', 'Dealer', null), "
             "(12, 'Sam', 'Servicer', 902)");
        // The login, the active flag and the department row that follows make Sam the one person
        // the form test expects in the service person list besides the entry for all.
        Exec("update dbo.CustContact set login = 'sam', Active = 1 where contactID = 12");
        Exec("insert into dbo.DeptContact (DeptID, ContactID) values (6, 12)");
        // The group is not inbound, so service 910 can stand as the outbound service of the
        // contracts and be found as "Cellular" in the forms' service list.
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (9002, 'Cellular', 0)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, isActive) values (910, 'Cellular', 9002, 1)");
        // Acme names Sam (12) in UServiceID, which is what the "service person 12" case matches.
        // Beta leaves that and the trading name null, so the rows cover customers with and without
        // them.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, TradingAs, UServiceID) values "
             "(34, 'Acme Mining', 'ACM001', 901, 'Acme', 12), (36, 'Beta Ltd', 'BET002', 902, null, null)");
        // The existing types are cleared so that ids 1 and 2 cannot clash with rows already in the
        // table; the subtypes below hang from these two ids.
        Exec("delete from dbo.ContractUpdateType");
        Exec("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'New line'), (2, 'Disconnection')");
        // Contracts point at subtypes, not types: NewLineTypeID takes 1 to 3 and DisconTypeID
        // takes 10 or 11. Contract 102, for example, is 2 "Additional" and 10 "Moved away".
        Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description) values "
             "(1, 1, 'New'), (2, 1, 'Additional'), (3, 1, 'Renewal'), (10, 2, 'Moved away'), (11, 2, 'Bad debt')");
        // The zero factor of type 701 is there for contract 102, which must drop out when zero
        // sales points are ignored.
        Exec("insert into dbo.TariffType (tariffTypeID, description, DefaultFactor) values (700, 'Talk 100', 1.5), (701, 'Zero', 0)");
        // The rental starts before the contracts that use it become active. At 100 a month, the 24
        // months of contract 101 come to the R 2,400.00 looked for in the PDF.
        Exec("insert into dbo.Tariff (TariffID, TariffTypeID, StartDate, MonthlyRental) values (1, 700, '2026-01-01T00:00:00.000', 100)");
        Exec("delete from dbo.ContractTerm");   // this term in place of those a new database holds
        Exec("insert into dbo.ContractTerm (id, description, months) values (1, '24 months', 24)");
        // The three rows differ on purpose in their nulls: 101 has no disconnection, 102 has no
        // term or expiry date, and 103 has no signed date. Their dates also fall on different
        // sides of November 2026, so the sales range and the active range pick different
        // contracts.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, OwnerContactID, NewLineTypeID, DisconTypeID, SalesDate, "
             "SignedDate, ActiveDate, DisconDate, AdditionalDisconReason, ExpiryDate, termId) values "
             "(101, 34, 910, 10, 1, null, '2026-11-05T00:00:00.000', '2026-11-05T00:00:00.000', '2026-11-10T00:00:00.000', null, null, "
             "'2028-11-10T00:00:00.000', 1), "
             "(102, 36, 910, 11, 2, 10, '2026-11-20T00:00:00.000', '2026-11-18T00:00:00.000', '2026-12-02T00:00:00.000', "
             "'2027-01-15T00:00:00.000', 'Closed branch', null, null), "
             "(103, 34, 910, 10, 3, 11, '2026-10-01T00:00:00.000', null, '2026-11-01T00:00:00.000', '2026-12-01T00:00:00.000', null, "
             "null, 1)");
        Exec("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate) values "
             "(1, 101, 700, '2026-11-10T00:00:00.000'), (2, 102, 701, '2026-12-02T00:00:00.000'), (3, 103, 700, '2026-11-01T00:00:00.000')");
    }
    // The clock is set through a free function and not on the fixture, so an empty function is
    // passed here to stop the fixed time from reaching later tests.
    void TearDown() override
    {
        dbengine::SetServerClock({});
        rpttest::ParamFamilyTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // Prints the report as text and hands back the bytes; callers compare them with the golden
    // file themselves. The file name is cleared first so that none set earlier is carried into
    // this print.
    template <class T> QByteArray Text(T& Report, const QString& GoldenName)
    {
        Report.FileName.clear();
        return rpttest::PrintToFile(Report, TOrvoReportFileFormat::ffTXT, reportstest::GoldenPath(GoldenName));
    }
    // Builds a report for sales from 1 to 30 November 2026, which takes in 101 (sold on the 5th)
    // and 102 (sold on the 20th) but not 103 (sold on 1 October). It is returned unloaded, so a
    // test can still add filters before Load or Print.
    template <class T> std::unique_ptr<T> November()
    {
        auto r = New<T>();
        r->SetSilentExceptions(true);
        r->SetStartDate(TestDay(2026, 11, 1));
        r->SetEndDate(TestDay(2026, 11, 30));
        return r;
    }
    // Needs a report whose data is already loaded. It walks the view from the first row and leaves
    // the cursor at the end; the ids keep the dataset's order, so comparing them checks the
    // sorting as well as the selection.
    static QStringList ContractIDs(TrptBasic& Report)
    {
        QStringList ids;
        db::DataSet& ds = *Report.DataInterface().ViewDataset();
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("ContractID")).AsString();
        return ids;
    }
};

} // namespace

TEST_F(ContractDetailsTest, TheActivationTextFileHasNineteenFieldsPerContractSoldInThePeriod)
{
    auto r = November<TrptContractActivationDetails>();
    const QByteArray text = Text(*r, QStringLiteral("contract_activation.txt"));
    EXPECT_EQ(text.toStdString(), rpttest::ReadAll(reportstest::GoldenPath(QStringLiteral("contract_activation.txt"))).toStdString());
    // No Load is needed here, since printing has already filled the dataset. Contract 102 is
    // present although its tariff has a zero factor: the report by itself keeps such contracts,
    // while the activation form turns the filter on by default.
    EXPECT_EQ(ContractIDs(*r), (QStringList{"101", "102"}));

    // A second report is built so that nothing set for the text print affects the PDF.
    auto pdf = November<TrptContractActivationDetails>();
    pdf->Destination = TOrvoReportDestination::rdFile;
    pdf->fileFormat = TOrvoReportFileFormat::ffPDF;
    pdf->Print();
    // The file name was not set by the test; it is read back after Print. The final dash makes
    // pdftotext write to standard output, and -layout keeps texts that share a printed line
    // together, so the tool must be installed where the tests run.
    const QString printed = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf->FileName, QStringLiteral("-")});
    for (const char* shown : {"Contract Activation Details", "(101)", "t/a Acme", "R 2,400.00", "Mail office", "Moved away"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(shown))) << shown;
}

TEST_F(ContractDetailsTest, TheDisconnectionTextFileHeadsItsTenFieldsWithoutATrailingCommaAndEachRowEndsWithOne)
{
    auto r = New<TrptContractDisconnectionDetails>();
    r->SetSilentExceptions(true);
    r->SetStartDate(TestDay(2026, 12, 1));
    r->SetEndDate(TestDay(2027, 1, 31));
    // A window of -1 sets no limit on the months between activation and disconnection, so only the
    // period decides which contracts appear.
    r->SetDisconWindow(-1);
    const QByteArray text = Text(*r, QStringLiteral("contract_disconnection.txt"));
    EXPECT_EQ(text.toStdString(),
              rpttest::ReadAll(reportstest::GoldenPath(QStringLiteral("contract_disconnection.txt"))).toStdString());
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), "Contract ID, Service Name, Office, Name, Account Name,  Disconnection Reason, Additional Discon Reason, "
                                  "Activation Date, Disconnection Date, Months");
    // Ten names need nine separating commas, hence the plus one. A data row closes each field with
    // a comma and so has ten; the count below holds only while no value in that row contains a
    // comma itself.
    EXPECT_EQ(lines[0].count(',') + 1, 10);
    EXPECT_TRUE(lines[1].trimmed().endsWith(','));
    EXPECT_EQ(lines[1].count(','), 10);
}

TEST_F(ContractDetailsTest, TheFiltersReachTheProcedure)
{
    // Each case adds its setting to the November sales period, where the unfiltered answer is 101
    // and 102. With no activation type set all types pass, but setting one limits the result to
    // it. Office 902 finds 102 through its customer, as the owner Dee has no office.
    const struct {
        const char* Name;
        std::function<void(TrptContractActivationDetails&)> Set;
        QStringList Expected;
    } cases[] = {
        {"owner filter internal", [](TrptContractActivationDetails& r) { r.SetOwnerFilter(TOrvoOwnerFilter::ofInternal); }, {"101"}},
        {"owner filter dealers", [](TrptContractActivationDetails& r) { r.SetOwnerFilter(TOrvoOwnerFilter::ofDealer); }, {"102"}},
        {"one activation type", [](TrptContractActivationDetails& r) { r.SetAdditional(true); }, {"102"}},
        {"zero sales points left out", [](TrptContractActivationDetails& r) { r.SetIgnoreZeroSalesPoints(true); }, {"101"}},
        {"office 902", [](TrptContractActivationDetails& r) { r.SetOfficeID(902); }, {"102"}},
        {"service person 12", [](TrptContractActivationDetails& r) { r.SetServicePersonID(12); }, {"101"}},
        {"active date", [](TrptContractActivationDetails& r) {
             // The sales period is still set but no longer counts: 103, sold in October, comes in
             // because it became active on 1 November, the first day of the range. 102 became
             // active on 2 December and drops out.
             r.SetDateRangeType(CtrRptDateRangeType::activeDate);
             r.SetActiveStartDate(TestDay(2026, 11, 1));
             r.SetActiveEndDate(TestDay(2026, 11, 30));
         },
         {"101", "103"}},
        {"both dates", [](TrptContractActivationDetails& r) {
             // Now both ranges must hold. 102 fails on its active date and 103 on its sales date,
             // which leaves 101.
             r.SetDateRangeType(CtrRptDateRangeType::Both);
             r.SetActiveStartDate(TestDay(2026, 11, 1));
             r.SetActiveEndDate(TestDay(2026, 11, 30));
         },
         {"101"}},
    };
    for (const auto& c : cases) {
        auto r = November<TrptContractActivationDetails>();
        c.Set(*r);
        r->DataInterface().Load();
        EXPECT_EQ(ContractIDs(*r), c.Expected) << c.Name;
    }
}

TEST_F(ContractDetailsTest, CaptionsFollowTheWindowTheTypesAndTheDateToUse)
{
    EXPECT_EQ(DisconWindowText(-1), QStringLiteral("n/a"));
    EXPECT_EQ(DisconWindowText(6), QStringLiteral("6"));
    EXPECT_EQ(ActivationTypesText(false, false, false, false, false), QString());
    // The second flag is the one left false, so "Additional" is missing and no empty place or
    // double comma is left in the list.
    EXPECT_EQ(ActivationTypesText(true, false, true, true, true), QStringLiteral("New,Other,Renewals,Purchases"));

    auto r = November<TrptContractActivationDetails>();
    r->SetNew(true);
    r->SetAdditional(true);
    r->SetDateRangeType(CtrRptDateRangeType::activeDate);
    r->SetActiveStartDate(TestDay(2026, 11, 1));
    r->SetActiveEndDate(TestDay(2026, 11, 30));
    r->IsSummary = true;
    r->SummaryLevel = TOrvoSummaryLevel::slOffice;
    r->DataInterface().Load();
    r->PrepareReport();
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Contract Activation Details Summary: Office"));
    EXPECT_EQ(r->lblActivationTypes->caption, QStringLiteral("New,Additional"));
    // The test never sets a window, so this is the report's own default of 6.
    EXPECT_EQ(r->lblDisconWindow->caption, QStringLiteral("6"));
    EXPECT_FALSE(r->lblSales->visible);
    EXPECT_FALSE(r->lblSalesRange->visible);
    EXPECT_TRUE(r->lblActiveRange->visible);
    // With the sales labels hidden, the active label moves into their place and leaves no gap.
    EXPECT_DOUBLE_EQ(r->lblActive->left, r->lblSales->left);
    EXPECT_EQ(r->lblActiveRange->caption, QStringLiteral("2026/11/01 - 2026/11/30"));
    // A summary by office prints the office group without the detail rows or the service headers
    // below it.
    EXPECT_FALSE(r->Report().Detail().visible);
    EXPECT_FALSE(r->grpService->Header().visible);
    EXPECT_TRUE(r->grpOffice->Header().visible);

    // "Sales" hides the active range; the summary's suffix goes with the summary.
    r->IsSummary = false;
    r->SetDateRangeType(CtrRptDateRangeType::SalesDate);
    // The same loaded report is prepared again, so PrepareReport has to switch labels and bands
    // back on as well as off.
    r->PrepareReport();
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Contract Activation Details"));
    EXPECT_TRUE(r->lblSales->visible);
    EXPECT_FALSE(r->lblActive->visible);
    EXPECT_TRUE(r->Report().Detail().visible);

    auto z = November<TrptZNFActivationDetails>();
    z->DataInterface().Load();
    z->PrepareReport();
    EXPECT_EQ(z->GetReportTitle(), QStringLiteral("ZNF Activation Details"));
}

TEST_F(ContractDetailsTest, TheDisconnectionReportNamesItsOwnerTypeAndItsSummary)
{
    const struct {
        TOrvoOwnerFilter Filter;
        const char* Text;
    } cases[] = {{TOrvoOwnerFilter::ofInternal, "Internal Sales Staff"}, {TOrvoOwnerFilter::ofDealer, "Dealers"}, {TOrvoOwnerFilter::ofAll, "<All>"}};
    for (const auto& c : cases) {
        auto r = New<TrptContractDisconnectionDetails>();
        r->SetSilentExceptions(true);
        r->SetStartDate(TestDay(2026, 12, 1));
        r->SetEndDate(TestDay(2027, 1, 31));
        r->SetOwnerFilter(c.Filter);
        r->SetDisconWindow(-1);
        r->IsSummary = true;
        r->SummaryLevel = TOrvoSummaryLevel::slReason;
        // An empty result is tolerated, because the captions must be filled in either way; another
        // type of exception still fails the test.
        try {
            r->LoadData();
        } catch (const EEmptyReport&) {
        }
        EXPECT_EQ(r->lblOwnerType->caption, QString::fromLatin1(c.Text));
        EXPECT_EQ(r->lblDisconWindow->caption, QStringLiteral("n/a"));
        r->PrepareReport();
        EXPECT_EQ(r->GetSubTitle(), QStringLiteral("Contract Disconnection Details Summary"));
        EXPECT_FALSE(r->Report().Detail().visible);
        EXPECT_FALSE(r->grpOffice->Header().visible);
    }
    // A window of 1 month keeps only contract 103 (active 11-01, gone 12-01).
    auto r = New<TrptContractDisconnectionDetails>();
    r->SetSilentExceptions(true);
    r->SetStartDate(TestDay(2026, 12, 1));
    r->SetEndDate(TestDay(2027, 1, 31));
    // Exactly one month, from 1 November to 1 December, is still inside the window. Contract 102
    // ran from 2 December to 15 January, more than a month, and is left out.
    r->SetDisconWindow(1);
    r->DataInterface().Load();
    EXPECT_EQ(ContractIDs(*r), QStringList{"103"});
}

TEST_F(ContractDetailsTest, TheActivationFormStartsAsItsDefaultsSayAndSendsMinusOneForAll)
{
    std::unique_ptr<TfmRPTContractActivationDetails> form(TfmBasic::Create<TfmRPTContractActivationDetails>());
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Contract Activation Details"));
    EXPECT_EQ(form->cboOffice->currentText(), QStringLiteral("<all>"));
    EXPECT_EQ(form->cboServicePerson->currentText(), QStringLiteral("<all>"));
    EXPECT_EQ(form->cboOUTService->currentText(), QStringLiteral("<all>"));
    // The two entries are the one for all and Sam.
    EXPECT_EQ(form->cboServicePerson->count(), 2) << "Sam of customer services";
    EXPECT_EQ(form->GetOfficeID(), -1);
    EXPECT_EQ(form->GetOwnerID(), -1);
    EXPECT_EQ(form->GetOwnerName(), QStringLiteral("<all>"));
    EXPECT_EQ(form->GetServicePersonID(), -1);
    EXPECT_EQ(form->GetOUTServiceID(), -1);
    EXPECT_EQ(form->GetDateRangeType(), CtrRptDateRangeType::SalesDate);
    EXPECT_EQ(form->GetOwnerFilter(), TOrvoOwnerFilter::ofAll);
    EXPECT_TRUE(form->GetIgnoreZeroSalesPoints());
    EXPECT_EQ(form->GetDisconWindow(), 6);
    EXPECT_EQ(form->GetSummaryLevel(), TOrvoSummaryLevel::slNone);
    EXPECT_EQ(form->dtpActiveTo->Date(), QDate(2027, 2, 28));
    EXPECT_EQ(form->dtpActiveFrom->Date(), QDate(2027, 2, 1));
    EXPECT_FALSE(form->GetActiveStartDate()->GetIsNull());

    // The office radio enables its list; ticking the summary selects the first level.
    form->rbOffice->click();
    EXPECT_TRUE(form->cboOffice->isEnabled());
    EXPECT_FALSE(form->lebOwner->isEnabled());
    form->cboOffice->setCurrentIndex(form->cboOffice->findText(QStringLiteral("North office")));
    EXPECT_EQ(form->GetOfficeID(), 902);
    form->cbSummary->click();
    EXPECT_EQ(form->GetSummaryLevel(), TOrvoSummaryLevel::slOffice);
    form->cbSummary->click();
    EXPECT_EQ(form->GetSummaryLevel(), TOrvoSummaryLevel::slNone);
    // Moving to the owner choice must reset the office, or the 902 picked earlier would still be
    // sent with the owner.
    form->rbOwner->click();
    EXPECT_EQ(form->cboOffice->currentText(), QStringLiteral("<all>"));
    EXPECT_EQ(form->GetOfficeID(), -1);

    // Clearing the active "From:" box sends null for both active dates.
    form->dtpActiveFrom->SetChecked(false);
    EXPECT_TRUE(form->GetActiveStartDate()->GetIsNull());
    EXPECT_TRUE(form->GetActiveEndDate()->GetIsNull());
    form->close();
}

TEST_F(ContractDetailsTest, TheZNFAndDisconnectionFormsHaveTheirOwnDefaults)
{
    std::unique_ptr<TfmRPTZNFActivationDetails> znf(TfmBasic::Create<TfmRPTZNFActivationDetails>());
    EXPECT_EQ(znf->GetDateRangeType(), CtrRptDateRangeType::activeDate);
    // The form is not shown here, so isVisible() would be false for its children anyway;
    // isHidden() tells that the box itself was hidden. With the box hidden and no check box on the
    // active date, this form always sends an active range.
    EXPECT_TRUE(znf->gbDateRange->isHidden());
    EXPECT_FALSE(znf->dtpActiveFrom->ShowCheckBox());
    EXPECT_FALSE(znf->GetActiveStartDate()->GetIsNull());

    std::unique_ptr<TfmRPTContractDisconnectionDetails> discon(TfmBasic::Create<TfmRPTContractDisconnectionDetails>());
    EXPECT_EQ(discon->windowTitle(), QStringLiteral("fmRPTContractDisconnectionDetails"));
    // The minimum is -1 so that the user can enter the value meaning no limit.
    EXPECT_EQ(discon->seDisconWindow->minimum(), -1);
    EXPECT_EQ(discon->GetDisconWindow(), 6);
    discon->cbSummary->click();
    EXPECT_EQ(discon->GetSummaryLevel(), TOrvoSummaryLevel::slOffice);
}

TEST_F(ContractDetailsTest, TheReportModuleEntriesQueueTheirReportsWithTheFormsValues)
{
    // The catalogue is shared static state, so it is emptied before the hooks are registered and
    // again at the end.
    TReportCatalogue::Clear();
    RegisterContractReportHooks();
    const struct {
        const char* Action;
        const char* ReportClass;
    } entries[] = {{"actContractActivationDetails", "TrptContractActivationDetails"},
                   {"secaZNFActivationDetails", "TrptZNFActivationDetails"},
                   {"actContractDisconnectionDetails", "TrptContractDisconnectionDetails"}};
    for (const auto& e : entries) {
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QString::fromLatin1(e.Action));
        ASSERT_NE(fill, nullptr) << e.Action;
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        // Casting to a reference throws std::bad_cast if an entry makes a form of another family,
        // so the test fails there instead of using a null pointer.
        auto& details = dynamic_cast<TfmRPTContractDetails&>(*form);
        // The lists have to be filled before findText can look up "Cellular"; a missing text would
        // give index -1 and select nothing.
        details.LoadLists();
        details.cboOUTService->setCurrentIndex(details.cboOUTService->findText(QStringLiteral("Cellular")));
        // A new batcher for each entry keeps the count at one and the report at index 0.
        TOrvoScreenBatcher batcher;
        fill->Run(form.get(), batcher);
        ASSERT_EQ(batcher.Reports().Count(), 1) << e.Action;
        TrptBasic* report = batcher.Reports().GetReport(0);
        EXPECT_STREQ(report->metaObject()->className(), e.ReportClass);
        auto& family = dynamic_cast<TrptOfficeOwnerDateRange&>(*report);
        EXPECT_EQ(family.GetOUTServiceID(), 910) << e.Action;
        EXPECT_EQ(family.OUTServiceName, QStringLiteral("Cellular"));
        // Only the service was chosen, so the office and the owner must arrive as the values for
        // all.
        EXPECT_EQ(family.GetOfficeID(), -1);
        EXPECT_EQ(family.OwnerName, QStringLiteral("<all>"));
    }
    TReportCatalogue::Clear();
}
