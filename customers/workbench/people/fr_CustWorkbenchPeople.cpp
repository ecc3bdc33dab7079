/*
 * Shows the persons of one customer in an upper grid and the profile values of the current person
 * in a lower one, with actions to add, edit and delete, and to move customers or tasks. Load takes
 * the customer ID held by the base class, applies the two check boxes and reopens the person list.
 * An observer on that list notices when the current person changes and points the profile data at
 * the new one, so the lower grid follows without being asked. Both data objects are made on first
 * use, and UpdateActions derives what is enabled from the customer, person and value at hand.
 */
#include "fr_CustWorkbenchPeople.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/functions/un_functions.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/movestaff/fm_MoveCustContactCustomers.h"
#include "customers/personform/fm_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/profilevalues/fm_CustContactProfileData.h"
#include "parties/profilevalues/un_ProfileData.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "tasks_comms/transfer/fm_ContactTaskTransfer.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Boundary.h"
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The untitled first column: the persons' ContactID, drawn as the flag icons.
const QString IconField = QStringLiteral("ContactID");

// Reads a column of a given row as a yes/no flag without moving the current record. A field the
// view lacks and a null both count as not set, so a missing column costs its icon and nothing
// else. Text "0", "" and "  " give false, while "jsmith" gives true.
bool FlagAt(const db::DataSet& Data, int Row, const QString& Name)
{
    const db::Field* field = Data.FindField(Name);
    if (!field)
        return false;
    const QVariant value = Data.ValueAt(Row, field->Index());
    if (db::VarIsNull(value))
        return false;
    // The log-in column holds the log-in name: set when not blank.
    if (value.typeId() == QMetaType::QString)
        return !value.toString().trimmed().isEmpty() && value.toString() != QLatin1String("0");
    // Numbers and booleans end here: 0 is false and other numbers are true.
    return value.toBool();
}

// Loads an icon by resource name once and keeps it for the life of the process, as paint asks for
// it on each redraw. A picture that cannot be loaded is kept as a null pixmap, so the failed load
// is not repeated and the caller has to test for null.
QPixmap FlagIcon(const QString& Name)
{
    static QHash<QString, QPixmap> icons;
    auto found = icons.find(Name);
    if (found == icons.end()) {
        QPixmap picture;
        try {
            ResourceHelper::LoadPictureFromResource(picture, Name, QStringLiteral("BMP"));
        } catch (const std::exception&) {
            picture = QPixmap();
        }
        // Fitted into 16 x 16 with its proportions kept, so a picture of 32 x 16 becomes 16 x 8. A
        // null pixmap is stored as it is, since there is nothing to scale.
        found = icons.insert(Name, picture.isNull() ? picture : picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return *found;
}

// Draws the icon column of the person grid as a row of flag pictures and leaves the other columns
// to the base delegate. It holds no flags itself: it asks the frame by row number at paint time,
// so the icons follow the data set.
class TFlagIconDelegate : public ui::TextCellDelegate {
public:
    TFlagIconDelegate(TfrCustWorkbenchPeople* Frame, QObject* Parent) : ui::TextCellDelegate(Parent), FFrame(Frame) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Compared by field name rather than by column position, so the icons stay with their
        // field wherever its column stands.
        if (FFrame->dbgContacts->ColumnFieldName(Index.column()).compare(IconField, Qt::CaseInsensitive) != 0)
            return ui::TextCellDelegate::paint(Painter, Option, Index);
        // The cell's background and selection without its text, then the icons.
        QStyleOptionViewItem plain(Option);
        // initStyleOption fills in the text from the model, so the text must be cleared after it;
        // the other way round the ContactID would show beneath the icons.
        initStyleOption(&plain, Index);
        plain.text.clear();
        const QWidget* view = plain.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, Painter, view);
        int left = Option.rect.left() + 1;
        for (const QString& name : FFrame->FlagIconNames(Index.row())) {
            const QPixmap icon = FlagIcon(name);
            if (icon.isNull())
                continue;
            // Centred in the row's height: a 16 pixel icon in a 20 pixel row starts 2 pixels below
            // the top. Icons are set side by side by their real width, so two of 16 pixels start 1
            // and 17 pixels from the cell's left edge, and one that is missing leaves no gap.
            Painter->drawPixmap(left, Option.rect.top() + (Option.rect.height() - icon.height()) / 2, icon);
            left += icon.width();
        }
    }

private:
    TfrCustWorkbenchPeople* FFrame;
};

} // namespace

// Turns the flags into icon names; the order of the table is the order in which the icons are
// drawn. A person who is main contact and FTP user gives "Priority_High", "Ftp". A further flag
// needs a row here, an argument in FlagIconNames and room in the icon column's width (see
// TitleColumns).
QStringList PersonFlagIconNames(bool MainContact, bool AccountingContact, bool AllowOwnedCustomers, bool SysLogin,
                                bool BillingRecipient, bool IsFtp, bool TechContact)
{
    const std::pair<bool, const char*> flags[] = {{MainContact, "Priority_High"}, {AccountingContact, "Money"},
                                                  {AllowOwnedCustomers, "Customer"}, {SysLogin, "User"},
                                                  {BillingRecipient, "Email"},        {IsFtp, "Ftp"},
                                                  {TechContact, "Spanner"}};
    QStringList names;
    for (const auto& [set, name] : flags)
        if (set)
            names << QLatin1String(name);
    return names;
}

// Builds the widgets first, then the actions, then the menus that show them, and connects the
// signals last, because each stage uses pointers set by the one before. No data is loaded here.
TfrCustWorkbenchPeople::TfrCustWorkbenchPeople(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCustWorkbenchPeople"));
    using namespace ui::layout;
    QWidget* pnlContactsFilter = nullptr;
    QWidget* pnlContactProfileTitle = nullptr;
    Column{Panel{&pnlContactsFilter, "pnlContactsFilter",
                 Row{Check{&chkActiveOnly, "chkActiveOnly", "Show active contacts only?"}.Checked(),
                     Check{&chkShowDepartments, "chkShowDepartments", "Show Department ?"}, Stretch()}},
           Widget{&dbgContacts, "dbgContacts"}
               .Setup([](ui::DataGrid& Grid) { Grid.setEditTriggers(QAbstractItemView::NoEditTriggers); })
               .Grow(2),
           Panel{&pnlContactProfileTitle, "pnlContactProfileTitle",
                 Row{Label{&lblContactProfile, "lblContactProfile", "Contact Profile Data"}, Stretch()}.Margins(2)},
           Widget{&dbgContactProfile, "dbgContactProfile"}
               .Setup([](ui::DataGrid& Grid) { Grid.setEditTriggers(QAbstractItemView::NoEditTriggers); })
               .Grow(1)}
        .Margins(0)
        .AttachTo(this);
    // The filter bar stays shown while the tab waits to be loaded.
    pnlContactsFilter->setProperty(CustTabLockedProperty, true);
    // A child widget does not paint its own background role unless it fills its background, so the
    // dark title bar needs both calls.
    pnlContactProfileTitle->setAutoFillBackground(true);
    pnlContactProfileTitle->setBackgroundRole(QPalette::Dark);
    QFont bold = lblContactProfile->font();
    bold.setBold(true);
    lblContactProfile->setFont(bold);
    // The view does not take ownership of a delegate; the grid given as its parent deletes it.
    dbgContacts->setItemDelegate(new TFlagIconDelegate(this, dbgContacts));

    actEditCustContact = TfmBasic::NewSecureAction(this, "actEditCustContact", QStringLiteral("Edit"), {}, 108, [this] { EditPerson(TItemMode::Edit); });
    actInsertCustContact =
        TfmBasic::NewSecureAction(this, "actInsertCustContact", QStringLiteral("Add"), {}, 107, [this] { EditPerson(TItemMode::Insert); });
    actEditContactProfileDataItem = TfmBasic::NewSecureAction(this, "actEditContactProfileDataItem", QStringLiteral("Edit"), {}, 118,
                                              [this] { EditProfileValue(TItemMode::Edit); });
    actAddContactProfileDataItem = TfmBasic::NewSecureAction(this, "actAddContactProfileDataItem", QStringLiteral("Add"), {}, 116,
                                             [this] { EditProfileValue(TItemMode::Insert); });
    actDeleteContactProfileDataItem =
        TfmBasic::NewSecureAction(this, "actDeleteContactProfileDataItem", QStringLiteral("Delete"), {}, 123, [this] { DeleteProfileValue(); });
    secaMoveCustContactCustomers =
        TfmBasic::NewSecureAction(this, "secaMoveCustContactCustomers", QStringLiteral("Move Customers"), {}, 225, [this] { MoveCustomers(); });
    secMoveTasks = TfmBasic::NewSecureAction(this, "secMoveTasks", QStringLiteral("Move tasks to another user"), {}, 215, [this] { MoveTasks(); });
    // WriteToFile is still unset at this point. The lambda reads the member when the action runs,
    // by which time the constructor has assigned it.
    actSaveItemToFile = TfmBasic::NewSecureAction(this, "actSaveItemToFile", QStringLiteral("Save information to text file..."), {},
                                  [this] { WriteToFile->Execute(); });
    actSaveItemToFile->setToolTip(QStringLiteral("Save grid information to a text file"));
    actRefreshItem = TfmBasic::NewSecureAction(this, "actRefreshItem", QStringLiteral("Refresh"), {}, [this] { Load(); });

    // The tab's grid: the first data grid of the tab.
    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, dbgContacts);

    pmContacts = new QMenu(dbgContacts);
    pmContacts->addAction(actEditCustContact);
    pmContacts->addAction(actInsertCustContact);
    ContactColumns = new TDbGridColumnSelector(dbgContacts, pmContacts->addAction(QStringLiteral("Columns")));
    pmContacts->addAction(actRefreshItem);
    pmContacts->addAction(secaMoveCustContactCustomers);
    pmContacts->addAction(secMoveTasks);
    pmContacts->addAction(actSaveItemToFile);

    pmContactProfile = new QMenu(dbgContactProfile);
    pmContactProfile->addAction(actEditContactProfileDataItem);
    pmContactProfile->addAction(actAddContactProfileDataItem);
    pmContactProfile->addAction(actDeleteContactProfileDataItem);
    pmContactProfile->addAction(actRefreshItem);
    pmContactProfile->addAction(actSaveItemToFile);
    ContactProfileColumns = new TDbGridColumnSelector(dbgContactProfile, pmContactProfile->addAction(QStringLiteral("Columns")));

    // Both grids get the same wiring. The actions are brought up to date before the menu pops up,
    // so that it shows the state of the current rows. The position arrives in viewport
    // coordinates, hence the mapping through the viewport and not the grid.
    for (auto [grid, menu] : {std::pair{dbgContacts, pmContacts}, std::pair{dbgContactProfile, pmContactProfile}}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        ui::Connect(grid, &QWidget::customContextMenuRequested, menu, [this, grid, menu](const QPoint& At) {
            UpdateActions();
            menu->popup(grid->viewport()->mapToGlobal(At));
        });
        // Routes the focus and key events of both grids through eventFilter below.
        grid->installEventFilter(this);
    }
    dbgContacts->OnDblClick = [this](int, int) { TfrBasic::ExecuteAction(actEditCustContact); };
    dbgContactProfile->OnDblClick = [this](int, int) { TfrBasic::ExecuteAction(actEditContactProfileDataItem); };
    // The person grid needs no such handler, as its changes of row arrive through the observer set
    // in Contacts().
    dbgContactProfile->OnSelectionChanged = [this] { UpdateActions(); };

    // Connected after the layout has ticked chkActiveOnly, so building the frame does not set off
    // a load. Later toggles run the whole Load, which ends in Clear when there is no customer.
    ui::Connect(chkActiveOnly, &QCheckBox::toggled, this, [this] { Load(); });
    ui::Connect(chkShowDepartments, &QCheckBox::toggled, this, [this] { Load(); });
    UpdateActions();
}

// The data objects are members and are destroyed before the child grids, which go with the QWidget
// base. The observer calls back into this frame and the grids point at the data sets, so both ties
// are cut here while everything still exists.
TfrCustWorkbenchPeople::~TfrCustWorkbenchPeople()
{
    if (FContacts && FContactsObserver)
        FContacts->ViewDataset()->RemoveObserver(FContactsObserver);
    dbgContacts->SetDataSet(nullptr);
    dbgContactProfile->SetDataSet(nullptr);
}

// Makes the person data on first use and ties it to the grid and the observer in the same step, so
// neither is hooked up twice. Code that merely wants to look, such as CurrentPersonID, tests
// FContacts instead and does not create it.
TOrvoCustContacts& TfrCustWorkbenchPeople::Contacts()
{
    if (!FContacts) {
        FContacts = std::make_unique<TOrvoCustContacts>();
        dbgContacts->SetDataSet(FContacts->ViewDataset());
        FContactsObserver = FContacts->ViewDataset()->AddObserver([this](db::DataSetEvent) { PersonMaybeChanged(); });
    }
    return *FContacts;
}

TOrvoCustContactProfileData& TfrCustWorkbenchPeople::ContactProfile()
{
    if (!FContactProfile) {
        FContactProfile = std::make_unique<TOrvoCustContactProfileData>();
        dbgContactProfile->SetDataSet(FContactProfile->ViewDataset());
    }
    return *FContactProfile;
}

// The ID of the person on the current record, or -1 when the list is not made, not open or empty.
// It relies on the person's ID being the first field of the view, so that field must keep its
// place.
int TfrCustWorkbenchPeople::CurrentPersonID() const
{
    const db::DataSet* persons = FContacts ? FContacts->ViewDataset() : nullptr;
    if (!persons || !persons->Active() || persons->IsEmpty())
        return -1;
    return persons->Fields(0).AsInteger();
}

bool TfrCustWorkbenchPeople::HasCurrentItem() const { return CurrentPersonID() != -1; }

// Checks the row against the record count first, so a paint that comes while the list is closed or
// shorter gets no icons.
QStringList TfrCustWorkbenchPeople::FlagIconNames(int Row) const
{
    const db::DataSet* persons = FContacts ? FContacts->ViewDataset() : nullptr;
    if (!persons || !persons->Active() || Row < 0 || Row >= persons->RecordCount())
        return {};
    const auto flag = [&](const char* Name) { return FlagAt(*persons, Row, QLatin1String(Name)); };
    // All seven arguments are bool, so the compiler would not notice two swapped; keep them in the
    // parameter order of PersonFlagIconNames.
    return PersonFlagIconNames(flag("MainContact"), flag("AccountingContact"), flag("AllowOwnedCustomers"), flag("SysLogin"),
                               flag("BillingRecipient"), flag("isFtp"), flag("TechContact"));
}

// Reloads the persons for the base class's customer ID and, through the observer, the profile.
// Edits, deletions, the check boxes and Refresh all come through here. Without a customer (ID 0 or
// below) the tab is emptied instead.
void TfrCustWorkbenchPeople::Load()
{
    TfrCustInfo::Load();
    TOrvoCustContacts& contacts = Contacts();
    contacts.SetActiveOnly(chkActiveOnly->isChecked());
    contacts.SetShowDepartments(chkShowDepartments->isChecked());
    if (GetCustID() <= 0) {
        Clear();
        return;
    }
    contacts.SetCustID(GetCustID());
    db::DataSet& persons = *contacts.ViewDataset();
    // Closing leaves no current person, so the observer sets FLastPersonID to -1; opening then
    // counts as a change even for the same person. With person 57 it goes 57, -1, 57, and the
    // profile is read afresh, which DeleteProfileValue relies on. Without the close, 57 would
    // equal FLastPersonID and the old values would stay.
    persons.Close();
    persons.Open();
    TitleColumns();
    // Closing and opening the list moved the profile to the current person.
    UpdateActions();
}

// Empties both grids and forgets the customer, so a later Load shows nothing until a customer ID
// is set again. Data objects not yet made are left unmade.
void TfrCustWorkbenchPeople::Clear()
{
    TfrCustInfo::Clear();
    if (FContacts)
        FContacts->ViewDataset()->Close();
    if (FContactProfile)
        FContactProfile->SetCustContactID(-1);
    FLastPersonID = -1;
    // Must come before UpdateActions, which reads the customer ID to disable the actions.
    SetCustID(-1);
    UpdateActions();
}

// Runs on every event of the person data set, whatever its kind, and does its work when the person
// differs from the last one seen. With no person the profile gets -1.
void TfrCustWorkbenchPeople::PersonMaybeChanged()
{
    const int person = CurrentPersonID();
    if (person == FLastPersonID)
        return;
    // Stored before the profile is touched, so a further event for the same person in the meantime
    // returns at once.
    FLastPersonID = person;
    ContactProfile().SetCustContactID(person);
    ShowTabGridColumns(*dbgContactProfile, {{QStringLiteral("Name"), QStringLiteral("Name")}, {QStringLiteral("Value"), QStringLiteral("Value")}});
    UpdateActions();
}

// Sets the titles after each opening, then adjusts two columns that depend on more than a title.
// Either may be absent from the grid, in which case ColumnOfField gives a negative index and the
// step is skipped.
void TfrCustWorkbenchPeople::TitleColumns()
{
    static const QList<std::pair<QString, QString>> titles = {
        {IconField, QString()},
        {QStringLiteral("Department"), QStringLiteral("Department")},
        {QStringLiteral("FullName"), QStringLiteral("Full Name")},
        {QStringLiteral("JobTitle"), QStringLiteral("Job Title")},
        {QStringLiteral("TelHome"), QStringLiteral("Tel (H)")},
        {QStringLiteral("TelWork"), QStringLiteral("Tel (W)")},
        {QStringLiteral("FaxHome"), QStringLiteral("Fax (H)")},
        {QStringLiteral("FaxWork"), QStringLiteral("Fax (W)")},
        {QStringLiteral("Cellphone"), QStringLiteral("Cellphone")},
        {QStringLiteral("OwnCustomers"), QStringLiteral("Own Customers?")},
        {QStringLiteral("LoginStatus"), QStringLiteral("Login Status")}};
    ShowTabGridColumns(*dbgContacts, titles);
    const int department = dbgContacts->ColumnOfField(QStringLiteral("Department"));
    if (department >= 0)
        dbgContacts->SetColumnVisible(department, chkShowDepartments->isChecked());
    // Room for all seven flags of PersonFlagIconNames at 16 pixels, plus 4 to spare: 7 * 16 + 4 =
    // 116 pixels.
    const int icons = dbgContacts->ColumnOfField(IconField);
    if (icons >= 0)
        dbgContacts->SetColumnWidth(icons, 7 * 16 + 4);
}

// Narrows what the base class granted: a person action stays allowed when its own right and the
// customer's right are both there. A user with the person Edit right but neither 1 nor 105 cannot
// edit persons.
void TfrCustWorkbenchPeople::CheckViewPerm()
{
    TfrCustInfo::CheckViewPerm();
    // The constructor makes this action after Edit and Add, so when it is set those two can be
    // used below as well.
    if (!secaMoveCustContactCustomers)
        return;
    // Person Edit and Add need the customer's Edit (1 or 105) and Add (2 or 104) too.
    FCustEditAllowed = fn::HasViewPermission(1) || fn::HasViewPermission(105);
    FCustAddAllowed = fn::HasViewPermission(2) || fn::HasViewPermission(104);
    actEditCustContact->SetAllowEnabled(actEditCustContact->GetAllowEnabled() && FCustEditAllowed);
    actInsertCustContact->SetAllowEnabled(actInsertCustContact->GetAllowEnabled() && FCustAddAllowed);
    // Without the right, Move Customers is hidden from the menu rather than shown greyed.
    secaMoveCustContactCustomers->SetAllowVisible(secaMoveCustContactCustomers->GetAllowEnabled());
    UpdateActions();
}

// Three conditions that build on one another: a customer, a person of that customer, a profile
// value of that person. A customer without persons has Add and Refresh enabled and the rest of
// these off. Call it after anything that changes one of the three.
void TfrCustWorkbenchPeople::UpdateActions()
{
    const bool customer = GetCustID() > 0;
    const bool person = customer && CurrentPersonID() != -1;
    const db::DataSet* profile = FContactProfile ? FContactProfile->ViewDataset() : nullptr;
    const bool value = person && profile && profile->Active() && !profile->IsEmpty();
    actInsertCustContact->SetEnabled(customer);
    actEditCustContact->SetEnabled(person);
    actAddContactProfileDataItem->SetEnabled(person);
    actEditContactProfileDataItem->SetEnabled(value);
    actDeleteContactProfileDataItem->SetEnabled(value);
    secMoveTasks->SetEnabled(person);
    actSaveItemToFile->SetEnabled(person);
    actRefreshItem->SetEnabled(customer);
}

void TfrCustWorkbenchPeople::RunItemAction(TItemMode Mode)
{
    // Through the person actions, so that their rights and availability hold.
    if (Mode == TItemMode::Edit)
        TfrBasic::ExecuteAction(actEditCustContact);
    else if (Mode == TItemMode::Insert)
        TfrBasic::ExecuteAction(actInsertCustContact);
}

// Shared by both edit forms. ProfileForm must match the real class of Form, because the
// static_casts in bind are not checked at run time. The bind step hands over the IDs as they are
// when it is called, and the lists are reloaded if RunTabItemForm returns true.
void TfrCustWorkbenchPeople::RunForm(TfmBasicDBEdit& Form, db::DataSet* Data, TItemMode Mode, bool ProfileForm)
{
    const auto bind = [this, &Form, ProfileForm] {
        if (ProfileForm) {
            auto& profile = static_cast<TfmCustContactProfileData&>(Form);
            profile.SetCustContactID(CurrentPersonID());
            profile.SetCustomerID(GetCustID());
        } else {
            static_cast<TfmCustContact&>(Form).SetCustomerID(GetCustID());
        }
    };
    if (RunTabItemForm(Form, GetCustID(), Data, Mode, bind))
        Load();
}

// The form belongs to the unique_ptr and goes when the method returns. UpdateActions is called
// here as well, since a form that was cancelled causes no Load.
void TfrCustWorkbenchPeople::EditPerson(TItemMode Mode)
{
    std::unique_ptr<TfmCustContact> form(TfmBasic::Create<TfmCustContact>());
    RunForm(*form, Contacts().ViewDataset(), Mode, false);
    UpdateActions();
}

void TfrCustWorkbenchPeople::EditProfileValue(TItemMode Mode)
{
    std::unique_ptr<TfmCustContactProfileData> form(TfmBasic::Create<TfmCustContactProfileData>());
    RunForm(*form, ContactProfile().ViewDataset(), Mode, true);
    UpdateActions();
}

// Does nothing without a current value (-1), and any answer but Yes leaves the value in place.
// Load afterwards rereads the profile by way of the reopened person list.
void TfrCustWorkbenchPeople::DeleteProfileValue()
{
    const int value = ContactProfile().GetViewedProfDataCustContactID();
    if (value == -1)
        return;
    if (ui::MessageDlg(ProfileDeleteQuestion, ui::MsgDlgType::mtWarning, {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel})
        != ui::ModalResult::mrYes)
        return;
    ContactProfile().ProfDataCustContactDelete(value);
    Load();
}

void TfrCustWorkbenchPeople::MoveCustomers()
{
    std::unique_ptr<TfmMoveCustContactCustomers> form(TfmBasic::Create<TfmMoveCustContactCustomers>());
    form->SetCurrentPersonID(CurrentPersonID());
    form->ShowModal();
}

// Tests for a person itself, so the transfer form does not open with -1 as the source. The list is
// reloaded after OK alone.
void TfrCustWorkbenchPeople::MoveTasks()
{
    const int person = CurrentPersonID();
    if (person == -1)
        return;
    std::unique_ptr<TfmContactTaskTransfer> form(TfmBasic::Create<TfmContactTaskTransfer>());
    form->SetCustContactIdFrom(person);
    if (form->ShowModal() == ui::ModalResult::mrOk)
        Load();
}

// Return, Enter and Insert work on the person in both grids, the profile grid included; profile
// values are edited by double click or menu. These keys are consumed even if the action does not
// run, so the grid does not handle them itself.
bool TfrCustWorkbenchPeople::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == dbgContacts || Watched == dbgContactProfile) {
            // When a grid gets the focus with no customer set, rows left from before are removed.
            // The focus event itself still goes on to the base class.
            if (Event->type() == QEvent::FocusIn && GetCustID() <= 0 && FContacts)
                Clear();
            if (Event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                // The tab's item keys act on its persons.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    TfrBasic::ExecuteAction(actEditCustContact);
                    return true;
                }
                if (key == Qt::Key_Insert) {
                    TfrBasic::ExecuteAction(actInsertCustContact);
                    return true;
                }
            }
        }
        return TfrCustInfo::eventFilter(Watched, Event);
    });
}
