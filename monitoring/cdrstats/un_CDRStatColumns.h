#pragma once
// The CDR import console's 31 columns (0 is a node's own text, column N > 0
// its column text N - 1), their headings and the super header's groups; the
// cells a received-day row writes.
#include "core/domain/un_Interfaces.h"
#include <QString>
#include <QStringList>

namespace CDRStatCol {
enum : int {
    InboundService = 0,
    IncompleteDrop, ContractAlertDrop, MaxLagDays, ProviderName, ProviderEmail, CCEmail, BCCEmail,
    Su, Mo, Tue, We, Thu, Fri, Sa,
    Week, DOW, Date, ReceivedFrom, ReceivedTo, InboundCost, UsageMins, UsageMinsPercent, NoCalls, NoCallsPercent,
    Complete, Overdue, DateCompleted, RatedPercent, Holiday, HasPending,
    Count
};
// Column groups of the super header.
inline constexpr int FirstSetting = IncompleteDrop, LastSetting = BCCEmail;
inline constexpr int FirstExpected = Su, LastExpected = Sa;
inline constexpr int FirstImport = Week, LastImport = HasPending;

inline QStringList Headings()
{
    return {QStringLiteral("Inbound Service"), QStringLiteral("Incomplete Drop %"), QStringLiteral("Contract Alert Drop%"),
            QStringLiteral("Max Lag Days"), QStringLiteral("Provider Name"), QStringLiteral("Provider Email"),
            QStringLiteral("CC Email"), QStringLiteral("BCC Email"), QStringLiteral("Su"), QStringLiteral("Mo"),
            QStringLiteral("Tue"), QStringLiteral("We"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sa"),
            QStringLiteral("Week"), QStringLiteral("DOW"), QStringLiteral("Date"), QStringLiteral("Received DT From"),
            QStringLiteral("Received DT To"), QStringLiteral("Inbound Cost"), QStringLiteral("Usage Mins"),
            QStringLiteral("Usage Mins %"), QStringLiteral("No Calls"), QStringLiteral("No Calls %"), QStringLiteral("Complete?"),
            QStringLiteral("Overdue"), QStringLiteral("Date Completed"), QStringLiteral("%Rated"), QStringLiteral("Holiday?"),
            QStringLiteral("Has Pending?")};
}
} // namespace CDRStatCol

// The cells of a row of the console, written by column. Red is a text colour
// on the cell, never markup inside the text.
class ICDRStatCells : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C2D-3A61-4F8E-9C1B-7D2E4A6F8B13}")};
    // Writes column Index + 1, padding the column texts with empty ones (ID -1).
    virtual void SetSubItemAsText(int Index, const QString& Text, int ID) = 0;
    virtual void SetCellRed(int Column, bool Red) = 0;
};
