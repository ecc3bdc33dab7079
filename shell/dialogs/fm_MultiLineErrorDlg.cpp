/*
 * Shows an error in two tabs, the message in front and the technical details behind it.
 * InstallShellExceptionDialogs sets a hook on EOrvoException that builds a dialog, fills it
 * through ShowException and runs it modally. The word-wrap box drives both memos together.
 */
#include "fm_MultiLineErrorDlg.h"

#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

TfmMultiLineErrorDlg::TfmMultiLineErrorDlg(QWidget* AOwner) : TfmBasic(AOwner)
{
    using namespace ui::layout;
    setWindowTitle(QStringLiteral("Error:"));
    Column{
        Tabs{&pcMain, nullptr, Tab{&tsMessage, nullptr, "Message:", Memo{&memMessage, nullptr}.ReadOnly()},
             Tab{&tsMoreInfo, nullptr, "More Info:", Memo{&memMoreInfo, nullptr}.ReadOnly()}},
        Row{Check{&cbWordWrap, nullptr, "Word wrap", [this] { WordWrapClicked(); }}, Stretch(),
            Button{&btnOK, nullptr, "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default()},
    }.AttachTo(this);
    pcMain->setCurrentWidget(tsMessage);
    resize(480, 300);

    // Both memos are built alike, so the message memo's wrap mode stands for the two.
    cbWordWrap->setChecked(memMessage->lineWrapMode() != QPlainTextEdit::NoWrap);
}

void TfmMultiLineErrorDlg::WordWrapClicked()
{
    const auto mode = cbWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    memMessage->setLineWrapMode(mode);
    memMoreInfo->setLineWrapMode(mode);
}

void TfmMultiLineErrorDlg::ShowException(const std::exception& E)
{
    // Text is appended, so calling this or ShowMessage again on the same dialog adds lines below
    // the earlier ones.
    memMessage->appendPlainText(EOrvoException::ExceptionMessage(E));
    memMoreInfo->appendPlainText(QStringLiteral("Exception Class: %1").arg(EOrvoException::ExceptionClassName(E)));
}

void TfmMultiLineErrorDlg::ShowMessage(const QString& Message, const QString& MoreInfo)
{
    memMessage->appendPlainText(Message);
    memMoreInfo->appendPlainText(MoreInfo);
}

void InstallShellExceptionDialogs()
{
    // The lambda captures nothing and makes a new dialog for each error, so no text is carried
    // over from an earlier one.
    EOrvoException::ShowExceptionHook = [](const std::exception& E) {
        TfmMultiLineErrorDlg dlg;
        dlg.ShowException(E);
        ui::ShowModal(dlg);
    };
}

void UninstallShellExceptionDialogs()
{
    // Clears the hook whoever set it; the dialog is not shown for later errors until it is
    // installed again.
    EOrvoException::ShowExceptionHook = nullptr;
}
