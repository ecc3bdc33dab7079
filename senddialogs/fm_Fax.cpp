/*
 * Edits a list of fax recipients through one shared set of fields. Rows in lvRecipients and
 * records in FRecipientList belong together by position, so both must be added to and deleted from
 * in step. Choosing a row loads its record into the fields; leaving a field, or validating, stores
 * the fields in the record of the current row. Subject, body, resolution and delivery time are not
 * part of that exchange and apply to the fax as a whole.
 */
#include "fm_Fax.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Default.h"
#include "customers/record/un_Customers.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

// What the fax and telephone number fields take: digits, blank, brackets,
// plus and minus, Backspace and the clipboard keys.
bool IsNumberKey(const QString& Text)
{
    // Keys that give no text at all must be let through by the caller, as empty text fails here.
    if (Text.size() != 1) return false;
    const QChar c = Text.at(0);
    // The control codes follow the letter's place in the alphabet: Ctrl+C arrives as 3, Ctrl+V as
    // 22 and Ctrl+X as 24.
    return c.isDigit() || QStringLiteral(" ()+-").contains(c) || c == QChar(8) || c == QChar(3) || c == QChar(22)
           || c == QChar(24);
}

} // namespace

TfmFax::TfmFax(QWidget* AOwner) : TfmBasicCustDetail(AOwner) { Build(); }

TfmFax::TfmFax(QWidget* AOwner, QWidget* AParent) : TfmBasicCustDetail(AOwner, AParent) { Build(); }

void TfmFax::Build()
{
    setObjectName(QStringLiteral("fmFax"));
    setWindowTitle(QStringLiteral("Fax"));
    resize(600, 460);

    lvRecipients = new QTreeWidget(this);
    lvRecipients->setObjectName(QStringLiteral("lvRecipients"));
    lvRecipients->setHeaderLabels({QStringLiteral("Recipient list")});
    lvRecipients->setRootIsDecorated(false);
    lvRecipients->setContextMenuPolicy(Qt::CustomContextMenu);
    actInsert = NewSecureAction(this, "actInsert", QStringLiteral("Insert"), QStringLiteral("Add fax recipient to list"),
                                [this] { InsertRecipient(); });
    actDelete = NewSecureAction(this, "actDelete", QStringLiteral("Delete"),
                                QStringLiteral("Deleted highlighted recipient from list"), [this] { DeleteRecipient(); });
    pmRecipients = new QMenu(this);
    pmRecipients->addAction(actInsert);
    pmRecipients->addAction(actDelete);
    ui::Connect(lvRecipients, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { pmRecipients->popup(lvRecipients->viewport()->mapToGlobal(at)); });

    dtpDelivery = new ui::NullDateTimePicker(this);
    dtpDelivery->setObjectName(QStringLiteral("dtpDelivery"));
    dtpDelivery->SetShowCheckBox(true);
    dtpDelivery->SetDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));

    using namespace ui::layout;
    Column{Row{Item(lvRecipients).Grow(1),
               Form{{"*Fax No:", Edit{&edtFaxNo, "edtFaxNo"}},
                    {"First Name:", Edit{&edtFirstName, "edtFirstName"}},
                    {"Last Name:", Edit{&edtLastName, "edtLastName"}},
                    {"Company:", Edit{&edtCompany, "edtCompany"}},
                    {"Department:", Edit{&edtDepartment, "edtDepartment"}},
                    {"Phone No:", Edit{&edtPhoneNo, "edtPhoneNo"}},
                    {"E-mail:", Edit{&edtEmail, "edtEmail"}}}
                   .Grow(2)},
           Group{"Schedule", Row{Check{&chkHighRes, "chkHighRes", "High Resolution?"}.Checked(), dtpDelivery, Stretch()}},
           Group{"Details", Form{{"Subject:", Edit{&edtSubject, "edtSubject"}}, {"Body:", Memo{&memBody, "memBody"}}}}.Grow(1),
           "* denotes a required field"}
        .AttachTo(this);

    // These two fields are in the next loop as well. Qt keeps a filter object once per watched
    // object, so their events still pass through it a single time.
    for (QLineEdit* e : {edtFaxNo, edtPhoneNo}) e->installEventFilter(this);
    // Focus events go to the widget that holds the focus, so the edit and check box inside the
    // date picker are watched, not the picker itself.
    for (QWidget* w : std::initializer_list<QWidget*>{edtFaxNo, edtFirstName, edtLastName, edtCompany, edtDepartment,
                                                      edtPhoneNo, edtEmail, chkHighRes, dtpDelivery->Edit(),
                                                      dtpDelivery->CheckBox()})
        w->installEventFilter(this);
    // Connected after the layout, because LoadSelected writes to the fields made there.
    ui::Connect(lvRecipients, &QTreeWidget::currentItemChanged, this, [this] { LoadSelected(); });

    FDeliveryTime = std::make_shared<TElDTPNullDateTime>(dtpDelivery);
    // Scheduled for the moment of opening unless the user clears the box.
    FDeliveryTime->SetDateTime(false, TOrvoDefaults::ServerDateTime());
}

TfmFax::~TfmFax() = default;

INullDateTimePtr TfmFax::DeliveryTime() const { return FDeliveryTime; }
bool TfmFax::GetHighRes() const { return chkHighRes->isChecked(); }
void TfmFax::SetHighRes(bool Value) { chkHighRes->setChecked(Value); }

// Goes by the current row, not by the highlighted ones, and gives -1 when there is none. The
// result serves as an index into FRecipientList too.
int TfmFax::SelectedIndex() const
{
    QTreeWidgetItem* row = lvRecipients->currentItem();
    return row ? lvRecipients->indexOfTopLevelItem(row) : -1;
}

void TfmFax::FillDetails(int CustID)
{
    // The recipient comes first: making its row current loads the new record into the fields and
    // would overwrite anything set before. Each call adds one more recipient.
    InsertRecipient();
    if (CustID != -1) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(CustID);
        SetCompany(customer->GetAcctName());
    }
    SetFaxNo(QString::fromLatin1(NoFaxing));
    // Without a customer no contact is looked up, and -1 also stands for a customer without a main
    // contact. In both cases the name fields stay as the new recipient left them.
    const int contactID = CustID == -1 ? -1 : TOrvoCustContacts().GetFirstMainContactForCust(CustID);
    if (contactID != -1) {
        auto contact = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        contact->Load(contactID);
        SetFirstName(contact->GetFirstName());
        SetLastName(contact->GetLastName());
    }
    // Setting text from code moves no focus, so nothing has stored these values yet; without this
    // call they would be lost on a change of row.
    StoreSelected();
}

void TfmFax::InsertRecipient()
{
    auto* row = new QTreeWidgetItem(lvRecipients);
    // The new row is already counted, so the third one reads "Recipient 3". The label is only
    // text; position is what ties a row to its record.
    row->setText(0, QStringLiteral("Recipient %1").arg(lvRecipients->topLevelItemCount()));
    // The record must exist before the row becomes current. Otherwise LoadSelected would find no
    // record at that index and leave the previous recipient's details in the fields.
    FRecipientList.Add();
    chkHighRes->setChecked(true);
    lvRecipients->setCurrentItem(row);
    if (isVisible()) edtFaxNo->setFocus();
}

void TfmFax::DeleteRecipient()
{
    const int index = SelectedIndex();
    if (index < 0) return;
    // Record and row are removed at the same index, which keeps the rest aligned: after deleting
    // index 1 of three, the former index 2 is at 1 on both sides.
    FRecipientList.Delete(index);
    // takeTopLevelItem hands the row over to the caller, so it has to be deleted here.
    delete lvRecipients->takeTopLevelItem(index);
}

void TfmFax::LoadSelected()
{
    const int index = SelectedIndex();
    // Covers both no current row and a row whose record has not been added yet; the fields then
    // keep their text.
    if (index < 0 || index >= FRecipientList.Count()) return;
    const TOrvoFaxRecipient& r = FRecipientList.Items(index);
    edtCompany->setText(r.Company);
    edtEmail->setText(r.EmailAddr);
    edtFaxNo->setText(r.FaxNo.trimmed());
    edtFirstName->setText(r.FirstName);
    edtLastName->setText(r.LastName);
    edtPhoneNo->setText(r.PhoneNo);
}

// Overwrites the current row's record with whatever the fields show, so it may only run while the
// fields belong to that row. Without a current row it does nothing.
void TfmFax::StoreSelected()
{
    const int index = SelectedIndex();
    if (index < 0 || index >= FRecipientList.Count()) return;
    TOrvoFaxRecipient& r = FRecipientList.Items(index);
    r.Company = GetCompany();
    r.EmailAddr = GetEmail();
    r.FaxNo = GetFaxNo();
    r.FirstName = GetFirstName();
    r.LastName = GetLastName();
    r.PhoneNo = GetPhoneNo();
}

void TfmFax::Validate()
{
    // A click on a toolbar button does not take the focus from the field being edited, so its last
    // text may not have been stored yet.
    StoreSelected();
    for (int i = 0; i < FRecipientList.Count(); ++i)
        if (FRecipientList.Items(i).FaxNo.trimmed().isEmpty()) {
            // Making the row current loads that recipient into the fields, so the user sees the
            // entry the error is about.
            lvRecipients->setCurrentItem(lvRecipients->topLevelItem(i));
            edtFaxNo->setFocus();
            throw EOrvoException(QString::fromLatin1(NoFaxText));
        }
}

bool TfmFax::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::KeyPress && (Watched == edtFaxNo || Watched == edtPhoneNo)) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            // Returning true swallows the key, so a letter never reaches the field. Arrows, Shift
            // and other keys without text pass on.
            if (!key->text().isEmpty() && !IsNumberKey(key->text())) return true;
            // "No Faxing" is a placeholder: a typed number takes its place.
            if (Watched == edtFaxNo && !key->text().isEmpty() && key->text() != QString(QChar(3)) &&
                edtFaxNo->text() == QLatin1String(NoFaxing))
                edtFaxNo->clear();
        }
        // A click in the recipient list takes the focus from the field before the list handles the
        // click, so the text is stored under the old row and not the newly chosen one.
        if (Event->type() == QEvent::FocusOut) StoreSelected();
        // Accepted keys still go on to the field: typing 5 over the placeholder first clears it,
        // then the field itself inserts the 5.
        return TfmBasicCustDetail::eventFilter(Watched, Event);
    });
}

// The fax number is trimmed on reading, so the stored record holds no outer blanks; the other
// fields are taken as typed.
QString TfmFax::GetFaxNo() const { return edtFaxNo->text().trimmed(); }
// Like the setters below for the recipient's details, this changes only the field. The record
// follows at the next StoreSelected, so a change of row before that drops the value.
void TfmFax::SetFaxNo(const QString& Value) { edtFaxNo->setText(Value); }
QString TfmFax::GetFirstName() const { return edtFirstName->text(); }
void TfmFax::SetFirstName(const QString& Value) { edtFirstName->setText(Value); }
QString TfmFax::GetLastName() const { return edtLastName->text(); }
void TfmFax::SetLastName(const QString& Value) { edtLastName->setText(Value); }
QString TfmFax::GetCompany() const { return edtCompany->text(); }
void TfmFax::SetCompany(const QString& Value) { edtCompany->setText(Value); }
QString TfmFax::GetDepartment() const { return edtDepartment->text(); }
void TfmFax::SetDepartment(const QString& Value) { edtDepartment->setText(Value); }
QString TfmFax::GetPhoneNo() const { return edtPhoneNo->text(); }
void TfmFax::SetPhoneNo(const QString& Value) { edtPhoneNo->setText(Value); }
QString TfmFax::GetEmail() const { return edtEmail->text(); }
void TfmFax::SetEmail(const QString& Value) { edtEmail->setText(Value); }
QString TfmFax::GetSubject() const { return edtSubject->text(); }
void TfmFax::SetSubject(const QString& Value) { edtSubject->setText(Value); }
QString TfmFax::GetBody() const { return memBody->toPlainText(); }
void TfmFax::SetBody(const QString& Value) { memBody->setPlainText(Value); }
