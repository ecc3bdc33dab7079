#pragma once
// "In Service CDR Import Settings": one inbound service's import thresholds
// and supplier contacts. The editor writes nothing to the database: it is a
// service statistic over its controls (without weeks); the console copies a
// service in, shows it, and on OK copies it back and saves it. "Undo" copies
// the service given last in again.
//
// Save refuses an address field that is not empty and not a list of valid
// addresses (one or more, separated by ";") with "[Invalid <field>: <address>".
#include "un_OrvoInServiceCDRStats.h"
#include "shell/base/fm_BasicEdit.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TfrSelectInService;

namespace CDRImportSettingsRules {
inline const QString InvalidEmailFormat = QStringLiteral("[Invalid %1: %2");
inline const QString EMail = QStringLiteral("EMail");
inline const QString CCEMail = QStringLiteral("CC EMail");
inline const QString BCCEMail = QStringLiteral("BCC EMail");
// The first address of Text (split at ";") that is not valid; empty when all are.
QString FirstInvalidAddress(const QString& Text);
// Raises EOrvoException "[Invalid <Field>: <address>" for a bad address.
void CheckAddresses(const QString& Field, const QString& Text);
} // namespace CDRImportSettingsRules

class TfmEditInServiceCDRImportSettings : public TfmBasicEdit {
    Q_OBJECT
public:
    static constexpr int secEditServiceSettings = 182;

    explicit TfmEditInServiceCDRImportSettings(QWidget* AOwner = nullptr);
    ~TfmEditInServiceCDRImportSettings() override;

    IOrvoInServicesCDRStatPtr Stat() const;
    IOrvoInServicesCDRStatPtr SourceStat() const { return FSourceStat; }
    // Checks the three address fields, then closes with OK.
    void Save() override;

    TfrSelectInService* frSelectInService = nullptr;
    QSpinBox* speIncompleteDropPercent = nullptr;
    QSpinBox* speContractDropPercent = nullptr;
    QSpinBox* speTimeLagDays = nullptr;
    QCheckBox* chkEnableSupplierAlerts = nullptr;
    QLineEdit* edtProviderName = nullptr;
    QLineEdit* edtProviderEmail = nullptr;
    QLineEdit* edtCCEmail = nullptr;
    QLineEdit* edtBCCEmail = nullptr;

private:
    class TStat;
    friend class TStat;
    std::shared_ptr<TStat> FStat;
    IOrvoInServicesCDRStatPtr FSourceStat;
};
