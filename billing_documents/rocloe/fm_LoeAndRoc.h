#pragma once
// "Loss of Equipment and Remainder Of Contract": a customer's ROC and LOE
// lists, the billing run's gate, and Execute, which hands one request
// document to the server. The workbench opens it by class name and loads the
// customer with ClearAndLoad.
#include "billing/rocloe/un_RocLoeRules.h"
#include "shell/base/fm_UtilViewControlBar.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TfrContractDisconBillingStatus;
class TfrCustLOE;
class TfrCustROC;

class TfmLoeAndRoc : public TfmUtilViewControlBar {
    Q_OBJECT
    // The workbench binds its current customer through this property.
    Q_PROPERTY(int CustID READ GetCustId WRITE ClearAndLoad)
public:
    static constexpr int ViewLoeRocTestTabSecurityID = 441;
    explicit TfmLoeAndRoc(QWidget* AOwner = nullptr);
    ~TfmLoeAndRoc() override;

    int GetCustId() const { return FCustId; }
    void SetCustId(int Value);
    void ClearAndLoad(int CustId);
    void CheckViewPerm() override;
    // The request of the lists' chosen rows; a validation error shows the failing page.
    QString BuildRequestXml();
    bool IsAfterBilling() const;

    // The workbench's "Refresh" after a request went through.
    // Installed by: the billing documents' Init (the workbench's refresh of its current customer).
    static inline std::function<void()> RefreshWorkbench;

    QLineEdit *edtAcctNo = nullptr, *edtAcctName = nullptr, *edtConsumerType = nullptr, *edtCompanyType = nullptr;
    QCheckBox* chkCPA = nullptr;
    QSpinBox* ElSpeCtrNoticeDays = nullptr;
    QLabel* lblWarning = nullptr;
    QWidget* pnlTop = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget *tsROC = nullptr, *tsLOE = nullptr, *tsTest = nullptr;
    TfrCustROC* frROC = nullptr;
    TfrCustLOE* frLOE = nullptr;
    TfrContractDisconBillingStatus* frBillingStatus = nullptr;
    QPlainTextEdit* memXml = nullptr;
    QPushButton* btnGetAsXml = nullptr;
    TSecureAction* secaExecute = nullptr;
    TSecureAction* secaViewLoeRocTestTab = nullptr;

private:
    void LoadCustomerDetails();
    void LoadEverything();
    void Execute();
    int FCustId = -1;
    int FContactId = -1;
    bool FMustAuditXml = false;
};
