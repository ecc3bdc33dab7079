#pragma once
// What the company form needs of subsystems built after this one: the
// countries of the service catalogue and the lines of the contracts, reached
// through hooks they fill at start-up. Until a hook is filled the country or
// the reminders' SMS line shows no text and its "..." does nothing.
// Tests set a hook through orvotest::ScopedHook.
#include <QString>
#include <functional>

class TCompanyFormSeams {
public:
    // The description of a country (raises the record's not-found error
    // when no country has the ID).
    // Installed by: the service catalogue (catalogue/), at its start-up step.
    static inline std::function<QString(int CountryID)> CountryDescription;
    // Shows the country list modally; true on OK with the picked ID.
    // Installed by: the service catalogue (catalogue/), at its start-up step.
    static inline std::function<bool(int& CountryID)> PickCountry;

    // A line's number and its service's description (raises the record's
    // not-found error when no line has the ID).
    // Installed by: the contracts (contracts/), at their start-up step.
    static inline std::function<void(int LineID, QString& LineNo, QString& Service)> LineNoAndService;
    // Shows the line list modally, assigned lines allowed and lines that are
    // not active refused; true on OK with the picked line's ID, number and
    // service description.
    // Installed by: the contracts (contracts/), at their start-up step.
    static inline std::function<bool(int& LineID, QString& LineNo, QString& Service)> PickReminderLine;
};
