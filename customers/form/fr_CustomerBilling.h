#pragma once
// The customer form's "Billing" page: the postal address, the payment type
// and interest, the debit order details with the banking frame, the
// recurring charges and the prepaid subscriptions. The page holds its
// controls and their layout; what a button does to the customer is the
// form's, through Commands.
//
//   frBilling->Commands.ViewPostalCountry = [this] { actViewCountryPostal->Execute(); };
#include "shell/base/fr_basic.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class TCustBillingCollections;
class TfrBankingDetails;
class TfrCustCharges;

class TfrCustomerBilling : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustomerBilling(QWidget* AOwner = nullptr);

    // The page's buttons that act on the customer; an empty one does nothing.
    struct TCommands {
        std::function<void()> ViewPostalCountry, CopyStreetToPostal, ViewAccountTypes;
    } Commands;
    // The customer's billing collections (the form owns them).
    std::function<TCustBillingCollections*()> Billing;

    // The prepayments of the service chosen on "Prepaid Subscription".
    void ShowPrepayments();
    // The debit days the customer's company allows the user, the first chosen.
    void FillDebitOrderDays(int CustID, int CompanyID, int UserID);

    QLineEdit* edtAddress1 = nullptr;
    QLineEdit* edtAddress2 = nullptr;
    QLineEdit* edtAddress3 = nullptr;
    QLineEdit* edtCity = nullptr;
    QLineEdit* edtZip = nullptr;
    QLineEdit* edtCountry = nullptr;
    QComboBox* cboPaymentType = nullptr;
    QComboBox* cboChargeInterest = nullptr;
    QCheckBox* chkVatExempt = nullptr;
    QGroupBox* gbxDebitOrder = nullptr;
    QLabel* lblDiscount = nullptr;
    QLineEdit* edtDiscount = nullptr;
    QComboBox* cboDebitOrderDate = nullptr;
    TfrBankingDetails* frBanking = nullptr;
    QTabWidget* pcBilling = nullptr;
    QWidget* tsCharges = nullptr;
    QWidget* tsPrepaid = nullptr;
    TfrCustCharges* frCharges = nullptr;
    QListWidget* lbPrepaidServices = nullptr;
    QTreeWidget* lvPrepayments = nullptr;
};
