/*
 * Offers the outbound services one contract may move to and has the server make the change. Load
 * must run before the dialog is shown: it keeps the contract ID and fills both the combo and
 * FServices, the list that turns the chosen text back into an ID. The Change button then calls
 * Change, which reads that ID and closes with OK only after the stored procedure has returned.
 */
#include "fm_ChangeContractService.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TfmChangeContractService::TfmChangeContractService(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmChangeContractService"));
    setWindowTitle(QStringLiteral("Change Contract Service"));
    using namespace ui::layout;
    Column{Row{Label{&lblChangeTo, "lblChangeTo", "Change Service To:"}.Buddy(&cboServices),
               Combo{&cboServices, "cboServices"}.MinWidth(250).Grow(1)},
           Label{&lblNote, "lblNote",
                 "After the service is changed, please check the billing recipients tab and make sure all recipients "
                 "reflect the correct service."},
           Row{Stretch(),
               Button{&btnChange, "btnChange", "Change",
                      [this] {
                          // A refused change keeps the dialog open and says why.
                          try {
                              Change();
                          } catch (const std::exception& e) {
                              ShowError(e);
                          }
                      }}
                   .Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // The note is one long sentence; without wrapping it would force the dialog to its full width.
    lblNote->setWordWrap(true);
    // Nothing can be chosen or changed until Load has found at least one service.
    cboServices->setEnabled(false);
    btnChange->setEnabled(false);
}

void TfmChangeContractService::Load(int ContractID)
{
    FContractID = ContractID;
    // Emptied first, so a second Load does not add its services to those of the previous contract.
    FServices.Clear();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewServicesContractMayChangeTo @contractID = :contractId"), {ContractID},
                          [this](db::DataSet& Row) {
                              FServices.Add(Row.FieldByName(QStringLiteral("OutService")).AsString(),
                                            Row.FieldByName(QStringLiteral("OutServiceID")).AsInteger());
                          });
    FServices.AssignTo(*cboServices);
    // Index -1 with an empty list is what GetNewOutServiceID reports as "no service".
    cboServices->setCurrentIndex(FServices.Count() > 0 ? 0 : -1);
    // One choice is shown fixed; several are a list to pick from.
    cboServices->setEnabled(FServices.Count() > 1);
    btnChange->setEnabled(FServices.Count() > 0);
}

int TfmChangeContractService::GetNewOutServiceID() const
{
    // The index is tested first, so the lookup by text runs only when an entry is selected.
    return cboServices->currentIndex() < 0 ? -1 : fn::IDFromComboBox(cboServices, FServices);
}

void TfmChangeContractService::Change()
{
    // Change is public and can be called without the button, so the disabled button alone is not
    // enough.
    if (GetNewOutServiceID() < 0)
        throw EOrvoException(NoServiceText);
    dbproc::ExecSQL(QStringLiteral("exec dbo.spChangeContractService @contractID = :contractID, @NewOutServiceID = :NewOutServiceID"),
                    {FContractID, GetNewOutServiceID()});
    CloseWithResult(ui::ModalResult::mrOk);
}
