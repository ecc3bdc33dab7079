/*
 * Puts a letterhead on top of TrptExternal and offers the accessors that feed it. The customer
 * address and the labelled account number are kept in the printed objects themselves, so reading
 * them back gives what will print, while the date, account name and contact details have private
 * fields behind getters and setters. AcctNo, DateMask and the registration strings are plain
 * public members: assigning one changes no label by itself, which is why TrptCustomer sets
 * lblAccountNo beside AcctNo.
 */
#pragma once
// A letterhead: the company's name, address, registration numbers, office
// telephone and fax and web address on the right; the addressee's account,
// name, address and VAT number, a date line and the contact person on the left.
#include "rpt_External.h"
#include "platform/rtl/DateTime.h"

class TrptAddressed : public TrptExternal {
    Q_OBJECT
public:
    explicit TrptAddressed(QWidget* AOwner = nullptr);

    rtl::TDateTime GetDate() const { return FDate; }
    void SetDate(rtl::TDateTime Value);
    QString GetDateCaption() const { return FDateCaption; }
    void SetDateCaption(const QString& Value);
    QString DateMask = QStringLiteral("yyyy/mm/dd");
    QString GetAccountName() const { return FAccountName; }
    void SetAccountName(const QString& Value);
    QString AcctNo;
    QString GetLabeledAccountNo() const { return lblAccountNo->caption; }
    QStringList GetCustomerAddress() const { return rbmCustAddr->lines; }
    // Replaces the whole address block; lines from an earlier customer do not remain.
    void SetCustomerAddress(const QStringList& Value) { rbmCustAddr->lines = Value; }
    QString VatRegNo, CompanyRegNo, CompanyName;
    QString GetContactPersonName() const { return FContactPersonName; }
    void SetContactPersonName(const QString& Value);
    QString GetContactPersonEmail() const { return FContactPersonEmail; }
    void SetContactPersonEmail(const QString& Value);
    QString GetContactPersonJobTitle() const { return FContactPersonJobTitle; }
    void SetContactPersonJobTitle(const QString& Value);

    // The addressee block of text outputs.
    void AddTextAddress(QStringList& List, bool Append);
    void PrepareReport() override;
    void ApplyPrinterSetup() override;

protected:
    virtual void InitDate();
    void UpdateDateLabel();
    void UpdateContactLine();

    // The printed objects start as null, so lblAccountNo and rbmCustAddr must be assigned before
    // the inline accessors above are used.
    report::Label* lblAccountNo = nullptr;
    report::Label* lblDate = nullptr;
    report::Label* ppLabelContactPerson = nullptr;
    report::Label* lblAccountName = nullptr;
    report::Label* ppLabelCustVATno = nullptr;
    report::Memo* rbmCustAddr = nullptr;
    report::Label* ppLabelCustomerRef = nullptr;
    report::Label* ppLabelComputerGeneratedCopy = nullptr;
    report::Label* ppLabelCompanyName = nullptr;
    report::Label* ppLabelCompanyRegNo = nullptr;
    report::Label* ppLabelCompanyVARregNo = nullptr;
    report::Label* ppLabelCompanyAddress = nullptr;
    report::Label* ppLabelOfficeTelNo = nullptr;
    report::Label* ppLabelCompanyWebsiteURL = nullptr;
    report::Label* lblClassName = nullptr;

private:
    rtl::TDateTime FDate = 0;
    QString FDateCaption = QStringLiteral("Date");
    QString FAccountName, FContactPersonName, FContactPersonEmail, FContactPersonJobTitle;
};
