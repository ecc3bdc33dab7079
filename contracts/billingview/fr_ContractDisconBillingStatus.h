#pragma once
// Where the customer's billing run stands before a contract or an account is
// disconnected: the run's state and times, the earliest disconnection date it
// allows, and (for permitted users) a date and time to ask about instead of
// now. The frame is itself the status object the contracts' status load
// fills; its host creates it without owner and places it.
#include "contracts/contract/un_ContractDisconnectableStatus.h"
#include "shell/base/fr_basic.h"

#include <memory>

class QLineEdit;
class QTabWidget;
class QWidget;
class TElDTPNullDateTime;
class TSecureAction;
namespace ui {
class NullDateTimePicker;
}

class TfrContractDisconBillingStatus : public TfrBasic, public virtual IContractDisconnectableStatus {
    Q_OBJECT
public:
    static constexpr int DebugSecurityID = 450;
    static constexpr const char* CaptionPrefix = "Billing Status: ";
    static constexpr const char* DateTimeFormat = "yyyy/MM/dd HH:mm:ss";

    explicit TfrContractDisconBillingStatus(QWidget* AOwner = nullptr);
    ~TfrContractDisconBillingStatus() override;

    // IContractDisconnectableStatus over the controls.
    void AssignFrom(const IContractDisconnectableStatus& Source) override;
    void SetbillingDoneDT(const INullDateTimePtr& Value) override;
    void SetbillingStartedDT(const INullDateTimePtr& Value) override;
    void SetMinDisconDate(const INullDateTimePtr& Value) override;
    INullDateTimePtr GetbillingDoneDT() const override;
    INullDateTimePtr GetbillingStartedDT() const override;
    INullDateTimePtr GetMinDisconDate() const override;
    QString GetAccountCode() const override;
    QString GetAccShortDesc() const override { return FAccShortDesc; }
    bool Getapplicable() const override;
    QString GetbillingStatus() const override { return FbillingStatus; }
    TBillingStatus GetbillingStatusId() const override { return FbillingStatusId; }
    void SetAccountCode(const QString& Value) override;
    void SetAccShortDesc(const QString& Value) override { FAccShortDesc = Value; }
    void Setapplicable(bool Value) override;
    void SetbillingStatusId(TBillingStatus Value) override;
    void SetbillingStatus(const QString& Value) override;

    // The test date-time: null while its tick is off (ask about now).
    INullDateTimePtr GetAsOnDT() const;
    void SetAsOnDT(const INullDateTimePtr& Value);
    // The test tab shows only with the debug right; its box starts at the
    // server's now, unticked.
    void CheckViewPerm() override;
    // Shows or hides the frame by applicable; "Not allowed" while billing is
    // in progress.
    void SetupDisconnectableStatus();

    // What the contract form shows beside the disconnection date (Short) and
    // raises on save (long); empty when disconnecting is not held back.
    QString DisconnectMessage(const INullDateTimePtr& DisconDate, bool DisconDateSaved, bool Short) const;

    QTabWidget* pcStatus = nullptr;
    QWidget* tsStatus = nullptr;
    QWidget* tsTest = nullptr;
    ui::NullDateTimePicker* dtpStarted = nullptr;
    ui::NullDateTimePicker* dtpDone = nullptr;
    ui::NullDateTimePicker* dtpMinDiscon = nullptr;
    QLineEdit* edAcctCode = nullptr;
    ui::NullDateTimePicker* dtpAsOn = nullptr;
    TSecureAction* secaContractDisconBillingStatusDebug = nullptr;

private:
    // The status boxes show their value, "<none>" while null, or the words
    // Not allowed in place of the minimum date.
    void ShowStatusBox(ui::NullDateTimePicker* Box, bool NotAllowed = false) const;
    void ShowMinDiscon() const;

    // The values bound to the boxes; the getters hand out these very objects.
    std::shared_ptr<TElDTPNullDateTime> FbillingStartedDT;
    std::shared_ptr<TElDTPNullDateTime> FbillingDoneDT;
    std::shared_ptr<TElDTPNullDateTime> FMinDisconDate;
    std::shared_ptr<TElDTPNullDateTime> FAsOnDT;
    bool Fapplicable = false;
    QString FAccShortDesc;
    QString FbillingStatus;
    TBillingStatus FbillingStatusId = TBillingStatus::bsUnknown;
};
