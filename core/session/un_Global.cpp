/*
 * Builds the one set of session variables on demand, fills its members as they are read, and takes
 * it down in a fixed order. OrvoGlobals() passes through InitializeGlobalUnit(), which also gives
 * the data modules a way to reach the session connection. The facade is made directly, while the
 * other members come from makers or a loader installed by other units. FinalizeGlobalUnit()
 * unhooks the connection provider, frees the members while the instance can still be reached, then
 * drops the instance.
 */
#include "un_Global.h"
#include "un_Default.h"
#include "core/data/dm_Basic.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_Exceptions.h"
#include "un_Orvo.h"

namespace {
std::unique_ptr<TOrvoGlobalVariables>& GlobalsInstance()
{
    // The database manager's place is made first, whoever asks first, so that
    // the variables (whose session connection closes into its pool) go first at exit.
    static const bool managerFirst = (DataBaseManager(), true);
    (void)managerFirst;
    static std::unique_ptr<TOrvoGlobalVariables> g;
    return g;
}
} // namespace

TOrvoGlobalVariables::~TOrvoGlobalVariables() { FreeMembers(); }

// Runs twice at shutdown, from FinalizeGlobalUnit() and again from the destructor; resetting an
// empty slot does nothing. A member read after this call is made anew.
void TOrvoGlobalVariables::FreeMembers()
{
    FCurrentUserCompany.reset();
    FDBOrvo.reset();
    FPrinterSetup.reset();
    FUGViewPerm.reset();
    FCompanyOfficeMatrix.reset();
}

TOrvo& TOrvoGlobalVariables::DBOrvo()
{
    if (!FDBOrvo)
        FDBOrvo = std::make_unique<TOrvo>();
    return *FDBOrvo;
}

int TOrvoGlobalVariables::SessionUserID() const
{
    return FDBOrvo ? FDBOrvo->DataModule().CurrentUserID() : -1;
}

TOrvoGlobalMember& TOrvoGlobalVariables::Member(std::unique_ptr<TOrvoGlobalMember>& Slot,
                                                const TOrvoGlobalMemberClass& Class, const char* Name)
{
    // The slot is filled only when the maker returns, so a missing or throwing maker leaves it
    // empty and the next read tries again. The maker must return an object, because the slot is
    // dereferenced at once.
    if (!Slot) {
        if (!Class)
            throw EOrvoException(QStringLiteral("%1 is not available in this build").arg(QLatin1String(Name)));
        Slot = Class();
    }
    return *Slot;
}

TOrvoGlobalMember& TOrvoGlobalVariables::PrinterSetup() { return Member(FPrinterSetup, PrinterSetupClass, "PrinterSetup"); }
TOrvoGlobalMember& TOrvoGlobalVariables::UGViewPerm() { return Member(FUGViewPerm, UGViewPermClass, "UGViewPerm"); }
TOrvoGlobalMember& TOrvoGlobalVariables::CompanyOfficeMatrix()
{
    return Member(FCompanyOfficeMatrix, CompanyOfficeMatrixClass, "CompanyOfficeMatrix");
}

IOrvoPersistentObjectPtr TOrvoGlobalVariables::GetCurrentUserCompany()
{
    if (!FCurrentUserCompany) {
        if (!CurrentUserCompanyLoader)
            throw EOrvoException(QStringLiteral("CurrentUserCompany is not available in this build"));
        // A null result leaves the cache empty, so the next call runs the loader again. DBOrvo()
        // makes the facade here if nothing has done so yet.
        FCurrentUserCompany = CurrentUserCompanyLoader(DBOrvo().DataModule().CurrentUserID());
    }
    return FCurrentUserCompany;
}

int TOrvoGlobalVariables::GetMainSPID() { return DBOrvo().GetMainSPID(); }

TOrvoGlobalVariables& OrvoGlobals()
{
    InitializeGlobalUnit();
    return *GlobalsInstance();
}

void InitializeGlobalUnit()
{
    if (GlobalsInstance())
        return;
    // Stored before the provider is installed, because the provider calls OrvoGlobals(), which
    // must find the instance. The facade is not made here but when it is first asked for.
    GlobalsInstance() = std::make_unique<TOrvoGlobalVariables>();
    // Data modules made before the log-in find the session connection here.
    TdmBasic::SessionConnectionProvider = [] { return &OrvoGlobals().DBOrvo().DatabaseConnection(); };
}

TOrvoGlobalVariables* OrvoGlobalsIfCreated() { return GlobalsInstance().get(); }

void FinalizeGlobalUnit()
{
    // Unhooked first: a provider call during the teardown would go through DBOrvo() and make a new
    // facade.
    TdmBasic::SessionConnectionProvider = nullptr;
    // The session logs off while the variables can still be read.
    if (GlobalsInstance())
        GlobalsInstance()->FreeMembers();
    GlobalsInstance().reset();
}

QString TOrvoGlobalVariables::GetDebitOrderDates() { return GetOrvoDefaults()->ValidDebitOrderDates(); }

int TOrvoGlobalVariables::GetMinAllowedConractRenewalMonths() { return GetOrvoDefaults()->MinAllowedConractRenewalMonths(); }
