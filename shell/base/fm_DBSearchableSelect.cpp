/*
 * Turns the searchable list into a picker while it is shown modally. Select stores the current
 * row's ID and text before it sets mrOk, so the caller can read both once the modal showing ends;
 * Close and Escape end it with mrCancel. Whether Select is offered is decided anew on every
 * showing, and whether it is enabled on every change of the grid's selection. Its toolbar and menu
 * entries are QActions of their own, so visibility, enabled state and icon have to be set on them
 * as well as on actSelect.
 */
#include "fm_DBSearchableSelect.h"
#include "un_SecureAction.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Boundary.h"

#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QHBoxLayout>

TfmDBSearchableSelect::TfmDBSearchableSelect(QWidget* AOwner) : TfmDBSearchable(AOwner)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    actSelect = NewSecureAction(ActionList, "actSelect", "&Select", "Select current record and close form", [this] {
        if (!HasCurrentRow())
            return;
        SetSelectedID(DataSource()->FieldByName(GetDefinition().IDField).AsInteger());
        SetSelectedText(DataSource()->FieldByName(GetSelectDefinition().TextField).AsString());
        SetModalResult(ui::ModalResult::mrOk);
    });
    actSelect->SetVisible(false);
    actClose->OnExecute = [this](TSecureAction&) { CloseWithResult(ui::ModalResult::mrCancel); };

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setIconSize(QSize(16, 16));
    ControlBarLayout()->addWidget(tbMain);
    tbtSelect = tbMain->addAction(actSelect->text());
    ui::Connect(tbtSelect, &QAction::triggered, actSelect, [this] { ExecuteQuietly(actSelect); });
    tbtSelect->setVisible(false);
    tbtSeparator1 = tbMain->addSeparator();
    tbtSeparator1->setVisible(false);
    tbtSeparator1->setEnabled(false);
    tbMain->addAction(actEditRec);
    tbtEdit = actEditRec;
    tbMain->addAction(actInsertRec);
    tbtAdd = actInsertRec;
    tbMain->addSeparator();
    tbMain->addAction(actRefresh);
    tbtRefresh = actRefresh;
    tbtSeparator3 = tbMain->addSeparator();
    tbMain->addAction(actClose);
    tbtClose = actClose;

    miSelect = PopupMenu->addAction(actSelect->text());
    miSelect->setObjectName(QStringLiteral("miSelect"));
    miSelect->setVisible(false);
    ui::Connect(miSelect, &QAction::triggered, actSelect, [this] { ExecuteQuietly(actSelect); });
    miSelectSeparator = PopupMenu->addSeparator();
    miSelectSeparator->setVisible(false);
    miSelectSeparator->setEnabled(false);
    actRefreshControls->AppendToExecute([this] { UpdateSelect(); });
    // ExecuteQuietly does nothing while actRefreshControls is disabled, and the UpdateSelect
    // appended to that action is then skipped too, hence the direct call. When both run, the
    // second sets the same states again.
    dbgView->OnSelectionChanged = [this] {
        ExecuteQuietly(actRefreshControls);
        UpdateSelect();
    };
}

void TfmDBSearchableSelect::AfterConstruction()
{
    TfmDBSearchable::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actSelect, QStringLiteral("Select"));
    tbtSelect->setIcon(actSelect->icon());
    miSelect->setIcon(actSelect->icon());
    UpdateSelect();
}

void TfmDBSearchableSelect::UpdateSelect()
{
    const bool row = HasCurrentRow();
    actSelect->SetEnabled(row);
    tbtSelect->setEnabled(row);
    miSelect->setEnabled(row);
}

void TfmDBSearchableSelect::GetSelectedItems(TOrvoIDStringList& List)
{
    // The using declaration in the header keeps the inherited three-argument overload visible;
    // this one would otherwise hide it.
    GetSelectedItems(GetDefinition().IDField, GetSelectDefinition().TextField, List);
}

// Arranged on every showing rather than in ShowModal alone, so that no road
// to a modal showing can leave the picker without its Select.
void TfmDBSearchableSelect::ArrangeSelect()
{
    const bool picker = IsShownModal();
    tbtSelect->setVisible(picker);
    tbtSeparator1->setVisible(picker);
    actSelect->SetVisible(picker);
    miSelect->setVisible(picker);
}

void TfmDBSearchableSelect::showEvent(QShowEvent* Event)
{
    // Ahead of the inherited handler, so that the Select entries are already shown or hidden when
    // it runs; the enabled state is read from the grid afterwards.
    ArrangeSelect();
    TfmDBSearchable::showEvent(Event);
    UpdateSelect();
}

TSecureAction* TfmDBSearchableSelect::EnterAction() const
{
    return IsShownModal() ? actSelect : TfmDBSearchable::EnterAction();
}

void TfmDBSearchableSelect::FormKeyDown(QKeyEvent* Key)
{
    // Inherited keys come first. Escape then goes through actClose, so a picker ends with
    // mrCancel, and in a window that is not modal it stays as the base class left it.
    TfmDBSearchable::FormKeyDown(Key);
    if (Key->key() == Qt::Key_Escape && IsShownModal()) {
        ExecuteQuietly(actClose);
        Key->accept();
    }
}
