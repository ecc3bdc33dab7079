#pragma once
// Shows one debug value with a button that copies it.
#include "shell/base/fm_Basic.h"

class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfmDebugInfo : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmDebugInfo(QWidget* AOwner = nullptr);

    static void ShowDebugValue(const QString& AValue);

    QLineEdit* leDebugValue = nullptr;
    QAction* actCopy = nullptr;
    QToolButton* btnCopy = nullptr;
    QPushButton* btnOK = nullptr;
};
