/*
 * Adapts the value form to persons by adding a panel that names the person above the value. The
 * person's ID is read from and written to the edited value, so the entity must exist before either
 * is used. The name is loaded again at each data mode action.
 */
#include "fm_CustContactProfileData.h"
#include "parties/persons/un_CustContact.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TfmCustContactProfileData::TfmCustContactProfileData(QWidget* AOwner) : TfmProfileData(AOwner)
{
    setObjectName(QStringLiteral("fmCustContactProfileData"));
    setWindowTitle(QStringLiteral("Contact Profile Data"));
    gbxData->setTitle(QStringLiteral(" Data "));
    actSave->SetSecurityID(116);

    using namespace ui::layout;
    // Above the value's group box.
    Panel{&pnlContact, "pnlContact",
          Row{Label{&lblContactName, "lblContactName", "Contact Name"}, Edit{&edtContactName, "edtContactName"}.ReadOnly().Grow(1)}.Margins(4)}
        .AddTo(MainLayout(), MainLayout()->indexOf(gbxData));
    QFont bold = lblContactName->font();
    bold.setBold(true);
    lblContactName->setFont(bold);
    // Together with the button colour below, this makes the field look and act like a label: Tab
    // passes over it.
    edtContactName->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edtContactName->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edtContactName->setPalette(palette);
}

TfmBasicDBEditDef TfmCustContactProfileData::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustContactProfileData>(), IOrvoCustContactProfileDataItem::IID};
}

void TfmCustContactProfileData::DoDataModeAction()
{
    TfmProfileData::DoDataModeAction();
    // A value without a person shows no name, and loading ID -1 is avoided.
    if (GetCustContactID() == -1) {
        edtContactName->clear();
        return;
    }
    const auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    person->Load(GetCustContactID());
    edtContactName->setText(fn::CommaCatenate(QStringList{person->GetLastName(), person->GetFirstName()}));
}

int TfmCustContactProfileData::GetCustContactID() const
{
    // The entity has to be a person's value, as GetDefinition asks for; another kind makes the
    // cast throw std::bad_cast.
    return dynamic_cast<const IOrvoCustContactProfileDataItem&>(EditedValue()).GetCustContactID();
}

void TfmCustContactProfileData::SetCustContactID(int Value)
{
    dynamic_cast<IOrvoCustContactProfileDataItem&>(EditedValue()).SetCustContactID(Value);
}
