#pragma once
// "Customer Service Usage Tracking": the edit form of a usage-tracking record
// over its controls (service with the inactive ones on request, turnover,
// PABX pick-up code, service level agreement for the services that allow
// one, minimum billing, owner with the cascade to the accounts below,
// ported-out-to, signed date) and the customer's hunt-group trigger numbers,
// whose free rows the user ticks to queue them on save.
//
//   auto* f = TfmBasic::Create<TfmCustUsageTracking>();
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetCustomerID(custID);
//   f->SetID(id);
//   f->ShowModal();
#include "un_OrvoCustUsageTracking.h"
#include "core/lists/un_IDStringList.h"
#include "customers/bases/fm_BasicDBEditCust.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui {
class GridTreeControl;
}

class TfmCustUsageTracking : public TfmBasicDBEditCust, public virtual IOrvoCustUsageTracking {
    Q_OBJECT
public:
    static inline const QString DuplicateServiceText =
        QStringLiteral("The %1 service already exists. Please right click on Billing Presentation and select Show / Empty Services.");

    explicit TfmCustUsageTracking(QWidget* AOwner = nullptr);
    ~TfmCustUsageTracking() override;

    QLabel* lblService = nullptr;
    QComboBox* cboService = nullptr;
    QCheckBox* chkShowInactiveServices = nullptr;
    QLineEdit* edtEstimatedTurnover = nullptr;
    QLineEdit* edtPABXPickUpCode = nullptr;
    QLabel* lblServiceLevelAgreement = nullptr;
    QLineEdit* edtGetServiceLevelAgreement = nullptr;
    QLineEdit* edtMinBillingForService = nullptr;
    QLineEdit* edtOwner = nullptr;
    QToolButton* btnSelectOwner = nullptr;
    QLineEdit* edtPortedOutToCRBD = nullptr;
    QCheckBox* chkSignedDate = nullptr;
    QDateEdit* dtpSignedDate = nullptr;
    ui::GridTreeControl* elxtProvisionHuntGroupTriggers = nullptr;
    TSecureAction* actSelectOwner = nullptr;
    TSecureAction* secaShowInactiveServices = nullptr;

    rtl::Currency GetAverageTurnover() const override { return FAverageTurnover; }
    void SetAverageTurnover(rtl::Currency Value) override { FAverageTurnover = Value; }
    int GetCustID() const override { return GetCustomerID(); }
    void SetCustID(int Value) override { SetCustomerID(Value); }
    rtl::Currency GetEstimatedTurnover() const override;
    void SetEstimatedTurnover(rtl::Currency Value) override;
    INullDateTimePtr GetLastModified() const override { return FLastModified; }
    void SetLastModified(const INullDateTimePtr& Value) override;
    IOrvoNamePtr GetLastModifiedBy() const override { return FLastModifiedBy; }
    void SetLastModifiedBy(const IOrvoNamePtr& Value) override;
    int GetLastModifiedByContactID() const override { return FLastModifiedByContactID; }
    void SetLastModifiedByContactID(int Value) override { FLastModifiedByContactID = Value; }
    QString GetPABXPickUpCode() const override;
    void SetPABXPickUpCode(const QString& Value) override;
    int GetServiceID() const override;
    void SetServiceID(int Value) override;
    INullDateTimePtr GetSignedDate() const override;
    void SetSignedDate(const INullDateTimePtr& Value) override;
    double GetServiceLevelAgreement() const override;
    void SetServiceLevelAgreement(double Value) override;
    int GetOwnerContactID() const override { return FOwnerContactID; }
    void SetOwnerContactID(int Value) override;
    rtl::Currency GetMinBillingAmount() const override;
    void SetMinBillingAmount(rtl::Currency Value) override;
    TProvionHuntingGroupQueue& GetProvisionHuntGroups() override { return FQueue; }
    const TProvionHuntingGroupQueue& GetProvisionHuntGroups() const override { return FQueue; }
    void SetProvisionHuntGroups(const TProvionHuntingGroupQueue& Value) override;
    QString GetPortedOutToCRBD() const override;
    void SetPortedOutToCRBD(const QString& Value) override;

    void SetCustomerID(int Value) override;
    TfmBasicDBEditDef GetDefinition() const override;
    void DoDataModeAction() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Save() override;

    bool GetCascadeOwner() const { return FCascadeOwner; }
    // The users picker, then whether to cascade the owner downwards.
    void SelectOwner();
    // The given person as owner, then the cascade question.
    void OwnerChosen(int ContactID, const QString& Name);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ReloadServices();
    void ShowInactiveServicesChanged();
    void FillTriggerTree();
    int FCompanyID = -1;
    bool FCascadeOwner = false;
    int FOwnerContactID = -1;
    int FLastModifiedByContactID = -1;
    rtl::Currency FAverageTurnover;
    INullDateTimePtr FLastModified;
    IOrvoNamePtr FLastModifiedBy;
    TProvionHuntingGroupQueue FQueue;
    TOrvoIDStringList FServices;
};
