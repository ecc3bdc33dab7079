#pragma once
// The idle time-out countdown: Cancel keeps the user, a minute without an
// answer closes it with mrClose.
#include "shell/base/fm_Basic.h"

class QPushButton;
class QTimeEdit;
class QTimer;

class TfmTimeOut : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmTimeOut(QWidget* AOwner = nullptr);

    // One tick of the countdown (run every 1000 ms).
    void tmrCountDownTimer();

    QTimeEdit* dtpTime = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* tmrCountDown = nullptr;
};
