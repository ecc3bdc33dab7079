#pragma once
// The operator's temporary-trigger record of a line, shown read only, with
// its port request, "Clear Error for Re-submission" and "Cancel Hunt Group".
// The line form hosts it on its "MTN Temp Trigger" tab (through
// TTempTriggerSeam) and, after saving the line, runs TrySubmitPort: the port
// is requested only when the user ticked "Install Complete - Ready to Port".
#include "un_TempTriggerInfo.h"
#include "shell/base/fr_basic.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TSecureAction;

class TfrMtnTempTriggerInfo : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrMtnTempTriggerInfo(QWidget* AOwner = nullptr);
    ~TfrMtnTempTriggerInfo() override;

    void Load(int LineID);
    void ClearInfo();
    TTempTriggerInfo& TempTriggerInfo();
    // The port request through its action: only while it is enabled.
    void TrySubmitPort();
    // "Cancel Hunt Group" shows only for a user who may use it.
    void CheckViewPerm() override;
    // Enabled states of the check box and the three commands.
    void UpdateActions();

    QTabWidget* pcTempTrigger = nullptr;
    QCheckBox* chkHuntGroupWordWrap = nullptr;
    QPlainTextEdit* memHuntGroupDetails = nullptr;
    QLineEdit* edOffice = nullptr;
    QLineEdit* edTempTriggerNo = nullptr;
    QLineEdit* edTriggerNo = nullptr;
    QLineEdit* edFilename = nullptr;
    QLineEdit* edHuntGroupName = nullptr;
    QLineEdit* edModifiedBy = nullptr;
    QLineEdit* edModified = nullptr;
    QLineEdit* edProcessed = nullptr;
    QLineEdit* edBroadsoft = nullptr;
    QLineEdit* edReadyForPortBy = nullptr;
    QLineEdit* edReadyForPort = nullptr;
    QLineEdit* edSubmittedPortBy = nullptr;
    QLineEdit* edSubmittedPort = nullptr;
    QLineEdit* edPorted = nullptr;
    QLabel* lblError = nullptr;
    QLineEdit* edError = nullptr;
    QPushButton* btnClearError = nullptr;
    QPushButton* btnCancelHuntGroup = nullptr;
    QCheckBox* chkCommentsWordWrap = nullptr;
    QPlainTextEdit* memComments = nullptr;
    QCheckBox* chkInstallComplete = nullptr;
    QPushButton* btnRequestPort = nullptr;
    TSecureAction* actRequestPort = nullptr;
    TSecureAction* actClearError = nullptr;
    TSecureAction* actCancelHuntGroup = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowInfo();
    // Runs an operation of the record, then shows it as the server has it now.
    void Run(void (TTempTriggerInfo::*Operation)());

    std::unique_ptr<TTempTriggerInfo> FTempTriggerInfo;
};
