/*
 * Gives a window a fixed-height bar on top and a column under it, both without margins, for
 * descendants to fill.
 */
#include "fm_ControlBar.h"
#include "platform/ui/ui_Layout.h"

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
    // Descendants add to the bar's row and to the column under it.
    FBarLayout = new QHBoxLayout;
    FBarLayout->setContentsMargins(0, 0, 0, 0);
    FBarLayout->setSpacing(0);
    using namespace ui::layout;
    Column{Panel{&ctrlControlBar, "ctrlControlBar", FBarLayout}.Setup([](QWidget& Bar) {
        Bar.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    })}
        .Margins(0)
        .Spacing(0)
        .AttachTo(this);
    // The cast relies on Column attaching a QVBoxLayout as the window's own layout; another
    // container here would make it invalid.
    FMainLayout = static_cast<QVBoxLayout*>(layout());
}
