/*
 * Keeps one radio button per line of a string list: a change to the list fires its handler, which
 * rebuilds the buttons, and each button's group ID is its line number, so ID and item index are
 * the same number.
 */
#include "un_RadioGroup.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget* Parent)
    : QGroupBox(Parent), FGroup(new QButtonGroup(this)), FLayout(new QVBoxLayout(this))
{
    FGroup->setExclusive(true);
    FItems.OnChange = [this] { ItemsChanged(); };
}

TRadioGroup::~TRadioGroup()
{
    // Keeps changes to FItems from calling back into an object being destroyed.
    FItems.OnChange = nullptr;
}

int TRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int Value)
{
    // A value outside the range, not just -1, clears the choice.
    if (Value >= 0 && Value < FGroup->buttons().size()) {
        FGroup->button(Value)->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button directly.
    if (QAbstractButton* checked = FGroup->checkedButton()) {
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}

void TRadioGroup::ItemsChanged()
{
    const int previous = ItemIndex();
    const auto buttons = FGroup->buttons();
    for (QAbstractButton* b : buttons) {
        FGroup->removeButton(b);
        delete b;
    }
    for (int i = 0; i < FItems.Count(); ++i) {
        auto* b = new QRadioButton(FItems.Strings(i), this);
        FGroup->addButton(b, i);
        FLayout->addWidget(b);
    }
    // Choice 2 survives a rebuild to three lines, but with two lines left nothing is checked.
    if (previous >= 0 && previous < FItems.Count())
        SetItemIndex(previous);
}
