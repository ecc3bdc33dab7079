#pragma once
// A group box of exclusive radio buttons, one per line of Items; a line's
// object slot carries the ID of the choice.
#include "platform/rtl/StringList.h"
#include <QGroupBox>

class QButtonGroup;
class QVBoxLayout;

class TRadioGroup : public QGroupBox {
public:
    explicit TRadioGroup(QWidget* Parent = nullptr);
    ~TRadioGroup() override;

    // Changing the lines rebuilds the buttons (once per update bracket).
    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    int ItemIndex() const;               // -1 when no button is checked
    void SetItemIndex(int Value);
    QButtonGroup* ButtonGroup() const { return FGroup; }
    // Rebuilds the buttons from Items.
    void ItemsChanged();

private:
    rtl::TStringList FItems;
    QButtonGroup* FGroup;
    QVBoxLayout* FLayout;
};
