#pragma once
// The detail list of the "PABXs for a Customer" dialogs as the user sees and
// ticks it: each row's text, "*" after a ticked one.
#include "shell/frames/fr_MasterDetail.h"

#include <QStringList>
#include <QTreeWidget>

namespace customerstest {

inline QStringList ShownDetails(const TfrMasterDetail& Frame)
{
    QStringList rows;
    QTreeWidget* details = Frame.lvDetail;
    for (int i = 0; i < details->topLevelItemCount(); ++i)
        rows << details->topLevelItem(i)->text(0) + (details->topLevelItem(i)->checkState(0) == Qt::Checked ? "*" : "");
    return rows;
}

inline void TickDetail(TfrMasterDetail& Frame, int Row, bool On)
{
    Frame.lvDetail->topLevelItem(Row)->setCheckState(0, On ? Qt::Checked : Qt::Unchecked);
}

} // namespace customerstest
