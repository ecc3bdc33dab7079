#pragma once
// "Line Allocation (SMS Gateway)": the line allocation dialog with the
// customer's account on the outside SMS gateway (password, holder, cell
// number, e-mail). The details are entered once, for a new allocation, and go
// to the gateway with the insert; a saved allocation shows them empty and
// locked. The password is generated when the OUT service asks for it.
#include "fm_LineAllocation.h"
#include "contracts/leases/un_GatewayLineAllocation.h"

#include <QRegularExpression>

class QCheckBox;
class QComboBox;

class TfmGatewayLineAllocation : public TfmLineAllocation {
    Q_OBJECT
public:
    explicit TfmGatewayLineAllocation(QWidget* AOwner = nullptr);

    QLabel* lblNote = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    QLineEdit* edtConfirmPassword = nullptr;
    QCheckBox* chkRevealPassword = nullptr;
    QCheckBox* cbPrepaid = nullptr;
    QLineEdit* edtCreditAmount = nullptr;
    QLineEdit* edtName = nullptr;
    TkvxLabelEditButtonXID* lebCellNo = nullptr;
    QComboBox* cboEmailAddr = nullptr;
    TSecureAction* actChooseCellNo = nullptr;

    std::unique_ptr<TOrvoContractLease> CreateContractLease() const override;
    void LoadFromContractLease(TOrvoContractLease& Lease) override;
    void SaveToContractLease(TOrvoContractLease& Lease) override;
    void ValidateContractLease(TOrvoContractLease& Lease) override;
    void ApplyLeaseEditability() override;
    void SetOutServiceID(int Value) override;
    void SetCustID(int Value) override;

    bool GetAutoPassword() const { return FAutoPassword; }
    int GetPasswordTypeID() const { return FPasswordTypeID; }
    int GetPasswordMinLength() const { return FPasswordMinLength; }
    int GetPasswordMaxLength() const { return FPasswordMaxLength; }

    // The e-mail pattern in use: the setting "C_PerlRegEx_EmailAddress" or,
    // when it is empty or does not compile, the default; compiled on first
    // use with limits on backtracking and nesting, and kept for the run.
    static const QRegularExpression& EmailPattern();
    // Compiles a pattern as EmailPattern does (exposed for its tests).
    static QRegularExpression CompileEmailPattern(const QString& Setting);
    static bool IsValidEmailAddress(const QString& Address, const QRegularExpression& Pattern = EmailPattern());
    static constexpr int MaxEmailLength = 254;
    static constexpr const char* DefaultEmailPattern =
        "^([a-zA-Z0-9_\\-\\.]+)@[a-z0-9-]+(\\.[a-z0-9-]+)*(\\.[a-z]{2,20})$";

    // Refuses an address the SMS service already knows; tests replace it.
    static inline std::function<void(const QString& EmailAddress)> CheckEmailRegistered;

private:
    TOrvoGatewayLineAllocation& WorkingGatewayAllocation() const
    {
        return static_cast<TOrvoGatewayLineAllocation&>(WorkingLease());
    }
    void ReadPasswordOptions();
    void ShowPasswordMode(bool Generated);
    void RevealPassword(bool Reveal);
    void ChooseCellNo();

    bool FAutoPassword = false;
    int FPasswordTypeID = 0;
    int FPasswordMinLength = 0;
    int FPasswordMaxLength = 0;
};
