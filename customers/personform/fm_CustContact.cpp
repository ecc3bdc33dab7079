/*
 * Lets a user enter, view and change one person of a customer, with the window's controls holding
 * most of the person's values between load and save. The constructor creates the secured actions
 * first and then the tabs, whose buttons and menus attach to those actions. Copying a person in
 * runs through the property setters into the controls, and Save copies the form back into the
 * entity before the base class stores it. Telephone numbers are rows of a cached dataset taken
 * from the data module, while removed ones wait in a separate list until a save succeeds. The
 * report and CDR export frames are optional, so code that uses them tests for null first. Data
 * mode, the active tick, permissions and the unlock items together decide which controls can be
 * edited.
 */
#include "fm_CustContact.h"
#include "shell/base/fr_basic.h"
#include "un_PersonFormSeams.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_EmailUtils.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/persons/fm_CustContactTelephoneNo.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/telephones/un_TelephoneTypes.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectPersonIdentityNumberType.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "shell/lookups/fm_LookupMembers.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>

namespace CustContactForm {
// Field names of the telephone number dataset, shared by the grid setup, WriteTelNoRow and
// NumberOfCurrentRow. They must match the columns that the data module delivers.
const QString TelNoID = QStringLiteral("CustContactTelephoneTypeID");
const QString Number = QStringLiteral("Number");
const QString TypeID = QStringLiteral("TelephoneTypeID");
const QString TypeDescription = QStringLiteral("Description");
const QString PictureFilter = QStringLiteral("JPEG Image File (*.jpg *.jpeg)");

// A tool button that runs the action and follows its state, visibility included.
QToolButton* ActionButton(QToolButton& Button, QAction* Action)
{
    // The default action supplies the button's text, enabled state and click. A QToolButton does
    // not hide along with its action, so the changed signal carries the visibility over.
    Button.setDefaultAction(Action);
    Button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    ui::Connect(Action, &QAction::changed, &Button, [&Button, Action] { Button.setVisible(Action->isVisible()); });
    // The signal reports later changes only. An action that is already hidden would keep a visible
    // button without this first call.
    Button.setVisible(Action->isVisible());
    return &Button;
}

QString DateTimeText(const QVariant& Value)
{
    // A missing value gives an empty text, so the edit stays blank. Otherwise MM is the month and
    // mm the minute: 5 March 2021, 14:07:09 becomes 2021/03/05 14:07:09.
    if (!Value.isValid() || Value.isNull())
        return {};
    return rtl::ToQDateTime(db::VarToDateTime(Value)).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}
} // namespace CustContactForm

using namespace CustContactForm;

// ======================================================================
// Construction

TfmCustContact::TfmCustContact(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustContact"));
    setWindowTitle(QStringLiteral("Person"));
    // Has to come before any button or page is made: ActionButton dereferences the action it is
    // given straight away, here for the header and later in BuildGeneralPage.
    BuildActions();
    // The header's "..." and its pop-up menu.
    btnSelectCustomer = new QToolButton(pnlTop);
    btnSelectCustomer->setObjectName(QStringLiteral("btnSelectCustomer"));
    ActionButton(*btnSelectCustomer, actSelectCustomer);
    // The button gets a place in the header row only if the panel has a box layout; otherwise it
    // is just a child of the panel.
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTop->layout()))
        row->addWidget(btnSelectCustomer);
    // With ActionsContextMenu, Qt builds the pop-up menu from the actions added to the widget, so
    // the unlock command is offered on the header panel and on both account edits. The casts give
    // the list one common pointer type.
    for (QWidget* w : {pnlTop, static_cast<QWidget*>(edtAccountNo), static_cast<QWidget*>(edtAccountName)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(secaChangeCustomer);
    }

    using namespace ui::layout;
    // BuildGeneralPage runs while this list is being evaluated, before the controls of the later
    // tabs are described. Code in it must therefore not touch controls such as chkZipBilling,
    // imgPicture or tvCustRoles, except from handlers that run afterwards.
    Tabs{&pcMain, "pcMain",
         Tab{&tsGeneral, "tsGeneral", "General", BuildGeneralPage()},
         Tab{&tsReporting, "tsReporting", "Reporting",
             Check{&chkZipBilling, "chkZipBilling", "Zip billing attachments?"}.Checked(),
             Label{&lblReportsNotice, "lblReportsNotice", ""}.Setup([](QLabel& l) {
                 l.setAlignment(Qt::AlignCenter);
                 l.setWordWrap(true);
             }).Grow(1)},
         Tab{&tsCdrExport, "tsCdrExport", "CDR Export"},
         Tab{&tsPicture, "tsPicture", "Picture",
             Label{&imgPicture, "imgPicture", ""}.Setup([](QLabel& l) { l.setAlignment(Qt::AlignCenter); }).Grow(1),
             Label{&lblNoPicture, "lblNoPicture", "<No picture available>"}.Setup([](QLabel& l) {
                 l.setAlignment(Qt::AlignCenter);
             }).Grow(1)},
         Tab{&tsCustRoles, "tsCustRoles", "Customer Roles", Widget{&tvCustRoles, "tvCustRoles"}.Setup([](QTreeWidget& t) {
                 t.setHeaderHidden(true);
                 t.setRootIsDecorated(false);
             })},
         Tab{&tsLastLoginComputer, "tsLastLoginComputer", "Last Login Computer Info",
             Form{{"Timestamp:", Edit{&edtTimestamp, "edtTimestamp"}.ReadOnly()},
                  {"Last Logged:", Edit{&edtLastLogged, "edtLastLogged"}.ReadOnly()}},
             Group{"Computer:", Form{{"Make:", Edit{&edtMake, "edtMake"}.ReadOnly()},
                                     {"Model:", Edit{&edtModel, "edtModel"}.ReadOnly()},
                                     {"Serial No:", Edit{&edtSerialNo, "edtSerialNo"}.ReadOnly()}}},
             Stretch()}}
        .AddTo(MainLayout());
    // The picture label and the "no picture" label take turns. The hidden state of imgPicture also
    // serves as a flag: GetPicture returns nothing while it is hidden.
    imgPicture->hide();
    for (TSecureAction* a : {actNewPic, actClearPic, actSavePic})
        tsPicture->addAction(a);
    tsPicture->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A QLabel has no double-click signal, so eventFilter watches for the event and starts the
    // "New..." command.
    imgPicture->installEventFilter(this);

    // The report frame and the FTP destinations' page come from later subsystems.
    if (TPersonFormSeams::ContactReports.Create) {
        frCustContactReports = TPersonFormSeams::ContactReports.Create(tsReporting);
        frCustContactReports->setObjectName(QStringLiteral("frCustContactReports"));
        tsReporting->layout()->addWidget(frCustContactReports);
    }
    // If no factory is registered the frame pointer stays null, the tab is hidden by
    // CheckViewPerm, and the FTP addresses are kept in FCdrFTPAddresses instead.
    if (TPersonSeams::CdrFtpPage.Create) {
        frCdrExportFtpSettings = TPersonSeams::CdrFtpPage.Create(tsCdrExport);
        frCdrExportFtpSettings->setObjectName(QStringLiteral("frCdrExportFtpSettings"));
        tsCdrExport->layout()->addWidget(frCdrExportFtpSettings);
    }
    // Holds the numbers the user deletes from the grid until Save hands them to the entity.
    // DeleteTelNo and Save use it without a null test, so it is created here.
    FDeletedCustContactTelephoneNos = std::make_shared<TOrvoCustContactTelephoneNoList>();
}

TfmCustContact::~TfmCustContact()
{
    // The grid lets go of the front's dataset before the front goes.
    dbgTelNos->SetDataSet(nullptr);
}

QWidget* TfmCustContact::BuildGeneralPage()
{
    using namespace ui::layout;
    // The page starts without a parent. It is filled by AttachTo below and handed to the General
    // tab by the constructor.
    auto* page = new QWidget;
    // Receives the buttons that no other method needs. Each new button overwrites the previous
    // pointer, so its value means nothing once the column is built.
    QToolButton* button = nullptr;
    Column{
        Form{{"Person ID:", Edit{&edtPersonID, "edtPersonID"}.ReadOnly()},
             {"&Title:", Row{Combo{&cboPersonTitle, "cboPersonTitle"}.Grow(1),
                             Widget{&button, "btnPersonTitles"}.Setup([this](QToolButton& b) { ActionButton(b, actViewPersonTitles); }),
                             ToolButton{&button, "btnClearPersonTitle", "X", [this] { SetPersonTitleID(-1); }}}},
             {"&First Names:", Edit{&edtFirstName, "edtFirstName"}.MaxLength(50)},
             {"&Surname:", Edit{&edtSurname, "edtSurname"}.MaxLength(50)},
             {"Job Title:", Row{Combo{&cboJobTitle, "cboJobTitle"}.Grow(1),
                                Widget{&button, "btnJobTitles"}.Setup([this](QToolButton& b) { ActionButton(b, actViewJobTitles); }),
                                ToolButton{&button, "btnClearJobTitle", "X", [this] { SetJobTitleID(-1); }}}},
             {"Email:", Edit{&edtEmail, "edtEmail"}.MaxLength(255)},
             {"CSM queue email:", Edit{&edtCSMQueueEmail, "edtCSMQueueEmail"}.MaxLength(255)},
             {"ID No:", Row{Edit{&edtIDNo, "edtIDNo"}.MaxLength(50).Grow(1), Widget{&frIdType, "frIdType"}}},
             {"Birthday:", Row{Widget{&dtpBirthday, "dtpBirthday"}.Setup([](ui::NullDateTimePicker& d) {
                                   d.SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
                                   // A new person starts without a birthday rather than with
                                   // today's or some other default date.
                                   d.SetNull(true);
                               }),
                               Widget{&btnCopyFromID, "btnCopyFromID"}.Setup([this](QToolButton& b) { ActionButton(b, secaCopyBirthdayFromID); }),
                               Stretch()}},
             {"Gender:", Combo{&cboGender, "cboGender"}.Items({QStringLiteral("Unknown"), QStringLiteral("Male"), QStringLiteral("Female")})},
             {"Telephone Numbers:", Widget{&dbgTelNos, "dbgTelNos"}},
             {"Note:", Memo{&memNote, "memNote"}}},
        Check{&chkActive, "chkActive", "Active?"}.Setup([](QCheckBox& c) {
            // The bold flag is set on a copy of the font, which then has to be given back to the
            // check box to take effect.
            QFont f = c.font();
            f.setBold(true);
            c.setFont(f);
        }),
        Row{Group{&gbxClientOptions, "gbxClientOptions", "Client Options",
                  Check{&chkMainContact, "chkMainContact", "Main Contact Person ?"},
                  Check{&chkAccounting, "chkAccounting", "Accounting person?"},
                  Check{&chkTechnical, "chkTechnical", "Technical Person ?"},
                  Check{&chkReceivePromotions, "chkReceivePromotions", "Receives Promotional Material ?"}.Checked()},
            Group{&gbxInternalOptions, "gbxInternalOptions", "Internal && Dealar Options",
                  Check{&chkAllowOwnedCustomers, "chkAllowOwnedCustomers", "Allow owned customers?"},
                  Check{&chkSuppressFromIntranet, "chkSuppressFromIntranet", "Suppress from Intranet?"},
                  Check{&chkPublishToWebSite, "chkPublishToWebSite", "Publish To Web Site?"},
                  Check{&chkKeyAccountsManager, "chkKeyAccountsManager", "Key Accounts Manager?"}},
            Group{"Debit Order Notifications",
                  Check{&chkReceivesEmailNotification, "chkReceivesEmailNotification", "Receives Email Notification"},
                  Check{&chkReceivesSMSNotification, "chkReceivesSMSNotification", "Receives SMS Notification"}}},
        Row{Widget{&btnCopyAccessGroups, "btnCopyAccessGroups"}.Setup([this](QToolButton& b) { ActionButton(b, secaCopyAccessGroups); }),
            Check{&chkRemoveGroups, "chkRemoveGroups", "Remove groups other person is NOT in."}, Stretch()},
        Row{Widget{&btnCopyAccountViewPermissions, "btnCopyAccountViewPermissions"}.Setup([this](QToolButton& b) {
                ActionButton(b, secaCopyAccountViewPermissions);
            }),
            Check{&chkRemoveAccounts, "chkRemoveAccounts", "Remove Accounts other person cannot see."}, Stretch()},
        Group{"Log in",
              Form{{"Last Logged In:", Widget{&dtpLastLoggedIn, "dtpLastLoggedIn"}.Setup([](ui::NullDateTimePicker& d) {
                        d.SetDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
                        // The last log-in is shown here but not entered by the user; its value
                        // arrives through SetLastLoggedInDate.
                        d.SetReadOnly(true);
                        d.SetNull(true);
                    })},
                   {"Orvo Login Status:", Label{&lblLoginStatus, "lblLoginStatus", ""}},
                   {Memo{&memLoginExplanation, "memLoginExplanation"}.ReadOnly()},
                   {"User Login:", Edit{&edtLogin, "edtLogin"}.MaxLength(50).Hint(QStringLiteral("Auto generated, but can be modified!"))}},
              Row{Widget{&button, "btnDisableLogin"}.Setup([this](QToolButton& b) { ActionButton(b, actDisableLogin); }),
                  Widget{&button, "btnEnableLogin"}.Setup([this](QToolButton& b) { ActionButton(b, secaEnableLogin); }),
                  Widget{&button, "btnResetPassword"}.Setup([this](QToolButton& b) { ActionButton(b, actResetPassword); }),
                  Stretch()}},
        Label{&lblNonUnlockableEmail, "lblNonUnlockableEmail", "This email address may not be unlocked"},
        Label{&lblReplaceNotice, "lblReplaceNotice",
              "You may not \"replace\" one person by another by editing all the details of the \"old\" person to reflect that "
              "of the \"new\" person!. Rather set the \"old\" person to \"disabled\" and create a new person with the new details."}
            .Setup([](QLabel& l) {
                l.setWordWrap(true);
                l.setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
            })}
        .AttachTo(page);
    memLoginExplanation->setMaximumHeight(60);
    memNote->setMaximumHeight(80);
    // Stays hidden until SetIsCustomerAccountsManager receives a value that is not null.
    // GetIsCustomerAccountsManager reads hidden as null, so showing this box anywhere else would
    // change what the person reports.
    chkKeyAccountsManager->hide();
    lblNonUnlockableEmail->hide();
    // Index 0 is "Unknown", which GetGender returns as -1.
    cboGender->setCurrentIndex(0);
    frIdType->lblCaption->setText(QStringLiteral("ID Type: "));

    // Telephone numbers: the grid's pop-up menu and double-click.
    pmTelNos = new QMenu(dbgTelNos);
    for (TSecureAction* a : {actInsertTelNumber, actEditTelNo, actDeleteTelNo})
        pmTelNos->addAction(a);
    dbgTelNos->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports the position of a scroll area's context menu in viewport coordinates. Mapping it
    // from the grid itself would shift the menu by the size of the headers.
    ui::Connect(dbgTelNos, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { pmTelNos->popup(dbgTelNos->viewport()->mapToGlobal(p)); });
    // A double-click on an empty grid does nothing, since there is no row to edit. Otherwise it
    // runs the same action as the menu's Edit item.
    dbgTelNos->OnDblClick = [this](int, int) {
        if (db::DataSet* ds = dbgTelNos->GetDataSet(); ds && ds->Active() && !ds->IsEmpty())
            TfrBasic::ExecuteAction(actEditTelNo);
    };

    // The e-mail edits' check items.
    for (auto [edit, action] : {std::pair{edtEmail, secaUnlockEmailAddr}, std::pair{edtCSMQueueEmail, secaUnlockCsmQueuEmail}}) {
        // Each address has its own check item, so unlocking the person's e-mail address leaves the
        // CSM queue address locked, and the other way round.
        edit->setContextMenuPolicy(Qt::ActionsContextMenu);
        edit->addAction(action);
    }
    // These three edits share one unlock item, because ApplyLockState switches them together as
    // the person's identity.
    for (QWidget* w : {static_cast<QWidget*>(edtFirstName), static_cast<QWidget*>(edtSurname), static_cast<QWidget*>(edtIDNo)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(actUnlockSavedValues);
    }

    // The clicked signal comes from the user and not from setChecked. Loading an inactive person
    // through SetActive therefore does not run ActiveClicked, which would clear ticks and change
    // the log-in status.
    ui::Connect(chkActive, &QCheckBox::clicked, this, [this] { ActiveClicked(); });
    ui::Connect(chkAccounting, &QCheckBox::clicked, this, [this] { AccountingClicked(); });
    // Unlike clicked, textChanged is also emitted when a load sets the text. ProposeLogin has to
    // test for insert mode itself, or loading a person would replace the stored log-in name.
    ui::Connect(edtFirstName, &QLineEdit::textChanged, this, [this] { ProposeLogin(); });
    ui::Connect(edtSurname, &QLineEdit::textChanged, this, [this] { ProposeLogin(); });
    // The birthday is read from the first six characters of the ID number, so five characters such
    // as 85031 leave the button disabled and 850312 enables it.
    ui::Connect(edtIDNo, &QLineEdit::textChanged, this,
                [this](const QString& Text) { secaCopyBirthdayFromID->SetEnabled(Text.length() > 5); });
    // No textChanged has been emitted for the empty edit yet, so the starting state is set by
    // hand.
    secaCopyBirthdayFromID->SetEnabled(false);
    return page;
}

void TfmCustContact::BuildActions()
{
    // Where a call passes a number after the hint, it is the security ID that Allowed() later
    // reads back from the action. The actions are children of the inherited action list.
    QObject* a = ActionList1;
    actInsertTelNumber = NewSecureAction(a, "actInsertTelNumber", "Insert", {}, [this] { InsertTelNo(); });
    actEditTelNo = NewSecureAction(a, "actEditTelNo", "Edit", {}, [this] { EditTelNo(); });
    actDeleteTelNo = NewSecureAction(a, "actDeleteTelNo", "Delete", {}, 107, [this] { DeleteTelNo(); });
    actViewJobTitles = NewSecureAction(a, "actViewJobTitles", "...", {}, [this] { PickJobTitle(); });
    actViewPersonTitles =
        NewSecureAction(a, "actViewPersonTitles", "...", "Display person titles (salutations)", [this] { PickPersonTitle(); });
    actSelectCustomer = NewSecureAction(a, "actSelectCustomer", "...", {}, [this] { SelectCustomer(); });
    // Nothing in this form resets the flag. SetID reads it, so once unlocked the customer button
    // stays enabled when another ID is set.
    secaChangeCustomer = NewSecureAction(a, "secaChangeCustomer", "Unlock change of Account", {}, 399, [this] {
        FChangeCustomerUnlocked = true;
        actSelectCustomer->SetEnabled(true);
    });
    actPublishToWeb = NewSecureAction(a, "actPublishToWeb", "Publish To Web Site?", {}, 152);
    actUnlockSavedValues =
        NewSecureAction(a, "actUnlockSavedValues", "&Unlock Saved Values(Except Email)", {}, 186, [this] { ApplyLockState(); });
    // ApplyLockState takes the unlocked state from isChecked(). An action that is not checkable
    // always reports false, and the fields would stay locked.
    actUnlockSavedValues->setCheckable(true);
    secaUnlockEmailAddr = NewSecureAction(a, "secaUnlockEmailAddr", "Unlock Email Address", {}, 270, [this] {
        ApplyEmailLock(edtEmail, secaUnlockEmailAddr->isChecked());
    });
    secaUnlockCsmQueuEmail = NewSecureAction(a, "secaUnlockCsmQueuEmail", "Unlock CSM Queue Email Address", {}, 483, [this] {
        ApplyEmailLock(edtCSMQueueEmail, secaUnlockCsmQueuEmail->isChecked());
    });
    for (TSecureAction* check : {secaUnlockEmailAddr, secaUnlockCsmQueuEmail})
        check->setCheckable(true);
    // This action and the next have no handler. They carry a permission that CheckViewPerm and
    // LoadCustRoles query through Allowed(), as actPublishToWeb does for ApplyLockState.
    secaCdrExportTab = NewSecureAction(a, "secaCdrExportTab", "CDR Export", {}, 213);
    secaChangeCustRoles = NewSecureAction(a, "secaChangeCustRoles", "Change Cust Roles", {}, 401);
    secaCopyAccessGroups = NewSecureAction(a, "secaCopyAccessGroups", "Copy Access Groups from another person", {}, 387,
                                           [this] { CopyRights(true); });
    secaCopyAccountViewPermissions = NewSecureAction(a, "secaCopyAccountViewPermissions", "Copy Account View Permissions", {},
                                                     487, [this] { CopyRights(false); });
    secaCopyBirthdayFromID = NewSecureAction(a, "secaCopyBirthdayFromID", "Copy from ID", {}, [this] { CopyBirthdayFromID(); });
    // The log-in commands carry no security ID of their own.
    actDisableLogin = NewSecureAction(a, "actDisableLogin", "&Disable Login", {}, [this] { SetLoginStatusID(3); });
    // Enabling and disabling only set the status held in the form and refresh the two actions;
    // neither calls the data module.
    secaEnableLogin = NewSecureAction(a, "secaEnableLogin", "&Enable Login (Unban)", {}, [this] { SetLoginStatusID(-1); });
    // Unlike the two commands above, this one calls the data module at once and does not wait for
    // a save.
    actResetPassword = NewSecureAction(a, "actResetPassword", "&Reset Password",
                                       "This will send an email to the person with instructions on how to change the password.",
                                       [this] { Contacts().SendPasswordToContact(GetID()); });
    actNewPic = NewSecureAction(a, "actNewPic", "New...", {}, [this] {
        // A cancelled dialog gives an empty name, and the current picture then stays as it is.
        const QString file = ui::GetOpenFileName(this, QStringLiteral("Select Picture for person... (max size 100kB)"), {}, PictureFilter);
        if (!file.isEmpty())
            LoadPictureFile(file);
    });
    // Empty data sends ShowPicture into its branch without a picture, which drops the bytes and
    // shows the notice.
    actClearPic = NewSecureAction(a, "actClearPic", "Clear", {}, [this] { ShowPicture({}); });
    actSavePic = NewSecureAction(a, "actSavePic", "Save as...", {}, [this] { SavePictureAs(); });
    actSave->SetSecurityID(107);
    // Routes the inherited save action to this form's Save, so that its checks and the follow-up
    // writes for reports and roles are part of the command.
    actSave->OnExecute = [this](TSecureAction&) { Save(); };
}

void TfmCustContact::AfterConstruction()
{
    TfmBasicDBEditCust::AfterConstruction();
    // These are the starting values of a new person. They are set after the base class has
    // finished, and a later load replaces them through the same setters.
    SetActive(true);
    // Status -1 leaves Enable Login greyed and Disable Login available.
    SetLoginStatusID(-1);
    SetZipBilling(true);
    pcMain->setCurrentWidget(tsGeneral);
}

// The cast is not checked at run time. It relies on GetDefinition naming TOrvoCustContacts as the
// data interface class, so the two must change together, and on the data module existing.
TOrvoCustContacts& TfmCustContact::Contacts() { return static_cast<TOrvoCustContacts&>(*DataModule()); }

TfmBasicDBEditDef TfmCustContact::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustContacts>(), IOrvoCustContact::IID};
}

void TfmCustContact::InitControls()
{
    TfmBasicDBEditCust::InitControls();
    // Each combo box has a companion list, and the ID getters use both to turn the selection into
    // an ID. They have to be filled together, or the IDs would no longer fit the entries.
    fn::InitValueList(DataInterfaceClassOf<TOrvoJobTitles>(), FJobTitleList, cboJobTitle);
    fn::InitValueList(DataInterfaceClassOf<TOrvoPersonTitles>(), FPersonTitleList, cboPersonTitle);
    // The dataset is refreshed before the grid gets it, because the column setup below looks its
    // columns up by field name.
    Contacts().RefreshTelephoneNumbersDataset(GetID());
    dbgTelNos->SetDataSet(Contacts().GetTelephoneNumbersDataset());
    // The two ID columns are hidden but stay in the dataset, since the row writer and the row
    // reader need them. A negative column number means the grid has no such field, and it is
    // skipped.
    for (const QString& hidden : {TelNoID, TypeID})
        if (const int column = dbgTelNos->ColumnOfField(hidden); column >= 0)
            dbgTelNos->SetColumnVisible(column, false);
    if (const int column = dbgTelNos->ColumnOfField(TypeDescription); column >= 0) {
        dbgTelNos->SetColumnTitle(column, QStringLiteral("Type"));
        dbgTelNos->MoveColumn(column, 0);
    }
    // The handler covers later changes of the selection, and the direct call sets the actions for
    // the rows that are there now.
    dbgTelNos->OnSelectionChanged = [this] { UpdateTelNoActions(); };
    UpdateTelNoActions();
}

bool TfmCustContact::Allowed(const TSecureAction* Action) const
{
    // A null action counts as not permitted, and the short-circuit keeps its security ID from
    // being read.
    return Action && fn::HasViewPermission(Action->GetSecurityID());
}

// Reads the mode from the data module, so it may be called only when there is one; ProposeLogin
// tests for that first.
bool TfmCustContact::Inserting() { return DataModule()->GetDataMode() == TUpdateKind::ukInsert; }

void TfmCustContact::CheckViewPerm()
{
    TfmBasicDBEditCust::CheckViewPerm();
    // Until the tabs are built there is nothing to show or hide, so only the base class's part
    // applies.
    if (!pcMain)
        return;
    // Setting a tab invisible takes it off the strip at once.
    const bool cdrTab = frCdrExportFtpSettings && Allowed(secaCdrExportTab);
    // The page is left before its tab disappears, so the user lands on the first tab and not on
    // whichever neighbour the tab widget would choose.
    if (!cdrTab && pcMain->currentWidget() == tsCdrExport)
        pcMain->setCurrentIndex(0);
    pcMain->setTabVisible(pcMain->indexOf(tsCdrExport), cdrTab);
    const bool roles = Allowed(secaChangeCustRoles);
    for (int i = 0; i < tvCustRoles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvCustRoles->topLevelItem(i);
        // Without the enabled flag a role is greyed and its box cannot be clicked, but the check
        // state remains. SaveCustRoles therefore still writes the state that was loaded.
        item->setFlags(roles ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    UpdateCopyButtons();
}

void TfmCustContact::UpdateCopyButtons()
{
    // The copy commands write to a person in the database, so a new person with ID -1 does not get
    // them, whatever the permissions.
    const bool stored = GetID() >= 0;
    secaCopyAccessGroups->SetVisible(stored && Allowed(secaCopyAccessGroups));
    secaCopyAccountViewPermissions->SetVisible(stored && Allowed(secaCopyAccountViewPermissions));
    // The two boxes are options of the copy commands and disappear with them. An action's
    // isVisible is its own flag and does not depend on the window being shown, so this also works
    // before the form opens.
    chkRemoveGroups->setVisible(secaCopyAccessGroups->isVisible());
    chkRemoveAccounts->setVisible(secaCopyAccountViewPermissions->isVisible());
}

// ======================================================================
// The persistent object

void TfmCustContact::SetID(int Value)
{
    TfmBasicDBEditCust::SetID(Value);
    // Before the General page exists there are no controls to fill, so a call that early only does
    // the base class's part.
    if (!edtPersonID)
        return;
    edtPersonID->setText(QString::number(GetID()));
    if (frCdrExportFtpSettings)
        TPersonSeams::CdrFtpPage.SetContactID(frCdrExportFtpSettings, GetID());
    // The addresses of a stored person start locked. The two unlock items open them again through
    // ApplyEmailLock.
    if (GetID() > 0) {
        fn::EnableControl(edtEmail, false);
        fn::EnableControl(edtCSMQueueEmail, false);
    }
    // The query below fills these edits per row it returns. For a person without a computer
    // record, or a new one, the previous person's details would otherwise remain.
    for (QLineEdit* e : {edtTimestamp, edtLastLogged, edtMake, edtModel, edtSerialNo})
        e->clear();
    if (GetID() != -1)
        dbproc::QueryDatabase(QStringLiteral("EXEC [dbo].[spGetContactComputerInfo] @contactID = :contactID"), {GetID()},
                              [this](db::DataSet& Row) {
                                  edtTimestamp->setText(DateTimeText(Row.FieldByName(QStringLiteral("TimeStamped")).AsVariant()));
                                  edtLastLogged->setText(DateTimeText(Row.FieldByName(QStringLiteral("LastLogged")).AsVariant()));
                                  edtMake->setText(Row.FieldByName(QStringLiteral("Manufacturer")).AsString());
                                  edtModel->setText(Row.FieldByName(QStringLiteral("Model")).AsString());
                                  edtSerialNo->setText(Row.FieldByName(QStringLiteral("SerialNo")).AsString());
                              });
    UpdateCopyButtons();
    // A new person's customer can be chosen freely. For a stored one, say ID 25, the button stays
    // disabled until "Unlock change of Account" has been used.
    actSelectCustomer->SetEnabled(GetID() <= 0 || FChangeCustomerUnlocked);
}

void TfmCustContact::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEditCust::Copy_(Source);
    // Only a source that is a customer contact has these properties; another kind of object gives
    // just what the base class copies. Values go through this form's setters and so end up in the
    // controls.
    if (const auto* person = dynamic_cast<const IOrvoCustContact*>(&Source))
        CopyOrvoCustContact(*person, *this);
}

void TfmCustContact::Load(int ID)
{
    // Hidden before the load, so that a load that fails does not leave the previous person's
    // notice on screen.
    lblNonUnlockableEmail->hide();
    TfmBasicDBEditCust::Load(ID);
    // Has to follow the base load, because the address is read from the edit that the load fills.
    // The answer is kept for EmailUnlockable.
    FIsNonUnlockableEmailDomain = OrvoGlobals().DBOrvo().IsNonUnlockableEmailDomain(GetEMailAddr());
    lblNonUnlockableEmail->setVisible(FIsNonUnlockableEmailDomain);
}

void TfmCustContact::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    // The roles are read again for the current person and replace the earlier items along with any
    // unsaved ticks.
    LoadCustRoles();
    if (frCustContactReports) {
        // The frame is told the person before it loads, since it loads that person's reports.
        TPersonFormSeams::ContactReports.SetContactID(frCustContactReports, GetID());
        TPersonFormSeams::ContactReports.LoadData(frCustContactReports);
        TPersonFormSeams::ContactReports.SetDefaultCustID(frCustContactReports, GetCustID());
    }
    const bool unlockable = EmailUnlockable();
    // This decides only whether the unlock items can be used. The edits themselves stay as they
    // are until an item is clicked.
    secaUnlockEmailAddr->SetEnabled(unlockable);
    secaUnlockCsmQueuEmail->SetEnabled(unlockable);
    // Depends on the data mode, the ID and the active tick, so it comes after the base class has
    // put them in place.
    ApplyLockState();
}

void TfmCustContact::Save()
{
    // 1. A log-in name someone else has is replaced by a free one, for the user to accept.
    const QString login = getLoginName();
    // Nothing has been written yet when this throws. The proposal is already in the edit, so
    // saving again checks the new name instead of the old one.
    if (!Contacts().IsValidCustContactLogin(GetID(), login)) {
        pcMain->setCurrentWidget(tsGeneral);
        const QString proposal = Contacts().GetUniqueLogin(login);
        edtLogin->setText(proposal);
        throw EOrvoException(QStringLiteral("The login %1 already exists, and\r\nwas changed to %2.\r\nPlease re-save if that is acceptable.")
                                 .arg(login, proposal));
    }
    // Both addresses are optional: an empty one passes, and only text that is present must be a
    // valid address.
    if (!GetEMailAddr().isEmpty() && !IsValidEmail(GetEMailAddr()))
        throw EOrvoException(QStringLiteral("You have entered an invalid email address."));
    if (!GetCSMQueueEmail().isEmpty() && !IsValidEmail(GetCSMQueueEmail()))
        throw EOrvoException(QStringLiteral("You have entered an invalid CSM queue email address."));
    // The removed numbers go with the person's save, in its transaction: a
    // save that fails keeps them.
    const IOrvoPersistentObjectPtr entity = GetEntity();
    // Noted before anything below can change the entity's ID, because the failure path has to know
    // whether the person was new.
    const bool inserting = entity->GetID() == -1;
    entity->Copy_(*this);
    // If the entity does not support removal the cast gives null and the list is passed over.
    if (auto removal = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNoRemoval>(entity))
        for (int i = 0; i < FDeletedCustContactTelephoneNos->Count(); ++i)
            removal->RemoveTelephoneNo(std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(FDeletedCustContactTelephoneNos->Item(i)));
    try {
        TfmBasicDBEditCust::Save();
    } catch (...) {
        // The entity already carries the form's values and the removals, so it is put back before
        // the error travels on. The list of removed numbers is not cleared, and a second attempt
        // passes them again.
        RestoreEntityAfterFailedSave(entity, inserting);
        throw;
    }
    // Reached only after a successful save; clearing earlier would lose the removals if the save
    // failed.
    FDeletedCustContactTelephoneNos->Clear();
    if (frCustContactReports) {
        // The ID is passed again because a new person may have received it only in the save just
        // done.
        TPersonFormSeams::ContactReports.SetContactID(frCustContactReports, GetID());
        TPersonFormSeams::ContactReports.Save(frCustContactReports);
    }
    // Role links are written under the person's ID, so they too have to wait until the person is
    // stored.
    SaveCustRoles();
}

// ======================================================================
// Properties

bool TfmCustContact::GetActive() const { return chkActive->isChecked(); }
void TfmCustContact::SetActive(bool Value) { chkActive->setChecked(Value); }
bool TfmCustContact::getAllowOwnedCustomers() const { return chkAllowOwnedCustomers->isChecked(); }
void TfmCustContact::setAllowOwnedCustomers(bool Value) { chkAllowOwnedCustomers->setChecked(Value); }

INullDateTimePtr TfmCustContact::GetBirthday() const
{
    // The wrapper around the date picker is made on first use and kept, so callers share one
    // object tied to the control. The const_cast lets a const getter create it.
    if (!FBirthday)
        const_cast<TfmCustContact*>(this)->FBirthday = std::make_shared<TElDTPNullDateTime>(dtpBirthday);
    return FBirthday;
}

// Assigning into the existing wrapper keeps it tied to the picker. Replacing the pointer would
// leave the control showing the old date.
void TfmCustContact::SetBirthday(const INullDateTimePtr& Value) { GetBirthday()->Assign(Value); }

INullDateTimePtr TfmCustContact::GetLastLoggedInDate() const
{
    if (!FLastLoggedInDate)
        const_cast<TfmCustContact*>(this)->FLastLoggedInDate = std::make_shared<TElDTPNullDateTime>(dtpLastLoggedIn);
    return FLastLoggedInDate;
}

void TfmCustContact::SetLastLoggedInDate(const INullDateTimePtr& Value) { GetLastLoggedInDate()->Assign(Value); }

void TfmCustContact::SetCustID(int Value) { SetCustomerID(Value); }

void TfmCustContact::SetCustomerID(int Value)
{
    TfmBasicDBEditCust::SetCustomerID(Value);
    // A negative ID means no customer. Both flags then stay false, and both boxes below are
    // hidden.
    bool branch = false, partner = false;
    if (Value >= 0) {
        // The customer is loaded afresh on each call with a valid ID, just to learn what kind of
        // customer it is.
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(Value);
        branch = customer->IsDRMQBranch();
        partner = customer->IsBusinessPartner();
    }
    // Hiding a box does not change its tick, so the getters still return the value the person was
    // loaded with.
    chkSuppressFromIntranet->setVisible(branch);
    chkPublishToWebSite->setVisible(partner);
}

// Trimmed on reading, so spaces around a pasted address neither fail the check in Save nor get
// stored. The names and the log-in name are treated the same way.
QString TfmCustContact::GetEMailAddr() const { return edtEmail->text().trimmed(); }
void TfmCustContact::SetEMailAddr(const QString& Value) { edtEmail->setText(Value); }
QString TfmCustContact::GetCSMQueueEmail() const { return edtCSMQueueEmail->text().trimmed(); }
void TfmCustContact::SetCSMQueueEmail(const QString& Value) { edtCSMQueueEmail->setText(Value); }
QString TfmCustContact::GetFirstName() const { return edtFirstName->text().trimmed(); }
void TfmCustContact::SetFirstName(const QString& Value) { edtFirstName->setText(Value); }
QString TfmCustContact::GetLastName() const { return edtSurname->text().trimmed(); }
void TfmCustContact::SetLastName(const QString& Value) { edtSurname->setText(Value); }
// The value is the combo index less one: Unknown is -1, Male 0 and Female 1. The order of the
// combo's items is therefore part of the stored meaning, and SetGender adds the one back.
std::int8_t TfmCustContact::GetGender() const { return std::int8_t(cboGender->currentIndex() - 1); }
void TfmCustContact::SetGender(std::int8_t Value) { cboGender->setCurrentIndex(Value + 1); }
bool TfmCustContact::GetReceiveNotifications() const { return chkReceivesEmailNotification->isChecked(); }
void TfmCustContact::SetReceiveNotifications(bool Value) { chkReceivesEmailNotification->setChecked(Value); }
int TfmCustContact::GetJobTitleID() const { return fn::IDFromComboBox(cboJobTitle, FJobTitleList); }
// The "X" button beside the combo passes -1 here to take the job title away; the person title
// works in the same way.
void TfmCustContact::SetJobTitleID(int Value) { fn::SetComboBoxID(cboJobTitle, FJobTitleList, Value); }
int TfmCustContact::GetPersonTitleID() const { return fn::IDFromComboBox(cboPersonTitle, FPersonTitleList); }
void TfmCustContact::SetPersonTitleID(int Value) { fn::SetComboBoxID(cboPersonTitle, FPersonTitleList, Value); }
QString TfmCustContact::getLoginName() const { return edtLogin->text().trimmed(); }
void TfmCustContact::setLoginName(const QString& Value) { edtLogin->setText(Value); }

void TfmCustContact::SetLoginStatusID(int Value)
{
    FLoginStatusID = Value;
    UpdateLoginActions();
}

void TfmCustContact::UpdateLoginActions()
{
    // With status 3 only Enable is available, with -1 only Disable. Any other status leaves both
    // available.
    actDisableLogin->SetEnabled(FLoginStatusID != 3);
    secaEnableLogin->SetEnabled(FLoginStatusID != -1);
}

QString TfmCustContact::GetLoginStatus() const { return lblLoginStatus->text(); }
void TfmCustContact::SetLoginStatus(const QString& Value) { lblLoginStatus->setText(Value); }
QString TfmCustContact::GetLoginStatusExplanation() const { return memLoginExplanation->toPlainText(); }
void TfmCustContact::SetLoginStatusExplanation(const QString& Value) { memLoginExplanation->setPlainText(Value); }
QString TfmCustContact::GetNote() const { return memNote->toPlainText(); }
void TfmCustContact::SetNote(const QString& Value) { memNote->setPlainText(Value); }
bool TfmCustContact::GetReceivePromotions() const { return chkReceivePromotions->isChecked(); }
void TfmCustContact::SetReceivePromotions(bool Value) { chkReceivePromotions->setChecked(Value); }
QString TfmCustContact::GetIDNo() const { return edtIDNo->text(); }
void TfmCustContact::SetIDNo(const QString& Value) { edtIDNo->setText(Value); }
// The selected ID is narrowed to eight bits, so the IDs in this frame's list have to lie between
// -128 and 127.
std::int8_t TfmCustContact::GetIdNoType() const { return std::int8_t(const_cast<TfmCustContact*>(this)->frIdType->GetItems()->GetSelectedID()); }

void TfmCustContact::SetIdNoType(std::int8_t Value)
{
    IIdentityDescriptionPtr item;
    try {
        // A person may carry an ID type that the list does not contain. Selecting it throws, and
        // the entry -1 is selected instead, so the person can still be loaded.
        frIdType->GetItems()->SelectID(Value, item);
    } catch (const EItemNotFoundException&) {
        frIdType->GetItems()->SelectID(-1, item);
    }
}

bool TfmCustContact::GetPublishToWebSite() const { return chkPublishToWebSite->isChecked(); }
void TfmCustContact::SetPublishToWebSite(bool Value) { chkPublishToWebSite->setChecked(Value); }
bool TfmCustContact::isSuppressFromIntranet() const { return chkSuppressFromIntranet->isChecked(); }
void TfmCustContact::setSuppressFromIntranet(bool Value) { chkSuppressFromIntranet->setChecked(Value); }
bool TfmCustContact::GetSendSMSdebitOrderNotifications() const { return chkReceivesSMSNotification->isChecked(); }
void TfmCustContact::SetSendSMSdebitOrderNotifications(bool Value) { chkReceivesSMSNotification->setChecked(Value); }
bool TfmCustContact::GetZipBilling() const { return chkZipBilling->isChecked(); }
void TfmCustContact::SetZipBilling(bool Value) { chkZipBilling->setChecked(Value); }
bool TfmCustContact::GetMainContact() const { return chkMainContact->isChecked(); }
void TfmCustContact::SetMainContact(bool Value) { chkMainContact->setChecked(Value); }
bool TfmCustContact::GetTechnicalContact() const { return chkTechnical->isChecked(); }
void TfmCustContact::SetTechnicalContact(bool Value) { chkTechnical->setChecked(Value); }
bool TfmCustContact::GetAccountContact() const { return chkAccounting->isChecked(); }
void TfmCustContact::SetAccountContact(bool Value) { chkAccounting->setChecked(Value); }

TNullBoolean TfmCustContact::GetIsCustomerAccountsManager() const
{
    // The hidden box stands for "no value". The test uses isHidden because isVisible is also false
    // while another tab is in front or the form is not shown, which would turn a real value into
    // null.
    if (chkKeyAccountsManager->isHidden())
        return TNullBoolean(-1);
    return TNullBoolean::FromBoolean(chkKeyAccountsManager->isChecked());
}

void TfmCustContact::SetIsCustomerAccountsManager(TNullBoolean Value)
{
    // The visibility carries whether there is a value, which the getter reads back; the tick
    // carries the value itself.
    chkKeyAccountsManager->setVisible(!Value.IsNull());
    chkKeyAccountsManager->setChecked(Value.ToBoolean());
}

IOwnedItemListPtr TfmCustContact::GetCdrFTPAddresses() const
{
    // Where the page exists it holds the list, and the field is used only without it. The setter
    // has to make the same choice, or the two would speak of different lists.
    if (frCdrExportFtpSettings)
        return TPersonSeams::CdrFtpPage.GetList(frCdrExportFtpSettings);
    return FCdrFTPAddresses;
}

void TfmCustContact::SetCdrFTPAddresses(const IOwnedItemListPtr& Value)
{
    if (frCdrExportFtpSettings)
        TPersonSeams::CdrFtpPage.SetList(frCdrExportFtpSettings, Value);
    else
        FCdrFTPAddresses = Value;   // without the page the person's own list goes back unchanged
}

// ======================================================================
// Telephone numbers: rows of the front's cached dataset, written by the save

db::DataSet& TfmCustContact::TelNos()
{
    db::DataSet* ds = Contacts().GetTelephoneNumbersDataset();
    // Opens the dataset on first use for the current person. One that is already open is not
    // refreshed, so rows added or changed since the last save are kept.
    if (!ds->Active())
        Contacts().RefreshTelephoneNumbersDataset(GetID());
    return *ds;
}

void TfmCustContact::WriteTelNoRow(int ID, const QString& ANumber, int ATypeID)
{
    // The caller must have put the dataset into insert or edit state beforehand, as AppendTelNoRow
    // does with Append and EditTelNo with Edit. The Post at the end completes that row.
    db::DataSet& ds = TelNos();
    QString description;
    // The grid shows the type's description, so it is looked up and written along with the type's
    // ID. Type -1 means none and gives an empty description without a load.
    if (ATypeID != -1) {
        auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTelephoneType>();
        type->Load(ATypeID);
        description = type->GetDescription();
    }
    dbproc::SetDBFieldValue(ds.FieldByName(TelNoID), ID);
    ds.FieldByName(Number).SetAsString(ANumber);
    dbproc::SetDBFieldValue(ds.FieldByName(TypeID), ATypeID);
    ds.FieldByName(TypeDescription).SetAsString(description);
    ds.Post();
}

void TfmCustContact::AppendTelNoRow(int ID, const QString& ANumber, int ATypeID)
{
    TelNos().Append();
    WriteTelNoRow(ID, ANumber, ATypeID);
}

void TfmCustContact::UpdateTelNoActions()
{
    db::DataSet* ds = dbgTelNos->GetDataSet();
    // Edit and Delete need a current row, so they are off while the dataset is missing, closed or
    // empty. Callers that add or remove rows call this method afterwards.
    const bool current = ds && ds->Active() && !ds->IsEmpty();
    actEditTelNo->SetEnabled(current);
    actDeleteTelNo->SetEnabled(current);
}

void TfmCustContact::InsertTelNo()
{
    std::unique_ptr<TfmCustContactTelephoneNo> dialog(TfmBasic::Create<TfmCustContactTelephoneNo>());
    dialog->SetCustContactID(GetID());
    // Unless the user confirms, the dataset is not touched. After OK the number becomes a row of
    // the cached dataset.
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    AppendTelNoRow(dialog->GetID(), dialog->GetNumber(), dialog->GetTelephoneTypeID());
    UpdateTelNoActions();
}

void TfmCustContact::EditTelNo()
{
    db::DataSet& ds = TelNos();
    if (ds.IsEmpty())
        return;
    // The dialog shows the row as it stands now, also a number added or
    // changed since the last save.
    std::unique_ptr<TfmCustContactTelephoneNo> dialog(TfmBasic::Create<TfmCustContactTelephoneNo>());
    // The current row's values are handed over before the dialog opens; GetDBIntFieldValue turns
    // the ID fields into plain integers.
    dialog->SetID(dbproc::GetDBIntFieldValue(ds.FieldByName(TelNoID)));
    dialog->SetCustContactID(GetID());
    dialog->SetNumber(ds.FieldByName(Number).AsString());
    dialog->SetTelephoneTypeID(dbproc::GetDBIntFieldValue(ds.FieldByName(TypeID)));
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Edit is called only after OK. A cancelled dialog leaves the row as it was, and no row is
    // held in edit state while the dialog is open.
    ds.Edit();
    WriteTelNoRow(dialog->GetID(), dialog->GetNumber(), dialog->GetTelephoneTypeID());
}

void TfmCustContact::DeleteTelNo()
{
    db::DataSet& ds = TelNos();
    if (ds.IsEmpty())
        return;
    // Has to be read before the Delete: afterwards the dataset stands on another row or has none
    // left.
    const IOrvoCustContactTelephoneNoPtr number = NumberOfCurrentRow();
    ds.Delete();
    // Remembered until Save passes it to the entity, since the row itself is already gone from the
    // grid.
    FDeletedCustContactTelephoneNos->Add(number);
    UpdateTelNoActions();
}

IOrvoCustContactTelephoneNoPtr TfmCustContact::NumberOfCurrentRow()
{
    db::DataSet& ds = TelNos();
    auto number = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContactTelephoneNo>();
    // A stored number is loaded first and the row's values are then laid over it. Unsaved changes
    // win, while properties the row does not carry keep their stored values. ID -1 marks a number
    // not yet stored, which has nothing to load.
    if (const int id = dbproc::GetDBIntFieldValue(ds.FieldByName(TelNoID)); id != -1)
        number->Load(id);
    number->SetCustContactID(GetID());
    number->SetNumber(ds.FieldByName(Number).AsString());
    number->SetTelephoneTypeID(dbproc::GetDBIntFieldValue(ds.FieldByName(TypeID)));
    return number;
}

IListPtr TfmCustContact::GetTelephoneNos() const
{
    auto* self = const_cast<TfmCustContact*>(this);
    if (!FTelephoneNos)
        FTelephoneNos = std::make_shared<TOrvoCustContactTelephoneNoList>();
    // The same list object is emptied and refilled on each call, so a caller that keeps the
    // pointer sees its contents change with the next call.
    FTelephoneNos->Clear();
    db::DataSet& ds = self->TelNos();
    // Walks the dataset that the grid shows, because NumberOfCurrentRow reads whichever row is
    // current. The walk moves that current row.
    for (ds.First(); !ds.Eof(); ds.Next())
        FTelephoneNos->Add(self->NumberOfCurrentRow());
    return FTelephoneNos;
}

void TfmCustContact::SetTelephoneNos(const IListPtr& Value)
{
    db::DataSet& ds = TelNos();
    // Going to the first row before each delete ensures that a row is current, whatever the
    // previous delete left behind.
    while (!ds.IsEmpty()) {
        ds.First();
        ds.Delete();
    }
    // A null list is accepted and leaves the person without numbers.
    if (Value)
        for (int i = 0; i < Value->Count(); ++i) {
            const auto number = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(Value->Item(i));
            AppendTelNoRow(number->GetID(), number->GetNumber(), number->GetTelephoneTypeID());
        }
    // Nothing of this is to be written: the save writes the person's numbers.
    ds.CommitUpdates();
    UpdateTelNoActions();
}

// ======================================================================
// Picture

void TfmCustContact::ShowPicture(const QByteArray& Jpeg)
{
    QPixmap pixmap;
    // Data of one byte or less is treated as no picture without trying to decode it. Data that
    // does not decode as JPEG takes the same path, without an error message.
    if (Jpeg.size() > 1 && pixmap.loadFromData(Jpeg, "JPG")) {
        // The original bytes are kept for saving, and only the copy on screen is scaled. A picture
        // of 1600 by 800 is shown at 320 by 160.
        FPicture = Jpeg;
        imgPicture->setPixmap(pixmap.scaled(QSize(320, 320), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        imgPicture->show();
    } else {
        FPicture.clear();
        imgPicture->clear();
        imgPicture->hide();
    }
    lblNoPicture->setVisible(imgPicture->isHidden());
}

void TfmCustContact::LoadPictureFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EOrvoException(QStringLiteral("Cannot open %1.").arg(FileName));
    // The size is tested before the file is read, so a very large file is refused without being
    // loaded into memory.
    if (file.size() > MaxPictureSize)
        throw EOrvoException(QStringLiteral("Max picture size is 100kB. Please resize."));
    const QByteArray data = file.readAll();
    // ShowPicture would silently drop the current picture for unreadable data. Decoding here first
    // gives the user a message and keeps the old picture.
    if (QPixmap pixmap; !pixmap.loadFromData(data, "JPG"))
        throw EOrvoException(QStringLiteral("%1 is not a JPEG picture.").arg(FileName));
    ShowPicture(data);
}

void TfmCustContact::SavePictureAs()
{
    const QString name = ui::GetSaveFileName(this, QStringLiteral("Save Picture as..."), {}, PictureFilter);
    if (name.isEmpty())
        return;
    QFile file(name);
    // A write that stores fewer bytes than the picture has, for instance on a full disk, counts as
    // a failure like a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(FPicture) != FPicture.size())
        throw EOrvoException(QStringLiteral("Cannot write %1.").arg(name));
}

void TfmCustContact::GetPicture(QByteArray& Stream) const
{
    // An empty result means the person has no picture, so bytes the caller passed in do not
    // survive.
    Stream.clear();
    if (!imgPicture->isHidden())
        Stream = FPicture;
}

// A null pointer is treated like empty data and removes the picture.
void TfmCustContact::SetPicture(const QByteArray* Stream) { ShowPicture(Stream ? *Stream : QByteArray()); }

bool TfmCustContact::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // Returning true ends the handling of the double-click here. Other events go on to the
        // base class, which may filter them too.
        if (Watched == imgPicture && Event->type() == QEvent::MouseButtonDblClick) {
            TfrBasic::ExecuteAction(actNewPic);
            return true;
        }
        return TfmBasicDBEditCust::eventFilter(Watched, Event);
    });
}

// ======================================================================
// Rules

void TfmCustContact::ApplyLockState()
{
    // The identity fields are open for a new person, or for a stored one once the unlock item is
    // checked.
    const bool locked = !Inserting() && !actUnlockSavedValues->isChecked();
    fn::EnableControls({edtFirstName, edtSurname, edtIDNo}, !locked);
    cboGender->setEnabled(!locked);
    const bool active = chkActive->isChecked();
    for (QCheckBox* c : {chkAllowOwnedCustomers, chkMainContact, chkReceivePromotions, chkAccounting, chkPublishToWebSite,
                         chkSuppressFromIntranet})
        c->setEnabled(active);
    // An accounting person always gets the e-mail notification, so the box can be changed only for
    // an active person who is not one.
    chkReceivesEmailNotification->setEnabled(active && !chkAccounting->isChecked());
    // The loop above has just enabled this box for an active person. This line must come after it,
    // or the missing permission would be overruled.
    chkPublishToWebSite->setEnabled(active && Allowed(actPublishToWeb));
    // The reports of a person not yet stored or not active are not shown.
    const bool showFrame = GetID() != -1 && active;
    // The new person comes first: with ID -1 the text asks for a save even if the person is
    // inactive. A stored, active person gets an empty text, and the notice is hidden.
    lblReportsNotice->setText(GetID() == -1 ? QStringLiteral("To add reports, first save the new \"person\", then re-open.")
                              : active      ? QString()
                                            : QStringLiteral("All reports will be removed for a non-active person."));
    lblReportsNotice->setVisible(!showFrame);
    if (frCustContactReports)
        frCustContactReports->setVisible(showFrame);
}

void TfmCustContact::ActiveClicked()
{
    // Making a person inactive clears these ticks and sets log-in status 3. Ticking "Active?"
    // again only makes the boxes available; neither the old ticks nor the old status come back.
    if (!chkActive->isChecked()) {
        for (QCheckBox* c : {chkAllowOwnedCustomers, chkReceivesEmailNotification, chkReceivePromotions, chkPublishToWebSite,
                             chkMainContact, chkAccounting})
            c->setChecked(false);
        SetLoginStatusID(3);
    }
    ApplyLockState();
}

void TfmCustContact::AccountingClicked()
{
    // Ticking the box switches the notification on and locks it. Unticking it leaves the
    // notification on but lets the user change it.
    if (chkAccounting->isChecked())
        chkReceivesEmailNotification->setChecked(true);
    chkReceivesEmailNotification->setEnabled(chkActive->isChecked() && !chkAccounting->isChecked());
}

void TfmCustContact::ProposeLogin()
{
    // Names can change before there is a data module, and Inserting() dereferences it, so the null
    // test has to come first.
    if (!DataModule() || !Inserting())
        return;
    const QString first = edtFirstName->text().trimmed();
    // The proposal is the first letter of the first name followed by the surname: "Test" and
    // "Person" give "TPerson". A log-in name typed by hand lasts until either name is changed
    // again.
    edtLogin->setText((first.isEmpty() ? QString() : first.left(1)) + edtSurname->text().trimmed());
}

bool TfmCustContact::EmailUnlockable() const
{
    // A new person's addresses can be unlocked whatever their domain; the domain's restriction
    // counts for stored persons.
    return const_cast<TfmCustContact*>(this)->Inserting() || !FIsNonUnlockableEmailDomain;
}

void TfmCustContact::ApplyEmailLock(QLineEdit* Edit, bool Unlocked) { fn::EnableControl(Edit, Unlocked); }

void TfmCustContact::CopyBirthdayFromID()
{
    const QString idNo = GetIDNo();
    // Reads two digits from the given position. Past the end of a short number mid() returns too
    // little or nothing, the conversion fails, and -1 makes the range check below refuse it.
    const auto part = [&idNo](int From) {
        bool ok = false;
        const QString digits = idNo.mid(From, 2);
        const int value = digits.toInt(&ok);
        return ok && fn::IsNumeric(digits) ? value : -1;
    };
    const int year = part(0), month = part(2), day = part(4);
    const QString refusal = QStringLiteral("Cannot determine birthday from ID number!");
    if (year < 0 || year > 99 || month < 1 || month > 12 || day < 1 || day > 31)
        throw EOrvoException(refusal);
    // The two-digit year is first placed in this century. The range check lets 850231 through, but
    // 31 February is no valid date, so the test on the next line refuses it.
    QDate date(2000 + year, month, day);
    if (!date.isValid())
        throw EOrvoException(refusal);
    // A birthday cannot lie in the future, so such a date goes back 1200 months, which is 100
    // years: 850312 gives 2085-03-12 and then 1985-03-12, while 050312 stays 2005-03-12. The
    // server's clock is used, so a wrong clock on the PC does not matter.
    if (rtl::EncodeDate(date.year(), date.month(), date.day()) > TOrvoDefaults::ServerDateTime())
        date = date.addMonths(-1200);
    GetBirthday()->SetDateTime(rtl::EncodeDate(date.year(), date.month(), date.day()));
    // The picker may still be marked as having no date, so setting the date is followed by
    // clearing that mark.
    GetBirthday()->SetIsNull(false);
}

// ======================================================================
// Pickers and rights

void TfmCustContact::showEvent(QShowEvent* event)
{
    TfmBasicDBEditCust::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Leaving them out limits this to shows by the program, when no customer is set and
    // one may be chosen.
    if (!event->spontaneous() && GetCustID() == -1 && actSelectCustomer->isEnabled())
        ShowCustomerHeader();
}

void TfmCustContact::SelectCustomer()
{
    int custID = -1;
    // Without a choice the present customer and header stay as they are.
    if (!PickCustomerFromCustomerList(custID))
        return;
    // Set first, so that the header loaded afterwards belongs to the new customer. It also updates
    // which of the customer-dependent boxes are visible.
    SetCustID(custID);
    ShowCustomerHeader();
    LoadCustomerHeader();
}

void TfmCustContact::PickJobTitle()
{
    std::unique_ptr<TfmViewJobTitles> list(TfmBasic::Create<TfmViewJobTitles>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    // The combo is filled again before the ID is set, because a title added in the list just now
    // would not be found among the old entries.
    fn::InitValueList(DataInterfaceClassOf<TOrvoJobTitles>(), FJobTitleList, cboJobTitle);
    SetJobTitleID(list->GetSelectedID());
}

void TfmCustContact::PickPersonTitle()
{
    std::unique_ptr<TfmViewPersonTitles> list(TfmBasic::Create<TfmViewPersonTitles>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    // The list was opened to view or maintain the titles, and its selection is not taken over.
    // Refilling the combo can lose the person's own title, so its ID is kept and set again.
    const int current = GetPersonTitleID();
    fn::InitValueList(DataInterfaceClassOf<TOrvoPersonTitles>(), FPersonTitleList, cboPersonTitle);
    SetPersonTitleID(current);
}

void TfmCustContact::CopyRights(bool AccessGroups)
{
    std::unique_ptr<TfmViewUsers> users(TfmBasic::Create<TfmViewUsers>());
    if (users->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Both kinds of rights pass this person's ID first and the chosen user's second, each with its
    // own "remove" box. The copy is made at once and does not wait for a save.
    if (AccessGroups)
        Contacts().CopyAccessGroupsBetweenUsers(GetID(), users->GetSelectedID(), chkRemoveGroups->isChecked());
    else
        Contacts().CopyAccountViewPermissionsBetweenUsers(GetID(), users->GetSelectedID(), chkRemoveAccounts->isChecked());
}

void TfmCustContact::LoadCustRoles()
{
    tvCustRoles->clear();
    const bool allowed = Allowed(secaChangeCustRoles);
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCustContactCustRoles @contactID = :contactID"), {GetID()},
                          [this, allowed](db::DataSet& Row) {
                              auto* item = new QTreeWidgetItem(tvCustRoles, {Row.FieldByName(QStringLiteral("Description")).AsString()});
                              // The role's ID travels with its tree item, which is where
                              // SaveCustRoles finds it again.
                              item->setData(0, Qt::UserRole, Row.FieldByName(QStringLiteral("id")).AsInteger());
                              // With permission the mask removes nothing and the item stays
                              // enabled. Without it the enabled flag is taken out, so the tick can
                              // be seen but not changed.
                              item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~(allowed ? Qt::NoItemFlags : Qt::ItemIsEnabled));
                              item->setCheckState(0, Row.FieldByName(QStringLiteral("Checked")).AsBoolean() ? Qt::Checked : Qt::Unchecked);
                          });
}

void TfmCustContact::SaveCustRoles()
{
    for (int i = 0; i < tvCustRoles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvCustRoles->topLevelItem(i);
        // Each listed role is passed on with its tick state, so a role that was unticked is
        // reported as well as one that was ticked.
        Contacts().SaveCustContactLinkCustRole(item->data(0, Qt::UserRole).toInt(), GetID(), item->checkState(0) == Qt::Checked);
    }
}

void ShowCustContactEditForm(int ContactID)
{
    std::unique_ptr<TfmCustContact> form(TfmBasic::Create<TfmCustContact>());
    // Always opens in modify mode, so the ID must belong to a stored person. The form is destroyed
    // as soon as this call returns.
    form->ShowInMode(TUpdateKind::ukModify, ContactID);
}
