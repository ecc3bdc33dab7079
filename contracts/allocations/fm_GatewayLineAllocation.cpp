/*
 * Extends the line allocation dialog with the account details that go to the SMS gateway. Setting
 * the OUT service reloads the form from the working lease: that reads the service's password rules
 * and then either generates a password or leaves the two fields for typing. Setting the customer
 * fills in name, e-mail and cell number for an unsaved allocation. SaveToContractLease copies the
 * fields into the lease and ValidateContractLease checks the gateway values there, so saving has
 * to come first.
 */
#include "fm_GatewayLineAllocation.h"
#include "catalogue/services/un_VanillaServiceLite.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "customers/front/un_OrvoCustomers.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int CellTelephoneTypeID = 5;
// Bounds what a hostile pattern or address can cost the matcher.
const QString PatternLimits = QStringLiteral("(*LIMIT_MATCH=100000)(*LIMIT_DEPTH=1000)");

} // namespace

TfmGatewayLineAllocation::TfmGatewayLineAllocation(QWidget* AOwner) : TfmLineAllocation(AOwner)
{
    setObjectName(QStringLiteral("fmGatewayLineAllocation"));
    setWindowTitle(QStringLiteral("Line Allocation (SMS Gateway)"));
    // The action has to exist before the layout below, whose setup callback hands it to the cell
    // number box.
    actChooseCellNo = NewSecureAction(ActionList1, "actChooseCellNo", QStringLiteral("..."), {}, [this] { ChooseCellNo(); });

    using namespace ui::layout;
    Column{Label{&lblNote, "lblNote",
                 "The fields below are not stored in this system: they are exported to the SMS gateway."},
           Form{{"Password:", Edit{&edtPassword, "edtPassword"}},
                {Label{&lblConfirmPassword, "lblConfirmPassword", "Confirm Password:"},
                 Edit{&edtConfirmPassword, "edtConfirmPassword"}},
                {Check{&chkRevealPassword, "chkRevealPassword", "Reveal password"}},
                {Check{&cbPrepaid, "cbPrepaid", "Prepaid?"}},
                {"Credit Amount:", Edit{&edtCreditAmount, "edtCreditAmount"}},
                {"Name:", Edit{&edtName, "edtName"}},
                {Widget{&lebCellNo, "lebCellNo"}.Setup([this](TkvxLabelEditButtonXID& Box) {
                    Box.LabelControl().SetCaption(QStringLiteral("Cell No.: "));
                    Box.SetAction(actChooseCellNo);
                })},
                {"Email:", Combo{&cboEmailAddr, "cboEmailAddr"}}}}
        .AddTo(MainLayout());
    QFont bold = lblNote->font();
    bold.setBold(true);
    lblNote->setFont(bold);
    lblNote->setWordWrap(true);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtConfirmPassword->setEchoMode(QLineEdit::Password);
    // Stays hidden until ShowPasswordMode has decided how the password fields are used.
    chkRevealPassword->setVisible(false);
    cbPrepaid->setEnabled(false);
    edtCreditAmount->setText(QStringLiteral("0.00"));
    edtCreditAmount->setAlignment(Qt::AlignRight);
    edtCreditAmount->setEnabled(false);
    // Unlike the line number, the cell number may be typed as well as picked.
    lebCellNo->EditControl().SetReadOnly(false);
    // Free typing needs an editable combo box, and so does setEditText, which has no effect on a
    // fixed one.
    cboEmailAddr->setEditable(true);
    ui::Connect(chkRevealPassword, &QCheckBox::toggled, this, [this](bool On) { RevealPassword(On); });
    ui::Connect(cbPrepaid, &QCheckBox::clicked, this, [this] { ApplyLeaseEditability(); });
}

// The concrete type matters: the static_casts in this class are not checked at run time and rely
// on the lease being of this type.
std::unique_ptr<TOrvoContractLease> TfmGatewayLineAllocation::CreateContractLease() const
{
    return std::make_unique<TOrvoGatewayLineAllocation>();
}

// Resets the rules before loading, so that without an OUT service (ID 0 or less) those of an
// earlier one do not linger. ShowPasswordMode and ValidateContractLease work from the fields set
// here.
void TfmGatewayLineAllocation::ReadPasswordOptions()
{
    FAutoPassword = false;
    FPasswordTypeID = 0;
    FPasswordMinLength = 0;
    FPasswordMaxLength = 0;
    if (GetOutServiceID() > 0) {
        TOrvoVanillaServiceLite service;
        service.Load(GetOutServiceID());
        const IServicePasswordOptions& options = service.GetServicePasswordOptions();
        FAutoPassword = options.GetAutoPassword();
        FPasswordTypeID = options.GetPasswordType();
        FPasswordMinLength = options.GetPasswordMinLength();
        FPasswordMaxLength = options.GetPasswordMaxLength();
    }
    // A maximum of 0 sets no limit of its own, and the fields get 32767, the default of a
    // QLineEdit. With a maximum of 12, typing stops at 12 characters.
    const int editLength = FPasswordMaxLength > 0 ? FPasswordMaxLength : 32767;
    edtPassword->setMaxLength(editLength);
    edtConfirmPassword->setMaxLength(editLength);
}

void TfmGatewayLineAllocation::LoadFromContractLease(TOrvoContractLease& Lease)
{
    TfmLineAllocation::LoadFromContractLease(Lease);
    // For a new allocation these texts are left alone, so changing the OUT service does not wipe
    // what SetCustID or the user filled in.
    if (Lease.GetIsSaved()) {
        edtName->clear();
        lebCellNo->EditControl().SetText(QString());
        cboEmailAddr->setEditText(QString());
    }
    ApplyLeaseEditability();
    WorkingGatewayAllocation().SetOutServiceID(GetOutServiceID());
    // Has to run before ShowPasswordMode, which generates from these options. ShowPasswordMode
    // also settles the read-only state, since ApplyLeaseEditability above still worked with the
    // previous FAutoPassword.
    ReadPasswordOptions();
    ShowPasswordMode(FAutoPassword && !Lease.GetIsSaved());
}

// Overwrites both password fields on each call, with a fresh random password or with nothing, so
// reloading the form discards what was there. Both get the same text because SaveToContractLease
// reads the confirmation field even while it is hidden.
void TfmGatewayLineAllocation::ShowPasswordMode(bool Generated)
{
    const QString password = Generated ? fn::RandomPassword(FPasswordTypeID, FPasswordMaxLength) : QString();
    edtPassword->setText(password);
    edtConfirmPassword->setText(password);
    edtPassword->setReadOnly(Generated || WorkingLease().GetIsSaved());
    lblConfirmPassword->setVisible(!Generated);
    edtConfirmPassword->setVisible(!Generated);
    chkRevealPassword->setVisible(true);
}

// Changes just the display; text() returns the real password in either mode.
void TfmGatewayLineAllocation::RevealPassword(bool Reveal)
{
    const QLineEdit::EchoMode mode = Reveal ? QLineEdit::Normal : QLineEdit::Password;
    edtPassword->setEchoMode(mode);
    edtConfirmPassword->setEchoMode(mode);
}

// The reload at the end applies the new service, by way of LoadFromContractLease. It reads the
// working lease, so a line that was picked but not yet saved to the lease gives way to the lease's
// own.
void TfmGatewayLineAllocation::SetOutServiceID(int Value)
{
    TfmLineAllocation::SetOutServiceID(Value);
    WorkingGatewayAllocation().SetOutServiceID(Value);
    LoadFromContractLease(WorkingLease());
}

void TfmGatewayLineAllocation::ApplyLeaseEditability()
{
    TfmLineAllocation::ApplyLeaseEditability();
    const bool editable = !WorkingLease().GetIsSaved();
    fn::EnableControls({edtPassword, edtConfirmPassword, edtName, lebCellNo, cboEmailAddr}, editable);
    // Read-only, not disabled: a generated password can still be selected and copied once it is
    // revealed.
    if (editable && FAutoPassword)
        edtPassword->setReadOnly(true);
    cbPrepaid->setEnabled(false);
    edtCreditAmount->setEnabled(false);
}

// Prefills the fields from the customer's account name and first main contact. The three texts are
// written even when nothing was found, so a customer without a contact, or an ID of 0 or less,
// clears what an earlier customer left.
void TfmGatewayLineAllocation::SetCustID(int Value)
{
    TfmLineAllocation::SetCustID(Value);
    if (WorkingLease().GetIsSaved())
        return;
    QString name, email, cellNo;
    if (Value > 0) {
        QString acctNo;
        TOrvoCustomers().GetAcctNoAcctName(Value, acctNo, name);
        const int contactID = TOrvoCustContacts().GetFirstMainContactForCust(Value);
        if (contactID > 0) {
            auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
            person->Load(contactID);
            email = person->GetEMailAddr();
            const IListPtr numbers = person->GetTelephoneNos();
            // Takes the first cell number that has text. A blank cell entry does not end the
            // search: with items of type 3, 5 (blank) and 5 (filled), the third one wins.
            for (int i = 0; i < numbers->Count() && cellNo.isEmpty(); ++i) {
                auto number = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(numbers->Item(i));
                if (number && number->GetTelephoneTypeID() == CellTelephoneTypeID)
                    cellNo = number->GetNumber();
            }
        }
    }
    edtName->setText(name);
    cboEmailAddr->setEditText(email);
    lebCellNo->EditControl().SetText(cellNo);
}

void TfmGatewayLineAllocation::SaveToContractLease(TOrvoContractLease& Lease)
{
    TfmLineAllocation::SaveToContractLease(Lease);
    auto& allocation = static_cast<TOrvoGatewayLineAllocation&>(Lease);
    allocation.SetPassword(edtPassword->text());
    allocation.SetConfirmPassword(edtConfirmPassword->text());
    allocation.SetPrepaid(cbPrepaid->isChecked());
    allocation.SetName(edtName->text());
    allocation.SetCellNo(lebCellNo->EditControl().GetText());
    allocation.SetEmailAddr(cboEmailAddr->currentText());
}

// Throws at the first broken rule, so the user sees one message at a time. A saved allocation
// stops after the base checks, because its gateway fields are shown blank and would fail the rest.
void TfmGatewayLineAllocation::ValidateContractLease(TOrvoContractLease& Lease)
{
    TfmLineAllocation::ValidateContractLease(Lease);
    if (Lease.GetIsSaved())
        return;
    auto& allocation = static_cast<TOrvoGatewayLineAllocation&>(Lease);
    // A generated password is its own confirmation.
    const QString confirmation = FAutoPassword ? allocation.GetPassword() : allocation.GetConfirmPassword();
    const QString refusal = fn::CheckPassword(allocation.GetPassword(), confirmation, FPasswordTypeID,
                                              std::uint8_t(FPasswordMinLength), std::uint8_t(FPasswordMaxLength));
    if (!refusal.isEmpty())
        throw EOrvoException(refusal);
    if (!IsValidEmailAddress(allocation.GetEmailAddr()))
        throw EOrvoException(QStringLiteral("Please enter a valid email address."));
    if (allocation.GetName().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Please enter a name."));
    if (allocation.GetCellNo().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Please enter a cell no."));
    // Comes last, so registration is looked up just for details that passed the tests above.
    if (CheckEmailRegistered)
        CheckEmailRegistered(allocation.GetEmailAddr());
    else
        TZavSmsHelper::CheckAlreadyRegistered(allocation.GetEmailAddr());
}

void TfmGatewayLineAllocation::ChooseCellNo()
{
    // The entry dialog starts from the current text and is freed on return; cancelling leaves the
    // number as it was.
    std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>());
    entry->SetTelNo(lebCellNo->EditControl().GetText());
    if (ui::ShowModal(*entry) == ui::ModalResult::mrOk)
        lebCellNo->EditControl().SetText(entry->GetTelNo());
}

QRegularExpression TfmGatewayLineAllocation::CompileEmailPattern(const QString& Setting)
{
    // The limits go in front because PCRE accepts such settings only at the very start of a
    // pattern. optimize() compiles at once instead of waiting for the first matches.
    const auto compile = [](const QString& Pattern) {
        QRegularExpression pattern(PatternLimits + Pattern, QRegularExpression::CaseInsensitiveOption);
        pattern.optimize();
        return pattern;
    };
    if (!Setting.trimmed().isEmpty()) {
        // isValid() catches a setting such as "([a-z]+", whose unclosed group would otherwise make
        // every address fail to match.
        QRegularExpression fromSetting = compile(Setting);
        if (fromSetting.isValid())
            return fromSetting;
    }
    return compile(QString::fromLatin1(DefaultEmailPattern));
}

const QRegularExpression& TfmGatewayLineAllocation::EmailPattern()
{
    // Initialised once, on the first call, so a later change to the setting takes effect after a
    // restart.
    static const QRegularExpression pattern =
        CompileEmailPattern(TOrvoDefaults().TextDefault(QStringLiteral("C_PerlRegEx_EmailAddress")));
    return pattern;
}

// The length test comes first: 254 characters reach the matcher, 255 do not. match() searches
// anywhere in the text, so a pattern has to carry its own ^ and $, as the default does, to cover
// the whole address.
bool TfmGatewayLineAllocation::IsValidEmailAddress(const QString& Address, const QRegularExpression& Pattern)
{
    if (Address.isEmpty() || Address.size() > MaxEmailLength)
        return false;
    // A match that runs into a limit fails, and the address is refused.
    return Pattern.match(Address).hasMatch();
}
