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
    pcMain = new QTabWidget(this);
    tsMessage = new QWidget;
    tsMoreInfo = new QWidget;
    memMessage = new QPlainTextEdit;
    memMessage->setReadOnly(true);
    memMoreInfo = new QPlainTextEdit;
    memMoreInfo->setReadOnly(true);
    cbWordWrap = new QCheckBox(QStringLiteral("Word wrap"));
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setDefault(true);

    Column{
        Tabs{pcMain, Tab{tsMessage, QStringLiteral("Message:"), memMessage},
             Tab{tsMoreInfo, QStringLiteral("More Info:"), memMoreInfo}},
        Row{cbWordWrap, Stretch(), btnOK},
    }.AttachTo(this);
    pcMain->setCurrentWidget(tsMessage);
    resize(480, 300);

    cbWordWrap->setChecked(memMessage->lineWrapMode() != QPlainTextEdit::NoWrap);
    connect(cbWordWrap, &QCheckBox::clicked, this, &TfmMultiLineErrorDlg::WordWrapClicked);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmMultiLineErrorDlg::WordWrapClicked()
{
    const auto mode = cbWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    memMessage->setLineWrapMode(mode);
    memMoreInfo->setLineWrapMode(mode);
}

void TfmMultiLineErrorDlg::ShowException(const std::exception& E)
{
    memMessage->appendPlainText(EOrvoException::ExceptionMessage(E));
    memMoreInfo->appendPlainText(QStringLiteral("Exception Class: %1").arg(EOrvoException::ExceptionClassName(E)));
}

void InstallShellExceptionDialogs()
{
    EOrvoException::ShowExceptionHook = [](const std::exception& E) {
        TfmMultiLineErrorDlg dlg;
        dlg.ShowException(E);
        ui::ShowModal(dlg);
    };
}

void UninstallShellExceptionDialogs()
{
    EOrvoException::ShowExceptionHook = nullptr;
}
