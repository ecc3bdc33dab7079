#include "fm_TimeOut.h"

#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

TfmTimeOut::TfmTimeOut(QWidget* AOwner) : TfmBasic(AOwner)
{
    using namespace ui::layout;
    setWindowTitle(QStringLiteral("Time Out"));
    dtpTime = new QTimeEdit(QTime(0, 1, 0));
    dtpTime->setDisplayFormat(QStringLiteral("mm:ss"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    Column{
        Row{Stretch(), dtpTime, QStringLiteral("M"), QStringLiteral("S"), Stretch()},
        Row{Stretch(), btnCancel, Stretch()},
    }.AttachTo(this);
    connect(btnCancel, &QPushButton::clicked, this, [this] { ui::CloseModal(*this, ui::ModalResult::mrCancel); });

    tmrCountDown = new QTimer(this);
    tmrCountDown->setInterval(1000);
    connect(tmrCountDown, &QTimer::timeout, this, &TfmTimeOut::tmrCountDownTimer);
    tmrCountDown->start();
}

void TfmTimeOut::tmrCountDownTimer()
{
    const QTime t = dtpTime->time();
    if (t > QTime(0, 0, 0))
        dtpTime->setTime(t.addMSecs(-1000));
    else
        ui::CloseModal(*this, ui::ModalResult::mrClose);
}
