#pragma once
// The process-wide variables of the session: the database facade, the
// signed-in user's credentials and log-in style, and the members that later
// subsystems own (permission set, company-office matrix, printer setup, the
// current user's company).
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include <QString>
#include <functional>
#include <memory>

class TOrvo;

// Base of the members whose classes live in later subsystems; the owning
// subsystem installs the class (a maker) and reads the member back through a
// cast, e.g. in the shell:
//   TOrvoGlobalVariables::UGViewPermClass = [] { return std::make_unique<TOrvoUserViewPermissionsGroups>(); };
//   auto& perms = static_cast<TOrvoUserViewPermissionsGroups&>(OrvoGlobals().UGViewPerm());
class TOrvoGlobalMember {
public:
    virtual ~TOrvoGlobalMember() = default;
};
using TOrvoGlobalMemberClass = std::function<std::unique_ptr<TOrvoGlobalMember>()>;

class TOrvoGlobalVariables {
public:
    TOrvoGlobalVariables() = default;
    ~TOrvoGlobalVariables();
    TOrvoGlobalVariables(const TOrvoGlobalVariables&) = delete;
    TOrvoGlobalVariables& operator=(const TOrvoGlobalVariables&) = delete;

    // Each made on first read.
    TOrvo& DBOrvo();
    TOrvoGlobalMember& PrinterSetup();          // the report library's printer setup
    TOrvoGlobalMember& UGViewPerm();            // the permission set (shell)
    TOrvoGlobalMember& CompanyOfficeMatrix();   // the company-office matrix (parties)
    bool HasDBOrvo() const { return FDBOrvo != nullptr; }
    // The logged-in user's contact ID; -1 without a session (never makes one).
    int SessionUserID() const;
    // Frees the members in their order (the session facade first).
    void FreeMembers();

    static inline TOrvoGlobalMemberClass PrinterSetupClass;
    static inline TOrvoGlobalMemberClass UGViewPermClass;
    static inline TOrvoGlobalMemberClass CompanyOfficeMatrixClass;

    // The signed-in user's company, loaded on the first successful call and
    // kept; errors propagate and nothing is kept. The loader (person ->
    // customer -> in-memory company) is installed by the customers' Init.
    IOrvoPersistentObjectPtr GetCurrentUserCompany();
    // Installed by: the customers' Init (person, customer and company are known there).
    static inline std::function<IOrvoPersistentObjectPtr(int CurrentUserID)> CurrentUserCompanyLoader;

    int GetMainSPID();
    // Forward to the settings store.
    QString GetDebitOrderDates();
    int GetMinAllowedConractRenewalMonths();

    TLoginType LoginType = TLoginType::Orvo;
    TLoginMethod LoginMethod = TLoginMethod::None;
    QString LoggedInUserName;
    QString LoggedInUserPassword;   // in memory only; never logged

private:
    TOrvoGlobalMember& Member(std::unique_ptr<TOrvoGlobalMember>& Slot, const TOrvoGlobalMemberClass& Class,
                              const char* Name);
    std::unique_ptr<TOrvo> FDBOrvo;
    std::unique_ptr<TOrvoGlobalMember> FPrinterSetup;
    std::unique_ptr<TOrvoGlobalMember> FUGViewPerm;
    std::unique_ptr<TOrvoGlobalMember> FCompanyOfficeMatrix;
    IOrvoPersistentObjectPtr FCurrentUserCompany;
};

// The single instance (made by the unit's start-up, or on first use).
TOrvoGlobalVariables& OrvoGlobals();
// The instance when it exists; never makes one (for shutdown paths).
TOrvoGlobalVariables* OrvoGlobalsIfCreated();
void InitializeGlobalUnit();
// Frees the instance: the session facade logs off a logged-in session.
void FinalizeGlobalUnit();
