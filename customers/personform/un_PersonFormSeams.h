#pragma once
// What the person form needs of subsystems built after this one, reached
// through hooks they fill at start-up. Until the report framework installs
// its frame, the "Reporting" tab shows its notice panel only.
// Tests set a hook through orvotest::ScopedHook.
#include <functional>

class QWidget;

class TPersonFormSeams {
public:
    // A person's report-subscription frame on the "Reporting" tab.
    struct TContactReportsHooks {
        // A new frame owned by Parent.
        std::function<QWidget*(QWidget* Parent)> Create;
        // The person whose subscriptions the frame lists and saves (-1: none).
        std::function<void(QWidget* Frame, int ContactID)> SetContactID;
        std::function<void(QWidget* Frame)> LoadData;
        // The customer proposed for new entries.
        std::function<void(QWidget* Frame, int CustID)> SetDefaultCustID;
        // Writes each changed or removed entry.
        std::function<void(QWidget* Frame)> Save;
    };
    // Installed by: the report framework's Init (reporting/un_ReportingInit.cpp), its TfrCustContactReports.
    static inline TContactReportsHooks ContactReports;
};
