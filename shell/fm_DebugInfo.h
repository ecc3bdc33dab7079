#pragma once
// Shows one debug value with a button that copies it. Derives from QDialog
// until the base form exists.
#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfmDebugInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfmDebugInfo(QWidget* AOwner = nullptr);

    static void ShowDebugValue(const QString& AValue);

    QLineEdit* leDebugValue = nullptr;
    QAction* actCopy = nullptr;
    QToolButton* btnCopy = nullptr;
    QPushButton* btnOK = nullptr;
};
