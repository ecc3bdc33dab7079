#pragma once
// The company-office matrix: one process-wide cache of every company, every
// office and every company-office link, so that choosing a company and then
// one of its offices needs no query after the first. The lists are dropped
// together once SecondsBeforeReload (300) seconds have passed since the
// companies were loaded, and after every company save.
//
//   TOrvoCompanyOfficeMatrix& matrix = TOrvoCompanyOfficeMatrix::Global();
//   matrix.GetCompanies().AssignTo(companyIDs);
//   matrix.GetOfficesForCompany(companyID).AssignTo(officeIDs);   // the matrix owns the result: copy it
#include "core/session/un_Global.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <functional>
#include <memory>

class TOrvoCompanyItem;
class TOrvoCompanyList;
class TOrvoCompaniesOfficesList;
class TOrvoOfficeList;

class TOrvoCompanyOfficeMatrix : public TOrvoGlobalMember {
public:
    TOrvoCompanyOfficeMatrix();
    ~TOrvoCompanyOfficeMatrix() override;
    TOrvoCompanyOfficeMatrix(const TOrvoCompanyOfficeMatrix&) = delete;
    TOrvoCompanyOfficeMatrix& operator=(const TOrvoCompanyOfficeMatrix&) = delete;

    // The one in the global variables (made on first use).
    static TOrvoCompanyOfficeMatrix& Global();
    // Drops the global matrix's lists when the program has one (after a
    // company save, so that changed companies show at once).
    static void FreeGlobalLists();

    // Every company (ID, name, display-as name, enabled); the only request
    // that checks the age of the lists.
    TOrvoCompanyList& GetCompanies();
    // Every office, each selected.
    TOrvoOfficeList& GetOffices();
    // Every company-office link.
    TOrvoCompaniesOfficesList& GetCompaniesOffices();
    bool IsLinked(int OfficeID, int CompanyID);
    // Copies of the linked items, in list order; each result list is owned by
    // the matrix and replaced by the next call of the same request.
    TOrvoOfficeList& GetOfficesForCompany(int CompanyID);
    TOrvoCompanyList& GetCompaniesForOffice(int OfficeID);
    // Null when the company is not in the list.
    TOrvoCompanyItem* GetCompanyByID(int CompanyID);
    // "" when the company is not in the list.
    QString GetCompanyDisplayAsByID(int CompanyID);
    // The cached list (loaded first when absent) becomes a copy of Value.
    void SetCompanies(const TOrvoCompanyList& Value);
    void SetOffices(const TOrvoOfficeList& Value);
    void SetCompaniesOffices(const TOrvoCompaniesOfficesList& Value);
    // The company, office, link and per-company office lists become absent:
    // each is read again on its next use.
    void FreeLists();
    // FreeLists once SecondsBeforeReload whole seconds have passed since the
    // company list was loaded.
    void CheckReload();
    // Another matrix's company, office and link lists (loaded on both sides
    // when absent).
    void Assign(TOrvoCompanyOfficeMatrix& Source);

    // Zero before the first load.
    rtl::TDateTime GetListLastLoadedDT() const { return FListLastLoadedDT; }
    int SecondsBeforeReload = 300;
    // The clock the lists are aged by; empty = the workstation clock.
    std::function<rtl::TDateTime()> Clock;

private:
    rtl::TDateTime Now() const;

    std::unique_ptr<TOrvoCompanyList> FCompaniesForOffice;
    std::unique_ptr<TOrvoCompanyList> FCompanyList;
    std::unique_ptr<TOrvoOfficeList> FOfficeList;
    std::unique_ptr<TOrvoCompaniesOfficesList> FCompaniesOffices;
    std::unique_ptr<TOrvoOfficeList> FOfficesForCompany;
    rtl::TDateTime FListLastLoadedDT = 0;
};
