#pragma once
// The customer form's "General" page: master status, master telephone number,
// URL, the company, office, company and consumer types, geo code and owner,
// the sales staff with the engagement date, the BP agreement, the physical
// address and the note. The page holds its controls and their layout; what a
// button does to the customer is the form's, through Commands.
//
//   frGeneral->Commands.SelectOwner = [this] { actSelectOwner->Execute(); };
#include "shell/base/fr_basic.h"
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

private:
    static void Run(const std::function<void()>& Command)
    {
        if (Command)
            Command();
    }
    // The number through the telephone number dialog.
    void EditMasterTelNo();
};
