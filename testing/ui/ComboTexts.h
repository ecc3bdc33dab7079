#pragma once
// The item texts of a combo box, in order, for comparing with expected lists.
#include <QComboBox>
#include <QStringList>

namespace orvotest {

inline QStringList ComboTexts(const QComboBox& Box)
{
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i)
        texts << Box.itemText(i);
    return texts;
}

} // namespace orvotest
