/*
 * Builds the Save, Cancel, Undo and Preview toolbar of an edit dialog and turns its commands into
 * modal results. The constructor makes the actions and buttons, and AfterConstruction adds the
 * images. Save here writes nothing: a descendant stores its data first and then calls it to close
 * the window or reload the row. The form is itself the target of Copy_, so values arrive through
 * its own setters.
 */
#include "fm_BasicEdit.h"

#include "un_SecureAction.h"

#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QHBoxLayout>

namespace {

QToolButton* BasicEditButton(QToolBar* Bar, QAction* Action)
{
    Bar->addAction(Action);
    auto* button = qobject_cast<QToolButton*>(Bar->widgetForAction(Action));
    // The size is set only when the bar shows the action as a QToolButton; otherwise the caller
    // gets nullptr.
    if (button)
        button->setMinimumSize(45, 36);
    return button;
}

} // namespace

TfmBasicEdit::TfmBasicEdit(QWidget* AOwner) : TfmControlBar(AOwner)
{
    // A dialog border: not sizeable.
    setSizeGripEnabled(false);
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    actSave = NewSecureAction(ActionList1, "actSave", "&Save", "Save changes and close form", [this] { Save(); });
    actCancel = NewSecureAction(ActionList1, "actCancel", "&Cancel", "Close form without saving changes",
                                [this] { SetModalResult(ui::ModalResult::mrCancel); });
    // Has no handler here; a descendant sets OnExecute.
    actUndo = NewSecureAction(ActionList1, "actUndo", "&Undo", "Undo changes");
    actPreview = NewSecureAction(ActionList1, "actPreview", "Pre&view", "Preview form information");
    // Stays disabled until a descendant enables it.
    actPreview->SetEnabled(false);

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    ControlBarLayout()->addWidget(tbMain);
    tbtSave = BasicEditButton(tbMain, actSave);
    tbtCancel = BasicEditButton(tbMain, actCancel);
    tbMain->addSeparator();
    tbtUndo = BasicEditButton(tbMain, actUndo);
    tbMain->addSeparator();
    tbtPreview = BasicEditButton(tbMain, actPreview);
    ControlBarLayout()->addStretch(1);
    SetID(-1);
}

TfmBasicEdit::~TfmBasicEdit() = default;

void TfmBasicEdit::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    const std::pair<TSecureAction*, const char*> images[] = {
        {actSave, "Save"}, {actCancel, "Cancel"}, {actUndo, "Undo"}, {actPreview, "Preview"}};
    for (const auto& [action, resource] : images) {
        const int index = ResourceHelper::AddImageListFromBitmapResources(ImageList, QString::fromLatin1(resource));
        // The index is stored even when negative; in that case the action simply gets no icon.
        action->setProperty("ImageIndex", index);
        if (index >= 0)
            action->setIcon(ImageList.Icon(index));
    }
}

void TfmBasicEdit::SetID(int Value)
{
    if (Value != FID)
        FID = Value;
}

void TfmBasicEdit::Copy_(const IOrvoPersistentObject& Src)
{
    CopyOrvoPersistentObject(Src, *this);
}

void TfmBasicEdit::Load(int ID)
{
    SetID(ID);
}

void TfmBasicEdit::Save()
{
    // Reloading goes through the virtual Load with the current ID, so a descendant must have the
    // saved row's ID in the form by now.
    if (FRemainOpenAfterSave)
        Load(GetID());
    else
        SetModalResult(ui::ModalResult::mrOk);
}

void TfmBasicEdit::HidePreview()
{
    actPreview->SetVisible(false);
    const QList<QAction*> bar = tbMain->actions();
    const qsizetype preview = bar.indexOf(actPreview);
    // The bar holds Save, Cancel, separator, Undo, separator, Preview, so preview is 5 and the
    // separator at 4 is hidden. The test for > 0 also covers -1, when the action isn't on the bar.
    if (preview > 0 && bar[preview - 1]->isSeparator())
        bar[preview - 1]->setVisible(false);
}

void TfmBasicEdit::FormKeyDown(QKeyEvent* Key)
{
    TfmControlBar::FormKeyDown(Key);
    // A key the inherited handler has taken must not also cancel or undo.
    if (Key->isAccepted())
        return;
    // Only plain keys count: Shift+Esc or Ctrl+F5 goes on to the focused control.
    if ((Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier)
        return;
    if (Key->key() == Qt::Key_Escape) {
        // Accepted before the action runs, so the focused control doesn't get the key as well.
        Key->accept();
        actCancel->Execute();
    } else if (Key->key() == Qt::Key_F5) {
        Key->accept();
        actUndo->Execute();
    }
}
