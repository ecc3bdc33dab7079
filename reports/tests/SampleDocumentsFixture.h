#pragma once
// The sample back office with every class and report its documents need, and
// a report printer to make them: the base of the tests that print the
// sample's documents and read them.
//
//   class MyDocumentsTest : public rpttest::SampleDocumentsTest {};
//   TEST_F(MyDocumentsTest, X) { TrptBasic* bill = Printer->PrepareTopCalls(r); ... }
#include "billing/un_BillingInit.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "core/registry/un_Registry.h"
#include "custbills/un_CustBillsInit.h"
#include "inventory/un_InventoryInit.h"
#include "reporting/tests/report_test.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/un_ReportsInit.h"
#include "testing/SampleFixture.h"
#include <memory>

namespace rpttest {

class SampleDocumentsTest : public ReportTest {
protected:
    static void SetUpTestSuite()
    {
        ReportTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
        RegisterBillingDomainClasses();
        RegisterCustBillsDomainClasses();
        RegisterContractsDomainClasses();
        RegisterInventoryDomainClasses();
        RegisterReportsHooks();
        RegisterBillingDocumentsReports();
    }
    void SetUp() override
    {
        ReportTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        TOrvoRegistry::FreeInstance();
        Printer = std::make_unique<TOrvoReportPrinter>();
    }
    void TearDown() override
    {
        Printer.reset();
        ReportTest::TearDown();
    }

    std::unique_ptr<TOrvoReportPrinter> Printer;
};

} // namespace rpttest
