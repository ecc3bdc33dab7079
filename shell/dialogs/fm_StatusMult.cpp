/*
 * Builds a progress window of fixed size whose second label and bar can be folded away. The
 * constructor lays out the frame before the window is shown, measures it, and SetBottomVisible
 * later switches between the two heights derived from those measurements.
 */
#include "fm_StatusMult.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QProgressBar>

TfmStatusMult::TfmStatusMult(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmStatusMult"));
    setWindowTitle(QStringLiteral("Status"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The handler is looked up at each click, so it may be assigned after construction; while it
    // is unset, Cancel does nothing.
    const auto cancel = [this] {
        if (OnCancelEvent)
            OnCancelEvent(this);
    };

    using namespace ui::layout;
    Column{Widget{&Frame, nullptr}
               .Setup([](TfrStatusMult& Status) {
                   Status.SetCaption1(QStringLiteral("Progress..."));
                   Status.SetCaption2(QStringLiteral("Progress..."));
               })
               .Grow(1),
           Widget{&pnlBottom, nullptr}.Setup([this, cancel](QWidget& Bottom) {
               Row{Stretch(), Button{&btnCancel, nullptr, "Cancel", cancel}, Stretch()}.AttachTo(&Bottom);
           })}
        .AttachTo(this);
    // Without this the layout could impose its own minimum size on the window.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    resize(360, sizeHint().height());
    // Place the labels now: the window is not shown yet.
    Frame->layout()->setGeometry(QRect(QPoint(0, 0), Frame->sizeHint()));
    FFormOriginalWidth = width();
    FFormOriginalHeigh = height();
    // With label tops at 8 and 48, for example, the window shrinks by 40 pixels when the lower
    // part is hidden.
    FDifSizeBottomVisible = Frame->lbl2->geometry().top() - Frame->lbl1->geometry().top();
    SetBottomVisible(true);
}

void TfmStatusMult::SetBottomVisible(bool Value)
{
    if (Value == FBottomVisible)
        return;
    FBottomVisible = Value;
    Frame->lbl2->setVisible(Value);
    Frame->pb2->setVisible(Value);
    if (Value) {
        setFixedSize(FFormOriginalWidth, FFormOriginalHeigh);
    } else {
        setFixedSize(FFormOriginalWidth, FFormOriginalHeigh - FDifSizeBottomVisible);
        SetCaption2(QString());
    }
}
