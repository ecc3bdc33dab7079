#pragma once
// Combo boxes of accounts and suppliers the inventory windows fill from an
// ID-string list: the ID rides on each entry, none is chosen at first.
#include "core/lists/un_IDStringList.h"
#include <QComboBox>

namespace IDCombo {

// The chosen entry's ID; -1 when none is chosen.
inline int DataOf(const QComboBox& Combo) { return Combo.currentIndex() < 0 ? -1 : Combo.currentData().toInt(); }

inline void Fill(QComboBox& Combo, const TOrvoIDStringList& List)
{
    Combo.clear();
    for (int i = 0; i < List.Count(); ++i)
        Combo.addItem(List.GetDescriptionValue(i), List.GetObjectID(i));
    Combo.setCurrentIndex(-1);
}

} // namespace IDCombo
