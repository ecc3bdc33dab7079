/*
 * Shows one text in a read-only, right-aligned field and copies it to the clipboard on request.
 * ShowDebugValue builds the dialog on the stack, fills the field and runs it modally, so nothing
 * outlives the call. The button and the shortcut share the one action actCopy.
 */
#include "fm_DebugInfo.h"

#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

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
    // Created before the layout, because the copy button takes it as its default action.
    actCopy = new QAction(QStringLiteral("&Copy"), this);
    actCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    actCopy->setShortcutContext(Qt::WindowShortcut);
    // The window has to own the action for its Ctrl+C shortcut to work.
    addAction(actCopy);

    QLabel* lblDebugValue = nullptr;
    Column{
        Label{&lblDebugValue, nullptr, "Debug Value:"}.Buddy(&leDebugValue),
        Row{Edit{&leDebugValue, nullptr}.ReadOnly().Setup([](QLineEdit& Value) { Value.setAlignment(Qt::AlignRight); }),
            Widget{&btnCopy, nullptr}.Setup([this](QToolButton& Copy) { Copy.setDefaultAction(actCopy); })},
        Row{Stretch(), Button{&btnOK, nullptr, "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default()},
    }.AttachTo(this);

    // Copies the whole value, whatever part of it is selected.
    ui::Connect(actCopy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(leDebugValue->text()); });
}

void TfmDebugInfo::ShowDebugValue(const QString& AValue)
{
    TfmDebugInfo dlg;
    dlg.leDebugValue->setText(AValue);
    ui::ShowModal(dlg);
}
