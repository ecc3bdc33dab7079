/*
 * Builds a modal entry dialog for one additional account and lets it pass for an account record,
 * so values can be copied in and read out through the same getters and setters. The service list
 * is filled in InitControls, and the service getter and setter translate between the combo box and
 * that list, so it must be filled before a service is set. Changes to the input boxes lead to
 * UpdateOKState, which decides whether the OK action is enabled. Showing the dialog fetches the
 * header for the customer set beforehand.
 */
#include "fm_AdditionalAccNos.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace AdditionalAccNosForm {
constexpr int SaveSecurityID = 74;
// The sizes dbo.spUpdateAdditionalAccNos takes.
constexpr int AcctNoLength = 16;
constexpr int UserNameLength = 50;
// Limits the characters typed. The sealed text that SaveCustAdditionalAcctNos sends is longer and
// has its own declared size of 200.
constexpr int PasswordLength = 50;
} // namespace AdditionalAccNosForm

TfmAdditionalAccNos::TfmAdditionalAccNos(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmAdditionalAccNos"));
    setWindowTitle(QStringLiteral("Additional customer a/c no's"));
    actSave->setText(QStringLiteral("&OK"));
    actSave->SetSecurityID(AdditionalAccNosForm::SaveSecurityID);
    // Disabled from the start, since a new dialog has neither a service nor a number;
    // UpdateOKState enables it later.
    actSave->SetEnabled(false);
    actUndo->SetVisible(false);
    actPreview->SetVisible(false);

    using namespace ui::layout;
    Panel{&pnlTop, "pnlTop",
          Row{Label{static_cast<QLabel**>(nullptr), nullptr, "Account No:"}.Buddy(&edtAccountNo),
              Edit{&edtAccountNo, "edtAccountNo"}.ReadOnly(),
              Label{static_cast<QLabel**>(nullptr), nullptr, "Registered Business Name:"}.Buddy(&edtAccountName),
              Edit{&edtAccountName, "edtAccountName"}.ReadOnly().Grow(1)}
              .Margins(4)}
        .AddTo(MainLayout());
    Form{{Label{&lblService, "lblService", "Service:"}.Buddy(&cboService), Combo{&cboService, "cboService"}.Editable(false)},
         {Label{&lblAcctNo, "lblAcctNo", "A/c No:"}.Buddy(&edtAcctNo),
          Edit{&edtAcctNo, "edtAcctNo"}.MaxLength(AdditionalAccNosForm::AcctNoLength)},
         {Label{&lblUserName, "lblUserName", "User Name:"}.Buddy(&edtUserName),
          Edit{&edtUserName, "edtUserName"}.MaxLength(AdditionalAccNosForm::UserNameLength)},
         {Label{&lblPassword, "lblPassword", "Password: "}.Buddy(&edtPassword),
          Edit{&edtPassword, "edtPassword"}.MaxLength(AdditionalAccNosForm::PasswordLength).Password()}}
        .AddTo(MainLayout());
    // textChanged also fires when a setter fills a box from code, so values put in by the caller
    // update the OK state just as typing does.
    for (QLineEdit* edit : {edtAcctNo, edtUserName, edtPassword})
        ui::Connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOKState(); });
    // The rule names the service too: choosing one after typing the number must enable OK.
    ui::Connect(cboService, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateOKState(); });
}

TfmAdditionalAccNos::~TfmAdditionalAccNos() = default;

TfmBasicDBEditDef TfmAdditionalAccNos::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoAdditionalAccounts>(), IOrvoAdditionalAccount::IID};
}

void TfmAdditionalAccNos::Copy_(const IOrvoPersistentObject& Src)
{
    // A source of another type gets the base copy and nothing more. Otherwise the fields pass
    // through this form's setters, so the password lands in FStoredPassword and not in the visible
    // box.
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoAdditionalAccount*>(&Src))
        CopyOrvoAdditionalAccount(*src, *this);
}

void TfmAdditionalAccNos::InitControls()
{
    TfmBasicDBEdit::InitControls();
    TOrvoServices().GetServices(true, FServices, true, -1);
    // The combo box is filled from FServices, and GetServiceID and SetServiceID use the same list
    // to match entries with IDs. Refill both together, or a choice would yield the wrong ID.
    FServices.AssignTo(*cboService);
}

void TfmAdditionalAccNos::DoDataModeAction()
{
    TfmBasicDBEdit::DoDataModeAction();
    // Runs after the base action so that the OK rule has the last word on the button.
    UpdateOKState();
}

void TfmAdditionalAccNos::UpdateOKState()
{
    // Trimming serves the test alone: with service 5, a number of three blanks keeps OK disabled,
    // while " 12 " enables it and GetAcctNo returns it with its blanks.
    actSave->SetEnabled(GetServiceID() != -1 && !edtAcctNo->text().trimmed().isEmpty());
}

void TfmAdditionalAccNos::Save()
{
    // The command can be reached while disabled (a key, a script): the rule holds here too.
    UpdateOKState();
    if (!actSave->isEnabled())
        return;
    CloseWithResult(ui::ModalResult::mrOk);
}

QString TfmAdditionalAccNos::GetAcctNo() const { return edtAcctNo->text(); }
void TfmAdditionalAccNos::SetAcctNo(const QString& Value) { edtAcctNo->setText(Value); }

int TfmAdditionalAccNos::GetServiceID() const { return fn::IDFromComboBox(cboService, FServices); }
void TfmAdditionalAccNos::SetServiceID(int Value) { fn::SetComboBoxID(cboService, FServices, Value); }

QString TfmAdditionalAccNos::GetPassword() const
{
    // The test does not trim, so a password made of blanks counts as typed and replaces the stored
    // one.
    return edtPassword->text().isEmpty() ? FStoredPassword : edtPassword->text();
}

void TfmAdditionalAccNos::SetPassword(const QString& Value)
{
    // Never shown: the box stays empty and only says that a password is stored.
    FStoredPassword = Value;
    edtPassword->clear();
    // The mask has a fixed length, so it does not give away how long the stored password is.
    edtPassword->setPlaceholderText(Value.isEmpty() ? QString() : QStringLiteral("********"));
}

QString TfmAdditionalAccNos::GetUserName() const { return edtUserName->text(); }
void TfmAdditionalAccNos::SetUserName(const QString& Value) { edtUserName->setText(Value); }

void TfmAdditionalAccNos::showEvent(QShowEvent* Event)
{
    TfmBasicDBEdit::showEvent(Event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. The header is already filled then, so it is not loaded again.
    if (Event->spontaneous())
        return;
    QString acctNo, acctName;
    try {
        if (LoadCustomerHeader)
            LoadCustomerHeader(FCustID, acctNo, acctName);
    } catch (const std::exception& e) {
        // A failed lookup is reported but does not stop the dialog: the header takes whatever the
        // loader had set, and is hidden if that is nothing.
        ShowError(e);
    }
    edtAccountNo->setText(acctNo);
    edtAccountName->setText(acctName);
    pnlTop->setVisible(!acctNo.isEmpty() || !acctName.isEmpty());
}
