/*
 * Holds the address, subject and body fields of a mail and checks the addresses before it is sent.
 * The fields themselves are the only store: the getters read them and the setters write them. The
 * customer ID kept by FillDetails decides whose contacts the recipient picker offers, so it has to
 * be set before the picker is first opened. Validation reports a problem by throwing, after moving
 * the focus to the field concerned.
 */
#include "fm_Email.h"
#include "fm_EmailRecipient.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_EmailUtils.h"
#include "customers/record/un_Customers.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_Layout.h"
#include "shell/users/un_Users.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfmEmail::TfmEmail(QWidget* AOwner) : TfmBasicCustDetail(AOwner) { Build(); }

TfmEmail::TfmEmail(QWidget* AOwner, QWidget* AParent) : TfmBasicCustDetail(AOwner, AParent) { Build(); }

void TfmEmail::Build()
{
    setObjectName(QStringLiteral("fmEmail"));
    setWindowTitle(QStringLiteral("E-mail"));
    resize(560, 380);
    auto pick = [this] { PickRecipients(); };
    using namespace ui::layout;
    Column{Grid{{Button{&btnTo, "btnTo", QStringLiteral("To..."), pick}, Combo{&cbTo, "cbTo"}.Editable().Grow(1)},
                {Button{&btnCc, "btnCc", QStringLiteral("Cc..."), pick}, Combo{&cbCc, "cbCc"}.Editable().Grow(1)},
                {Button{&btnBcc, "btnBcc", QStringLiteral("Bcc..."), pick}, Combo{&cbBcc, "cbBcc"}.Editable().Grow(1)},
                {"Subject:", Edit{&edtSubject, "edtSubject"}}},
           Memo{&memBody, "memBody"}.Setup([](QPlainTextEdit& m) { m.setLineWrapMode(QPlainTextEdit::NoWrap); }).Grow(1)}
        .AttachTo(this);

    // The signed-in user's own address is offered in each list, once.
    if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())) {
        const QString own = user->GetEmailAddress();
        if (!own.isEmpty())
            for (QComboBox* box : {cbTo, cbCc, cbBcc})
                if (box->findText(own) < 0) box->addItem(own);
    }
    // A combo box selects the first item added to it when it was empty. Clearing the index keeps
    // the user's own address a suggestion instead of a preset recipient.
    for (QComboBox* box : {cbTo, cbCc, cbBcc}) box->setCurrentIndex(-1);
}

void TfmEmail::FillDetails(int CustID)
{
    if (CustID == -1) return;
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(CustID);
    // The ID is kept only once the customer has loaded; if Load throws, the former ID stands.
    FCustomerID = CustID;
}

void TfmEmail::PickRecipients()
{
    // The picker is kept for later openings, so it still holds the recipients moved earlier.
    // Cancel leaves the three fields as they were, while OK replaces them, typed addresses
    // included.
    if (!FPicker) FPicker = TfmEmailRecipient::CreateFor(FCustomerID, this);
    if (FPicker->ShowModal() != ui::ModalResult::mrOk) return;
    for (QComboBox* box : {cbTo, cbCc, cbBcc}) box->setEditText(QString());
    SetToAddress(FPicker->ToAddress());
    SetCcAddress(FPicker->CcAddress());
    SetBccAddress(FPicker->BccAddress());
}

void TfmEmail::CheckAddressText(const QString& Addresses, QWidget* Field, const char* Text)
{
    rtl::TStringList parts;
    fn::ConvertStrToList(Addresses, u';', parts);
    // The first bad part ends the check: with a good address, a bad one and a third, the third is
    // not looked at. Focus is set before the throw, so the field is ready when the error has been
    // shown.
    for (int i = 0; i < parts.Count(); ++i)
        if (!IsValidEmail(parts.Strings(i))) {
            Field->setFocus();
            throw EOrvoException(QString::fromLatin1(Text));
        }
}

void TfmEmail::Validate()
{
    // A blank To has its own message, so it is caught before the format checks.
    if (cbTo->currentText().trimmed().isEmpty()) {
        cbTo->setFocus();
        throw EOrvoException(QString::fromLatin1(NoToText));
    }
    CheckAddressText(cbTo->currentText(), cbTo, BadToText);
    CheckAddressText(cbCc->currentText(), cbCc, BadCcText);
    CheckAddressText(cbBcc->currentText(), cbBcc, BadBccText);
}

QString TfmEmail::GetToAddress() const { return cbTo->currentText(); }
void TfmEmail::SetToAddress(const QString& Value) { cbTo->setEditText(Value); }
QString TfmEmail::GetCcAddress() const { return cbCc->currentText(); }
void TfmEmail::SetCcAddress(const QString& Value) { cbCc->setEditText(Value); }
QString TfmEmail::GetBccAddress() const { return cbBcc->currentText(); }
void TfmEmail::SetBccAddress(const QString& Value) { cbBcc->setEditText(Value); }
QString TfmEmail::GetSubject() const { return edtSubject->text(); }
void TfmEmail::SetSubject(const QString& Value) { edtSubject->setText(Value); }

QStringList TfmEmail::GetBodyText() const
{
    // An empty memo has no lines.
    const QString text = memBody->toPlainText();
    // Splitting an empty string would give one empty line. Blank lines inside the text are kept:
    // "a", an empty line and "b" come back as three entries.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// A list holding a single empty string leaves the memo empty and is read back as an empty list.
void TfmEmail::SetBodyText(const QStringList& Value) { memBody->setPlainText(Value.join(u'\n')); }
