#pragma once
// The subsystems above the shell (parties to reports): their classes and
// windows, and what the program's own services ask of them. The program loads
// them as a module (app/subsystems/) once the log-in window is on screen, so
// that its start does not wait for their code; the tests and benchmarks link
// them in (app/subsystems/un_SubsystemClasses.h).
#include <QString>
#include <QtPlugin>
#include <functional>

struct TDbSrv;
struct TReportingStandInDocument;
struct TReportingStandInRequest;

class IOrvoSubsystems {
public:
    virtual ~IOrvoSubsystems() = default;
    // The unit "fr_SelectEntity", at its place among the shell's units.
    virtual void InitializeSelectEntity() = 0;
    virtual void FinalizeSelectEntity() = 0;
    // The unit "subsystem classes".
    virtual void RegisterClasses() = 0;
    virtual void FinalizeClasses() = 0;
    // The embedded services' addresses; an empty function when they stop.
    virtual void SetSmsServiceBaseURL(std::function<QString()> AURL) = 0;
    virtual void SetAttachmentServerProfile(std::function<TDbSrv()> AProfile) = 0;
    // A document of the reporting service, rendered with the system's report forms.
    virtual TReportingStandInDocument RenderReport(const TReportingStandInRequest& ARequest) = 0;
    // Whether the customer services workbench is on screen.
    virtual bool WorkbenchShown() = 0;
};

#define IOrvoSubsystems_iid "orvo.IOrvoSubsystems/1"
Q_DECLARE_INTERFACE(IOrvoSubsystems, IOrvoSubsystems_iid)
