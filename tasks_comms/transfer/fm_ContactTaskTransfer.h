#pragma once
// "Transfer person's active tasks ": hands a person's incomplete tasks (or an
// explicit list of tasks) to another person. The count shown on opening is
// what the transfer would move.
//
//   auto dlg = std::unique_ptr<TfmContactTaskTransfer>(TfmBasic::Create<TfmContactTaskTransfer>());
//   dlg->SetCustContactIdFrom(personID);
//   if (dlg->ShowModal() == ui::ModalResult::mrOk)
//       RefreshLists();
#include "shell/base/fm_Basic.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TSecureAction;

class TfmContactTaskTransfer : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmContactTaskTransfer(QWidget* AOwner = nullptr);

    int GetCustContactIdFrom() const { return FCustContactIdFrom; }
    void SetCustContactIdFrom(int Value);
    int GetContactIDto() const { return FContactIDto; }
    void SetContactIDto(int Value);
    int GetTaskSubCategoryID() const { return FTaskSubCategoryID; }
    void SetTaskSubCategoryID(int Value);
    int GetOfficeID() const { return FOfficeID; }
    void SetOfficeID(int Value);
    int GetCompanyID() const { return FCompanyID; }
    void SetCompanyID(int Value);
    int GetTaskID() const { return FTaskID; }
    void SetTaskID(int Value) { FTaskID = Value; }
    QList<int> GetTaskIDs() const { return FTaskIDs; }
    void SetTaskIDs(const QList<int>& Value) { FTaskIDs = Value; }

    // Shows what the transfer would move: the size of the task list, else the
    // database's count of the from-person's incomplete tasks under the filters.
    void ShowCount();
    // The person picker for the receiver.
    void ChooseReceiver();
    void Transfer();

    QLabel* lblFrom = nullptr;
    QLabel* lblFromName = nullptr;
    QLabel* lblTo = nullptr;
    QLineEdit* edTo = nullptr;
    QToolButton* sbtTo = nullptr;
    QLabel* lblSubCategory = nullptr;
    QLabel* lblSubCategoryName = nullptr;
    QLabel* lblOffice = nullptr;
    QLabel* lblOfficeName = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblCompanyName = nullptr;
    QLabel* lblNoTasks = nullptr;
    QLabel* lblNoTasksValue = nullptr;
    QPushButton* bbtTransfer = nullptr;
    QPushButton* bbtCancel = nullptr;
    TSecureAction* secaTransfer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateTransferEnabled();
    int TransferringContactID();
    int FCustContactIdFrom = -1;
    int FContactIDto = -1;
    int FTaskSubCategoryID = -1;
    int FOfficeID = -1;
    int FCompanyID = -1;
    int FTaskID = -1;
    QList<int> FTaskIDs;
    int FTransferringContactID = -1;
    bool FTransferringRead = false;
};
