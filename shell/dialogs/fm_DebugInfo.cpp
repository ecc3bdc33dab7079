#include "fm_DebugInfo.h"

#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TfmDebugInfo::TfmDebugInfo(QWidget* AOwner) : TfmBasic(AOwner)
{
    using namespace ui::layout;
    setWindowTitle(QStringLiteral("Debug Information"));
    leDebugValue = new QLineEdit;
    leDebugValue->setReadOnly(true);
    leDebugValue->setAlignment(Qt::AlignRight);
    auto* lbl = new QLabel(QStringLiteral("Debug Value:"));
    lbl->setBuddy(leDebugValue);
    actCopy = new QAction(QStringLiteral("&Copy"), this);
    actCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    actCopy->setShortcutContext(Qt::WindowShortcut);
    addAction(actCopy);
    btnCopy = new QToolButton;
    btnCopy->setDefaultAction(actCopy);
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setDefault(true);

    Column{
        lbl,
        Row{leDebugValue, btnCopy},
        Row{Stretch(), btnOK},
    }.AttachTo(this);

    connect(actCopy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(leDebugValue->text()); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmDebugInfo::ShowDebugValue(const QString& AValue)
{
    TfmDebugInfo dlg;
    dlg.leDebugValue->setText(AValue);
    ui::ShowModal(dlg);
}
