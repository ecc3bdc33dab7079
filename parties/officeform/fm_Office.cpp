/*
 * Builds the office editor and presents its controls as the properties of an IOrvoOffice, so the
 * edit boxes, memos and company list are themselves the storage for what is being edited. Copy_
 * fills the controls through the setters, and a reader of the form gets their current contents
 * through the getters. Two values cannot be read back from text and are held in fields: the stock
 * account's customer ID and, while there is no picker, the bank account type. The picker, the
 * account's name and the account selection come through the TOfficeFormSeams hooks, each tested
 * before it is called.
 */
#include "fm_Office.h"
#include "un_OfficeFormSeams.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/companyform/un_FormText.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectFromComboBox.h"
#include "platform/ui/ui_Boundary.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>


namespace {
constexpr int OfficeSecurityID = 72;
const QString OfficeNotSelected = QStringLiteral("<not selected>");

// Drops the typed characters a field does not take. The editing keys (copy,
// backspace, paste, cut) always pass; keys that type nothing and the keys a
// dialog acts on (Enter, Tab, Escape) pass too.
class TOfficeKeyFilter : public QObject {
public:
    TOfficeKeyFilter(QObject* Parent, QString Allowed) : QObject(Parent), FAllowed(std::move(Allowed)) {}

    // Returning true swallows the key press before the edit sees it; returning false lets the edit
    // handle it as usual. Only key presses are judged, so text that arrives by setText or by a
    // paste is not checked here.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Event->type() != QEvent::KeyPress)
                return QObject::eventFilter(Watched, Event);
            const QString text = static_cast<QKeyEvent*>(Event)->text();
            // Arrow and function keys carry an empty text, so they leave here; a key event that
            // carries several characters at once passes as well.
            if (text.size() != 1)
                return false;
            const QChar ch = text.front();
            // These are the control codes that Ctrl+C, Backspace, Ctrl+V and Ctrl+X deliver as the
            // key's text. None is in an allowed set, so without this test the last line would
            // swallow them.
            if (ch == QChar(3) || ch == QChar(8) || ch == QChar(22) || ch == QChar(24))
                return false;
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t') || ch == QChar(27))
                return false;
            // The comparison is case-sensitive: with the address characters "a" passes, while "A"
            // and a space are dropped.
            return !FAllowed.contains(ch);
        });
    }

private:
    QString FAllowed;
};

const QString OfficeDigits = QStringLiteral("0123456789");
// Built from OfficeDigits, which must stay above it: objects of one source file are initialised
// from top to bottom, and the reverse order would read a string not yet constructed.
const QString OfficeAddressCharacters = OfficeDigits + QStringLiteral("abcdefghijklmnopqrstuvwxyz-.;@_");
const QString OfficeAmountCharacters = OfficeDigits + QStringLiteral(".");

// The edit is the filter's parent as well as its target, so Qt deletes the filter together with
// the edit and nobody else has to keep the pointer.
void FilterKeys(QLineEdit& Edit, const QString& Allowed) { Edit.installEventFilter(new TOfficeKeyFilter(&Edit, Allowed)); }

// A "..." or "X" button that runs its action.
void OfficeBindButton(QToolButton& Button, TSecureAction* Action)
{
    // A default action gives the button the action's text and enabled state as well as its click,
    // so button and action cannot drift apart.
    Button.setDefaultAction(Action);
}
} // namespace

// The order matters: the actions come first because the layout's Setup lambdas hand them to the
// two stock account buttons, and the layout comes before the picker, menu and key filters because
// these use the controls it creates.
TfmOffice::TfmOffice(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmOffice"));
    setWindowTitle(QStringLiteral("Office"));
    resize(560, 520);
    actSave->SetSecurityID(OfficeSecurityID);
    secInsertCompany = NewSecureAction(ActionList1, "secInsertCompany", QStringLiteral("&Insert"), {}, [this] { InsertCompany(); });
    secRemoveCompany = NewSecureAction(ActionList1, "secRemoveCompany", QStringLiteral("&Remove"), {}, [this] { RemoveCompany(); });
    secaSelectOfficeStockAccount =
        NewSecureAction(ActionList1, "secaSelectOfficeStockAccount", QStringLiteral("..."), {}, [this] { SelectStockAccount(); });
    // Clearing goes through the same setter as choosing, with -1 for no account, so the stored ID
    // and the shown text change together.
    secaClearRegionStockAccount = NewSecureAction(ActionList1, "secaClearRegionStockAccount", QStringLiteral("X"), {},
                                                  [this] { SetRegionalStockAccountCustID(-1); });

    using namespace ui::layout;
    Column{Form{{"Description:", Edit{&edtDescription, "edtDescription"}}},
           Group{&gbxStatementMessage, "gbxStatementMessage", " Statement Message ",
                 Memo{&memStatementMessage, "memStatementMessage"}},
           Tabs{&pcOffice, "pcOffice",
                Tab{&tsBankInfo, "tsBankInfo", "Bank info",
                    Group{&gbxBank, "gbxBank", " Bank ",
                          Form{{"Name:", Edit{&edtBankName, "edtBankName"}},
                               {"A/c No:", Edit{&edtBankAcctNo, "edtBankAcctNo"}},
                               {"Branch Name:", Edit{&edtBankBranchName, "edtBankBranchName"}},
                               {"Branch No:", Edit{&edtBankBranchNo, "edtBankBranchNo"}},
                               {"A/c Name:", Edit{&edtBankAcctName, "edtBankAcctName"}}}}},
                Tab{&tsCompanies, "tsCompanies", "Companies", Widget{&lvCompanies, "lvCompanies"}},
                Tab{&tsOtherInfo, "tsOtherInfo", "Other info",
                    Form{{"Email Address:", Edit{&edtEmailAddr, "edtEmailAddr"}},
                         {"Update URL:", Edit{&edtUpdateURL, "edtUpdateURL"}},
                         {"SMTP URL:", Edit{&edtSMTPURL, "edtSMTPURL"}},
                         {"Blue Chip  Threshold:", Row{Edit{&edtBlueChipThreshold, "edtBlueChipThreshold"},
                                                       Label{&lblZeroMeansNA, "lblZeroMeansNA", "Zero means N/A."}}},
                         {Group{&gbxPostalAddress, "gbxPostalAddress", " Postal Address ",
                                Memo{&memPostalAddress, "memPostalAddress"}}},
                         {"Tel No: ", Row{Edit{&edtTelNo, "edtTelNo"}.ReadOnly(),
                                          ToolButton{&btnTelNo, "btnTelNo", "...", [this] { EnterNumber(*edtTelNo); }}}},
                         {"Fax No: ", Row{Edit{&edtFaxNo, "edtFaxNo"}.ReadOnly(),
                                          ToolButton{&btnFaxNo, "btnFaxNo", "...", [this] { EnterNumber(*edtFaxNo); }}}}}},
                Tab{&tsMainStockAccount, "tsMainStockAccount", "Main Stock Account",
                    Form{{"Regional stock account",
                          Row{Edit{&edtRegionalStockAccount, "edtRegionalStockAccount"}.ReadOnly(),
                              ToolButton{&btnSelectStockAccount, "btnSelectStockAccount", "..."}.Setup(
                                  [this](QToolButton& B) { OfficeBindButton(B, secaSelectOfficeStockAccount); }),
                              ToolButton{&btnClearStockAccount, "btnClearStockAccount", "X"}.Setup(
                                  [this](QToolButton& B) { OfficeBindButton(B, secaClearRegionStockAccount); })}}}}}
                .Grow(1)}
        .AddTo(MainLayout());

    // An unfilled hook tests false. The pointer then stays null, and GetBankAcctType and
    // SetBankAcctType fall back on FBankAcctType.
    if (TOfficeFormSeams::BankAccountTypeFrame) {
        frSelectBankAccountType = TOfficeFormSeams::BankAccountTypeFrame(gbxBank);
        frSelectBankAccountType->setObjectName(QStringLiteral("frSelectBankAccountType"));
        if (frSelectBankAccountType->lblCaption)
            frSelectBankAccountType->lblCaption->setText(QStringLiteral("Account Type: "));
        // Appended to the layout the group already has, so the picker appears below the bank's
        // edit boxes; gbxBank must therefore have been built by now.
        gbxBank->layout()->addWidget(frSelectBankAccountType);
    }

    // With one selectable row, the current item that RemoveCompany looks at is the only candidate
    // for removal.
    lvCompanies->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCompanies->setContextMenuPolicy(Qt::CustomContextMenu);
    pmCompanies = new QMenu(lvCompanies);
    pmCompanies->setObjectName(QStringLiteral("pmCompanies"));
    pmCompanies->addAction(secInsertCompany);
    pmCompanies->addAction(secRemoveCompany);
    // Qt gives the position for a scrolling widget in the coordinates of its viewport, so the
    // viewport has to do the mapping; mapping from lvCompanies itself would shift the menu by the
    // frame.
    ui::Connect(lvCompanies, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { pmCompanies->popup(lvCompanies->viewport()->mapToGlobal(At)); });

    // The filters restrict typing only. A stored value with other characters still shows in full
    // when a setter loads it, and so do the padding spaces SetBlueChipThreshold writes, though a
    // space cannot be typed there.
    FilterKeys(*edtBankAcctNo, OfficeDigits);
    FilterKeys(*edtBankBranchNo, OfficeDigits);
    FilterKeys(*edtEmailAddr, OfficeAddressCharacters);
    FilterKeys(*edtUpdateURL, OfficeAddressCharacters);
    FilterKeys(*edtSMTPURL, OfficeAddressCharacters);
    FilterKeys(*edtBlueChipThreshold, OfficeAmountCharacters);
    pcOffice->setCurrentIndex(0);
}

TfmOffice::~TfmOffice() = default;

TfmBasicDBEditDef TfmOffice::GetDefinition() const { return {DataInterfaceClassOf<TOrvoOffices>(), IOrvoOffice::IID}; }

// The base part is copied for every source; the office properties follow only when the source is
// an IOrvoOffice. CopyOrvoOffice writes through this form's setters, which is how a loaded record
// reaches the controls.
void TfmOffice::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoOffice*>(&Src))
        CopyOrvoOffice(*src, *this);
}

void TfmOffice::showEvent(QShowEvent* Event)
{
    TfmBasicDBEdit::showEvent(Event);
    // Set after the base has handled the event, so that the description box ends up with the focus
    // whenever the form is shown.
    edtDescription->setFocus();
}

// Only the list widget changes here; the new link is stored when the office is saved and
// GetCompanies reads the entries.
void TfmOffice::InsertCompany()
{
    std::unique_ptr<TfmViewCompanies> picker(TfmBasic::Create<TfmViewCompanies>());
    // Nothing is added when the picker is cancelled, or when it is confirmed without a record,
    // which it reports as -1.
    if (picker->ShowModal() != ui::ModalResult::mrOk || picker->GetSelectedID() == -1)
        return;
    const int companyID = picker->GetSelectedID();
    // Compared by ID and not by text, so two companies with the same name can both be listed. With
    // 3 and 5 present, picking 5 returns here and picking 8 goes on to be appended.
    for (int i = 0; i < lvCompanies->count(); ++i)
        if (lvCompanies->item(i)->data(Qt::UserRole).toInt() == companyID)
            return;
    // Passing the list to the constructor inserts the entry and gives the list its ownership. The
    // ID goes into the user role, where GetCompanies and the duplicate test look for it.
    auto* entry = new QListWidgetItem(picker->GetSelectedText(), lvCompanies);
    entry->setData(Qt::UserRole, companyID);
    lvCompanies->scrollToItem(entry);
}

void TfmOffice::RemoveCompany()
{
    // An item can be current without being selected, for example after its selection was cleared,
    // so both are required. Deleting a QListWidgetItem also takes it out of its list, so no
    // separate removal is needed.
    if (QListWidgetItem* entry = lvCompanies->currentItem(); entry && entry->isSelected())
        delete entry;
}

void TfmOffice::SelectStockAccount()
{
    int custID = -1;
    const QString caption = QStringLiteral("Please select then main stock account for office ") + GetDescription();
    // The hook receives the office's ID for its filter. Unless it returns true the present account
    // stays, so cancelling never clears it.
    if (TOfficeFormSeams::PickStockAccount && TOfficeFormSeams::PickStockAccount(GetID(), caption, custID))
        SetRegionalStockAccountCustID(custID);
}

// Serves both the telephone and the fax box, which are read-only and so take a new number only
// from this dialog or a setter. Any result but OK leaves the old number in place.
void TfmOffice::EnterNumber(QLineEdit& Field)
{
    std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>());
    if (ui::ShowModal(*entry) == ui::ModalResult::mrOk)
        Field.setText(entry->GetTelNo());
}

// ---- the properties over the controls

QString TfmOffice::GetBankAcctName() const { return edtBankAcctName->text(); }
void TfmOffice::SetBankAcctName(const QString& Value) { edtBankAcctName->setText(Value); }
QString TfmOffice::GetBankAcctNo() const { return edtBankAcctNo->text(); }
void TfmOffice::SetBankAcctNo(const QString& Value) { edtBankAcctNo->setText(Value); }

// Once a picker exists its selection alone counts; FBankAcctType is then no longer read.
int TfmOffice::GetBankAcctType() const
{
    return frSelectBankAccountType ? frSelectBankAccountType->GetItems()->GetSelectedID() : FBankAcctType;
}

void TfmOffice::SetBankAcctType(int Value)
{
    // Kept before the picker is looked at, so that without one the getter hands back exactly the
    // value that was set.
    FBankAcctType = Value;
    if (!frSelectBankAccountType)
        return;
    ISelectableIdStrListPtr items = frSelectBankAccountType->GetItems();
    bool offered = false;
    // Looks for the ID among the picker's items before selecting it. With types 1, 2 and 4 on
    // offer, 2 is found at the second pass and selected, while 3 runs through the whole list and
    // ends as SelectID(-1).
    for (int i = 0; i < items->Count() && !offered; ++i)
        offered = IntfCast<IIdentity>(items->Item(i))->getId() == Value;
    IIdentityDescriptionPtr selected;
    items->SelectID(offered ? Value : -1, selected);
}

QString TfmOffice::GetBankBranchName() const { return edtBankBranchName->text(); }
void TfmOffice::SetBankBranchName(const QString& Value) { edtBankBranchName->setText(Value); }
QString TfmOffice::GetBankBranchNo() const { return edtBankBranchNo->text(); }
void TfmOffice::SetBankBranchNo(const QString& Value) { edtBankBranchNo->setText(Value); }
QString TfmOffice::GetBankName() const { return edtBankName->text(); }
void TfmOffice::SetBankName(const QString& Value) { edtBankName->setText(Value); }

// The list is a snapshot of the widget. The same object is returned each time and refilled, so a
// later call overwrites what an earlier caller still refers to, and changes made to it do not
// reach the screen; SetCompanies does that.
TOrvoCompanyList& TfmOffice::GetCompanies() const
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    FCompanies->Clear();
    for (int i = 0; i < lvCompanies->count(); ++i) {
        TOrvoItem* company = FCompanies->Add();
        company->SetID(lvCompanies->item(i)->data(Qt::UserRole).toInt());
        company->SetDescription(lvCompanies->item(i)->text());
    }
    return *FCompanies;
}

// Replaces all entries, keeping the order of Value. Duplicates are not looked for here, unlike in
// InsertCompany.
void TfmOffice::SetCompanies(const TOrvoCompanyList& Value)
{
    lvCompanies->clear();
    for (int i = 0; i < Value.Count(); ++i) {
        auto* entry = new QListWidgetItem(Value.GetItem(i)->GetDescription(), lvCompanies);
        entry->setData(Qt::UserRole, Value.GetItem(i)->GetID());
    }
}

QString TfmOffice::GetDescription() const { return edtDescription->text(); }
void TfmOffice::SetDescription(const QString& Value) { edtDescription->setText(Value); }
QString TfmOffice::GetEmailAddr() const { return edtEmailAddr->text(); }
void TfmOffice::SetEmailAddr(const QString& Value) { edtEmailAddr->setText(Value); }
QString TfmOffice::GetFaxNo() const { return edtFaxNo->text(); }
void TfmOffice::SetFaxNo(const QString& Value) { edtFaxNo->setText(Value); }

QString TfmOffice::GetPostalAddress() const
{
    // " 1 High St " and "Leeds " become "1 High St" and "Leeds". Only spaces at the ends of a line
    // go; an empty line remains as a line, so the address keeps its number of lines.
    QStringList lines = memPostalAddress->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    const QString shown = lines.join(QLatin1Char('\n'));
    // The memo is rewritten because the return value is read from it. It is left alone when
    // nothing changed, since setPlainText would reset the cursor and the undo history even for
    // equal text.
    if (shown != memPostalAddress->toPlainText())
        memPostalAddress->setPlainText(shown);
    return MemoTextCrLf(*memPostalAddress);
}

void TfmOffice::SetPostalAddress(const QString& Value) { SetMemoTextCrLf(*memPostalAddress, Value); }

QString TfmOffice::GetStatementMessage() const { return MemoTextCrLf(*memStatementMessage); }
void TfmOffice::SetStatementMessage(const QString& Value) { SetMemoTextCrLf(*memStatementMessage, Value); }

QString TfmOffice::GetTelNo() const { return edtTelNo->text(); }
void TfmOffice::SetTelNo(const QString& Value) { edtTelNo->setText(Value); }
QString TfmOffice::getUpdateURL() const { return edtUpdateURL->text(); }
void TfmOffice::setUpdateURL(const QString& Value) { edtUpdateURL->setText(Value); }
QString TfmOffice::getSMTPURL() const { return edtSMTPURL->text(); }
void TfmOffice::setSMTPURL(const QString& Value) { edtSMTPURL->setText(Value); }

rtl::Currency TfmOffice::GetBlueChipThreshold() const
{
    // Not a number raises the conversion error and the save stops.
    return AmountFromText(edtBlueChipThreshold->text());
}

void TfmOffice::SetBlueChipThreshold(rtl::Currency Value)
{
    // Two decimals, right-aligned in at least ten characters: 1500 becomes three spaces and
    // "1500.00".
    edtBlueChipThreshold->setText(rtl::Format(QStringLiteral("%10.2f"), {Value.ToDouble()}));
}

void TfmOffice::SetRegionalStockAccountCustID(int Value)
{
    // Handled before the comparison below, so clearing always rewrites the text and never asks the
    // customer hook about -1.
    if (Value == -1) {
        FRegionalStockAccountCustID = -1;
        edtRegionalStockAccount->setText(OfficeNotSelected);
        return;
    }
    // The account is already shown, so the customer lookup is spared.
    if (Value == FRegionalStockAccountCustID)
        return;
    // Loaded first: an unknown account leaves the form as it was.
    QString text = QString::number(Value);
    if (TOfficeFormSeams::CustomerNameAndNo) {
        QString name, number;
        TOfficeFormSeams::CustomerNameAndNo(Value, name, number);
        // The two-argument arg fills both places in one pass, so a "%2" inside an account name
        // stays as it is. Name "North" and number "1042" give "North(1042)".
        text = QStringLiteral("%1(%2)").arg(name, number);
    }
    FRegionalStockAccountCustID = Value;
    edtRegionalStockAccount->setText(text);
}
