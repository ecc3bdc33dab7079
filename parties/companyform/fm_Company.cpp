/*
 * Builds the company edit form, which is itself an IOrvoCompany: its setters fill the controls and
 * its getters read them back, so Copy_ can pour a company into the form like into any other
 * company. Three values live outside the controls, namely the country ID, the reminder line ID and
 * the stored password, and their setters keep the visible text in step. The constructor makes the
 * actions before the layout that binds them, AfterConstruction sets the starting state, and
 * CheckViewPerm then applies the user's permissions. Save compares the two password boxes before
 * the base form saves. Country and SMS line are picked and described through the hooks of
 * TCompanyFormSeams, which are tested before use because they may be unset.
 */
#include "fm_Company.h"
#include "un_CompanyFormSeams.h"
#include "un_FormText.h"
#include "core/domain/un_Exceptions.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QTabWidget>

#include <memory>

namespace {
// The first ID guards saving, the second both the choice of the SMS line and the sight of the
// reminder tab, the third the billing colour.
constexpr int CompanySecurityID = 25;
constexpr int CompanyReminderSecurityID = 271;
constexpr int CompanyDarkColourSecurityID = 519;
// Shown as placeholder text when a password is stored. Its length is fixed, so it tells nothing
// about the length of the password.
const QString CompanyPasswordMask = QStringLiteral("********");

// The colour of a colour value (red in the lowest byte) and back.
rtl::TColor CompanyColourOf(const QColor& Colour)
{
    // Each part is 0 to 255, so the shifted bytes cannot overlap. Grey 128, 128, 128 gives 128 +
    // 32768 + 8388608 = 8421504; red 255 with green 128 gives 255 + 32768 = 33023. The alpha of
    // the colour is dropped.
    return rtl::TColor(Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16));
}

// A "..." button that runs its action and follows its enabled state.
void CompanyBindButton(QToolButton& Button, TSecureAction* Action)
{
    // As the default action it supplies the button's text, tool tip, enabled state and click, so
    // disabling the action for lack of permission disables the button too.
    Button.setDefaultAction(Action);
    // A tool button shows its action's icon text, so this keeps the button at "..." while the
    // action keeps its own longer text, such as "Country: ".
    Action->setIconText(QStringLiteral("..."));
}
} // namespace

// The order matters: the button set-ups inside the layout read the action members, so the actions
// must exist before the layout is built, and the first colour can be set only when the edit and
// its swatch both exist.
TfmCompany::TfmCompany(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCompany"));
    setWindowTitle(QStringLiteral("Company"));
    resize(640, 560);
    actSave->SetSecurityID(CompanySecurityID);
    // Made without a security ID, unlike the SMS line and colour actions, so choosing a country
    // has no permission of its own here.
    actSelectCountry = NewSecureAction(ActionList1, "actSelectCountry", QStringLiteral("Country: "), {}, [this] { SelectCountry(); });
    secaReminderSmsLine = NewSecureAction(ActionList1, "secaReminderSmsLine", QStringLiteral("SMS Line No:"), {},
                                          CompanyReminderSecurityID, [this] { SelectSmsLine(); });
    // Has no handler: it serves as the holder of a permission, which CheckViewPerm asks for to
    // decide whether the reminder tab is shown.
    secaViewBillingReminderManagement =
        NewSecureAction(ActionList1, "secaViewBillingReminderManagement", QString(), {}, CompanyReminderSecurityID);
    secaChangeDarkColour = NewSecureAction(ActionList1, "secaChangeDarkColour", QStringLiteral("Change Dark Colour"),
                                           QStringLiteral("Change billing colour"), CompanyDarkColourSecurityID,
                                           [this] { ChangeBillingColour(); });

    using namespace ui::layout;
    // The nodes take the addresses of the form's control pointers, through which the rest of the
    // class reaches the controls. A control used by a getter or setter below must therefore have
    // its node here.
    Tabs{&pcMain, "pcMain",
         Tab{&tsGeneral, "tsGeneral", "General",
             Form{{"Name:", Edit{&edtCompanyName, "edtCompanyName"}},
                  {"Display As:", Edit{&edtDisplayAs, "edtDisplayAs"}},
                  {"Vat Reg. No:", Edit{&edtVatRegNo, "edtVatRegNo"}},
                  {"Company Reg. No:", Edit{&edtCompanyRegNo, "edtCompanyRegNo"}},
                  {"Short Name: ", Edit{&edtShortDesc, "edtShortDesc"}.MaxLength(20)},
                  {"Website URL:", Edit{&edtWebsiteURL, "edtWebsiteURL"}.MaxLength(1000)},
                  {"Country: ", Row{Edit{&edtCountry, "edtCountry"}.ReadOnly(),
                                    ToolButton{&btnCountry, "btnCountry", "..."}.Setup(
                                        [this](QToolButton& B) { CompanyBindButton(B, actSelectCountry); })}},
                  {Group{&gbxEmail, "gbxEmail", "Email:",
                         Form{{"Billing Return:", Edit{&edtBillingReturnEmailAddr, "edtBillingReturnEmailAddr"}},
                              {"Enquiries:", Edit{&edtEnquiriesEmailAddr, "edtEnquiriesEmailAddr"}},
                              {"Billing From:", Edit{&edtBillingFromEmailAddr, "edtBillingFromEmailAddr"}}}}},
                  {"Tel No: ", Row{Edit{&edtTelNo, "edtTelNo"}.ReadOnly(),
                                   ToolButton{&btnTelNo, "btnTelNo", "...", [this] { EnterTelephoneNumber(); }}}},
                  {Check{&chkHideOfficeDetailInBillingFooter, "chkHideOfficeDetailInBillingFooter",
                         "Hide Office Detail In Billing Footer"}},
                  {Check{&chkHideOfficeStatementMessage, "chkHideOfficeStatementMessage",
                         "Hide Office Statement Message on statements"}},
                  {Check{&chkShowPoweredByLable, "chkShowPoweredByLable", "Show \"Powered By\" Label in billing?"}},
                  {Check{&chkEnabled, "chkEnabled", "Enabled?"}},
                  {Check{&chkAllowCreditCardBilling, "chkAllowCreditCardBilling", "Allow Credit Card Billing?"}},
                  {Check{&chkAllowPrepaymentBilling, "chkAllowPrepaymentBilling", "Allow Prepayment Billing?"}}}},
         Tab{&tsBank, "tsBank", "Bank",
             Form{{"Bank Name:", Edit{&edtBankName, "edtBankName"}.MaxLength(50)},
                  {"Branch Name:", Edit{&edtBankBranchName, "edtBankBranchName"}.MaxLength(50)},
                  {"Branch No:", Edit{&edtBankBranchNo, "edtBankBranchNo"}.MaxLength(20)},
                  {"Account Type:", Edit{&edtBankAcctType, "edtBankAcctType"}.MaxLength(20)},
                  {"A/c No:", Edit{&edtBankAccNo, "edtBankAccNo"}.MaxLength(20)},
                  {"A/c Name:", Edit{&edtBankAccName, "edtBankAccName"}.MaxLength(50)},
                  {"Bank Logo Name: ", Edit{&edtBankLogoName, "edtBankLogoName"}.MaxLength(20)},
                  {"Bank Desposit SlipInfo", Memo{&memBankDespositSlipInfo, "memBankDespositSlipInfo"}.Hint(
                                                 "Additional lines to be displayed  on the bank deposit slip")}}},
         Tab{&tsPostalAddress, "tsPostalAddress", "Postal Address", Memo{&memPostalAddress, "memPostalAddress"}},
         Tab{&tsPhysicalAddress, "tsPhysicalAddress", "Physical Address", Memo{&memPhysicalAddress, "memPhysicalAddress"}},
         Tab{&tsStatementMessage, "tsStatementMessage", "Statement Message", Memo{&memStatementMsg, "memStatementMsg"}},
         Tab{&tsBillingReminder, "tsBillingReminder", "Billing Reminder Management",
             Form{{"Balance under which reminders not to be sent: ",
                   Edit{&edtBillingReminderMinBalance, "edtBillingReminderMinBalance"}.Setup(
                       [](QLineEdit& E) { E.setText(QStringLiteral("0.00")); })},
                  {"SMS Line No:",
                   Row{Edit{&edtSmsLine, "edtSmsLine"}.ReadOnly(),
                       ToolButton{&btnSmsLine, "btnSmsLine", "..."}.Setup(
                           [this](QToolButton& B) { CompanyBindButton(B, secaReminderSmsLine); }),
                       ToolButton{&btnClearSmsLine, "btnClearSmsLine", "X", [this] { ClearSmsLine(); }}}},
                  {"Do not send:", Row{Check{&chkDoNotSendCurrent, "chkDoNotSendCurrent", "Current Balance"},
                                       Check{&chkDoNotSend30Days, "chkDoNotSend30Days", ">= 30 Days Balance"}, Stretch()}},
                  {"Password: ", Row{Edit{&edtPassword, "edtPassword"}.Password(),
                                     ToolButton{&btnClearPassword, "btnClearPassword", "X", [this] { ClearPassword(); }}.Hint(
                                         "Remove the stored password")}},
                  {"Retype Password: ", Edit{&edtRetypePassword, "edtRetypePassword"}.Password()}}},
         Tab{&tsAdditionalMessage, "tsAdditionalMessage", "Additional Invoice and statement message",
             Column{Label{&lblAdditionalMessage, "lblAdditionalMessage",
                          "If this message is not blank, it will be displayed  in bold italic font, inside a rectangle, "
                          "near the end of Invoices and Statements."}
                        .Setup([](QLabel& L) { L.setWordWrap(true); }),
                    Memo{&memAdditionalMessage, "memAdditionalMessage"}}},
         Tab{&tsBillingReportFormat, "tsBillingReportFormat", "Billing Report Format",
             Form{{"Logo Name:", Edit{&edtLogoName, "edtLogoName"}.MaxLength(50)},
                  {"Footer Logo Name:", Edit{&edtFooterLogoName, "edtFooterLogoName"}.MaxLength(50)},
                  {"Billing Colour:",
                   Row{Edit{&edtBillingColour, "edtBillingColour"}
                           .Hint("Double click to change")
                           .Setup([this](QLineEdit& E) {
                               // Limits typing to whole numbers. It does not act on setText and
                               // lets unfinished input such as an empty box or a lone "-" stand,
                               // so GetBillingDarkColour must cope with those. The edit is the
                               // validator's parent and deletes it.
                               E.setValidator(new QIntValidator(&E));
                               // Needed for the double click promised in the hint: QLineEdit has
                               // no signal for it, so eventFilter catches it.
                               E.installEventFilter(this);
                               // Typing, loading and the colour dialog all end in a text change,
                               // so this one connection keeps the swatch right for the three of
                               // them.
                               ui::Connect(&E, &QLineEdit::textChanged, this, [this] { ShowBillingColour(); });
                           }),
                       Widget{&shpBillingColour, "shpBillingColour"}.Setup([](QFrame& F) {
                           F.setFrameShape(QFrame::Box);
                           // ShowBillingColour paints through the palette's Window colour, which a
                           // plain frame fills in reliably only with this switched on.
                           F.setAutoFillBackground(true);
                           F.setFixedSize(40, 20);
                       }),
                       ToolButton{&btnBillingColour, "btnBillingColour", "..."}.Setup(
                           [this](QToolButton& B) { CompanyBindButton(B, secaChangeDarkColour); })}},
                  {Check{&chkBillingSuppressDepositSlip, "chkBillingSuppressDepositSlip", "Suppress deposit slip from statements "}},
                  {Check{&chkLowerFooterLogo, "chkLowerFooterLogo", "Align Footer Logo to bottom?"}}}}}
        .AddTo(MainLayout());

    // Must follow the build, since the text change from empty to "0" calls ShowBillingColour,
    // which uses the swatch. It gives the form a valid number and a black swatch from the start.
    SetBillingDarkColour(0);
}

// Sets the state of an empty form. The permission check comes last, so that it has the final word
// on the reminder tab hidden here.
void TfmCompany::AfterConstruction()
{
    TfmBasicDBEdit::AfterConstruction();
    // A company entered from scratch is enabled unless the user clears the box; copying a company
    // in replaces the tick with that company's own flag.
    chkEnabled->setChecked(true);
    pcMain->setTabVisible(pcMain->indexOf(tsBillingReminder), false);
    // Written straight to the field, with the text cleared beside it, because the setter returns
    // at once when the value is already -1 and would then leave the text alone.
    FBillingReminderLineID = -1;
    edtSmsLine->clear();
    btnClearPassword->setEnabled(false);
    pcMain->setCurrentWidget(tsGeneral);
    CheckViewPerm();
}

// Ties the form to TOrvoCompanies as its data interface and to IOrvoCompany as the kind of object
// it edits.
TfmBasicDBEditDef TfmCompany::GetDefinition() const { return {DataInterfaceClassOf<TOrvoCompanies>(), IOrvoCompany::IID}; }

// A source that is not a company gets only the base part copied and raises nothing here, unlike
// the in-memory company, which raises a cast error.
void TfmCompany::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoCompany*>(&Src))
        CopyOrvoCompany(*src, *this);
}

// May run again at a later time: it works from the current permissions and can show the tab as
// well as hide it.
void TfmCompany::CheckViewPerm()
{
    TfmBasicDBEdit::CheckViewPerm();
    const int reminderTab = pcMain->indexOf(tsBillingReminder);
    const bool showReminders = secaViewBillingReminderManagement->GetAllowEnabled();
    // Moves to the General tab before the reminder tab is hidden, so that the page shown next is
    // chosen here and not by the tab widget.
    if (!showReminders && pcMain->currentIndex() == reminderTab)
        pcMain->setCurrentWidget(tsGeneral);
    pcMain->setTabVisible(reminderTab, showReminders);
    // Without the permission the colour changes neither by typing nor through the dialog.
    edtBillingColour->setEnabled(secaChangeDarkColour->GetAllowEnabled());
}

// The comparison comes first, so a mismatch stops everything before the base form saves. Two empty
// boxes are equal and pass, which leaves a stored password in place; "abc" against an empty second
// box raises.
void TfmCompany::Save()
{
    if (edtPassword->text() != edtRetypePassword->text())
        throw EOrvoException(QStringLiteral("Passwords don't match"));
    TfmBasicDBEdit::Save();
    // Reached only when the base save did not raise. It drops the shared company-office lists,
    // which could otherwise still show the company as it was before the save.
    TOrvoCompanyOfficeMatrix::FreeGlobalLists();
}

bool TfmCompany::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == edtBillingColour && Event->type() == QEvent::MouseButtonDblClick) {
            // The dialog only while the field and the command are usable.
            if (edtBillingColour->isEnabled() && secaChangeDarkColour->isEnabled())
                secaChangeDarkColour->Execute();
            // The double click counts as handled even when the colour may not be changed, so the
            // edit never gets it and does not select a word.
            return true;
        }
        // Other events, and events of other watched objects, must go on to the base form, which
        // may have filters of its own.
        return TfmBasicDBEdit::eventFilter(Watched, Event);
    });
}

void TfmCompany::SelectCountry()
{
    // Starts as the present country, so the picker receives it. The form changes only when the
    // picker returns true; SetCountryID then fetches the text, and picking the same country again
    // does nothing.
    int countryID = FCountryID;
    if (TCompanyFormSeams::PickCountry && TCompanyFormSeams::PickCountry(countryID))
        SetCountryID(countryID);
}

void TfmCompany::SelectSmsLine()
{
    // Starts at -1, so the picker is not told the present line. When the hook is unset or returns
    // false, the old line and its text stay.
    int lineID = -1;
    QString lineNo, service;
    if (!TCompanyFormSeams::PickReminderLine || !TCompanyFormSeams::PickReminderLine(lineID, lineNo, service))
        return;
    // The picker has already delivered the number and service, so field and text are set directly
    // and the lookup in SetBillingReminderLineID is spared. The text must keep the same pattern as
    // there: "1234" and "Alerts" give "1234 (Alerts)".
    FBillingReminderLineID = lineID;
    edtSmsLine->setText(QStringLiteral("%1 (%2)").arg(lineNo, service));
}

// With -1 the setter skips the lookup and empties the text; if no line was set, it returns at
// once.
void TfmCompany::ClearSmsLine() { SetBillingReminderLineID(-1); }

// Empty boxes keep a stored password; this removes it, saved with the company.
void TfmCompany::ClearPassword() { SetBillingReminderPassword(QString()); }

void TfmCompany::EnterTelephoneNumber()
{
    // The dialog belongs to this method and is destroyed on return, so the number is read while it
    // still exists. On any result but OK the old number stays. As the edit is read-only, this is
    // how a user changes the number.
    std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>());
    if (ui::ShowModal(*entry) == ui::ModalResult::mrOk)
        edtTelNo->setText(entry->GetTelNo());
}

void TfmCompany::ChangeBillingColour()
{
    // Opens on the colour now in the edit. On OK the new value goes through the setter, so the
    // number and the swatch change together; cancelling leaves both.
    QColorDialog dialog(ui::ToQColor(GetBillingDarkColour()), this);
    if (ui::ShowModal(dialog) == ui::ModalResult::mrOk)
        SetBillingDarkColour(CompanyColourOf(dialog.currentColor()));
}

void TfmCompany::ShowBillingColour()
{
    // Works on a copy of the swatch's palette, so its other colours survive when the changed
    // palette is put back.
    QPalette palette = shpBillingColour->palette();
    palette.setColor(QPalette::Window, ui::ToQColor(GetBillingDarkColour()));
    shpBillingColour->setPalette(palette);
}

// ---- the properties over the controls

QString TfmCompany::GetBankAccName() const { return edtBankAccName->text(); }
// From here on most pairs pass text or ticks straight through. Nothing is trimmed or checked
// unless the getter does so itself, so what is on screen is what a save reads.
void TfmCompany::SetBankAccName(const QString& Value) { edtBankAccName->setText(Value); }
QString TfmCompany::GetBankAccNo() const { return edtBankAccNo->text(); }
void TfmCompany::SetBankAccNo(const QString& Value) { edtBankAccNo->setText(Value); }
QString TfmCompany::GetBankAcctType() const { return edtBankAcctType->text(); }
void TfmCompany::SetBankAcctType(const QString& Value) { edtBankAcctType->setText(Value); }
QString TfmCompany::GetBankBranchName() const { return edtBankBranchName->text(); }
void TfmCompany::SetBankBranchName(const QString& Value) { edtBankBranchName->setText(Value); }
QString TfmCompany::GetBankBranchNo() const { return edtBankBranchNo->text(); }
void TfmCompany::SetBankBranchNo(const QString& Value) { edtBankBranchNo->setText(Value); }
QString TfmCompany::GetBankName() const { return edtBankName->text(); }
void TfmCompany::SetBankName(const QString& Value) { edtBankName->setText(Value); }

// The same ID returns before the lookup, so no description is fetched twice. -1 stands for no
// country and empties the text. With no description hook the ID is still taken over, with an empty
// text beside it.
void TfmCompany::SetCountryID(int Value)
{
    if (Value == FCountryID)
        return;
    // Loaded first: an unknown country leaves the form as it was.
    const QString description =
        Value != -1 && TCompanyFormSeams::CountryDescription ? TCompanyFormSeams::CountryDescription(Value) : QString();
    FCountryID = Value;
    edtCountry->setText(description);
}

QString TfmCompany::GetDisplayAs() const { return edtDisplayAs->text(); }
void TfmCompany::SetDisplayAs(const QString& Value) { edtDisplayAs->setText(Value); }
QString TfmCompany::GetFooterLogoName() const { return edtFooterLogoName->text(); }
void TfmCompany::SetFooterLogoName(const QString& Value) { edtFooterLogoName->setText(Value); }
QString TfmCompany::GetLogoName() const { return edtLogoName->text(); }
void TfmCompany::SetLogoName(const QString& Value) { edtLogoName->setText(Value); }
QString TfmCompany::GetCompanyName() const { return edtCompanyName->text(); }
void TfmCompany::SetCompanyName(const QString& Value) { edtCompanyName->setText(Value); }
// Multi-line boxes go through the CR LF helpers in both directions, because the interface promises
// CR LF between address lines and a reader may split on it.
QString TfmCompany::GetPostalAddress() const { return MemoTextCrLf(*memPostalAddress); }
void TfmCompany::SetPostalAddress(const QString& Value) { SetMemoTextCrLf(*memPostalAddress, Value); }
// Not trimmed, unlike the additional message below, so blank lines at its ends are kept.
QString TfmCompany::GetStatementMsg() const { return MemoTextCrLf(*memStatementMsg); }
void TfmCompany::SetStatementMsg(const QString& Value) { SetMemoTextCrLf(*memStatementMsg, Value); }
QString TfmCompany::GetVatRegNo() const { return edtVatRegNo->text(); }
void TfmCompany::SetVatRegNo(const QString& Value) { edtVatRegNo->setText(Value); }
QString TfmCompany::GetBankLogoName() const { return edtBankLogoName->text(); }
void TfmCompany::SetBankLogoName(const QString& Value) { edtBankLogoName->setText(Value); }
QString TfmCompany::GetBankDespositSlipInfo() const { return MemoTextCrLf(*memBankDespositSlipInfo); }
void TfmCompany::SetBankDespositSlipInfo(const QString& Value) { SetMemoTextCrLf(*memBankDespositSlipInfo, Value); }
QString TfmCompany::GetBillingReturnEmailAddr() const { return edtBillingReturnEmailAddr->text(); }
void TfmCompany::SetBillingReturnEmailAddr(const QString& Value) { edtBillingReturnEmailAddr->setText(Value); }
QString TfmCompany::GetEnquiriesEmailAddr() const { return edtEnquiriesEmailAddr->text(); }
void TfmCompany::SetEnquiriesEmailAddr(const QString& Value) { edtEnquiriesEmailAddr->setText(Value); }
QString TfmCompany::GetTelephoneNumber() const { return edtTelNo->text(); }
void TfmCompany::SetTelephoneNumber(const QString& Value) { edtTelNo->setText(Value); }
QString TfmCompany::GetPhysicalAddress() const { return MemoTextCrLf(*memPhysicalAddress); }
void TfmCompany::SetPhysicalAddress(const QString& Value) { SetMemoTextCrLf(*memPhysicalAddress, Value); }
QString TfmCompany::GetBillingFromEmailAddr() const { return edtBillingFromEmailAddr->text(); }
void TfmCompany::SetBillingFromEmailAddr(const QString& Value) { edtBillingFromEmailAddr->setText(Value); }

rtl::Currency TfmCompany::GetBillingReminderMinBalance() const
{
    // Not a number raises the conversion error and the save stops.
    return AmountFromText(edtBillingReminderMinBalance->text());
}

void TfmCompany::SetBillingReminderMinBalance(rtl::Currency Value)
{
    // The amount is shown with two decimals, so 12.5 appears as "12.50". The getter reads this
    // text back, so the form holds no finer amount than the one shown.
    edtBillingReminderMinBalance->setText(rtl::FormatCurr(QStringLiteral("0.00"), Value));
}

bool TfmCompany::GetBillingReminderDoNotSendCurrent() const { return chkDoNotSendCurrent->isChecked(); }
void TfmCompany::SetBillingReminderDoNotSendCurrent(bool Value) { chkDoNotSendCurrent->setChecked(Value); }
bool TfmCompany::GetBillingReminderDoNotSend30DaysAndOver() const { return chkDoNotSend30Days->isChecked(); }
void TfmCompany::SetBillingReminderDoNotSend30DaysAndOver(bool Value) { chkDoNotSend30Days->setChecked(Value); }

// Follows the same order as SetCountryID: the lookup runs before the field and text are touched,
// so if it raises, the old line and its description still belong together.
void TfmCompany::SetBillingReminderLineID(int Value)
{
    if (Value == FBillingReminderLineID)
        return;
    QString text;
    // For -1, or with no lookup hook, the text stays empty, and the assignment at the end clears
    // the box.
    if (Value != -1 && TCompanyFormSeams::LineNoAndService) {
        QString lineNo, service;
        TCompanyFormSeams::LineNoAndService(Value, lineNo, service);
        text = QStringLiteral("%1 (%2)").arg(lineNo, service);
    }
    FBillingReminderLineID = Value;
    edtSmsLine->setText(text);
}

// A typed password wins; an empty box means "unchanged". With "abc" stored, an empty box gives
// "abc" and typing "xyz" gives "xyz". Only the first box is read, which is enough because Save has
// compared it with the second.
QString TfmCompany::GetBillingReminderPassword() const
{
    return edtPassword->text().isEmpty() ? FStoredPassword : edtPassword->text();
}

// Both boxes are emptied, so a password typed for one company cannot carry over when another is
// copied in. An empty value removes the stored password, which is how ClearPassword works.
void TfmCompany::SetBillingReminderPassword(const QString& Value)
{
    FStoredPassword = Value;
    edtPassword->clear();
    edtRetypePassword->clear();
    // The mask has to be a placeholder: as real text it would make the box non-empty, and the
    // getter would return the asterisks as a new password.
    edtPassword->setPlaceholderText(Value.isEmpty() ? QString() : CompanyPasswordMask);
    // The button follows the stored password, not the typed text, so it stays disabled while a
    // first password is being entered.
    btnClearPassword->setEnabled(!Value.isEmpty());
}

// Spaces at the ends are cut on reading, so " 123 " is saved as "123", while the box keeps showing
// what was typed.
QString TfmCompany::GetCompanyRegNo() const { return edtCompanyRegNo->text().trimmed(); }
void TfmCompany::SetCompanyRegNo(const QString& Value) { edtCompanyRegNo->setText(Value); }
// Trimming turns a message of spaces and line breaks into an empty one. That matters because, as
// the label on its tab says, a message that is not blank is printed in a box of its own.
QString TfmCompany::GetAdditionalStatementAndInvoiceMessage() const { return MemoTextCrLf(*memAdditionalMessage).trimmed(); }
void TfmCompany::SetAdditionalStatementAndInvoiceMessage(const QString& Value) { SetMemoTextCrLf(*memAdditionalMessage, Value); }
// Trimmed on reading, so a short name of nothing but spaces counts as empty.
QString TfmCompany::getShortDesc() const { return edtShortDesc->text().trimmed(); }
void TfmCompany::setShortDesc(const QString& Value) { edtShortDesc->setText(Value); }
bool TfmCompany::GetBillingSuppressDepositSlip() const { return chkBillingSuppressDepositSlip->isChecked(); }
void TfmCompany::SetBillingSuppressDepositSlip(bool Value) { chkBillingSuppressDepositSlip->setChecked(Value); }
bool TfmCompany::GetHideOfficeDetailInBillingFooter() const { return chkHideOfficeDetailInBillingFooter->isChecked(); }
void TfmCompany::SetHideOfficeDetailInBillingFooter(bool Value) { chkHideOfficeDetailInBillingFooter->setChecked(Value); }
bool TfmCompany::GetHideOfficeStatementMessage() const { return chkHideOfficeStatementMessage->isChecked(); }
void TfmCompany::SetHideOfficeStatementMessage(bool Value) { chkHideOfficeStatementMessage->setChecked(Value); }
QString TfmCompany::GetWebsiteURL() const { return edtWebsiteURL->text(); }
void TfmCompany::SetWebsiteURL(const QString& Value) { edtWebsiteURL->setText(Value); }
// toInt gives 0 for an empty box, a lone "-" or a number too large for an int, so a half-typed
// colour reads as black and raises nothing.
rtl::TColor TfmCompany::GetBillingDarkColour() const { return edtBillingColour->text().toInt(); }
// Written as a decimal number, so pure red is "255". The text change repaints the swatch; setting
// the value already shown sends no signal and needs no repaint.
void TfmCompany::SetBillingDarkColour(rtl::TColor Value) { edtBillingColour->setText(QString::number(Value)); }
bool TfmCompany::GetShowPoweredByLable() const { return chkShowPoweredByLable->isChecked(); }
void TfmCompany::SetShowPoweredByLable(bool Value) { chkShowPoweredByLable->setChecked(Value); }
bool TfmCompany::GetIsEnabled() const { return chkEnabled->isChecked(); }
void TfmCompany::SetIsEnabled(bool Value) { chkEnabled->setChecked(Value); }
bool TfmCompany::GetAllowCreditCardBilling() const { return chkAllowCreditCardBilling->isChecked(); }
void TfmCompany::SetAllowCreditCardBilling(bool Value) { chkAllowCreditCardBilling->setChecked(Value); }
bool TfmCompany::GetAllowPrepaymentBilling() const { return chkAllowPrepaymentBilling->isChecked(); }
void TfmCompany::SetAllowPrepaymentBilling(bool Value) { chkAllowPrepaymentBilling->setChecked(Value); }
bool TfmCompany::GetLowerFooterLogo() const { return chkLowerFooterLogo->isChecked(); }
void TfmCompany::SetLowerFooterLogo(bool Value) { chkLowerFooterLogo->setChecked(Value); }
