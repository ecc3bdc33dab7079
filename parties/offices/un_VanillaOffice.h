#pragma once
// An office held in memory: the same interface as the office record, filled
// by copying from a loaded record or by loading one by ID (report forms keep
// the customer's office this way). Saving goes through a record, so the
// office's row, links and stock account are written as the record writes them.
//
//   TOrvoVanillaOffice office;
//   office.Load(officeID);
//   office.SetTelNo("+27 (31) 5550100");
//   office.Save();
#include "un_Offices.h"

#include <memory>

class TOrvoVanillaOffice : public TOrvoVanillaPersistentObject, public virtual IOrvoOffice {
public:
    TOrvoVanillaOffice();
    ~TOrvoVanillaOffice() override;

    // The ID, then the 17 properties (the source must be an office).
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Delete() override {}
    // Loads the office record with that ID and copies it in.
    void Load(int ID) override;
    // Copies this office, ID included, into a record and saves it (a stored
    // office's record is loaded first); a new office takes the record's new ID.
    void Save() override;

    QString GetBankAcctName() const override { return FBankAcctName; }
    void SetBankAcctName(const QString& Value) override { FBankAcctName = Value; }
    QString GetBankAcctNo() const override { return FBankAcctNo; }
    void SetBankAcctNo(const QString& Value) override { FBankAcctNo = Value; }
    int GetBankAcctType() const override { return FBankAcctType; }
    void SetBankAcctType(int Value) override { FBankAcctType = Value; }
    QString GetBankBranchName() const override { return FBankBranchName; }
    void SetBankBranchName(const QString& Value) override { FBankBranchName = Value; }
    QString GetBankBranchNo() const override { return FBankBranchNo; }
    void SetBankBranchNo(const QString& Value) override { FBankBranchNo = Value; }
    QString GetBankName() const override { return FBankName; }
    void SetBankName(const QString& Value) override { FBankName = Value; }
    // Made empty on first use; SetCompanies makes it a copy of the given list.
    TOrvoCompanyList& GetCompanies() const override;
    void SetCompanies(const TOrvoCompanyList& Value) override;
    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) override { FDescription = Value; }
    QString GetEmailAddr() const override { return FEmailAddr; }
    void SetEmailAddr(const QString& Value) override { FEmailAddr = Value; }
    QString GetFaxNo() const override { return FFaxNo; }
    void SetFaxNo(const QString& Value) override { FFaxNo = Value; }
    QString GetPostalAddress() const override { return FPostalAddress; }
    void SetPostalAddress(const QString& Value) override { FPostalAddress = Value; }
    QString GetStatementMessage() const override { return FStatementMessage; }
    void SetStatementMessage(const QString& Value) override { FStatementMessage = Value; }
    QString GetTelNo() const override { return FTelNo; }
    void SetTelNo(const QString& Value) override { FTelNo = Value; }
    QString getUpdateURL() const override { return FUpdateUrl; }
    void setUpdateURL(const QString& Value) override { FUpdateUrl = Value; }
    QString getSMTPURL() const override { return FSMTPUrl; }
    void setSMTPURL(const QString& Value) override { FSMTPUrl = Value; }
    rtl::Currency GetBlueChipThreshold() const override { return FBlueChipThreshold; }
    void SetBlueChipThreshold(rtl::Currency Value) override { FBlueChipThreshold = Value; }
    int GetRegionalStockAccountCustID() const override { return FRegionalStockAccountCustID; }
    void SetRegionalStockAccountCustID(int Value) override { FRegionalStockAccountCustID = Value; }

private:
    QString FBankAcctName, FBankAcctNo;
    int FBankAcctType = 0;
    QString FBankBranchName, FBankBranchNo, FBankName;
    mutable std::unique_ptr<TOrvoCompanyList> FCompanies;
    QString FDescription, FEmailAddr, FFaxNo, FPostalAddress, FStatementMessage, FTelNo, FSMTPUrl, FUpdateUrl;
    rtl::Currency FBlueChipThreshold;
    int FRegionalStockAccountCustID = 0;
};
