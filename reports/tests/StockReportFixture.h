#pragma once
#include "GoldenFiles.h"
// Stock on a fresh database beside the customer report fixture's company 31,
// office 32 and customers 34 ("Acme Mining") and 35:
//
//   office 40 "Harbour" with its stock account 41 ("Harbour Stock", HS1)
//   stock 30 "Handset X" (retail 100, cost 60), 31 `SIM "Nano"` (retail 5, cost 2, obsolete)
//   item 1 H-001 handset at 41, two IMEIs     item 2 H-002 handset at 41, in transit, cost 55
//   item 3 S-001 SIM at Acme, faulty
//
// Text outputs are compared with the golden files beside the tests.
#include "reporting/tests/CustomerReportFixture.h"
#include "inventory/un_InventoryInit.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"

namespace stocktest {

inline constexpr int Harbour = 40;
inline constexpr int HarbourStock = 41;
inline constexpr int AcmeCustID = 34;
inline constexpr int Handset = 30;
inline constexpr int Sim = 31;

using reportstest::GoldenPath;

class StockReportTest : public rpttest::CustomerReportTest {
protected:
    static void SetUpTestSuite()
    {
        rpttest::CustomerReportTest::SetUpTestSuite();
        RegisterInventoryDomainClasses();
        // The lists' "Save To File" dialog.
        RegisterWriteToFileForm();
    }
    void SetUp() override
    {
        rpttest::CustomerReportTest::SetUp();
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2026, 12, 16, 9, 0, 0, 0); });
        Exec("insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (40, 'Harbour', 41)");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, Address1, City) values "
             "(41, 'Harbour Stock', 'HS1', 31, 40, '3 Quay Street', 'Port Town')");
        Exec("insert into dbo.customerLinkCustType (custID, custTypeID) values (41, 5)");
        Exec("insert into dbo.Stock (stockID, description, Price, CostPrice, Obsolete) values (30, 'Handset X', 100, 60, 0), "
             "(31, 'SIM \"Nano\"', 5, 2, 1)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, CompanyID, InTransit, faulty, ActualCost, "
             "Timestamped, PurchaseDate, HTbarcodeNumber) values "
             "(1, 'H-001', 30, 41, 31, 0, 0, null, '2026-11-02 10:15:00', '2026-10-01', 'HT1'), "
             "(2, 'H-002', 30, 41, 31, 1, 0, 55, '2026-11-03 08:00:00', null, null), "
             "(3, 'S-001', 31, 34, 31, 0, 1, null, '2026-11-04 16:45:30', '2026-10-05 14:30:00', 'HT3')");
        Exec("insert into dbo.InventoryIMEI (InventoryID, Channel, IMEI) values (1, 1, '350000000000001'), (1, 2, '350000000000002')");
    }
    void TearDown() override
    {
        dbengine::SetServerClock({});
        rpttest::CustomerReportTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }

    static QByteArray Golden(const QString& Name) { return rpttest::ReadAll(GoldenPath(Name)); }
    // Writes the output in that format; its bytes. With ORVO_WRITE_GOLDEN set, the golden file is written first.
    template <class T> QByteArray Output(T& Report, TOrvoReportFileFormat Format, const QString& GoldenName = {})
    {
        Report.FileName.clear();
        return rpttest::PrintToFile(Report, Format, GoldenName.isEmpty() ? QString() : GoldenPath(GoldenName));
    }
    template <class T> void ExpectGoldenText(T& Report, const char* Name)
    {
        const QString golden = QString::fromLatin1(Name);
        EXPECT_EQ(Output(Report, TOrvoReportFileFormat::ffTXT, golden).toStdString(), Golden(golden).toStdString()) << Name;
    }
    template <class T> QString PdfText(T& Report)
    {
        Report.Destination = TOrvoReportDestination::rdFile;
        Report.fileFormat = TOrvoReportFileFormat::ffPDF;
        Report.FileName.clear();
        Report.Print();
        return rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Report.FileName, QStringLiteral("-")});
    }
};

} // namespace stocktest
