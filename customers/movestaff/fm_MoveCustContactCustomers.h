#pragma once
// "Move Person's Customers": hands every customer role a person holds (owner,
// servicer, operations person, debt collector) to other staff in one step.
// Each new person is optional; a role left "<unchanged>" is sent as -1.
//
//   std::unique_ptr<TfmMoveCustContactCustomers> f(TfmBasic::Create<TfmMoveCustContactCustomers>());
//   f->SetCurrentPersonID(personID);
//   f->ShowModal();   // mrOk once the roles are moved
//
// Callers outside this library make it by class name and set the property
// "CurrentPersonID" before the modal show.
#include "shell/base/fm_BasicEdit.h"
#include "core/lists/un_IDStringList.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TkvxLabelEditButtonXID;
class TSecureAction;

class TfmMoveCustContactCustomers : public TfmBasicEdit {
    Q_OBJECT
    Q_PROPERTY(int CurrentPersonID READ GetCurrentPersonID WRITE SetCurrentPersonID)
public:
    static inline const QString UnchangedText = QStringLiteral("<unchanged>");

    explicit TfmMoveCustContactCustomers(QWidget* AOwner = nullptr);
    ~TfmMoveCustContactCustomers() override;

    int GetCurrentPersonID() const { return FCurrentPersonID; }
    // Shows the person's "last name,first name" (nothing for an ID below 1).
    void SetCurrentPersonID(int Value);
    int GetNewOwnerID() const;
    int GetNewServicerID() const;
    int GetNewOpsID() const;
    int GetNewDebtCollectorID() const;

    // The move on the server; the dialog closes with OK only once it is done,
    // so a failed move leaves the choices on screen.
    void Save() override;

    // The owner through "View Users / People"; "X" back to "<unchanged>".
    void PickOwner();
    void ClearOwner();

    QGroupBox* gbxCurrentPerson = nullptr;
    QLineEdit* edtCurrentPerson = nullptr;
    QGroupBox* gbxOwner = nullptr;
    TkvxLabelEditButtonXID* lebOwner = nullptr;
    QToolButton* btnClearOwner = nullptr;
    QGroupBox* gbxServicer = nullptr;
    QComboBox* cboServicer = nullptr;
    QGroupBox* gbxOps = nullptr;
    QComboBox* cboOps = nullptr;
    QGroupBox* gbxDebtCollector = nullptr;
    QComboBox* cboDebtCollector = nullptr;
    TSecureAction* secaOwner = nullptr;

protected:
    void AfterConstruction() override;

private:
    void UpdateSaveState();
    // A role's people with "<unchanged>" (-1) on top, chosen.
    void FillRoleList(QComboBox* Box, TOrvoIDStringList& Target, const TOrvoIDStringList& People);

    int FCurrentPersonID = -1;
    TOrvoIDStringList FServicers;
    TOrvoIDStringList FOpsPeople;
    TOrvoIDStringList FDebtCollectors;
};
