/*
 * Moves incomplete tasks from one person to another, through a dialog that callers fill by its
 * setters before showing it. Each setter loads the object's name for its label and keeps the ID;
 * showEvent() then asks for the number of tasks from those IDs. The receiver comes from
 * SetContactIDto() or from the person picker, and UpdateTransferEnabled() decides from both person
 * IDs whether the transfer may run. Transfer() closes with mrOk after success and leaves the
 * dialog open after an error.
 */
#include "fm_ContactTaskTransfer.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/un_TaskSubCategories.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {
const QString TransferAllText = QStringLiteral("<all>");

// Creates the object by its interface through the factory and loads it by ID. An error from the
// load passes on to the calling setter.
template <class I>
std::shared_ptr<I> Loaded(int ID)
{
    auto item = TOrvoDomainObjectFactory::GetInstance().Create<I>();
    item->Load(ID);
    return item;
}

// Trimming removes the joining space when one of the names is empty, so a person with just a last
// name gives "Owner" and not " Owner".
QString FromName(int ID)
{
    if (ID < 1)
        return {};
    auto person = Loaded<IOrvoCustContact>(ID);
    return (person->GetFirstName() + QLatin1Char(' ') + person->GetLastName()).trimmed();
}

// Last name first, with the comma placed only between parts that exist: "Owner, Ann", or plain
// "Owner" without a first name.
QString ToName(int ID)
{
    if (ID == -1)
        return {};
    auto person = Loaded<IOrvoCustContact>(ID);
    QStringList parts;
    for (const QString& part : {person->GetLastName().trimmed(), person->GetFirstName().trimmed()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}
} // namespace

TfmContactTaskTransfer::TfmContactTaskTransfer(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmContactTaskTransfer"));
    setWindowTitle(QStringLiteral("Transfer person's active tasks "));
    // Created before the layout, because the button's handler and the connection below use it.
    secaTransfer = NewSecureAction(this, "secaTransfer", QStringLiteral("Transfer"), {}, [this] { Transfer(); });
    using namespace ui::layout;
    Column{Form{{Label{&lblFrom, "lblFrom", "From:"}, Label{&lblFromName, "lblFromName", QString()}},
                {Label{&lblTo, "lblTo", "To:  "}, Row{Edit{&edTo, "edTo"}.Grow(1),
                              ToolButton{&sbtTo, "sbtTo", "...", [this] { ChooseReceiver(); }}}},
                {Label{&lblSubCategory, "lblSubCategory", "Subcategory: "}, Label{&lblSubCategoryName, "lblSubCategoryName", TransferAllText}},
                {Label{&lblOffice, "lblOffice", "Accts at Office:"}, Label{&lblOfficeName, "lblOfficeName", TransferAllText}},
                {Label{&lblCompany, "lblCompany", "Accts at Company:"}, Label{&lblCompanyName, "lblCompanyName", TransferAllText}},
                {Label{&lblNoTasks, "lblNoTasks", "No. Tasks(s):"}, Label{&lblNoTasksValue, "lblNoTasksValue", QStringLiteral("0")}}},
           Row{Stretch(), Button{&bbtTransfer, "bbtTransfer", "Transfer", [this] { secaTransfer->Execute(); }}.Default(),
               Button{&bbtCancel, "bbtCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // Text typed here would not change FContactIDto, so the name changes through the picker or the
    // setter alone.
    edTo->setReadOnly(true);
    // Keeps the window at its layout's preferred size, so it follows names of different lengths.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The button follows the command, which the permission set may also refuse.
    ui::Connect(secaTransfer, &QAction::changed, this, [this] { bbtTransfer->setEnabled(secaTransfer->isEnabled()); });
    // Both IDs start at -1, so the dialog opens with the transfer disabled.
    UpdateTransferEnabled();
}

void TfmContactTaskTransfer::SetCustContactIdFrom(int Value)
{
    if (Value == FCustContactIdFrom)
        return;
    // The name is loaded before the ID is stored. If the load throws, the dialog keeps its former
    // person in both label and field.
    lblFromName->setText(FromName(Value));
    FCustContactIdFrom = Value;
    UpdateTransferEnabled();
}

void TfmContactTaskTransfer::SetContactIDto(int Value)
{
    if (Value == FContactIDto)
        return;
    edTo->setText(ToName(Value));
    FContactIDto = Value;
    UpdateTransferEnabled();
}

void TfmContactTaskTransfer::SetTaskSubCategoryID(int Value)
{
    if (Value == FTaskSubCategoryID)
        return;
    // Any value below 1 means no restriction and loads nothing. The count is not renewed here, so
    // filters belong before the dialog is shown, or ShowCount() must be called again.
    lblSubCategoryName->setText(Value < 1 ? TransferAllText : Loaded<IOrvoTaskSubcategory>(Value)->GetDescription());
    FTaskSubCategoryID = Value;
}

void TfmContactTaskTransfer::SetOfficeID(int Value)
{
    if (Value == FOfficeID)
        return;
    lblOfficeName->setText(Value < 1 ? TransferAllText : Loaded<IOrvoOffice>(Value)->GetDescription());
    FOfficeID = Value;
}

void TfmContactTaskTransfer::SetCompanyID(int Value)
{
    if (Value == FCompanyID)
        return;
    lblCompanyName->setText(Value < 1 ? TransferAllText : Loaded<IOrvoCompany>(Value)->GetCompanyName());
    FCompanyID = Value;
}

// Reads the current user once and keeps the ID. A separate flag marks the read as done, so no ID
// value has to serve as "not read yet".
int TfmContactTaskTransfer::TransferringContactID()
{
    if (!FTransferringRead) {
        FTransferringContactID = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
        FTransferringRead = true;
    }
    return FTransferringContactID;
}

void TfmContactTaskTransfer::ShowCount()
{
    // An explicit task list takes precedence; the person and the filters play no part in the
    // number then.
    if (!FTaskIDs.isEmpty()) {
        lblNoTasksValue->setText(QString::number(FTaskIDs.size()));
        return;
    }
    TOrvoCustContacts people;
    const int count = people.CalculateNoTasksForReassignContactsIncompleteTasks(
        FCustContactIdFrom, TransferringContactID(), FTaskID, FTaskSubCategoryID, FOfficeID, FCompanyID);
    lblNoTasksValue->setText(QString::number(count));
}

void TfmContactTaskTransfer::showEvent(QShowEvent* event)
{
    TfmBasic::showEvent(event);
    // Qt does not support exceptions that leave an event handler, so a failed count is shown here
    // and the dialog still opens.
    try {
        ShowCount();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfmContactTaskTransfer::ChooseReceiver()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    picker->SetShowOwnerCustomersOnly(false);
    picker->SetActiveVoskQelContactsOnly(true);
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Set directly and not through SetContactIDto(), since the picker already supplies the name
    // and the person need not be loaded again.
    FContactIDto = picker->GetSelectedID();
    edTo->setText(picker->GetSelectedText());
    UpdateTransferEnabled();
}

void TfmContactTaskTransfer::UpdateTransferEnabled()
{
    // From 10 to 11 is allowed, from 10 to 10 is not. With a task list the from-person may remain
    // -1, and any real receiver passes.
    secaTransfer->SetEnabled(FContactIDto > 0 && FContactIDto != FCustContactIdFrom);
    // Reads the state back from the command instead of repeating the condition, because the
    // command may stay disabled for lack of permission.
    bbtTransfer->setEnabled(secaTransfer->isEnabled());
}

void TfmContactTaskTransfer::Transfer()
{
    // The method is public and can be called without the button, so it checks the command's state
    // itself.
    if (!secaTransfer->isEnabled())
        return;
    TOrvoCustContacts people;
    try {
        if (!FTaskIDs.isEmpty()) {
            // One transaction per task: those moved before a failure stay moved.
            for (int taskID : FTaskIDs)
                people.ReassignContactsIncompleteTasks(-1, FContactIDto, taskID, -1, -1, -1, TransferringContactID());
        } else {
            // Here the person and filters choose the tasks and the task ID is -1; in the list
            // branch it is the other way round.
            people.ReassignContactsIncompleteTasks(FCustContactIdFrom, FContactIDto, -1, FTaskSubCategoryID, FOfficeID,
                                                  FCompanyID, TransferringContactID());
        }
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    CloseWithResult(ui::ModalResult::mrOk);
}
