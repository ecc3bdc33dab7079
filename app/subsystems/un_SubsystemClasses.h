#pragma once
// The subsystems above the shell as one object (IOrvoSubsystems): the module
// the program loads offers it, and the tests and benchmarks link it in.
#include "app/un_OrvoSubsystems.h"

class TUnitLifecycle;

class TSubsystemClasses : public IOrvoSubsystems {
public:
    void InitializeSelectEntity() override;
    void FinalizeSelectEntity() override;
    void RegisterClasses() override;
    void FinalizeClasses() override;
    void SetSmsServiceBaseURL(std::function<QString()> AURL) override;
    void SetAttachmentServerProfile(std::function<TDbSrv()> AProfile) override;
    TReportingStandInDocument RenderReport(const TReportingStandInRequest& ARequest) override;
    bool WorkbenchShown() override;
};

// The linked-in subsystems (a TSubsystemsSource).
IOrvoSubsystems* LinkedSubsystems(QString* AProblem = nullptr);

// Every unit of the program with the subsystems linked in and started with
// the other units, as the tests run the program.
void AddProgramUnits(TUnitLifecycle& AUnits);

// The classes and windows of the subsystems (what the unit "subsystem
// classes" registers; the benchmarks call it too).
void RegisterSubsystemClasses();
