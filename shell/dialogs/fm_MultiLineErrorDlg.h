#pragma once
// Shows any error: its message, and its class under "More Info:".
#include "shell/base/fm_Basic.h"

#include <exception>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfmMultiLineErrorDlg : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmMultiLineErrorDlg(QWidget* AOwner = nullptr);

    // Appends the error's message and "Exception Class: <class name>".
    void ShowException(const std::exception& E);

    QTabWidget* pcMain = nullptr;
    QWidget* tsMessage = nullptr;
    QWidget* tsMoreInfo = nullptr;
    QPlainTextEdit* memMessage = nullptr;
    QPlainTextEdit* memMoreInfo = nullptr;
    QCheckBox* cbWordWrap = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void WordWrapClicked();
};

// Makes EOrvoException::ShowException show the multi-line error dialog
// (through the modal seam). Called by the start-up.
void InstallShellExceptionDialogs();
void UninstallShellExceptionDialogs();
