#pragma once
// "Change Contract Service": moves a contract to another outbound service,
// one of those the server allows for its present service.
//
//   std::unique_ptr<TfmChangeContractService> f(TfmBasic::Create<TfmChangeContractService>());
//   f->Load(contractID);
//   f->ShowModal();   // mrOk once changed
#include "shell/base/fm_Basic.h"
#include "core/lists/un_IDStringList.h"

class QComboBox;
class QLabel;
class QPushButton;

class TfmChangeContractService : public TfmBasic {
    Q_OBJECT
public:
    static inline const QString NoServiceText = QStringLiteral("There is no service this contract may be changed to.");

    explicit TfmChangeContractService(QWidget* AOwner = nullptr);

    int GetContractID() const { return FContractID; }
    // Lists the allowed services and selects the first; one is shown fixed.
    void Load(int ContractID);
    // The selected service's ID; -1 while none.
    int GetNewOutServiceID() const;
    // Refused (EOrvoException) with no service to change to; closes with OK
    // only once the server has made the change.
    void Change();

    QLabel* lblChangeTo = nullptr;
    QComboBox* cboServices = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    int FContractID = -1;
    TOrvoIDStringList FServices;
};
