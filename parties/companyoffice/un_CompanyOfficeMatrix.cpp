/*
 * Answers which offices serve a company, and the reverse, from lists that are read on first use
 * and then kept. Requests for companies first check the age of the cache and may drop it; offices
 * and links are served as they stand, so they stay in step with the companies last handed out. The
 * per-company and per-office results are rebuilt on each call by testing every item against the
 * links. References and pointers handed out last only until the lists behind them are dropped or
 * rebuilt.
 */
#include "un_CompanyOfficeMatrix.h"
#include "un_CompanyOfficeLists.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"

namespace {

// A list made and filled; a failed fill leaves it absent, so that the next
// request reads it again instead of serving a partial list.
template <class TList> TList& MatrixLoaded(std::unique_ptr<TList>& Slot, const std::function<void(TList&)>& Fill)
{
    if (!Slot) {
        auto list = std::make_unique<TList>();
        Fill(*list);
        Slot = std::move(list);
    }
    return *Slot;
}

} // namespace

TOrvoCompanyOfficeMatrix::TOrvoCompanyOfficeMatrix() = default;
TOrvoCompanyOfficeMatrix::~TOrvoCompanyOfficeMatrix() = default;

TOrvoCompanyOfficeMatrix& TOrvoCompanyOfficeMatrix::Global()
{
    // The reference cast raises std::bad_cast if the registered global member is of another class.
    return dynamic_cast<TOrvoCompanyOfficeMatrix&>(OrvoGlobals().CompanyOfficeMatrix());
}

void TOrvoCompanyOfficeMatrix::FreeGlobalLists()
{
    if (TOrvoGlobalVariables::CompanyOfficeMatrixClass)
        Global().FreeLists();
}

rtl::TDateTime TOrvoCompanyOfficeMatrix::Now() const { return Clock ? Clock() : rtl::Now(); }

TOrvoCompanyList& TOrvoCompanyOfficeMatrix::GetCompanies()
{
    CheckReload();
    // Tested here as well as in MatrixLoaded so that the time is renewed only by a real load;
    // renewing it on each request would keep a busy list from ever expiring.
    if (!FCompanyList) {
        MatrixLoaded<TOrvoCompanyList>(FCompanyList, [](TOrvoCompanyList& List) { TOrvoCompanies().GetAllCompanyList(List); });
        FListLastLoadedDT = Now();
    }
    return *FCompanyList;
}

TOrvoOfficeList& TOrvoCompanyOfficeMatrix::GetOffices()
{
    return MatrixLoaded<TOrvoOfficeList>(FOfficeList, [](TOrvoOfficeList& List) { TOrvoOffices().GetOffices(List); });
}

TOrvoCompaniesOfficesList& TOrvoCompanyOfficeMatrix::GetCompaniesOffices()
{
    return MatrixLoaded<TOrvoCompaniesOfficesList>(FCompaniesOffices, [](TOrvoCompaniesOfficesList& List) {
        TOrvoCompanies().GetCompaniesOffices(List);
    });
}

bool TOrvoCompanyOfficeMatrix::IsLinked(int OfficeID, int CompanyID)
{
    for (const TOrvoItem* item : GetCompaniesOffices()) {
        const auto* link = static_cast<const TOrvoCompanyOffice*>(item);
        if (link->GetOfficeID() == OfficeID && link->GetCompanyID() == CompanyID)
            return true;
    }
    return false;
}

// Walks the offices and not the links, which keeps the office order and adds an office once even
// if its link occurs twice. Neither GetOffices nor IsLinked checks the age, so the list being
// walked cannot be dropped halfway.
TOrvoOfficeList& TOrvoCompanyOfficeMatrix::GetOfficesForCompany(int CompanyID)
{
    if (!FOfficesForCompany)
        FOfficesForCompany = std::make_unique<TOrvoOfficeList>();
    FOfficesForCompany->Clear();
    for (const TOrvoItem* office : GetOffices())
        if (IsLinked(office->GetID(), CompanyID))
            FOfficesForCompany->Add()->Assign(*office);
    return *FOfficesForCompany;
}

TOrvoCompanyList& TOrvoCompanyOfficeMatrix::GetCompaniesForOffice(int OfficeID)
{
    if (!FCompaniesForOffice)
        FCompaniesForOffice = std::make_unique<TOrvoCompanyList>();
    FCompaniesForOffice->Clear();
    for (const TOrvoItem* company : GetCompanies())
        if (IsLinked(OfficeID, company->GetID()))
            FCompaniesForOffice->Add()->Assign(*company);
    return *FCompaniesForOffice;
}

// The item belongs to the cached list, so use it before the next request that may drop the lists.
TOrvoCompanyItem* TOrvoCompanyOfficeMatrix::GetCompanyByID(int CompanyID)
{
    TOrvoCompanyList& companies = GetCompanies();
    const int index = companies.IndexOf(CompanyID);
    return index < 0 ? nullptr : static_cast<TOrvoCompanyItem*>(companies.GetItem(index));
}

QString TOrvoCompanyOfficeMatrix::GetCompanyDisplayAsByID(int CompanyID)
{
    const TOrvoCompanyItem* company = GetCompanyByID(CompanyID);
    return company ? company->GetDisplayAs() : QString();
}

void TOrvoCompanyOfficeMatrix::SetCompanies(const TOrvoCompanyList& Value) { GetCompanies().Assign(Value); }
void TOrvoCompanyOfficeMatrix::SetOffices(const TOrvoOfficeList& Value) { GetOffices().Assign(Value); }
void TOrvoCompanyOfficeMatrix::SetCompaniesOffices(const TOrvoCompaniesOfficesList& Value) { GetCompaniesOffices().Assign(Value); }

// FCompaniesForOffice is left alone: GetCompaniesForOffice has already made it when its call of
// GetCompanies may lead here, and goes on to fill it.
void TOrvoCompanyOfficeMatrix::FreeLists()
{
    FCompanyList.reset();
    FOfficeList.reset();
    FCompaniesOffices.reset();
    FOfficesForCompany.reset();
}

void TOrvoCompanyOfficeMatrix::CheckReload()
{
    // Companies loaded at 10:00:00 are still served at 10:04:59 (299 seconds) and dropped at
    // 10:05:00 (300). The initial time of zero counts as long expired, so the first request for
    // companies also drops offices and links read before it.
    if (rtl::SecondsBetween(Now(), FListLastLoadedDT) >= SecondsBeforeReload)
        FreeLists();
}

void TOrvoCompanyOfficeMatrix::Assign(TOrvoCompanyOfficeMatrix& Source)
{
    if (&Source == this)
        return;
    // Companies go first: SetCompanies checks this matrix's age and may drop all its lists, which
    // would discard offices and links copied earlier.
    SetCompanies(Source.GetCompanies());
    SetOffices(Source.GetOffices());
    SetCompaniesOffices(Source.GetCompaniesOffices());
}
