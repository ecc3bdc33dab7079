/*
 * Turns And/Or criteria into a ticked list of customers and their contact persons and sends them
 * an e-mail, SMS, letter or fax. A change of a criterion refills two filter objects and drops the
 * list; the Filter button queries a new one into FCustList, which the tree displays and the
 * channel frames send to. Go runs the frame that the chosen action shows, with a verification
 * dialog first for filtered e-mail, SMS and fax. Tree rows hold pointers to the items of
 * FCustList, so list and tree must be cleared or rebuilt together.
 */
#include "fm_CommsConsole.h"
#include "platform/report/report_Printers.h"
#include "fm_CommsConsoleVerification.h"
#include "fm_ViewUsersForCommsConsole.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/frames/fr_CommsConsoleSMS.h"
#include "customers/front/un_OrvoCustomers.h"
#include "catalogue/services/un_OrvoServices.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "parties/classification/un_CustClassifications.h"
#include "parties/offices/un_Offices.h"
#include "parties/persons/un_CustContacts.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/users/un_Users.h"
#include "core/domain/un_AuditEntries.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_EmailUtils.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_TreeControl.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

const QString TfmCommsConsole::OptInWarningText =
    QStringLiteral("It is illegal to send marketing material to certain customer contacts in the \r\n"
                   "The ORVO Connection. Please do not deselect this option \r\n"
                   "unless you are 100% sure that the contents of your message \r\n"
                   "cannot be construed as such.");

namespace {

const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// Numbers the columns after the name, which is the row's own text. colEmail = 2 is therefore the
// fourth header section, because the sections also count the blank one over the names.
enum Column { colStatus = 0, colOffice, colEmail, colCell, colFax, colActive };

void FillCombo(QComboBox& Combo, const TOrvoIDStringList& List)
{
    // Clearing and adding would each change the current index and run CriteriaChanged, so the
    // combo stays silent while it is filled.
    QSignalBlocker block(&Combo);
    Combo.clear();
    // The -1 stored here is what ID() returns for this entry, and it stands for "no restriction"
    // in both filters.
    Combo.addItem(QStringLiteral("<all>"), -1);
    for (int i = 0; i < List.Count(); ++i)
        Combo.addItem(List.GetDescriptionValue(i), List.GetObjectID(i));
    Combo.setCurrentIndex(0);
}

void Colour(ui::TreeItem& Row, int Column, const QString& Text, bool Valid)
{
    // An empty tested cell shows three blanks in red.
    Row.SetColumnText(Column, Text.isEmpty() ? QStringLiteral("   ") : Text);
    Row.SetCellStyle(Column, {false, false, Valid ? Green : Red});
}

// Used for a new row and again after the person was edited, so it sets each cell anew, including
// the colours that tell which channels can reach the person.
void ShowContact(ui::TreeItem& Row, const TOrvoCommsConsoleContactItem& c)
{
    Row.SetText(c.ToName);
    Row.SetBkColor(Qt::white);
    Row.SetRowBkColor(Qt::white);
    Row.SetUseBkColor(true);
    // An empty address is settled before the address check is asked, and shows as red blanks.
    Colour(Row, colEmail, c.EmailAddress, !c.EmailAddress.isEmpty() && IsValidEmail(c.EmailAddress));
    Colour(Row, colCell, c.CellNo, IsValidCommsNumber(c.CellNo));
    Colour(Row, colFax, c.ContactFaxNo, IsValidCommsNumber(c.ContactFaxNo));
    Row.SetColumnText(colActive, c.Active ? QStringLiteral("Yes") : QStringLiteral("No"));
}

} // namespace

// The button handlers go through here so that an exception ends in a message and does not escape
// into Qt's event handling. Go and the filter code rely on this when they rethrow.
void TfmCommsConsole::Run(const std::function<void()>& Step)
{
    try {
        Step();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

int TCommsConsoleCriterion::ID() const
{
    // Criteria with a pick button keep their ID in FieldID, the others in the data of the selected
    // combo entry. An empty combo has index -1 and yields -1, the same as "<all>".
    if (Field)
        return FieldID;
    return Combo && Combo->currentIndex() >= 0 ? Combo->currentData().toInt() : -1;
}

TfmCommsConsole::TfmCommsConsole(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmCommsConsole"));
    setWindowTitle(QString::fromLatin1(Caption));
    // The secured actions come first, because BuildCriteria below hands secaSelectOwner to the
    // owner's pick button.
    secaOptInDeselect = NewSecureAction(this, "secaOptInDeselect", QStringLiteral("Deselect opt-in"), {}, OptInDeselectSecurityID, {});
    secaSelectOwner = NewSecureAction(this, "secaSelectOwner", QStringLiteral("..."), {}, SelectOwnerSecurityID,
                                      [this] { Run([this] { PickOwner(); }); });

    using namespace ui::layout;
    Row{Button{&btnGo, "btnGo", "Go", [this] { Run([this] { Go(); }); }},
        Button{&btnFilter, "btnFilter", "Filter", [] {}}.Setup([](QPushButton& b) { b.setCheckable(true); }),
        Button{&btnPreviewAndSend, "btnPreviewAndSend", "Preview and Send", [this] { Run([this] { PreviewAndSend(); }); }},
        Button{&btnCancel, "btnCancel", "Cancel", [this] { close(); }}, Stretch()}
        .AddTo(ControlBarLayout());
    // The work hangs on toggled, not on the click, so a setChecked in code would run it as well.
    // Code that only wants to release the button has to block its signals.
    ui::Connect(btnFilter, &QPushButton::toggled, this, [this](bool Down) {
        try {
            SetFilter(Down);
        } catch (const std::exception& e) {
            ShowError(e);
        }
    });

    auto* top = new QWidget(this);
    Grid{{"Action:", Combo{&cbxAction, "cbxAction"}, "Recipient:", Combo{&cbxRecipient, "cbxRecipient"}},
         {Span(2, Check{&chkOptIn, "chkOptIn", "Send only to those who have opted in to receive promotions."}),
          Check{&chkActiveOnly, "chkActiveOnly", "Active recipients only"}},
         {Check{&chkUseTestEmail, "chkUseTestEmail", "Use test email address:"}, Edit{&edtTestEmail, "edtTestEmail"}}}
        .AttachTo(top);
    MainLayout()->addWidget(top);
    cbxAction->addItems({QStringLiteral("Email"), QStringLiteral("SMS"), QStringLiteral("Letter"), QStringLiteral("Fax")});
    cbxRecipient->addItems({QStringLiteral("All"), QStringLiteral("Financial"), QStringLiteral("Main"), QStringLiteral("Billing")});
    // The starting values are set before the handlers are connected further down, so none of these
    // lines runs a handler while frames and tree do not exist yet.
    cbxAction->setCurrentIndex(0);
    cbxRecipient->setCurrentIndex(0);
    chkOptIn->setChecked(true);
    chkActiveOnly->setChecked(true);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    auto* filterPage = new QWidget;
    BuildCriteria(filterPage);
    pcMain->addTab(filterPage, QStringLiteral("Customer Filter"));
    auto* commsPage = new QWidget;
    auto* commsLayout = new QVBoxLayout(commsPage);
    frEmail = TfrBasic::Create<TfrCommsConsoleEmail>(commsPage);
    frFax = TfrBasic::Create<TfrCommsConsoleFax>(commsPage);
    frLetter = TfrBasic::Create<TfrCommsConsoleLetter>(commsPage);
    frSMS = TfrBasic::Create<TfrCommsConsoleSMS>(commsPage);
    // All four frames live for as long as the window, and what was typed into one stays when the
    // action changes. Just the e-mail frame starts visible, in line with action index 0.
    for (TfrCommsConsole* fr : std::initializer_list<TfrCommsConsole*>{frEmail, frFax, frLetter, frSMS}) {
        commsLayout->addWidget(fr);
        fr->setVisible(fr == frEmail);
        fr->ShowStatus = [this](const QString& Text) { SetSendingToStatusBarText(Text); };
    }
    pcMain->addTab(commsPage, QStringLiteral("Communication"));
    tvCustomers = new ui::TreeControl;
    tvCustomers->setObjectName(QStringLiteral("tvCustomers"));
    tvCustomers->SetSections({QString(), QStringLiteral("Master Status"), QStringLiteral("Office"), QStringLiteral("Email"),
                              QStringLiteral("Cell No."), QStringLiteral("Fax No."), QStringLiteral("Active recipient?")});
    tvCustomers->SetShowCheckboxes(true);
    // Level 0 rows are customers; the rows below them are their persons.
    tvCustomers->OnItemChecked = [this](ui::TreeItem* Row) { Row->Level() == 0 ? CustomerTicked(Row) : ContactTicked(Row); };
    // Person rows are made when a customer is opened, so a long list does not need a row for each
    // person up front.
    tvCustomers->OnItemExpanding = [this](ui::TreeItem* Row, bool&) {
        if (Row->Level() == 0)
            ExpandCustomer(Row);
    };
    tvCustomers->OnDblClick = [this](ui::TreeItem* Row, int) { RowDoubleClicked(Row); };
    pcMain->addTab(tvCustomers, QStringLiteral("Customers"));
    MainLayout()->addWidget(pcMain, 1);

    auto* status = new QWidget(this);
    Row{Label{&lblStatusCaption, "lblStatusCaption", "Sending To :"}, Label{&lblStatus, "lblStatus", QString()}.Grow(1)}.AttachTo(status);
    MainLayout()->addWidget(status);

    ui::Connect(cbxAction, &QComboBox::currentIndexChanged, this, [this] { ActionChanged(); });
    ui::Connect(cbxRecipient, &QComboBox::currentIndexChanged, this, [this] { ApplyRecipientType(); });
    ui::Connect(chkOptIn, &QCheckBox::clicked, this, [this] { OptInClicked(); });
    ui::Connect(chkUseTestEmail, &QCheckBox::toggled, this, [this](bool On) {
        edtTestEmail->setReadOnly(!On);
        edtTestEmail->setEnabled(On);
    });

    pcMain->setCurrentIndex(0);
    // The order counts: FillCriteria sets the combos and the owner silently, and CriteriaChanged
    // then reads them once into the two filters.
    FillCriteria();
    CriteriaChanged();
    ApplyRecipientType();
    if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser()))
        edtTestEmail->setText(user->GetEmailAddress());
    // Unticking a box that is already off emits nothing. Going on and off again forces the toggled
    // handler to run, which leaves the test address field read-only and disabled.
    chkUseTestEmail->setChecked(true);
    chkUseTestEmail->setChecked(false);
    btnPreviewAndSend->setEnabled(true);
    resize(900, 640);
}

TfmCommsConsole::~TfmCommsConsole() = default;

void TfmCommsConsole::closeEvent(QCloseEvent* Event)
{
    // Either of the two document frames can keep the window open. When the letter frame refuses,
    // the fax frame is not asked.
    if (!frLetter->CanClose() || !frFax->CanClose()) {
        Event->ignore();
        return;
    }
    TfmControlBar::closeEvent(Event);
}

// ---- criteria

void TfmCommsConsole::BuildCriteria(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    // Rows as the user reads them; the filter's order is kept in Criteria.
    const struct {
        const char* Name;
        const char* Caption;
        bool Picked;
    } rows[] = {{"Office", "Office:", false},           {"Status", "Status:", false},
                {"Service", "Service:", false},         {"Category", "Category:", false},
                {"Strategy", "Strategy:", false},       {"Owner", "Owner:", true},
                {"AccountType", "Account Type:", false}, {"ServicePerson", "Service Person:", false},
                {"DebtCollector", "Debt Collector:", false}, {"OpsPerson", "Ops Person:", false},
                {"MasterTariffType", "Master Tariff Type:", true}, {"Customer", "Customer: ", true}};
    int r = 0;
    for (const auto& row : rows) {
        TCommsConsoleCriterion c;
        c.Name = QString::fromLatin1(row.Name);
        grid->addWidget(new QLabel(QString::fromLatin1(row.Caption)), r, 0);
        if (row.Picked) {
            auto* box = new QWidget;
            auto* h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            c.Field = new QLineEdit;
            c.Field->setObjectName(QStringLiteral("edt") + c.Name);
            c.Field->setReadOnly(true);
            auto* pick = new QToolButton;
            pick->setObjectName(QStringLiteral("btnPick") + c.Name);
            pick->setText(QStringLiteral("..."));
            if (c.Name == QLatin1String("Customer")) {
                ui::Connect(pick, &QToolButton::clicked, this, [this] {
                    Run([this] {
                        int id = -1;
                        // A picker that is not set, a cancelled choice and an ID below 1 all leave
                        // the current customer as it is.
                        if (!TfrSelectAccount::PickCustomer || !TfrSelectAccount::PickCustomer(id) || id < 1)
                            return;
                        QString acctNo, acctName;
                        TOrvoCustomers().GetAcctNoAcctName(id, acctNo, acctName);
                        SetCustomer(id, acctName);
                    });
                });
            } else if (c.Name == QLatin1String("Owner")) {
                // With a default action the tool button takes its text and enabled state from the
                // action, so the right to select an owner governs the button without more code.
                pick->setDefaultAction(secaSelectOwner);
            } else {
                ui::Connect(pick, &QToolButton::clicked, this, [this] { Run([this] { PickMasterTariffType(); }); });
            }
            auto* clear = new QToolButton;
            clear->setObjectName(QStringLiteral("btnClear") + c.Name);
            clear->setText(QStringLiteral("X"));
            // The handler runs long after this pass of the loop, when c is gone, so it captures
            // its own copy of the name.
            const QString name = c.Name;
            ui::Connect(clear, &QToolButton::clicked, this, [this, name] {
                if (name == QLatin1String("Owner"))
                    SetOwner(-1, QString());
                else if (name == QLatin1String("MasterTariffType"))
                    SetMasterTariffType(-1, QString());
                else
                    SetCustomer(-1, QString());
            });
            h->addWidget(c.Field, 1);
            h->addWidget(pick);
            h->addWidget(clear);
            grid->addWidget(box, r, 1);
        } else {
            c.Combo = new QComboBox;
            c.Combo->setObjectName(QStringLiteral("cbx") + c.Name);
            ui::Connect(c.Combo, &QComboBox::currentIndexChanged, this, [this] { CriteriaChanged(); });
            grid->addWidget(c.Combo, r, 1);
        }
        // Radio buttons exclude each other within one parent widget. Each pair gets its own, or
        // choosing Or in one row would release the choice in another.
        auto* pair = new QWidget;
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        c.rbAnd = new QRadioButton(QStringLiteral("And"));
        c.rbAnd->setObjectName(QStringLiteral("rbAnd") + c.Name);
        c.rbOr = new QRadioButton(QStringLiteral("Or"));
        c.rbOr->setObjectName(QStringLiteral("rbOr") + c.Name);
        c.rbAnd->setChecked(true);
        // clicked fires once for the button the user presses; toggled would fire for both buttons
        // of the pair and reset the list twice.
        ui::Connect(c.rbAnd, &QRadioButton::clicked, this, [this] { CriteriaChanged(); });
        ui::Connect(c.rbOr, &QRadioButton::clicked, this, [this] { CriteriaChanged(); });
        h->addWidget(c.rbAnd);
        h->addWidget(c.rbOr);
        grid->addWidget(pair, r, 2);
        Criteria.push_back(c);
        ++r;
    }
    auto* state = new QWidget;
    auto* h = new QHBoxLayout(state);
    rbActivated = new QRadioButton(QStringLiteral("Activated"));
    rbDisconnected = new QRadioButton(QStringLiteral("Disconnected"));
    rbAll = new QRadioButton(QStringLiteral("All"));
    rbActivated->setChecked(true);
    int n = 0;
    for (QRadioButton* b : {rbActivated, rbDisconnected, rbAll}) {
        h->addWidget(b);
        // n is captured by value, so each button keeps its own number: 0 for activated, 1 for
        // disconnected, 2 for all. CriteriaChanged depends on these numbers.
        ui::Connect(b, &QRadioButton::clicked, this, [this, n] { SetServiceState(n); });
        ++n;
    }
    grid->addWidget(state, r, 1);
    grid->setRowStretch(r + 1, 1);
}

// Looks a criterion up by the name given in BuildCriteria. An unknown name throws, so a misspelt
// one shows at once instead of dropping a restriction unnoticed.
TCommsConsoleCriterion& TfmCommsConsole::Criterion(const QString& Name)
{
    for (TCommsConsoleCriterion& c : Criteria)
        if (c.Name == Name)
            return c;
    throw EOrvoException(QStringLiteral("No criterion %1").arg(Name));
}

void TfmCommsConsole::FillCriteria()
{
    // Suits the criteria with a combo only: it dereferences Combo, while Owner, MasterTariffType
    // and Customer have an edit field instead.
    auto fill = [this](const char* Name, const std::function<void(TOrvoIDStringList&)>& Load) {
        TOrvoIDStringList list;
        Load(list);
        FillCombo(*Criterion(QString::fromLatin1(Name)).Combo, list);
    };
    TOrvoCustomers customers;
    fill("Office", [](TOrvoIDStringList& l) { TOrvoOffices().GetOffices(l); });
    fill("Status", [&customers](TOrvoIDStringList& l) { customers.GetCustCategoryStatusList(l); });
    fill("Service", [](TOrvoIDStringList& l) { TOrvoServices().GetServices(false, l, true, -1); });
    fill("Category", [](TOrvoIDStringList& l) { TOrvoCustProfileBusinesses().GetEntities(l); });
    fill("Strategy", [&customers](TOrvoIDStringList& l) { customers.GetCustStrategyTypes(l); });
    fill("AccountType", [&customers](TOrvoIDStringList& l) { customers.GetCustTypes(l); });
    // Returns a loader bound to one department, so the three staff lists differ in nothing but
    // their contact filter.
    auto staff = [](TOrvoDepartmentFilter Department) {
        return [Department](TOrvoIDStringList& l) {
            TOrvoContactFilter filter;
            filter.SetDepartmentFilter(Department);
            TOrvoCustContacts().RetrieveContacts(l, filter, -1);
        };
    };
    fill("ServicePerson", staff(TOrvoDepartmentFilter::dfCustomerServices));
    fill("DebtCollector", staff(TOrvoDepartmentFilter::dfDebtCollector));
    fill("OpsPerson", staff(TOrvoDepartmentFilter::dfTechnician));
    TCommsConsoleCriterion& owner = Criterion(QStringLiteral("Owner"));
    if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())) {
        // The window opens on the current user's own customers. The fields are set directly and
        // not through SetOwner, as the constructor calls CriteriaChanged next anyway.
        owner.FieldID = user->GetID();
        owner.Field->setText(user->GetFullName());
    }
}

TFilterObj& TfmCommsConsole::AndFilter()
{
    if (!FAndFilter)
        FAndFilter = std::make_unique<TFilterObj>();
    return *FAndFilter;
}

TFilterObj& TfmCommsConsole::OrFilter()
{
    if (!FOrFilter)
        FOrFilter = std::make_unique<TFilterObj>();
    return *FOrFilter;
}

// Each change of a criterion, a pair or the service state ends here. The filters are written in
// full each time, so nothing of an earlier choice stays behind, and the list made from the old
// criteria is thrown away.
void TfmCommsConsole::CriteriaChanged()
{
    if (Criteria.empty())
        return;
    TFilterObj& a = AndFilter();
    TFilterObj& o = OrFilter();
    // andFields, orFields and order run in parallel: position i must mean the same criterion in
    // all three. A new criterion needs an entry in each, and the loop count of 12 has to follow.
    int* andFields[] = {&a.Office, &a.Status, &a.Category, &a.Strategy, &a.Service, &a.Owner,
                        &a.ServicePerson, &a.DebtCollector, &a.OpsPerson, &a.AccountType, &a.MasterTariffType, &a.Customer};
    int* orFields[] = {&o.Office, &o.Status, &o.Category, &o.Strategy, &o.Service, &o.Owner,
                       &o.ServicePerson, &o.DebtCollector, &o.OpsPerson, &o.AccountType, &o.MasterTariffType, &o.Customer};
    const char* order[] = {"Office", "Status", "Category", "Strategy", "Service", "Owner",
                           "ServicePerson", "DebtCollector", "OpsPerson", "AccountType", "MasterTariffType", "Customer"};
    // Each criterion goes into one filter and is set to -1 in the other. With office 3 marked Or,
    // the And filter gets Office = -1 and the Or filter Office = 3.
    for (int i = 0; i < 12; ++i) {
        const TCommsConsoleCriterion& c = Criterion(QString::fromLatin1(order[i]));
        const bool useAnd = c.rbAnd->isChecked();
        *andFields[i] = useAnd ? c.ID() : -1;
        *orFields[i] = useAnd ? -1 : c.ID();
    }
    // Each choice its own query: activated only, disconnected only, or both.
    for (TFilterObj* f : {&a, &o}) {
        // State 0 gives true and false, state 1 false and true, state 2 true for both. The two
        // filters get the same values, as the state has no And/Or pair.
        f->ServiceActivated = FServiceState != 1;
        f->ServiceDisconnected = FServiceState != 0;
    }
    {
        // The button is released silently, because its handler would run SetFilter(false) and do
        // the clearing below a second time.
        QSignalBlocker block(btnFilter);
        btnFilter->setChecked(false);
    }
    FCustList.Clear();
    tvCustomers->Clear();
    ResetFrames();
}

// Puts the frames back to addresses typed by hand: the address fields return empty and IsFiltered
// is false, so a send skips the verification dialog. The opt-in box, locked while a filter is
// active, opens again.
void TfmCommsConsole::ResetFrames()
{
    frFax->SetManualFieldsVisible(true);
    frSMS->lblTelNos->show();
    frSMS->edtTelNos->show();
    chkOptIn->setEnabled(true);
    for (TfrCommsConsole* fr : std::initializer_list<TfrCommsConsole*>{frEmail, frFax, frLetter, frSMS})
        fr->IsFiltered = false;
    frEmail->SetAddressFieldsVisible(true);
    frEmail->SetToAddress(QString());
    frFax->edtRecipients->clear();
    frSMS->edtTelNos->clear();
}

void TfmCommsConsole::SetServiceState(int State)
{
    FServiceState = State;
    CriteriaChanged();
}

// Sets the ID and the text shown for it together. Even the same owner again drops the current
// list, since CriteriaChanged does not compare; -1 with an empty text clears the criterion.
void TfmCommsConsole::SetOwner(int ID, const QString& Text)
{
    TCommsConsoleCriterion& c = Criterion(QStringLiteral("Owner"));
    c.FieldID = ID;
    c.Field->setText(Text);
    CriteriaChanged();
}

void TfmCommsConsole::SetMasterTariffType(int ID, const QString& Text)
{
    TCommsConsoleCriterion& c = Criterion(QStringLiteral("MasterTariffType"));
    c.FieldID = ID;
    c.Field->setText(Text);
    CriteriaChanged();
}

void TfmCommsConsole::SetCustomer(int ID, const QString& Text)
{
    TCommsConsoleCriterion& c = Criterion(QStringLiteral("Customer"));
    c.FieldID = ID;
    c.Field->setText(Text);
    CriteriaChanged();
}

void TfmCommsConsole::PickOwner()
{
    std::unique_ptr<TfmViewUsersForCommsConsole> f(TfmBasic::Create<TfmViewUsersForCommsConsole>());
    if (f->ShowModal() == ui::ModalResult::mrOk)
        SetOwner(f->GetSelectedID(), f->GetSelectedText());
}

void TfmCommsConsole::PickMasterTariffType()
{
    std::unique_ptr<TfmViewTariffTypes> f(TfmBasic::Create<TfmViewTariffTypes>());
    if (f->ShowModal() == ui::ModalResult::mrOk)
        SetMasterTariffType(f->GetSelectedID(), f->GetSelectedText());
}

// ---- properties

int TfmCommsConsole::OwnerID() const { return const_cast<TfmCommsConsole*>(this)->Criterion(QStringLiteral("Owner")).FieldID; }
bool TfmCommsConsole::Filtered() const { return btnFilter->isChecked(); }
bool TfmCommsConsole::OptIn() const { return chkOptIn->isChecked(); }
bool TfmCommsConsole::UseTestEmailAddress() const { return chkUseTestEmail->isChecked(); }
QString TfmCommsConsole::TestEmailAddress() const { return UseTestEmailAddress() ? edtTestEmail->text() : QString(); }
bool TfmCommsConsole::ActiveRecipientsOnly() const { return chkActiveOnly->isChecked(); }
QString TfmCommsConsole::SendingToStatusBarText() const { return lblStatus->text(); }
void TfmCommsConsole::SetSendingToStatusBarText(const QString& Value)
{
    lblStatus->setText(Value);
    // Sending runs inside the button's handler, so an ordinary update would wait until the run is
    // over. Repainting at once shows the progress.
    lblStatus->repaint();
}

TOrvoCustContactType TfmCommsConsole::Recipients() const
{
    // The cases follow the order in which the constructor fills the combo, so the two have to be
    // changed together.
    switch (cbxRecipient->currentIndex()) {
    case 0: return TOrvoCustContactType::All;
    case 1: return TOrvoCustContactType::Financial;
    case 2: return TOrvoCustContactType::Main;
    case 3: return TOrvoCustContactType::Billing;
    default: return TOrvoCustContactType::None;
    }
}

// ---- filter and recipients

void TfmCommsConsole::SetFilter(bool Down)
{
    // Releasing the button drops the result and hands the address fields back, but keeps the
    // criteria for the next press.
    if (!Down) {
        ResetFrames();
        FCustList.Clear();
        tvCustomers->Clear();
        return;
    }
    FCustList.Clear();
    try {
        TOrvoCustomers().GetCustomersForCommsConsole(AndFilter(), OrFilter(), FCustList, OptIn(), ActiveRecipientsOnly());
    } catch (...) {
        // A failed query must not leave the button down over an empty or half-filled list. It is
        // released without signals, and the exception goes on to the toggled handler, which shows
        // it.
        QSignalBlocker block(btnFilter);
        btnFilter->setChecked(false);
        FCustList.Clear();
        throw;
    }
    // The ticks are set in the list before RebuildTree copies them to the rows.
    ApplyRecipientType();
    frEmail->SetAddressFieldsVisible(false);
    frFax->SetManualFieldsVisible(false);
    frSMS->lblTelNos->hide();
    frSMS->edtTelNos->hide();
    // The letter frame is left out, since Go prints letters without looking at IsFiltered.
    for (TfrCommsConsole* fr : std::initializer_list<TfrCommsConsole*>{frEmail, frFax, frSMS})
        fr->IsFiltered = true;
    RebuildTree();
    // The list was queried with the box as it stood, so the box is locked until ResetFrames runs;
    // otherwise it could say something the list does not hold to.
    chkOptIn->setEnabled(false);
}

bool TfmCommsConsole::ContactMatches(const TOrvoCommsConsoleContactItem& Contact) const
{
    switch (Recipients()) {
    case TOrvoCustContactType::Financial: return Contact.Accounting;
    case TOrvoCustContactType::Main: return Contact.Main;
    case TOrvoCustContactType::Billing: return Contact.Billing;
    // All, and also None for a combo without a selection, accept each person.
    default: return true;
    }
}

// Sets the tick of each person anew from the recipient type, so ticks made by hand are lost when
// the type changes. The list is updated first and the rows then copy from it.
void TfmCommsConsole::ApplyRecipientType()
{
    for (int i = 0; i < FCustList.Count(); ++i) {
        TOrvoCommsConsoleContactList& contacts = FCustList.GetCustomer(i)->GetContactList();
        for (int j = 0; j < contacts.Count(); ++j)
            contacts.GetContact(j)->SetSelected(ContactMatches(*contacts.GetContact(j)));
    }
    for (int i = 0; i < tvCustomers->TopCount(); ++i)
        SyncContactRows(tvCustomers->TopItem(i));
}

void TfmCommsConsole::SyncContactRows(ui::TreeItem* CustRow)
{
    auto* cust = CustRow->DataPointer<TOrvoCommsConsoleCustItem>();
    CustRow->SetChecked(cust->GetSelected());
    for (int k = 0; k < CustRow->ChildCount(); ++k) {
        ui::TreeItem* row = CustRow->Child(k);
        // A child row without a contact behind it is passed over.
        if (auto* contact = row->DataPointer<TOrvoCommsConsoleContactItem>())
            row->SetChecked(contact->GetSelected());
    }
}

void TfmCommsConsole::RebuildTree()
{
    FCustList.AssignTo(*tvCustomers);
    for (int i = 0; i < tvCustomers->TopCount(); ++i)
        SyncContactRows(tvCustomers->TopItem(i));
}

void TfmCommsConsole::ExpandCustomer(ui::TreeItem* Row)
{
    auto* cust = Row->DataPointer<TOrvoCommsConsoleCustItem>();
    // Existing person rows are removed first, so opening a customer again does not double them,
    // and the new rows show the current values and ticks of the list.
    while (Row->ChildCount() > 0)
        tvCustomers->DeleteItem(Row->Child(0));
    TOrvoCommsConsoleContactList& contacts = cust->GetContactList();
    for (int j = 0; j < contacts.Count(); ++j) {
        TOrvoCommsConsoleContactItem* c = contacts.GetContact(j);
        ui::TreeItem* child = tvCustomers->AddItem(Row);
        // The row does not own the item; it points into the customer's contact list and must be
        // gone before that item is.
        child->SetDataPointer(c);
        child->SetShowCheckBox(true);
        child->SetChecked(c->GetSelected());
        ShowContact(*child, *c);
    }
}

// A ticked customer selects just the persons who fit the recipient type, an unticked one none.
// With Billing chosen and one billing person out of two, ticking the customer ticks that one
// person.
void TfmCommsConsole::CustomerTicked(ui::TreeItem* Row)
{
    auto* cust = Row->DataPointer<TOrvoCommsConsoleCustItem>();
    cust->SetSelected(Row->Checked());
    ExpandCustomer(Row);
    Row->SetExpanded(true);
    TOrvoCommsConsoleContactList& contacts = cust->GetContactList();
    for (int j = 0; j < contacts.Count(); ++j)
        contacts.GetContact(j)->SetSelected(Row->Checked() && ContactMatches(*contacts.GetContact(j)));
    // The rows were made before the new selection was worked out, so they are brought into line
    // last.
    SyncContactRows(Row);
}

void TfmCommsConsole::ContactTicked(ui::TreeItem* Row)
{
    auto* contact = Row->DataPointer<TOrvoCommsConsoleContactItem>();
    contact->SetSelected(Row->Checked());
    ui::TreeItem* parent = Row->Parent();
    // A customer stays selected as long as one person is. Of two ticked persons, unticking the
    // first changes nothing above; unticking the second clears the customer too.
    bool any = false;
    for (int k = 0; k < parent->ChildCount(); ++k)
        any = any || parent->Child(k)->Checked();
    parent->SetChecked(any);
    parent->DataPointer<TOrvoCommsConsoleCustItem>()->SetSelected(any);
}

void TfmCommsConsole::RowDoubleClicked(ui::TreeItem* Row)
{
    if (!Row)
        return;
    if (Row->Level() == 0) {
        auto* cust = Row->DataPointer<TOrvoCommsConsoleCustItem>();
        if (!EditCustomer || !EditCustomer(*cust))
            return;
        // The person rows may show values from before the edit. They are dropped here and made
        // again from the list when the customer is next opened.
        while (Row->ChildCount() > 0)
            tvCustomers->DeleteItem(Row->Child(0));
        Row->SetColumnText(colStatus, cust->CustStatus);
        Row->SetColumnText(colOffice, cust->Office);
        return;
    }
    auto* contact = Row->DataPointer<TOrvoCommsConsoleContactItem>();
    if (!EditContact || !EditContact(contact->ContactID))
        return;
    // The person is read again from the database and copied into the existing list item, so a
    // later send uses the edited address. The tick is not touched.
    TCustContactCommsRow read;
    TOrvoCustContacts().GetCustContactForCommsConsole(contact->ContactID, read, false);
    contact->ToName = read.ToName;
    contact->EmailAddress = read.EmailAddress;
    contact->CellNo = read.CellNo;
    contact->ContactFaxNo = read.ContactFaxNo;
    contact->Active = read.Active;
    ShowContact(*Row, *contact);
}

// ---- action, opt-in

void TfmCommsConsole::ActionChanged()
{
    pcMain->setCurrentIndex(1);
    // This order is that of the entries in the action combo, not the order in which the frames
    // were created.
    TfrCommsConsole* frames[] = {frEmail, frSMS, frLetter, frFax};
    for (TfrCommsConsole* fr : frames)
        fr->hide();
    // An index of -1, when nothing is selected, is raised to 0 and shows the e-mail frame.
    frames[std::clamp(cbxAction->currentIndex(), 0, 3)]->show();
    btnPreviewAndSend->setEnabled(cbxAction->currentIndex() == 0);
}

void TfmCommsConsole::OptInClicked()
{
    if (chkOptIn->isChecked())
        return;
    // Without the right the tick goes straight back. The handler listens to clicked, which
    // setChecked does not emit, so this does not call it again.
    if (!secaOptInDeselect->GetAllowEnabled()) {
        chkOptIn->setChecked(true);
        ui::MessageDlg(QString::fromLatin1(OptInRefusedText), ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK, 0, this);
        return;
    }
    ui::MessageDlg(OptInWarningText, ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK, 0, this);
    // Switching the opt-in filter off is recorded at this moment, whether or not anything is sent
    // afterwards.
    TOrvoAuditEntries().InsertAuditEntity(QStringLiteral("Opt-in filter deselected in the communications console"),
                                          OptInDeselectAuditType, QStringLiteral("Comms Console"));
}

// ---- sending

bool TfmCommsConsole::Verify(TOrvoCommsConsoleAction Action)
{
    std::unique_ptr<TfmCommsConsoleVerification> dialog(new TfmCommsConsoleVerification(Action, FCustList, this));
    // VerifyHook, when set, answers in place of the modal dialog; both ways lead to the same
    // handling of the result.
    const bool ok = VerifyHook ? VerifyHook(*dialog) : dialog->ShowModal() == ui::ModalResult::mrOk;
    // On OK the dialog's list takes the place of FCustList, so just what was left in it is sent.
    // The tree may then point at replaced items, so the callers rebuild it; a cancel leaves the
    // list as it was.
    if (ok)
        FCustList.Assign(dialog->CustList());
    return ok;
}

void TfmCommsConsole::SendWithFrame(TfrCommsConsole& Frame, TOrvoCommsConsoleAction Action)
{
    if (Frame.IsFiltered) {
        // Comes before the dialog, so a missing setting is reported before the user goes through
        // the addresses, and nothing has been sent yet.
        Frame.RequireTaskSubCategory();
        // Cancelling the check sends nothing.
        if (!Verify(Action))
            return;
        Frame.Refresh(FCustList);
    }
    // E-mail is the one channel with a test address, so its Execute is called with one more
    // argument than the others take.
    if (&Frame == frEmail)
        frEmail->Execute(FCustList, TestEmailAddress());
    else
        Frame.Execute(FCustList);
}

void TfmCommsConsole::Go()
{
    // A second press during the run would start another send over the same list.
    btnGo->setEnabled(false);
    // What went through is said in the status bar once the run is over: the pages printed, where a fax was filed;
    // what it said of an earlier run no longer holds.
    SetSendingToStatusBarText(QString());
    QString printer, note;
    int pages = 0;
    // Adds up pages for as long as the notes name the same printer and starts over when it
    // changes: 2 and then 3 pages on one printer give 5, and 1 page on another then gives 1. A
    // note without a printer replaces the text but leaves the count alone.
    const report::StatusListener listen([&](const report::StatusNote& Note) {
        if (Note.Printer.isEmpty()) {
            note = Note.Text;
            return;
        }
        pages = printer == Note.Printer ? pages + Note.Pages : Note.Pages;
        printer = Note.Printer;
        note = report::PrintedText(printer, pages);
    });
    try {
        // isHidden looks at the frame's own state alone. isVisible would also be false while
        // another tab is in front, and Go would then find no channel to send with.
        if (!frEmail->isHidden())
            SendWithFrame(*frEmail, TOrvoCommsConsoleAction::Email);
        else if (!frFax->isHidden())
            SendWithFrame(*frFax, TOrvoCommsConsoleAction::Fax);
        else if (!frLetter->isHidden()) {
            // Letters take a path of their own: no verification dialog, and an addressee list
            // refreshed from the current ticks right before printing.
            frLetter->Refresh(FCustList);
            frLetter->Execute(FCustList);
        } else if (!frSMS->isHidden())
            SendWithFrame(*frSMS, TOrvoCommsConsoleAction::SMS);
    } catch (...) {
        // The button has to come back after a failure as well, so the user can try again with text
        // and list still in place.
        btnGo->setEnabled(true);
        throw;
    }
    // Verify may have replaced the list, so the rows are made again from the items it holds now.
    if (Filtered())
        RebuildTree();
    btnGo->setEnabled(true);
    // Written last, so the summary is not covered by progress texts that the frames put in the
    // same label during the run.
    if (!note.isEmpty())
        SetSendingToStatusBarText(note);
}

void TfmCommsConsole::PreviewAndSend()
{
    // Without a filter there is no list to preview, and the button does nothing.
    if (!Filtered())
        return;
    if (!Verify(TOrvoCommsConsoleAction::Email))
        return;
    // Follows the verification directly, so that the rows no longer point at items the dialog's
    // list has replaced.
    RebuildTree();
    frEmail->Refresh(FCustList);
    // The button is enabled only while the action is Email, so the frame that Go finds showing is
    // the e-mail frame refreshed above.
    Go();
}
