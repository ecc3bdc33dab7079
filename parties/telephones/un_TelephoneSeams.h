#pragma once
// What the telephone-number dialogs need of the rating locations (the
// service catalogue, built after this subsystem), reached through hooks it
// fills at start-up. Until they are filled the country field keeps the text
// it was given and its "..." button is hidden.
// Tests set a hook through orvotest::ScopedHook.
#include <QString>
#include <functional>

class TTelephoneSeams {
public:
    // The country name of a dialling code (empty when none has it).
    // Installed by: the service catalogue (catalogue/), at its start-up step.
    static inline std::function<QString(int DiallingCode)> CountryNameForCode;
    // The modal picker of countries by dialling code; true on OK with the
    // picked code and country name.
    // Installed by: the service catalogue (catalogue/), at its start-up step.
    static inline std::function<bool(int& DiallingCode, QString& CountryName)> PickCountryForTelNo;
};
