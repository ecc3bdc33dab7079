#include "fm_SecondaryPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfmSecondaryPanel::TfmSecondaryPanel(QWidget* AOwner) : TfmControlBar(AOwner)
{
    pnlSecondary = new QWidget(this);
    pnlSecondary->setObjectName(QStringLiteral("pnlSecondary"));
    FSecondaryLayout = new QHBoxLayout(pnlSecondary);
    FSecondaryLayout->setContentsMargins(4, 2, 4, 2);
    MainLayout()->addWidget(pnlSecondary);
}
