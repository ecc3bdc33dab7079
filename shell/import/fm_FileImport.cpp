#include "fm_FileImport.h"
#include "platform/ui/ui_Modal.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

TfmFileImport::TfmFileImport(QWidget* AOwner) : TfmBasic(AOwner)
{
    setWindowTitle(QStringLiteral("Import File:"));
    setObjectName(QStringLiteral("fmFileImport"));
    resize(800, 500);
    frFileImport = TfrBasic::Create<TfrFileImport>(this);
    frFileImport->setObjectName(QStringLiteral("frFileImport"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frFileImport);

    // Esc does nothing here: the window closes only through its buttons.
    actEscape = new QAction(this);
    actEscape->setObjectName(QStringLiteral("actEscape"));
    actEscape->setShortcut(QKeySequence(Qt::Key_Escape));
    actEscape->setShortcutContext(Qt::WindowShortcut);
    addAction(actEscape);

    frFileImport->bbtOK->setAutoDefault(false);
    frFileImport->bbtnClose->setAutoDefault(false);
    connect(frFileImport->bbtOK, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(frFileImport->bbtnClose, &QPushButton::clicked, this,
            [this] { SetModalResult(ui::ModalResult::mrClose); });
}

TfmFileImport::~TfmFileImport() = default;

void TfmFileImport::OkClicked()
{
    const QString problem = frFileImport->CheckRowShapes();
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK, 0, this);
        return;
    }
    SetModalResult(ui::ModalResult::mrOk);
}
