/*
 * Edits one location's name, with the edit box itself as the storage behind GetDescription and
 * SetDescription, so copying into the form changes the box directly.
 */
#include "fm_Location.h"
#include "dm_Locations.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QGroupBox>
#include <QLineEdit>

TfmLocation::TfmLocation(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmLocation"));
    setWindowTitle(QStringLiteral("Location"));
    actSave->SetSecurityID(21);

    using namespace ui::layout;
    // The limit of 50 equals the size of spUpdateLocation's Location parameter.
    Group{&gbxLocation, "gbxLocation", QString(),
          Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(50).MinWidth(300)}}}
        .AddTo(MainLayout());
}

TfmBasicDBEditDef TfmLocation::GetDefinition() const { return {DataInterfaceClassOf<TOrvoLocations>(), IOrvoLocation::IID}; }

// A source that is not a location gets only the base copy.
void TfmLocation::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoLocation*>(&Src))
        CopyOrvoLocation(*src, *this);
}

QString TfmLocation::GetDescription() const { return edtDescription->text(); }
void TfmLocation::SetDescription(const QString& Value) { edtDescription->setText(Value); }

void TfmLocation::LoadByDescription(const QString& Description)
{
    // The entity does the lookup; Copy_ then brings its fields into the form.
    const IOrvoPersistentObjectPtr entity = GetEntity();
    IntfCast<IOrvoLocation>(entity)->LoadByDescription(Description);
    Copy_(*entity);
}
