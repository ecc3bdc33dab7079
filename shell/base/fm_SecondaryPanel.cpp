/*
 * Puts a panel with one horizontal row into the main layout and keeps that row for descendants to
 * fill.
 */
#include "fm_SecondaryPanel.h"
#include "platform/ui/ui_Layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfmSecondaryPanel::TfmSecondaryPanel(QWidget* AOwner) : TfmControlBar(AOwner)
{
    FSecondaryLayout = new QHBoxLayout;
    FSecondaryLayout->setContentsMargins(4, 2, 4, 2);
    ui::layout::Panel{&pnlSecondary, "pnlSecondary", FSecondaryLayout}.AddTo(MainLayout());
}
