#pragma once
#include "GoldenFiles.h"
// The calls of the in-house call reports: the inbound service 900
// "Supplier A" and 901 "Supplier B", the outbound 910 "Cellular", customers
// 34 ("Acme Mining", ACM001) and 36 ("Beta Ltd", BET002), billing months 4
// ("November 2026") and 5 ("December 2026"), and these rated calls
// (one unrated call that no report shows):
//
//   id  line        to          time              s     supplier  raw  customer  run  service
//   1   0821110001  0114441111  2026-11-02 08:05  65    0.40      0.40 1.25      4    900
//   2   0821110001  0215552222  2026-11-03 09:10  3725  5.00      4.50 12.50     4    900
//   3   0821110002  0114441111  2026-11-04 10:00  90    0.00      -    0.00      4    900  free
//   4   0831110004  0114441234  2026-12-01 11:30  30    0.20      0.20 0.60      5    901
//   5   0821110001  0114449999  2026-11-05 12:00  10    -         -    -         -    900  unrated
//
// The supplier's file gave call 2 as 3720 s. Acme is in country 1, Beta in 2.
#include "reporting/tests/ParamFamilyFixture.h"
#include "dbengine/EngineApi.h"

namespace inhousetest {

inline constexpr int SupplierA = 900;
inline constexpr int SupplierB = 901;
inline constexpr int NovemberRun = 4;
inline constexpr int DecemberRun = 5;

using reportstest::GoldenPath;

class InhouseCallsTest : public rpttest::ParamFamilyTest {
protected:
    void SetUp() override
    {
        rpttest::ParamFamilyTest::SetUp();
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (9001, 'Suppliers', 1), (9002, 'Cellular', 0)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, isActive) values (900, 'Supplier A', 9001, 1), "
             "(901, 'Supplier B', 9001, 1), (910, 'Cellular', 9002, 1)");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CountryID) values (34, 'Acme Mining', 'ACM001', 1), "
             "(36, 'Beta Ltd', 'BET002', 2)");
        // The lines are the suppliers' (inbound), linked to the cellular service.
        Exec("insert into dbo.LinkService (INServiceID, OUTServiceID) values (900, 910), (901, 910)");
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo) values (501, 900, '0821110001'), (502, 900, '0821110002'), "
             "(504, 901, '0831110004')");
        Exec("insert into dbo.CdrRaw (CdrID, InServiceID, ReceivedDate, CallDateTime, Duration, SupplierCost) values "
             "(11, 900, '2026-11-02T09:00:00.000', '2026-11-02T08:05:00.000', 65, 0.40), "
             "(12, 900, '2026-11-03T10:00:00.000', '2026-11-03T09:10:00.000', 3720, 4.50), "
             "(14, 901, '2026-12-01T12:00:00.000', '2026-12-01T11:30:00.000', 30, 0.20)");
        Exec("insert into dbo.Calls (CallsID, CdrID, InServiceID, LineID, CustID, AccID, LineNo, CallTo, CallDateTime, Duration, "
             "SupplierCost, CustomerCost, RateStatus) values "
             "(1, 11, 900, 501, 34, 4, '0821110001', '0114441111', '2026-11-02T08:05:00.000', 65, 0.40, 1.25, 1), "
             "(2, 12, 900, 501, 34, 4, '0821110001', '0215552222', '2026-11-03T09:10:00.000', 3725, 5.00, 12.50, 1), "
             "(3, null, 900, 502, 34, 4, '0821110002', '0114441111', '2026-11-04T10:00:00.000', 90, 0, 0, 1), "
             "(4, 14, 901, 504, 36, 5, '0831110004', '0114441234', '2026-12-01T11:30:00.000', 30, 0.20, 0.60, 1), "
             "(5, null, 900, 501, 34, null, '0821110001', '0114449999', '2026-11-05T12:00:00.000', 10, null, null, 3)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // The file the report writes in that format.
    template <class T> QByteArray Output(T& Report, TOrvoReportFileFormat Format, const QString& GoldenName = {})
    {
        Report.FileName.clear();
        return rpttest::PrintToFile(Report, Format, GoldenName.isEmpty() ? QString() : GoldenPath(GoldenName));
    }
    static QByteArray Golden(const QString& Name) { return rpttest::ReadAll(GoldenPath(Name)); }
    // The texts that object printed, in page order.
    static QStringList Printed(const report::Document& Doc, const QString& ObjectName)
    {
        QStringList out;
        for (const report::Page& p : Doc.pages)
            for (const report::DrawCommand& c : p.commands)
                if (c.objectName == ObjectName && c.kind == report::DrawKind::Text)
                    out << c.text;
        return out;
    }
};

} // namespace inhousetest
