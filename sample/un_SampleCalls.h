#pragma once
// Calls as the server's CDR import and rating leave them, made in one
// statement: N calls over a list of lines in turn (call i on line i % lines),
// every value a function of i (and of the plan's FirstValue), so that the
// same plan makes the same rows.
// Each line's voice, data and SMS calls take turns, unless the plan asks for
// one kind; customer costs are whole multiples of 0.0125 and the comparison
// costs (what the call would have cost elsewhere) a fifth more, exact in the
// money columns. With destinations, each call has a location and a place and
// its number their code.
//
//   orvosample::AddSampleCalls(Db, lines, {.Count = 500, .RateStatus = orvosample::RatedStatus,
//                                          .From = "2026-11-01T00:00:00.000"});
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

namespace orvosample {

// Calls.RateStatus.
inline constexpr int RatedStatus = 1, UnratableStatus = 2, UnratedStatus = 3, OrphanedStatus = 4;

// One line the calls are spread over; a null LineID, CustID or AccID is a
// call the rating has not tied to them (an orphan has none).
struct TSampleCallLine {
    QString LineNo;
    QString IMSI;
    int InServiceID = 0, CompanyID = 0, OfficeID = 0;
    QVariant LineID{}, CustID{}, AccID{};
};

// Where calls go: the rating location, its place and the code its numbers start with.
struct TSampleDestination {
    int LocID = 0;
    QString Place;
    QString Code;
};

struct TSampleCallsPlan {
    int Count = 0;
    int RateStatus = RatedStatus;
    QString From;                       // the first call's time
    int SpanSeconds = 2592000;          // call i is made (i * step) % span seconds after From
    int StepSeconds = 37;
    int FirstValue = 0;                 // call i takes the number, duration, usage and costs of call i + FirstValue
    int ReceivedAfterDays = 1;          // a late call is received a month after it was made
    // The call types the rating gave the voice, data and SMS calls (0: none).
    int VoiceCallTypeID = 0, DataCallTypeID = 0, SmsCallTypeID = 0;
    // One kind only (0 voice, 1 data, 2 SMS), as on a service that carries nothing else; -1: all three.
    int OnlyKind = -1;
    // Written off: the calls go to dbo.Calls_writtenOff_or_invalid.
    bool WrittenOff = false;
    bool Archived = false;
    QString WriteOffDT{}, WriteOffReason{}, WriteOffFrom{};
    // Call i goes to destination (i + FirstValue) % count; none: numbers of 011 with no location.
    std::vector<TSampleDestination> Destinations{};
};

void AddSampleCalls(db::Connection& Db, const std::vector<TSampleCallLine>& Lines, const TSampleCallsPlan& Plan);

} // namespace orvosample
