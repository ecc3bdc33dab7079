#pragma once
// Data module of the companies: the company row (an edit buffer only: the
// row is written by dbo.spSaveCompany and the colours by
// dbo.spSaveCompanyBillingReportColour, in one transaction), the search list
// with its enabled filter, every company, the offices of one company and
// every company-office link.
#include "core/data/dm_Data.h"
#include "core/types/un_Types.h"

class TOrvoCompanyList;
class TOrvoCompaniesOfficesList;
class TOrvoIDStringList;
class TOrvoViewCompanyItemList;

class TdmCompanies : public TdmData {
public:
    TdmCompanies();

    db::Query* qryGetCompany = nullptr;
    db::Query* qryViewCompanies = nullptr;
    db::Query* qryGetCompanyOffices = nullptr;
    db::Query* spGetAllCompanyList = nullptr;
    db::Query* qryGetCompaniesOffices = nullptr;
    db::Query* qryViewAllCompanies = nullptr;
    db::StoredProc* spSaveCompany = nullptr;
    db::StoredProc* spSaveCompanyBillingReportColour = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCompanies"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCompany; }
    db::DataSet* GetViewDataset() override { return qryViewCompanies; }

    // Clears List; one company item per company (ID, name, DisplayAs, enabled).
    void GetAllCompanyList(TOrvoCompanyList& List);
    // Clears List; one link per row.
    void GetCompaniesOffices(TOrvoCompaniesOfficesList& List);
    // Every company of the search list under the enabled filter last set.
    void GetCompanies(TOrvoIDStringList& List);
    // Clears List; (name, ID) of the company's offices.
    void GetCompanyOffices(int CompanyID, TOrvoIDStringList& List);
    // Clears List; ID (-1 for none) and name of every company.
    void ReadViewCompanies(TOrvoViewCompanyItemList& List);
    // Sets @enabled of the search list: null for the null value.
    void SetEnabledFilter(TNullBoolean Value);
    // The company's row, then its colours, in one transaction.
    void Save(IOrvoPersistentObject& Object) override;
};
