/*
 * Sends one subject, body and set of attachments by e-mail, either to the ticked contacts of a
 * filtered customer list or to addresses typed into the frame. Execute chooses by IsFiltered: the
 * typed path validates and sends, while the filtered path sends to each contact separately, writes
 * a history task per customer, then sends staff copies and shows a summary. Customer mail and
 * staff copies go through two senders, each created at first use and reused. Prepare fills in only
 * the subject and From line, so callers must set recipients, copies and body for each message.
 */
#include "fr_CommsConsoleEmail.h"
#include "tasks_comms/mail/un_BasicEmail.h"
#include "tasks_comms/mail/un_MailText.h"
#include "senddialogs/fm_Email.h"
#include "parties/companies/un_Companies.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/users/un_Users.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/system/un_EmailUtils.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

namespace {

// A display name that cannot break the address it stands in.
QString SafeName(const QString& Name)
{
    QString s = mailtext::GeneratedSubject(Name);
    // Prepare puts the name in front of an address in angle brackets, so these characters inside
    // the name could be read as part of the address.
    for (QChar c : QStringLiteral("<>\""))
        s.remove(c);
    return s.trimmed();
}


} // namespace

TfrCommsConsoleEmail::TfrCommsConsoleEmail(QWidget* AOwner) : TfrCommsConsole(AOwner)
{
    setObjectName(QStringLiteral("frCommsConsoleEmail"));
    frSelectCompany = TfrBasic::Create<TfrSelectCompany>(this);
    frSelectCompany->setObjectName(QStringLiteral("frSelectCompany"));

    lvAttachments = new QTreeWidget(this);
    lvAttachments->setObjectName(QStringLiteral("lvAttachments"));
    lvAttachments->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("File Size")});
    lvAttachments->setRootIsDecorated(false);
    // With this policy Qt builds the context menu from the widget's own actions, so adding an
    // action to the list below also puts it in the menu.
    lvAttachments->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Creates one action, stores it through the member pointer it is given and ties it to a member
    // function of the frame.
    auto action = [this](QAction** A, const char* Name, const QString& Caption, const QKeySequence& Key, void (TfrCommsConsoleEmail::*Slot)()) {
        *A = new QAction(Caption, this);
        (*A)->setObjectName(QString::fromLatin1(Name));
        // WidgetShortcut limits the key to the moments when the attachment list has the focus, so
        // Delete and Insert keep their usual meaning in the text boxes.
        if (!Key.isEmpty()) {
            (*A)->setShortcut(Key);
            (*A)->setShortcutContext(Qt::WidgetShortcut);
        }
        ui::Connect(*A, &QAction::triggered, this, [this, Slot] {
            // Errors from the attachment commands, such as adding an empty file, are shown as a
            // message over this frame and go no further.
            try {
                (this->*Slot)();
            } catch (const std::exception& e) {
                ui::ShowMessage(EOrvoException::ExceptionMessage(e), this);
            }
        });
        lvAttachments->addAction(*A);
    };
    action(&actAdd, "actAdd", QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), &TfrCommsConsoleEmail::AddAttachment);
    action(&actView, "actView", QStringLiteral("View"), {}, &TfrCommsConsoleEmail::ViewAttachment);
    action(&actDelete, "actDelete", QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), &TfrCommsConsoleEmail::DeleteAttachment);
    action(&actDeleteAll, "actDeleteAll", QStringLiteral("Delete All"), {}, &TfrCommsConsoleEmail::DeleteAllAttachments);
    ui::Connect(lvAttachments, &QTreeWidget::itemDoubleClicked, this, [this] { ViewAttachment(); });

    using namespace ui::layout;
    // The layout creates the widgets and stores them in the members whose addresses it is given.
    // Code that uses those members, such as rbUser, has to come after it.
    Column{Grid{{Label{&lblTo, "lblTo", "To:"}, Edit{&edtTo, "edtTo"}},
                {Label{&lblCc, "lblCc", "Cc:"}, Edit{&edtCc, "edtCc"}},
                {Label{&lblBcc, "lblBcc", "Bcc:"}, Edit{&edtBcc, "edtBcc"}},
                {"Subject:", Edit{&edtSubject, "edtSubject"}}},
           Row{Group{"From:", Column{Row{Widget{&rbCompany, "rbCompany"}.Setup([](QRadioButton& b) { b.setText(QStringLiteral("Company:")); }),
                                         frSelectCompany},
                                     Widget{&rbUser, "rbUser"}.Setup([](QRadioButton& b) { b.setText(QStringLiteral("User")); })}},
               Group{"CC:", Column{Check{&chkClientServices, "chkClientServices", "Client Services"},
                                   Check{&chkDebtCollector, "chkDebtCollector", "Debt Collector"},
                                   Check{&chkOwner, "chkOwner", "Owner"}}}},
           "Body:", Memo{&memBody, "memBody"}.Grow(1), lvAttachments}
        .AttachTo(this);
    rbUser->setText(UserFullName);
    // Set before the handler below is connected; the company picker is already showing, so nothing
    // needs to react to this first change.
    rbCompany->setChecked(true);
    ui::Connect(rbCompany, &QRadioButton::toggled, this, [this](bool On) { frSelectCompany->setVisible(On); });
    // The address boxes start hidden but still hold text: Refresh fills edtTo whether it is
    // visible or not.
    SetAddressFieldsVisible(false);
}

TfrCommsConsoleEmail::~TfrCommsConsoleEmail() = default;

TOrvoBasicEmail& TfrCommsConsoleEmail::CustomerSender()
{
    // Created at first use and kept, so its message carries over from one send to the next and has
    // to be cleared or overwritten each time.
    if (!FCustomerSender)
        FCustomerSender = std::make_unique<TOrvoBasicEmail>();
    return *FCustomerSender;
}

TOrvoBasicEmail& TfrCommsConsoleEmail::StaffSender()
{
    if (!FStaffSender)
        FStaffSender = std::make_unique<TOrvoBasicEmail>();
    return *FStaffSender;
}

void TfrCommsConsoleEmail::DoAfterConstruction()
{
    TfrCommsConsole::DoAfterConstruction();
    // Without a loader the user's company cannot be asked for, so the picker keeps its initial
    // state.
    if (!TOrvoGlobalVariables::CurrentUserCompanyLoader)
        return;
    if (auto company = OrvoGlobals().GetCurrentUserCompany()) {
        IIdentityDescriptionPtr found;
        frSelectCompany->GetItems()->SelectID(company->GetID(), found);
    }
}

void TfrCommsConsoleEmail::SetAddressFieldsVisible(bool Value)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblTo, edtTo, lblCc, edtCc, lblBcc, edtBcc})
        w->setVisible(Value);
}

QString TfrCommsConsoleEmail::GetSubject() const { return edtSubject->text(); }
void TfrCommsConsoleEmail::SetSubject(const QString& Value) { edtSubject->setText(Value); }
QStringList TfrCommsConsoleEmail::GetBodyText() const
{
    const QString text = memBody->toPlainText();
    // Splitting an empty string would give a list holding one empty line, so an empty body is
    // returned as an empty list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}
void TfrCommsConsoleEmail::SetBodyText(const QStringList& Value) { memBody->setPlainText(Value.join(u'\n')); }
QString TfrCommsConsoleEmail::GetToAddress() const { return edtTo->text(); }
void TfrCommsConsoleEmail::SetToAddress(const QString& Value) { edtTo->setText(Value); }
QString TfrCommsConsoleEmail::GetCcAddress() const { return edtCc->text(); }
void TfrCommsConsoleEmail::SetCcAddress(const QString& Value) { edtCc->setText(Value); }
QString TfrCommsConsoleEmail::GetBccAddress() const { return edtBcc->text(); }
void TfrCommsConsoleEmail::SetBccAddress(const QString& Value) { edtBcc->setText(Value); }
bool TfrCommsConsoleEmail::CCClientService() const { return chkClientServices->isChecked(); }
bool TfrCommsConsoleEmail::CCDebtCollector() const { return chkDebtCollector->isChecked(); }
bool TfrCommsConsoleEmail::CCOwner() const { return chkOwner->isChecked(); }

TSenderNameAndAddress TfrCommsConsoleEmail::SenderNameAndAddress() const
{
    const int companyID = frSelectCompany->GetItems()->GetSelectedID();
    // The chosen company is used only with its button checked and a real selection, an ID above 0.
    // Otherwise the message goes out from the user's own address.
    if (rbCompany->isChecked() && companyID > 0) {
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        company->Load(companyID);
        return {company->GetDisplayAs(), company->GetEnquiriesEmailAddr()};
    }
    QString name;
    // On the user path the display name is that of the user's own company, and stays empty when
    // there is no loader or no such company.
    if (TOrvoGlobalVariables::CurrentUserCompanyLoader)
        if (auto own = std::dynamic_pointer_cast<IOrvoCompany>(OrvoGlobals().GetCurrentUserCompany()))
            name = own->GetDisplayAs();
    return {name, UserEmailAddress};
}

void TfrCommsConsoleEmail::Prepare(TOrvoBasicEmail& Sender, const TSenderNameAndAddress& From)
{
    TMailMessage& m = Sender.Email();
    m.Subject = GetSubject();
    const QString name = SafeName(From.Name);
    // A name of Acme gives Acme <address>; with no usable name the bare address stands alone,
    // without brackets.
    m.From = name.isEmpty() ? From.Address : name + QStringLiteral(" <") + From.Address + QLatin1Char('>');
}

void TfrCommsConsoleEmail::Refresh(TOrvoCommsConsoleCustList& List)
{
    // Cleared before the check, so an unfiltered frame keeps no old destinations, while the text
    // typed into the To box is left alone.
    FDestinations.clear();
    if (!IsFiltered)
        return;
    edtTo->clear();
    QStringList all;
    // Only who will be written to.
    ForEachTickedContact(List, [&all](TOrvoCommsConsoleCustItem&, TOrvoCommsConsoleContactItem& c) {
        // Addresses that differ only in case count as one, and the first spelling met is kept.
        if (!c.EmailAddress.isEmpty() && !all.contains(c.EmailAddress, Qt::CaseInsensitive))
            all << c.EmailAddress;
    });
    // Sorting affects only the destinations shown. Execute walks the customer list itself and does
    // not use this order or its removal of duplicates.
    all.sort(Qt::CaseInsensitive);
    FDestinations = all;
    edtTo->setText(all.join(QLatin1Char(';')));
}

void TfrCommsConsoleEmail::Validate()
{
    // To is the only field tested for being blank here. The focus moves before the throw, so the
    // user lands in the box that needs filling.
    if (GetToAddress().trimmed().isEmpty()) {
        edtTo->setFocus();
        throw EOrvoException(QString::fromLatin1(TfmEmail::NoToText));
    }
    TfmEmail::CheckAddressText(GetToAddress(), edtTo, TfmEmail::BadToText);
    TfmEmail::CheckAddressText(GetCcAddress(), edtCc, TfmEmail::BadCcText);
    TfmEmail::CheckAddressText(GetBccAddress(), edtBcc, TfmEmail::BadBccText);
}

bool TfrCommsConsoleEmail::Execute(TOrvoCommsConsoleCustList& List, const QString& TestAddress)
{
    if (!IsFiltered) {
        ExecuteTyped();
        return true;
    }
    Refresh(List);
    // Sender and body are read once before the loop. processEvents below lets the user go on
    // working in the window, and every customer should still get the same text from the same
    // sender.
    const TSenderNameAndAddress from = SenderNameAndAddress();
    const QString body = GetBodyText().join(QStringLiteral("\r\n"));
    TOrvoBasicEmail& sender = CustomerSender();
    int sentCount = 0;
    QStringList allNotSent, reasons;
    // Sent means the server took the message: the sender says so only then.
    bool delivered = false;
    const QMetaObject::Connection onEmail = ui::Connect(&sender, &TOrvoBasicEmail::OnEmail, this, [&delivered] { delivered = true; });
    // Used as a scope guard: its deleter disconnects the signal on every way out, exceptions
    // included. The sender outlives this call and the handler refers to the local delivered, so a
    // connection left behind would write to a variable that no longer exists.
    const std::unique_ptr<const QMetaObject::Connection, void (*)(const QMetaObject::Connection*)> disconnectOnEmail(
        &onEmail, [](const QMetaObject::Connection* c) { QObject::disconnect(*c); });
    for (int i = 0; i < List.Count(); ++i) {
        TOrvoCommsConsoleCustItem* cust = List.GetCustomer(i);
        if (!cust->GetSelected())
            continue;
        // Kept per customer: failures carries reasons for the task's note, while sent and notSent
        // supply the names for its subject.
        QStringList failures, sent, notSent;
        TOrvoCommsConsoleContactList& contacts = cust->GetContactList();
        for (int j = 0; j < contacts.Count(); ++j) {
            const TOrvoCommsConsoleContactItem* contact = contacts.GetContact(j);
            if (!contact->GetSelected())
                continue;
            Status(cust->AcctName + QStringLiteral(" - ") + contact->EmailAddress);
            // Lets the status line repaint during a long run, since the sending loop otherwise
            // holds the UI thread.
            QApplication::processEvents();
            TMailMessage& m = sender.Email();
            // The sender is reused for the next contact and shared with ExecuteTyped, whose Cc and
            // Bcc lists would otherwise still be in the message.
            m.Recipients.clear();
            m.CCList.clear();
            m.BccList.clear();
            // A test address replaces the contact's own, so every ticked contact still produces
            // one message but all of them go to the tester.
            m.Recipients = TestAddress.isEmpty() ? EmailTextToAddresses(contact->EmailAddress) : QStringList{TestAddress};
            Prepare(sender, from);
            m.Body = body;
            // Names the contact in the not-sent lists, falling back to the person's name when
            // there is no address to show.
            const QString who = contact->EmailAddress.isEmpty() ? contact->ToName : contact->EmailAddress;
            const auto fail = [&](const QString& Named, const QString& Reason) {
                failures << Named + QStringLiteral(": ") + Reason;
                notSent << who;
                // Each distinct reason is kept once: ten contacts failing with the same error give
                // ten names but one reason in the summary.
                if (!reasons.contains(Reason))
                    reasons << Reason;
            };
            // Such a contact is recorded as failed without calling Send. This cannot happen with a
            // test address, which always supplies one recipient.
            if (m.Recipients.isEmpty()) {
                fail(contact->ToName, QStringLiteral("no e-mail address"));
                continue;
            }
            // Reset before each send, or one success would make all later failures count as
            // delivered.
            delivered = false;
            sender.Send(AttachmentPaths());
            if (delivered) {
                // In a test run a contact may have no address of its own. The message still counts
                // as sent, but there is no address to add to the task's subject.
                if (!contact->EmailAddress.isEmpty())
                    sent << contact->EmailAddress;
                ++sentCount;
            } else {
                // When the sender gives no error text, the failure is put down to there being no
                // recipient.
                fail(who, sender.LastError().isEmpty() ? QString::fromLatin1(mailtext::NoRecipientText) : sender.LastError());
            }
        }
        allNotSent << notSent;
        // Every ticked customer gets a task, even one with no ticked contacts; both lists are then
        // empty and the subject is TaskSubjectText with nothing after it.
        QString note = QStringLiteral("Subject : ") + GetSubject() + QStringLiteral("\r\nBody : ") + body;
        if (!TestAddress.isEmpty())
            note += QStringLiteral("\r\nSent to the test address ") + TestAddress + QStringLiteral(" instead.");
        if (!failures.isEmpty())
            note += QStringLiteral("\r\nNot sent: ") + failures.join(QStringLiteral("; "));
        // The subject names only what the server took; the rest are named as not sent.
        WriteHistoryTask(cust->CustID,
                         sent.isEmpty() && !notSent.isEmpty() ? QString::fromLatin1(NotSentSubjectText) + CommaText(notSent)
                                        : QString::fromLatin1(TaskSubjectText) + CommaText(sent),
                         note);
        QApplication::processEvents();
    }
    // Staff copies go out once, after all customers. The summary is set last, so it replaces the
    // per-contact status lines and stays visible.
    SendStaffCopies(List);
    Status(SendSummary(sentCount, allNotSent, reasons));
    return true;
}

QString TfrCommsConsoleEmail::SendSummary(int SentCount, const QStringList& NotSent, const QStringList& Reasons)
{
    QString text = QString::fromLatin1(SentSummaryText).arg(SentCount);
    // The count and names are added only when something failed. With 3 sent and 2 refused for one
    // reason, the text gives 3, then 2 with both names, then that reason once.
    if (!NotSent.isEmpty())
        text += QString::fromLatin1(NotSentSummaryText).arg(NotSent.size()).arg(NotSent.join(QStringLiteral("; ")));
    if (!Reasons.isEmpty())
        text += QString::fromLatin1(ReasonSummaryText).arg(Reasons.join(QStringLiteral("; ")));
    return text;
}

void TfrCommsConsoleEmail::SendStaffCopies(const TOrvoCommsConsoleCustList& List)
{
    QList<int> staff;
    auto add = [&staff](bool On, int ID) {
        // IDs of 0 or less mean nobody holds the role. A person already listed is not added again,
        // so someone who looks after five customers gets one message.
        if (On && ID > 0 && !staff.contains(ID))
            staff << ID;
    };
    for (int i = 0; i < List.Count(); ++i) {
        const TOrvoCommsConsoleCustItem* cust = List.GetCustomer(i);
        if (!cust->GetSelected())
            continue;
        add(CCClientService(), cust->ServicePersonID);
        add(CCDebtCollector(), cust->DebtCollectorID);
        add(CCOwner(), cust->OwnerID);
    }
    const TSenderNameAndAddress from = SenderNameAndAddress();
    for (int id : staff) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUser>();
        person->Load(id);
        QStringList lines{QString::fromLatin1(StaffCopyHeading)};
        for (int i = 0; i < List.Count(); ++i) {
            const TOrvoCommsConsoleCustItem* cust = List.GetCustomer(i);
            if (!cust->GetSelected())
                continue;
            // Repeats the role tests of the first pass for one person, so a customer is listed
            // only under a role whose box is ticked and which this person holds.
            for (const auto& [on, holder] : {std::pair{CCClientService(), cust->ServicePersonID},
                                             std::pair{CCDebtCollector(), cust->DebtCollectorID}, std::pair{CCOwner(), cust->OwnerID}})
                if (on && holder == id)
                    lines << cust->AcctName;
        }
        // The empty string leaves a blank line between the body and the closing line.
        lines << QStringLiteral("Body") << GetBodyText() << QString() << QStringLiteral("Sent by ") + from.Name;
        TMailMessage& m = StaffSender().Email();
        m.Recipients = EmailTextToAddresses(person->GetEmailAddress());
        m.CCList.clear();
        m.BccList.clear();
        Prepare(StaffSender(), from);
        m.Body = lines.join(QStringLiteral("\r\n"));
        // Only the customer sender's OnEmail signal is connected in Execute, so staff copies do
        // not enter the sent count.
        StaffSender().Send(AttachmentPaths());
    }
}

void TfrCommsConsoleEmail::ExecuteTyped()
{
    Validate();
    const TSenderNameAndAddress from = SenderNameAndAddress();
    TOrvoBasicEmail& sender = CustomerSender();
    // One message goes out per To address, so those recipients do not see each other. Cc and Bcc
    // are repeated on each: three To addresses mean three copies for everyone in Cc.
    for (const QString& to : SplitAddressText(GetToAddress())) {
        TMailMessage& m = sender.Email();
        m.Recipients = QStringList{to};
        m.CCList = SplitAddressText(GetCcAddress());
        m.BccList = SplitAddressText(GetBccAddress());
        Prepare(sender, from);
        m.Body = GetBodyText().join(QStringLiteral("\r\n"));
        sender.Send(AttachmentPaths());
    }
}

// ---- attachments

void TfrCommsConsoleEmail::AddAttachments(const QStringList& Files)
{
    QFileIconProvider icons;
    for (const QString& file : Files) {
        const QFileInfo info(file);
        // QFileInfo also reports size 0 for a file that does not exist, so both cases are refused.
        // Files earlier in the list have been added by then and stay.
        if (info.size() == 0)
            throw EOrvoException(QString::fromLatin1(EmptyFileText));
        // Passing the list as parent adds the row and gives the list ownership of it. Column 0
        // must hold the full path, because viewing and sending both read it back from there.
        auto* row = new QTreeWidgetItem(lvAttachments, {info.absoluteFilePath(), QString::number(info.size())});
        row->setIcon(0, icons.icon(info));
    }
}

void TfrCommsConsoleEmail::AddAttachment()
{
    const QString file = ui::GetOpenFileName(this, QStringLiteral("Add attachment"));
    // An empty name means the dialog was cancelled.
    if (!file.isEmpty())
        AddAttachments({file});
}

void TfrCommsConsoleEmail::ViewAttachment()
{
    if (QTreeWidgetItem* row = lvAttachments->currentItem())
        TShellOpen::OpenURL(row->text(0));
}

// Deleting a row also removes it from the list, and with no current row this deletes null, which
// does nothing.
void TfrCommsConsoleEmail::DeleteAttachment() { delete lvAttachments->currentItem(); }

void TfrCommsConsoleEmail::DeleteAllAttachments() { lvAttachments->clear(); }

QStringList TfrCommsConsoleEmail::AttachmentPaths() const
{
    // The rows are the only record of the attachments. The list is read again for each message, so
    // a change made during a run applies to the messages that follow.
    QStringList out;
    for (int i = 0; i < lvAttachments->topLevelItemCount(); ++i)
        out << lvAttachments->topLevelItem(i)->text(0);
    return out;
}
