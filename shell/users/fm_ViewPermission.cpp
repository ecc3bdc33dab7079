/*
 * Provides the editor for one view permission and the list that opens it. The editor implements
 * IOrvoViewPermission directly on its two controls, so Copy_ into the form fills them and the
 * getters return whatever is shown at that moment. The list supplies the data front, the editor
 * class and the key field to its base class.
 */
#include "fm_ViewPermission.h"
#include "platform/ui/ui_Layout.h"

#include <QCheckBox>
#include <QLineEdit>

TfmViewPermission::TfmViewPermission(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmViewPermission"));
    setWindowTitle(QStringLiteral("Add/Edit View Permission"));
    using namespace ui::layout;
    // The limit caps the description at 255 characters; QLineEdit also cuts longer text set by
    // code, so a 300-character value would show its first 255.
    Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(255).MinWidth(300)},
         {Check{&chkTestDatabaseOnly, "chkTestDatabaseOnly", "Test Database Only?"}}}
        .AddTo(MainLayout());
}

TfmBasicDBEditDef TfmViewPermission::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoViewPermissions>(), IOrvoViewPermission::IID};
}

void TfmViewPermission::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // For a source that is no IOrvoViewPermission the cast gives null, and just the base part is
    // copied.
    if (const auto* src = dynamic_cast<const IOrvoViewPermission*>(&Src))
        CopyOrvoViewPermission(*src, *this);
}

QString TfmViewPermission::GetDescription() const { return edtDescription->text(); }
void TfmViewPermission::SetDescription(const QString& Value) { edtDescription->setText(Value); }
bool TfmViewPermission::GetTestDatabaseOnly() const { return chkTestDatabaseOnly->isChecked(); }
void TfmViewPermission::SetTestDatabaseOnly(bool Value) { chkTestDatabaseOnly->setChecked(Value); }

TfmViewViewPermissions::TfmViewViewPermissions(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewViewPermissions"));
    setWindowTitle(QStringLiteral("View Permissions"));
    resize(640, 480);
}

TfmDBSearchableDef TfmViewViewPermissions::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoViewPermissions>(), FormDBEditClassOf<TfmViewPermission>(), QStringLiteral("ViewPermissionID")};
}

// Naming the text field gives a picker the description to show for the chosen row.
TfmDBSearchableSelectDef TfmViewViewPermissions::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewViewPermissions::GetGridColumns() const
{
    return {{QStringLiteral("ViewPermissionID"), QStringLiteral("ID"), 60},
            {QStringLiteral("Description"), QStringLiteral("Description"), 300},
            {QStringLiteral("TestDatabaseOnly"), QStringLiteral("Test Database Only"), 110}};
}
