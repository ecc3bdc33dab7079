/*
 * Lets the user choose a trigger number from a fixed list, enter another through the
 * telephone-number hook, or clear it. The combo box holds the value: both buttons and outside
 * callers change it through SetTriggerNo, and GetTriggerNo reads its current text.
 */
#include "fm_EditTriggerNo.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TfmEditTriggerNo::TfmEditTriggerNo(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEditTriggerNo"));
    setWindowTitle(QStringLiteral("Edit Trigger No"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    const auto editNumber = [this] {
        QString number = GetTriggerNo();
        // Edits a local copy, so the selection changes only when the hook returns true. With no
        // hook installed the button does nothing.
        if (EditTelephoneNumber && EditTelephoneNumber(number, 11, QStringLiteral("27")))
            SetTriggerNo(number);
    };

    using namespace ui::layout;
    Column{Row{Label{&lblTriggerNo, nullptr, "Trigger No:"}.Buddy(&elcboTriggerNo),
               Combo{&elcboTriggerNo, "elcboTriggerNo"}.Editable(false).Grow(1),
               ToolButton{&sbtnEdit, nullptr, "...", editNumber}.Hint("Edit"),
               ToolButton{&sbtnClear, nullptr, "X", [this] { SetTriggerNo(QString()); }}.Hint("Clear")},
           Row{Stretch(), Button{&btnOK, nullptr, "OK", [this] { SetModalResult(ui::ModalResult::mrOk); }}.Default(),
               Button{&bbtCancel, nullptr, "Cancel", [this] { SetModalResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
}

QString TfmEditTriggerNo::GetTriggerNo() const { return elcboTriggerNo->currentText(); }

void TfmEditTriggerNo::SetTriggerNo(const QString& Value)
{
    // Index -1 means no selection, and GetTriggerNo then returns an empty text. With two entries
    // in the list, an unknown number is added and selected as index 2.
    int index = -1;
    if (!Value.isEmpty()) {
        index = elcboTriggerNo->findText(Value, Qt::MatchExactly);
        if (index < 0) {
            elcboTriggerNo->addItem(Value);
            index = elcboTriggerNo->count() - 1;
        }
    }
    elcboTriggerNo->setCurrentIndex(index);
}

// Drops numbers that SetTriggerNo had added. Qt selects the first entry when an empty combo box is
// filled, so call SetTriggerNo after this, not before.
void TfmEditTriggerNo::SetTriggerNoList(const QStringList& Value)
{
    elcboTriggerNo->clear();
    elcboTriggerNo->addItems(Value);
}
