/*
 * Turns a definition struct into a working lookup window, so that derived classes only supply
 * data. Each constructor moves the struct into FDef, and the overrides hand its parts to the base
 * classes when asked. The edit form also saves on Enter and copies the description between
 * objects.
 */
#include "fm_Lookup.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QLineEdit>

TfmLookupEdit::TfmLookupEdit(TLookupEditDef Def, QWidget* AOwner) : TfmBasicDBEdit(AOwner), FDef(std::move(Def))
{
    // Def has been moved from by now, so the body must read FDef.
    setWindowTitle(FDef.Caption);
    using namespace ui::layout;
    Form{{Label{&lblDescription, "lblDescription", FDef.DescriptionLabel}, Edit{&edtDescription, "edtDescription"}.MinWidth(300)}}
        .AddTo(MainLayout());
    // The dialog's one field: Enter saves.
    ui::Connect(edtDescription, &QLineEdit::returnPressed, this, [this] {
        // Enter gets past the button, so a disabled Save has to be checked here.
        if (!actSave->isEnabled())
            return;
        // A failing save is shown to the user here instead of leaving the signal handler as an
        // exception.
        try {
            actSave->Execute();
        } catch (const std::exception& e) {
            ShowError(e);
        }
    });
}

TfmBasicDBEditDef TfmLookupEdit::GetDefinition() const { return {FDef.Front, FDef.EntityGUID}; }

void TfmLookupEdit::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source without a description interface gets the base copy alone.
    if (const auto* src = dynamic_cast<const IOrvoLookupDescription*>(&Src))
        CopyOrvoLookupDescription(*src, *this);
}

QString TfmLookupEdit::GetDescription() const { return edtDescription->text(); }
void TfmLookupEdit::SetDescription(const QString& Value) { edtDescription->setText(Value); }

TfmViewLookup::TfmViewLookup(TLookupListDef Def, QWidget* AOwner) : TfmDBSearchableSelect(AOwner), FDef(std::move(Def))
{
    setWindowTitle(FDef.Caption);
    resize(480, 480);
}

TfmDBSearchableDef TfmViewLookup::GetDefinition() const { return {FDef.Front, FDef.EditForm, FDef.IDField}; }
TfmDBSearchableSelectDef TfmViewLookup::GetSelectDefinition() const { return {FDef.TextField}; }
std::vector<TDBGridColumn> TfmViewLookup::GetGridColumns() const { return FDef.Columns; }
