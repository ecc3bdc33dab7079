#pragma once
// A rich-text hint that floats at the mouse and goes away by itself (the
// mouse leaves it and a second passes, or it loses activation).
#include "shell/base/fm_Basic.h"

class QTextEdit;
class QTimer;

class TfmExHint : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmExHint(QWidget* AOwner = nullptr);

    QTextEdit* RichEdit = nullptr;
    QTimer* tmrAutoClose = nullptr;

protected:
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// Shows Text (RTF when IsRich; text that is not RTF is shown as it loads,
// plain) 10 pixels left of and above the mouse; not modal.
TfmExHint* ShowExHint(QWidget* Owner, const QString& Text, bool IsRich);
