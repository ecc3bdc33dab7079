/*
 * Shows the recipients of a list in a tree and closes with OK or Cancel; it sends nothing itself.
 * Fill draws the rows from CustList() and writes the count, and ShowRows hides rows by the colour
 * they were given. A double click runs the person form and, after its OK, RefreshContact reads
 * that contact again into the dialog's own copy and fills the tree anew. The caller's list is
 * never written to, so a caller that wants the changes must take CustList() after OK.
 */
#include "fm_CommsConsoleVerification.h"
#include "fm_CommsConsole.h"
#include "parties/persons/un_CustContacts.h"
#include "core/controls/kvxWriteToFile.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_TreeControl.h"
#include "platform/ui/ui_Boundary.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

TfmCommsConsoleVerification::TfmCommsConsoleVerification(TOrvoCommsConsoleAction Action, const TOrvoCommsConsoleCustList& List,
                                                         QWidget* AOwner)
    : TfmSecondaryPanel(AOwner), FAction(Action), FList(&List)
{
    setObjectName(QStringLiteral("fmCommsConsoleVerification"));
    setWindowTitle(QStringLiteral("Communications Console Send Verification."));
    tvVerification = new ui::TreeControl(this);
    tvVerification->setObjectName(QStringLiteral("tvVerification"));
    tvVerification->SetSections({QStringLiteral("Cust ID"), QStringLiteral("Name"), QStringLiteral("Customer"), QStringLiteral("Action")});
    // A row's Data is the contact ID. The hook is tested before the call because calling an empty
    // std::function throws.
    tvVerification->OnDblClick = [this](ui::TreeItem* Row, int) {
        if (Row && TfmCommsConsole::EditContact && TfmCommsConsole::EditContact(int(Row->Data())))
            RefreshContact(int(Row->Data()));
    };
    using namespace ui::layout;
    Row{QStringLiteral("Recipients:"), Widget{&rbAll, "rbAll"}.Setup([](QRadioButton& b) { b.setText(QStringLiteral("All")); }),
        Widget{&rbValid, "rbValid"}.Setup([](QRadioButton& b) { b.setText(QStringLiteral("Valid")); }),
        Widget{&rbInvalid, "rbInvalid"}.Setup([](QRadioButton& b) { b.setText(QStringLiteral("Invalid")); }), Stretch(),
        Button{&btnPrint, "btnPrint", "Print", [this] { Print(); }},
        Button{&btnSendToValid, "btnSendToValid", "Send to Valid", [this] { CloseWithResult(ui::ModalResult::mrOk); }},
        Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}.Hint("Close dialog")}
        .AddTo(SecondaryLayout());
    MainLayout()->addWidget(tvVerification, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    MainLayout()->addWidget(lblStatus);
    rbAll->setChecked(true);
    ui::Connect(rbAll, &QRadioButton::clicked, this, [this] { ShowRows(0); });
    ui::Connect(rbValid, &QRadioButton::clicked, this, [this] { ShowRows(1); });
    ui::Connect(rbInvalid, &QRadioButton::clicked, this, [this] { ShowRows(2); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    ui::Connect(escape, &QShortcut::activated, this, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, tvVerification);
    // Comes last because it fills the tree and the label created above.
    Fill();
}

void TfmCommsConsoleVerification::Print()
{
    try {
        WriteToFile->Execute();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfmCommsConsoleVerification::Fill()
{
    CustList().AssignToVerification(*tvVerification, FAction);
    QString caption;
    switch (FAction) {
    case TOrvoCommsConsoleAction::Email: caption = QStringLiteral("Email Addresses: "); break;
    case TOrvoCommsConsoleAction::Fax: caption = QStringLiteral("Fax No's: "); break;
    case TOrvoCommsConsoleAction::SMS: caption = QStringLiteral("Cell No's: "); break;
    case TOrvoCommsConsoleAction::Letter: break;
    }
    // The count takes in every top row, red ones too: three green and two red e-mail rows give
    // "Email Addresses: 5". A letter has no caption, so its label is emptied.
    lblStatus->setText(caption.isEmpty() ? QString() : caption + QString::number(tvVerification->TopCount()));
}

void TfmCommsConsoleVerification::ShowRows(int Which)
{
    const QColor red(255, 0, 0);
    for (int i = 0; i < tvVerification->TopCount(); ++i) {
        ui::TreeItem* row = tvVerification->TopItem(i);
        // The row's colour is the only record of validity read here, so this red must equal the
        // one the rows are painted with. A row of any other colour counts as valid.
        const bool valid = row->Color() != red;
        row->SetHidden((Which == 1 && !valid) || (Which == 2 && valid));
    }
}

void TfmCommsConsoleVerification::RefreshContact(int ContactID)
{
    // Looks in the list now on show, so an unknown ID returns before a copy is made.
    if (!CustList().GetContactByID(ContactID))
        return;
    // Edits stay in the dialog's copy until "Send to Valid" hands it back.
    if (!FOwnList) {
        FOwnList = std::make_unique<TOrvoCommsConsoleCustList>();
        FOwnList->Assign(*FList);
    }
    // Looked up after the copy exists, since the contact found above may belong to the caller's
    // const list. A later refresh reuses the copy and so keeps earlier edits.
    TOrvoCommsConsoleContactItem* contact = FOwnList->GetContactByID(ContactID);
    TCustContactCommsRow row;
    TOrvoCustContacts().GetCustContactForCommsConsole(ContactID, row, false);
    contact->CellNo = row.CellNo;
    contact->ContactFaxNo = row.ContactFaxNo;
    contact->ToName = row.ToName;
    contact->EmailAddress = row.EmailAddress;
    contact->Main = row.Main;
    contact->Accounting = row.Accounting;
    contact->Billing = row.Billing;
    contact->Active = row.Active;
    // CustList() now returns the copy, so the rows are drawn, and their validity judged, from the
    // new values.
    Fill();
}
