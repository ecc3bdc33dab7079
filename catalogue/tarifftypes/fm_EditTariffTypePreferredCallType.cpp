/*
 * Shows one tariff type read-only beside a combo box of call types and hands the chosen ID back
 * through GetCallTypeID. AfterConstruction fills the box and selects "<unspecified>", so the
 * caller sets the tariff type and its current call type after that.
 */
#include "fm_EditTariffTypePreferredCallType.h"
#include "un_TariffTypes.h"
#include "catalogue/calltypes/un_CallTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectFromComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TfmEditTariffTypePreferredCallType::TfmEditTariffTypePreferredCallType(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmEditTariffTypePreferredCallType"));
    setWindowTitle(QStringLiteral("Tariff Type: Preferred Call Type"));
    actSave->SetSecurityID(296);
    actPreview->SetVisible(false);
    using namespace ui::layout;
    Form{{"Tariff Type: ", Edit{&edtTariffType, "edtTariffType"}.MinWidth(300).Setup([](QLineEdit& Edit) { Edit.setReadOnly(true); })},
         {Widget{&frSelectFromComboBox, "frSelectFromComboBox"}}}
        .AddTo(MainLayout());
    frSelectFromComboBox->lblCaption->setText(QStringLiteral("Call Type:"));
}

void TfmEditTariffTypePreferredCallType::AfterConstruction()
{
    TfmBasicEdit::AfterConstruction();
    auto items = frSelectFromComboBox->GetItems();
    // Emptied first so that the null item lands at index 0, where SetCallTypeID expects it.
    items->Clear();
    frSelectFromComboBox->AddNullItem(QStringLiteral("<unspecified>"));
    // Needed only while the box is filled: the IDs and descriptions are copied into the box's own
    // items.
    TdmCallTypes callTypes;
    TOrvoIDStringList list;
    callTypes.GetEntities(list);
    for (int i = 0; i < list.Count(); ++i)
        IntfCast<IIdentityDescription>(items->Add())->setIdDescription(list.GetObjectID(i), list.GetDescriptionValue(i));
    SetCallTypeID(-1);
}

void TfmEditTariffTypePreferredCallType::SetTariffTypeID(int Value)
{
    // The field starts at -1, so passing -1 to a new dialog loads nothing.
    if (Value == FTariffTypeID)
        return;
    FTariffTypeID = Value;
    auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariffType>();
    type->Load(Value);
    edtTariffType->setText(type->GetDescription());
}

int TfmEditTariffTypePreferredCallType::GetCallTypeID() { return frSelectFromComboBox->GetItems()->GetSelectedID(); }

void TfmEditTariffTypePreferredCallType::SetCallTypeID(int Value)
{
    QComboBox& box = *frSelectFromComboBox->FComboBox;
    // "<unspecified>" carries -1, which the list's own select would clear.
    if (Value == -1) {
        // Index 0 is the null item; an empty box has no such entry and gets no selection.
        box.setCurrentIndex(box.count() > 0 ? 0 : -1);
        return;
    }
    IIdentityDescriptionPtr item;
    try {
        frSelectFromComboBox->GetItems()->SelectID(Value, item);
    } catch (const EItemNotFoundException&) {
        // A call type missing from the list leaves the box blank, so the previous entry does not
        // stay selected by mistake.
        box.setCurrentIndex(-1);
    }
}
