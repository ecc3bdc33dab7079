/*
 * Counts a time field down once a second with a timer started in the constructor, and closes the
 * dialog when the field has run out or Cancel is pressed.
 */
#include "fm_TimeOut.h"

#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

TfmTimeOut::TfmTimeOut(QWidget* AOwner) : TfmBasic(AOwner)
{
    using namespace ui::layout;
    setWindowTitle(QStringLiteral("Time Out"));
    Column{
        Row{Stretch(),
            Widget{&dtpTime, nullptr}.Setup([](QTimeEdit& Time) {
                Time.setTime(QTime(0, 1, 0));
                Time.setDisplayFormat(QStringLiteral("mm:ss"));
            }),
            "M", "S", Stretch()},
        Row{Stretch(), Button{&btnCancel, nullptr, "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }},
            Stretch()},
    }.AttachTo(this);

    tmrCountDown = new QTimer(this);
    tmrCountDown->setInterval(1000);
    ui::Connect(tmrCountDown, &QTimer::timeout, this, &TfmTimeOut::tmrCountDownTimer);
    tmrCountDown->start();
}

void TfmTimeOut::tmrCountDownTimer()
{
    // The field itself holds the remaining time. From 01:00 sixty ticks lead to 00:00, and the
    // next one closes; subtracting there would wrap to 23:59:59.
    const QTime t = dtpTime->time();
    if (t > QTime(0, 0, 0))
        dtpTime->setTime(t.addMSecs(-1000));
    else
        CloseWithResult(ui::ModalResult::mrClose);
}
