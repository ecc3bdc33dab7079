/*
 * Pairs a data module that holds one customer's details with the interface a document reads them
 * through. The caller sets the customer id and the merge flag on the interface, which writes
 * straight into the module's fields, and then calls the inherited Load, which reaches the module's
 * DoLoad override. The getters read the fields at call time, so before a load they give the
 * defaults: -1 for the ids, false for the flags and empty texts.
 */
#pragma once
// The customer details a customer document prints in its letterhead: one
// procedure whose output parameters carry the account, the postal address
// and the company, office and servicer of the customer.
#include "reporting/data/dm_Report.h"
#include <QStringList>

namespace db {
class StoredProc;
}

class TdmCustomerReport : public TdmReport {
public:
    TdmCustomerReport();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Customer"); }
    void DoLoad() override;

    int CustomerID = -1;
    bool MergeZipAndCountry = false;
    std::function<void()> OnCustomerLoaded;

    int CompanyID = -1, CustomerAccountTypeID = -1, CustomerOwnerID = -1, OfficeID = -1;
    QString CustomerAccountName, CustomerAccountNo, CustomerReference, CustomerServicerEmailAddr, VatRegNo, FooterLogoName;
    QStringList CustomerAddress;
    bool ShowPoweredByLable = false, LowerFooterLogo = false;

    db::StoredProc* spGetCustomerDetails = nullptr;
};

class TOrvoCustomerReportInterface : public TOrvoReportInterface {
public:
    // The interface makes its own module and hands it to the base, so the downcast in Dm always
    // meets a TdmCustomerReport.
    TOrvoCustomerReportInterface() : TOrvoReportInterface(std::make_unique<TdmCustomerReport>()) {}
    TdmCustomerReport& Dm() const { return Module<TdmCustomerReport>(); }
    int GetCompanyID() const { return Dm().CompanyID; }
    QString GetCustomerAccountName() const { return Dm().CustomerAccountName; }
    QString GetCustomerAccountNo() const { return Dm().CustomerAccountNo; }
    int GetCustomerAccountTypeID() const { return Dm().CustomerAccountTypeID; }
    // A reference into the module's own list: copy it to keep the lines longer than the interface.
    const QStringList& GetCustomerAddress() const { return Dm().CustomerAddress; }
    int GetCustomerOwnerID() const { return Dm().CustomerOwnerID; }
    QString GetCustomerReference() const { return Dm().CustomerReference; }
    int GetOfficeID() const { return Dm().OfficeID; }
    QString GetCustomerServicerEmailAddr() const { return Dm().CustomerServicerEmailAddr; }
    QString GetVatRegNo() const { return Dm().VatRegNo; }
    QString GetFooterLogoName() const { return Dm().FooterLogoName; }
    bool GetShowPoweredByLable() const { return Dm().ShowPoweredByLable; }
    bool GetLowerFooterLogo() const { return Dm().LowerFooterLogo; }
    int GetCustomerID() const { return Dm().CustomerID; }
    // Stores the id only; the other fields keep their values until a Load.
    void SetCustomerID(int Value) { Dm().CustomerID = Value; }
    bool GetMergeZipAndCountry() const { return Dm().MergeZipAndCountry; }
    void SetMergeZipAndCountry(bool Value) { Dm().MergeZipAndCountry = Value; }
    void SetOnCustomerLoaded(std::function<void()> Value) { Dm().OnCustomerLoaded = std::move(Value); }
};
