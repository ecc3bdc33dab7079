/*
 * Puts the grouping picker into a fixed-size modal dialog. Load hands the customer to the picker,
 * and the caption accessors go straight to its label. OK runs the picker's Save first and closes
 * only when that did not throw, so after mrOk the caller can read the picker's selection.
 */
#include "fm_SelectCustEntity.h"
#include "fr_SelectEntity.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

TfmSelectCustEntity::TfmSelectCustEntity(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmSelectCustEntity"));
    setWindowTitle(QStringLiteral("Select Grouping:"));
    frSelectEntity = TfrBasic::Create<TfrSelectEntity>(this);
    frSelectEntity->lblGrouping->setText(QStringLiteral("Grouping:"));
    using namespace ui::layout;
    Column{frSelectEntity,
           Row{Stretch(), Button{&bbtOK, "bbtOK", "OK", [this] { bbtOKClick(); }}.Default(),
               Button{&bbtCancel, "bbtCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // Ties the window to its size hint, so it resizes itself when the picker shows or hides the
    // name box.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmSelectCustEntity::Load(int ACustID)
{
    frSelectEntity->Load(ACustID);
}

QString TfmSelectCustEntity::GetPromptCaption() const
{
    return frSelectEntity->lblGrouping->text();
}

void TfmSelectCustEntity::SetPromptCaption(const QString& Value)
{
    frSelectEntity->lblGrouping->setText(Value);
}

void TfmSelectCustEntity::bbtOKClick()
{
    // The caller reads the picker's grouping after OK: a typed one must exist by then.
    try {
        frSelectEntity->Save();
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    CloseWithResult(ui::ModalResult::mrOk);
}
