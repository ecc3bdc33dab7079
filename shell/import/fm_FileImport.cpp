#include "fm_FileImport.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QPushButton>

TfmFileImport::TfmFileImport(QWidget* AOwner) : TfmBasic(AOwner)
{
    setWindowTitle(QStringLiteral("Import File:"));
    setObjectName(QStringLiteral("fmFileImport"));
    resize(800, 500);
    using namespace ui::layout;
    Column{Widget{&frFileImport, "frFileImport"}}.Margins(0).AttachTo(this);
    // Completed once inside the window: a frame without a parent would check
    // its permissions on its own.
    frFileImport->AfterConstruction();

    // Esc does nothing here: the window closes only through its buttons.
    actEscape = new QAction(this);
    actEscape->setObjectName(QStringLiteral("actEscape"));
    actEscape->setShortcut(QKeySequence(Qt::Key_Escape));
    actEscape->setShortcutContext(Qt::WindowShortcut);
    addAction(actEscape);

    frFileImport->bbtOK->setAutoDefault(false);
    frFileImport->bbtnClose->setAutoDefault(false);
    ui::Connect(frFileImport->bbtOK, &QPushButton::clicked, this, [this] { OkClicked(); });
    ui::Connect(frFileImport->bbtnClose, &QPushButton::clicked, this,
            [this] { CloseWithResult(ui::ModalResult::mrClose); });
}

TfmFileImport::~TfmFileImport() = default;

// Rows of any shape go to the caller, which marks the ones it cannot use.
void TfmFileImport::OkClicked() { SetModalResult(ui::ModalResult::mrOk); }
