/*
 * Lays out the dialog's two inputs and carries their contents to and from the caller through
 * getters and setters. Each combo entry keeps the caller's object slot as a 64-bit integer in its
 * item data, which is how a selection leads back to an object. SetIndustryList drops the
 * selection, so it has to come before SetSelectedIndex.
 */
#include "fm_EditSubindustry.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

TfmEditSubindustry::TfmEditSubindustry(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmEditSubindustry"));
    setWindowTitle(QStringLiteral("Sub-industry"));
    // Both actions just close with a result and check no input, so mrOk can come back with no
    // industry selected or an empty text.
    secaSave = NewSecureAction(this, "secaSave", "Save", {}, [this] { CloseWithResult(ui::ModalResult::mrOk); });
    secaCancel = NewSecureAction(this, "secaCancel", "Cancel", {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    ResourceHelper::AddActionImages(ImageList)(secaSave, QStringLiteral("Save"))(secaCancel, QStringLiteral("Cancel"));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(secaSave);
    // The tbt pointers are second names for the two actions, not separate objects.
    tbtRefresh = secaSave;
    tbMain->addSeparator();
    tbMain->addAction(secaCancel);
    tbtClose = secaCancel;
    ControlBarLayout()->addWidget(tbMain);

    using namespace ui::layout;
    Form{{"Industry:", Combo{&cboSubindustry, "cboSubindustry"}.MinWidth(280)},
         {"Sub-industry: ", Edit{&edtDescription, "edtDescription"}}}
        .AddTo(MainLayout());
}

rtl::TStringList TfmEditSubindustry::GetIndustryList() const
{
    rtl::TStringList list;
    for (int i = 0; i < cboSubindustry->count(); ++i)
        list.AddObject(cboSubindustry->itemText(i), rtl::TStringList::ObjectSlot(cboSubindustry->itemData(i).toLongLong()));
    return list;
}

void TfmEditSubindustry::SetIndustryList(const rtl::TStringList& Value)
{
    cboSubindustry->clear();
    // Only the number is kept and the combo does not own the object, so the caller must keep it
    // alive while SelectedObjectAs is in use.
    for (int i = 0; i < Value.Count(); ++i)
        cboSubindustry->addItem(Value.Strings(i), QVariant::fromValue(qlonglong(Value.Objects(i))));
    // Qt selects the first item added to an empty combo; this undoes it, so that no industry is
    // chosen by default.
    cboSubindustry->setCurrentIndex(-1);
}

int TfmEditSubindustry::GetSelectedIndex() const { return cboSubindustry->currentIndex(); }
void TfmEditSubindustry::SetSelectedIndex(int Value) { cboSubindustry->setCurrentIndex(Value); }

rtl::TStringList::ObjectSlot TfmEditSubindustry::GetSelectedObject() const
{
    const int index = cboSubindustry->currentIndex();
    return index < 0 ? 0 : rtl::TStringList::ObjectSlot(cboSubindustry->itemData(index).toLongLong());
}

QString TfmEditSubindustry::GetSubIndustry() const { return edtDescription->text(); }
void TfmEditSubindustry::SetSubIndustry(const QString& Value) { edtDescription->setText(Value); }
