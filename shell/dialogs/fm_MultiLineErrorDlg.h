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
    // A message for the user, and what a developer reads under "More Info:".
    void ShowMessage(const QString& Message, const QString& MoreInfo);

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
