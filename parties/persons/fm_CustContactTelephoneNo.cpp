/*
 * Edits a single telephone number straight in its controls: the dialog implements
 * IOrvoCustContactTelephoneNo, so its getters and setters read and write the widgets and no second
 * copy of the values is kept. Copy_ can therefore fill the screen from a stored number, and a
 * caller can read the result back through the same interface. The list of telephone types is
 * loaded once per dialog; it fills the combo box and later translates between the chosen row and
 * its ID. Save checks the text before the base class continues.
 */
#include "fm_CustContactTelephoneNo.h"
#include "un_CustContact.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "parties/telephones/un_TelephoneTypes.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TfmCustContactTelephoneNo::TfmCustContactTelephoneNo(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCustContactTelephoneNo"));
    setWindowTitle(QStringLiteral("Contact Telephone Number"));
    actPreview->SetVisible(false);
    using namespace ui::layout;
    // The builder is given the addresses of the member pointers, which are null until it has
    // created the widgets, so the set-up below must stay after it.
    Column{Widget<TkvxLabelEditButtonXID>{&lebCustContact, "lebCustContact"}.MinWidth(320),
           Widget<TkvxLabelEditButtonX>{&edtNumber, "edtNumber"}.MinWidth(320),
           Form{{Label{&lblTelephoneTypes, "lblTelephoneTypes", "Telephone Type:"}.Buddy(&cboTelephoneTypes),
                 Combo{&cboTelephoneTypes, "cboTelephoneTypes"}}}}
        .AddTo(MainLayout());
    lebCustContact->LabelControl().SetCaption(QStringLiteral("Cust Contact: "));
    lebCustContact->EditControl().SetReadOnly(true);
    lebCustContact->SpeedButton()->setVisible(false);
    edtNumber->LabelControl().SetCaption(QStringLiteral("Number: "));
    edtNumber->EditControl().SetReadOnly(false);
    edtNumber->ButtonControl().SetCaption(QStringLiteral("..."));
    edtNumber->OnButtonClick = [this](QObject*) { EditNumber(); };
    cboTelephoneTypes->setEditable(false);
}

TfmCustContactTelephoneNo::~TfmCustContactTelephoneNo() = default;

void TfmCustContactTelephoneNo::AfterConstruction()
{
    TfmBasicEdit::AfterConstruction();
    TelephoneTypes().AssignTo(*cboTelephoneTypes);
}

TOrvoIDStringList& TfmCustContactTelephoneNo::TelephoneTypes() const
{
    // Loaded on first use and then kept, which is why the field is mutable. The combo box and the
    // ID lookups must share this list, because a row's meaning comes from it.
    if (!FTelephoneTypes) {
        FTelephoneTypes = std::make_unique<TOrvoIDStringList>();
        TOrvoTelephoneTypes types;
        types.GetTelephoneTypes(*FTelephoneTypes);
    }
    return *FTelephoneTypes;
}

int TfmCustContactTelephoneNo::GetCustContactID() const { return lebCustContact->GetID(); }

void TfmCustContactTelephoneNo::SetCustContactID(int Value)
{
    // An unchanged ID skips the reload, so setting the same person again does not refresh a name
    // that has changed since.
    if (Value == lebCustContact->GetID())
        return;
    lebCustContact->SetID(Value);
    if (Value == -1) {
        lebCustContact->EditControl().SetText(QString());
        return;
    }
    // The person is loaded just for the name; the control keeps the ID and the text, and the
    // object is dropped on return.
    auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    person->Load(Value);
    lebCustContact->EditControl().SetText(fn::GetFullName(person->GetLastName(), person->GetFirstName(), QStringLiteral(", ")));
}

QString TfmCustContactTelephoneNo::GetNumber() const { return edtNumber->Edit()->text(); }
void TfmCustContactTelephoneNo::SetNumber(const QString& Value) { edtNumber->EditControl().SetText(Value); }

int TfmCustContactTelephoneNo::GetTelephoneTypeID() const { return fn::IDFromComboBox(cboTelephoneTypes, TelephoneTypes()); }
void TfmCustContactTelephoneNo::SetTelephoneTypeID(int Value) { fn::SetComboBoxID(cboTelephoneTypes, TelephoneTypes(), Value); }

void TfmCustContactTelephoneNo::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicEdit::Copy_(Source);
    // A source of another kind gets no further than the base copy. For a telephone number, the
    // dialog is itself the destination, so the copy runs through the setters above.
    if (const auto* src = dynamic_cast<const IOrvoCustContactTelephoneNo*>(&Source))
        CopyOrvoCustContactTelephoneNo(*src, *this);
}

void TfmCustContactTelephoneNo::Save()
{
    // Spaces and signs count too: "+27 1234" has 8 characters and passes, 7 are refused. Throwing
    // here keeps the base save from running.
    if (GetNumber().length() < 8)
        throw EOrvoException(QStringLiteral("Please enter a phone number."));
    TfmBasicEdit::Save();
}

void TfmCustContactTelephoneNo::EditNumber()
{
    // The unique_ptr destroys the entry dialog on return, so repeated clicks do not pile up
    // dialogs under this form.
    std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>(this));
    entry->SetTelNo(GetNumber());
    // A result other than mrOk leaves the number as it was.
    if (ui::ShowModal(*entry) == ui::ModalResult::mrOk)
        SetNumber(entry->GetTelNo());
}
