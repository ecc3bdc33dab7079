#pragma once
// How the line form reaches the operator's temporary-trigger frame without
// linking usage monitoring: the monitoring library's Init fills these hooks.
// While they are empty the line form has no "MTN Temp Trigger" tab.
//
// The line form owns this seam; the whole unit is in this header.
//
//   QWidget* frame = TTempTriggerSeam::CreateFrame(lineForm);   // view permissions checked
//   TTempTriggerSeam::Load(frame, lineID);
//   tab->setVisible(TTempTriggerSeam::Applicable(frame));
#include <QWidget>
#include <functional>

struct TTempTriggerSeam {
    // Installed by: RegisterMonitoringDomainClasses.
    static inline std::function<QWidget*(QWidget* Owner)> CreateFrame;
    static inline std::function<void(QWidget* Frame, int LineID)> Load;
    // Whether the loaded record applies to the line.
    static inline std::function<bool(QWidget* Frame)> Applicable;
    // Runs the frame's port request under its own permission and state checks.
    static inline std::function<void(QWidget* Frame)> TrySubmitPort;

    static bool Installed() { return bool(CreateFrame); }
};
