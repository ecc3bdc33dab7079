#pragma once
// Deterministic calls data for tests and benchmarks: companies with an office
// and an inbound service each, customers, line numbers with the customers
// that hold them now, held them before, or take them after the calls, and N
// calls in a chosen state spread over those line numbers. The same plan
// always makes the same rows.
//
//   orvotest::CallsFixture calls(Db());
//   const orvotest::CallsFixture::Made made = calls.Make({.Companies = 2, .LinesPerOffice = 3});
//   calls.AddCalls(1000, orvotest::CallState::Orphaned);
//   calls.AddCall({.LineNo = made.Lines[0].LineNo, .InServiceID = made.Lines[0].InServiceID});
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

namespace db {
class Connection;
}

namespace orvotest {

// Calls.RateStatus, and where a call lies besides.
enum class CallState { Rated = 1, Unratable = 2, Unrated = 3, Orphaned = 4, Late, WrittenOff, Archived };

struct CallsPlan {
    int Companies = 1;
    int LinesPerOffice = 4;        // line numbers of each company's office
    int FirstID = 100;             // companies, offices, services and customers are numbered from here
    QString CallsFrom = QStringLiteral("2026-11-01T00:00:00.000");   // the first call's time
};

// One line number with its holders (0: none).
struct FixtureLine {
    QString LineNo;
    int LineID = 0;
    int CompanyID = 0, OfficeID = 0, InServiceID = 0, OutServiceID = 0;
    int CurrentCustID = 0, BeforeCustID = 0, AfterCustID = 0;
    QString IMSI;
};

// One call, for the cases a test spells out; empty values take the line's.
struct FixtureCall {
    QString LineNo{};
    int InServiceID = 0;
    CallState State = CallState::Orphaned;
    QString CallDateTime = QStringLiteral("2026-11-02T10:00:00.000");
    QString IMSI{};
    QString CallFrom{};
    QString CallTo = QStringLiteral("0110001111");
    double Minutes = 1, KiloBytes = 0, SmsParts = 0, Rands = 0, Channels = 0, Other = 0;
    double SupplierCost = 0.5, CustomerCost = 0.75;
    bool FromRawCdr = false;
    int CompanyID = 0, OfficeID = 0, CustID = 0, LineID = 0;
};

class CallsFixture {
public:
    explicit CallsFixture(db::Connection& Db) : FDb(Db) {}

    struct Made {
        std::vector<int> CompanyIDs, OfficeIDs, InServiceIDs, OutServiceIDs, CustIDs;
        std::vector<FixtureLine> Lines;
    };
    // Companies "Company 1".., offices "Office 1".., inbound services "Supplier 1"..,
    // outbound services "Cellular 1".., customers "Customer n" (account "ACn");
    // line k of an office: k % 3 == 0 held now, 1 held before the calls and
    // taken by another after them, 2 held by nobody.
    Made Make(const CallsPlan& Plan);
    const Made& Data() const { return FMade; }

    // N calls over the lines in turn (call i on line i % lines), every value
    // a function of i; one statement.
    void AddCalls(int N, CallState State);
    // One call; its ID.
    int AddCall(const FixtureCall& Call);
    // The session acts as ContactID, a member of a group holding Rights
    // (0: every right), as the procedures that change calls check.
    void ActAs(int ContactID, std::initializer_list<int> Rights);

private:
    const FixtureLine* Line(const QString& LineNo) const;
    db::Connection& FDb;
    CallsPlan FPlan;
    Made FMade;
};

} // namespace orvotest
