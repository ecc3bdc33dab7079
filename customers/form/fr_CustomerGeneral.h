#pragma once
// The customer form's "General" page: master status, master telephone number,
// URL, the company, office, company and consumer types, geo code and owner,
// the sales staff with the engagement date, the BP agreement, the physical
// address and the note. The page holds its controls and their layout; what a
// button does to the customer is the form's, through Commands.
//
//   frGeneral->Commands.SelectOwner = [this] { actSelectOwner->Execute(); };
#include "shell/base/fr_basic.h"
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TfrSelectCPAconsumerType;
class TfrSelectCustCompanyType;

class TfrCustomerGeneral : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustomerGeneral(QWidget* AOwner = nullptr);

    // The page's buttons that act on the customer; an empty one does nothing.
    struct TCommands {
        std::function<void()> ClearCompanyType, GoogleMaps, SelectOwner, ClearDebtCollector, ClearBRM, ClearSalesAdmin,
            ViewStreetCountry, CopyPostalToStreet;
    } Commands;

    QComboBox* cboMasterStatus = nullptr;
    QCheckBox* chkManualVetting = nullptr;
    QLineEdit* edtMasterTelNo = nullptr;
    QToolButton* btnMasterTelNo = nullptr;
    QToolButton* btnClearMasterTelNo = nullptr;
    QLineEdit* edtURL = nullptr;
    QGroupBox* gbxBpAgreement = nullptr;
    QDateEdit* dtpBpSigned = nullptr;
    QDateEdit* dtpBpRenewal = nullptr;
    QDateEdit* dtpBpCutOff = nullptr;
    QComboBox* cboBpTerm = nullptr;
    QComboBox* cboBpTermBlank = nullptr;
    QCheckBox* chkBpExists = nullptr;
    QLabel* lblBpDaysCounter = nullptr;
    QLabel* lblBpWillBeCleared = nullptr;
    QCheckBox* chkNotifyNonBrm = nullptr;
    QComboBox* cboCompany = nullptr;
    QLabel* lblCompany = nullptr;
    QComboBox* cboOffice = nullptr;
    QLabel* lblOffice = nullptr;
    TfrSelectCustCompanyType* frCompanyType = nullptr;
    TfrSelectCPAconsumerType* frConsumerType = nullptr;
    QComboBox* cboGeoCode = nullptr;
    QToolButton* btnMaps = nullptr;
    QLineEdit* edtOwner = nullptr;
    QToolButton* btnOwner = nullptr;
    QLabel* lblOwner = nullptr;
    QGroupBox* gbxSales = nullptr;
    QComboBox* cboCSM = nullptr;
    QComboBox* cboDebtCollector = nullptr;
    QToolButton* btnClearDebtCollector = nullptr;
    QComboBox* cboOperations = nullptr;
    QComboBox* cboBRM = nullptr;
    QComboBox* cboSalesAdmin = nullptr;
    QLabel* lblEngagementDate = nullptr;
    QDateEdit* dtpEngagementDate = nullptr;
    QCheckBox* chkEngagementDate = nullptr;
    QLabel* lblEngagementNotApplicable = nullptr;
    QLineEdit* edtStreetCountry = nullptr;
    QLineEdit* edtStreetAddress1 = nullptr;
    QLineEdit* edtStreetAddress2 = nullptr;
    QLineEdit* edtStreetAddress3 = nullptr;
    QLineEdit* edtStreetCity = nullptr;
    QLineEdit* edtStreetZip = nullptr;
    QPlainTextEdit* memNote = nullptr;

    // The company list: the enabled companies, and OwnCompanyID marked "*" when disabled.
    void FillCompanyList(int OwnCompanyID);
    // The offices of the chosen company.
    void FillOffices();
    // The CSM, operations and debt-collector lists of the office's people
    // (with the owner), the BRM and sales-admin lists of the customer's roles;
    // each keeps its person. Without an office the staff lists are empty.
    void RefreshStaffLists(int OwnerID, int CustID, bool OwnerEditable, bool CsmEditable);
    // Selects the person, listing a person the list does not offer.
    void SelectPerson(QComboBox* Box, int ContactID);
    // The sales group ends 5 pixels below its lowest visible control.
    void FitSalesGroup();

    // "Exists:" shown as Value: the dates, the term and the note that a stored agreement will be cleared.
    void ShowBpExists(bool Value, bool MayEditDates, bool HadAgreement);
    std::uint8_t GetBpTermInMonths() const;
    // 12 or, for any other term, 24.
    void SetBpTermInMonths(std::uint8_t Value);
    // Cut-off date and the days counter from the signed date, term and expiry.
    void RecalcCutOffDate();

    // Lists the geo code (none at 0, 0) and answers its place page on MapHost; empty for none.
    QString ShowGeoCode(double Latitude, double Longitude, const QString& MapHost);

private:
    static void Run(const std::function<void()>& Command)
    {
        if (Command)
            Command();
    }
    // The number through the telephone number dialog.
    void EditMasterTelNo();
};
