/*
 * Shows a frameless, scrollable hint at the mouse that closes and deletes itself. ShowExHint
 * creates it, loads the text as RTF or plain and returns without waiting. From then on the events
 * decide: leaving the window starts a one-second timer, and losing activation closes it at once.
 */
#include "fm_ExHint.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Rtf.h"
#include "platform/ui/ui_Boundary.h"

#include <QCursor>
#include <QEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

TfmExHint::TfmExHint(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmExHint"));
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    // Closing destroys the object, so a pointer returned by ShowExHint must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    using namespace ui::layout;
    Column{Widget{&RichEdit, nullptr}.Setup([](QTextEdit& Text) {
        Text.setReadOnly(true);
        Text.setFrameShape(QFrame::NoFrame);
        Text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Text.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette pal = Text.palette();
        pal.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
        Text.setPalette(pal);
    })}
        .Margins(0)
        .AttachTo(this);
    tmrAutoClose = new QTimer(this);
    tmrAutoClose->setInterval(1000);
    tmrAutoClose->setSingleShot(true);
    ui::Connect(tmrAutoClose, &QTimer::timeout, this, [this] { close(); });
}

void TfmExHint::leaveEvent(QEvent* event)
{
    // Starting a running timer begins the second again, so the time counts from the last leave.
    tmrAutoClose->start();
    TfmBasic::leaveEvent(event);
}

void TfmExHint::changeEvent(QEvent* event)
{
    // The close is put off to the event loop, so the window is not closed in the middle of its own
    // event handling.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        ui::SingleShot(0, this, [this] { close(); });
    TfmBasic::changeEvent(event);
}

TfmExHint* ShowExHint(QWidget* Owner, const QString& Text, bool IsRich)
{
    QToolTip::hideText();
    auto* hint = TfmBasic::Create<TfmExHint>(Owner);
    // The offset puts the mouse inside the hint, so that moving away from it later triggers
    // leaveEvent.
    hint->move(QCursor::pos() - QPoint(10, 10));
    const QByteArray bytes = Text.toUtf8();
    if (IsRich && ui::LooksLikeRtf(bytes)) {
        // If the RTF cannot be converted, its source text is shown instead of an empty hint.
        if (!ui::RtfToDocument(bytes, *hint->RichEdit->document()))
            hint->RichEdit->setPlainText(Text);
    } else {
        hint->RichEdit->setPlainText(Text);
    }
    hint->show();
    return hint;
}
