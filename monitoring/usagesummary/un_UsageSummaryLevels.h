#pragma once
// The five breakdowns of the operations usage summary (grouping, service,
// line number, place, dial code) and their levels: 0 broken down, 1 broken
// down with rows that total over it, 2 totalled over (it reads "<all>"). The presets and the
// header click's cycle are plain rules the window and its tests share.
//
//   TUsageSummaryLevels levels = UsageSummaryPreset(TUsageSummaryChoice::LineNo);
//   levels[3] = NextUsageSummaryLevel(levels[3]);
//   ChoiceOfUsageSummaryLevels(levels);   // TUsageSummaryChoice::NonStandard
#include <QString>
#include <array>

using TUsageSummaryLevels = std::array<int, 5>;

enum class TUsageSummaryChoice { None, LineNo, All, NonStandard };

inline const QString UsageSummaryChoiceCaptions[] = {QStringLiteral("None"), QStringLiteral("Line No"), QStringLiteral("All"),
                                                     QStringLiteral("Non Standard")};

// "Non Standard" has no preset; it gives the levels of "None".
inline TUsageSummaryLevels UsageSummaryPreset(TUsageSummaryChoice Choice)
{
    switch (Choice) {
    case TUsageSummaryChoice::LineNo:
        return {0, 0, 0, 2, 2};
    case TUsageSummaryChoice::All:
        return {2, 2, 2, 2, 2};
    default:
        return {0, 0, 0, 0, 0};
    }
}

inline TUsageSummaryChoice ChoiceOfUsageSummaryLevels(const TUsageSummaryLevels& Levels)
{
    for (TUsageSummaryChoice c : {TUsageSummaryChoice::None, TUsageSummaryChoice::LineNo, TUsageSummaryChoice::All})
        if (UsageSummaryPreset(c) == Levels)
            return c;
    return TUsageSummaryChoice::NonStandard;
}

// 0, 1, 2, then 0 again.
inline int NextUsageSummaryLevel(int Level) { return (Level + 1) % 3; }
