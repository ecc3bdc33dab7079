#include "fm_ControlBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfmControlBar::TfmControlBar(QWidget* AOwner) : TfmBasic(AOwner)
{
    BuildControlBar();
}

TfmControlBar::TfmControlBar(QWidget* AOwner, QWidget* AParent) : TfmBasic(AOwner, AParent)
{
    BuildControlBar();
}

void TfmControlBar::BuildControlBar()
{
    FMainLayout = new QVBoxLayout(this);
    FMainLayout->setContentsMargins(0, 0, 0, 0);
    FMainLayout->setSpacing(0);
    ctrlControlBar = new QWidget(this);
    ctrlControlBar->setObjectName(QStringLiteral("ctrlControlBar"));
    FBarLayout = new QHBoxLayout(ctrlControlBar);
    FBarLayout->setContentsMargins(0, 0, 0, 0);
    FBarLayout->setSpacing(0);
    ctrlControlBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FMainLayout->addWidget(ctrlControlBar);
}
