/*
 * Builds the edit window and the list window for telephone types on the shared lookup forms. The
 * list names the edit form's class, and both name the same data interface class. The edit form
 * implements the record interface itself, so a record is copied straight into its controls.
 */
#include "fm_TelephoneTypes.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QLineEdit>

TfmTelephoneType::TfmTelephoneType(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Telephone Type"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoTelephoneTypes>(),
                     IOrvoTelephoneType::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmTelephoneType"));
    edtDescription->setMaxLength(50);
    using namespace ui::layout;
    // Both pointers start null and go in by address to be filled; GetShortDesc and SetShortDesc
    // use edtShortDesc unchecked.
    Form{{Label{&lblShortDesc, "lblShortDesc", "Short Desc:"}.Buddy(&edtShortDesc), Edit{&edtShortDesc, "edtShortDesc"}.MaxLength(15)}}
        .AddTo(MainLayout());
}

void TfmTelephoneType::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source that is not a telephone type gets the base copy only.
    if (const auto* src = dynamic_cast<const IOrvoTelephoneType*>(&Src))
        CopyOrvoTelephoneType(*src, *this);
}

QString TfmTelephoneType::GetShortDesc() const { return edtShortDesc->text(); }
void TfmTelephoneType::SetShortDesc(const QString& Value) { edtShortDesc->setText(Value); }

TfmViewTelephoneTypes::TfmViewTelephoneTypes(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Telephone Types"), DataInterfaceClassOf<TOrvoTelephoneTypes>(),
                     FormDBEditClassOf<TfmTelephoneType>(), QStringLiteral("TelephoneTypeID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewTelephoneTypes"));
}
