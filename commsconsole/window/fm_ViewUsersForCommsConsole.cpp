/*
 * Adds a "Select all owners." box to the user list, so that the picker can return everybody
 * instead of one row. The box and the current row together decide whether Select is enabled, and
 * UpdateSelectAll works that out again after each event that may change it.
 */
#include "fm_ViewUsersForCommsConsole.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>

TfmViewUsersForCommsConsole::TfmViewUsersForCommsConsole(QWidget* AOwner) : TfmViewUsers(AOwner)
{
    setObjectName(QStringLiteral("fmViewUsersForCommsConsole"));
    setWindowTitle(QString::fromLatin1(Caption));
    chkSelectAll = new QCheckBox(QStringLiteral("Select all owners."), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    SecondaryLayout()->addWidget(chkSelectAll);
    ui::Connect(chkSelectAll, &QCheckBox::toggled, this, [this] { UpdateSelectAll(); });

    // The list's handler is saved before it is replaced, so an unticked box still selects the
    // current row as before.
    auto listSelect = actSelect->OnExecute;
    actSelect->OnExecute = [this, listSelect](TSecureAction& Sender) {
        if (!SelectAll()) {
            if (listSelect)
                listSelect(Sender);
            return;
        }
        // ID -1 stands for all owners; ID and text are set before the result that ends the dialog.
        SetSelectedID(-1);
        SetSelectedText(QString::fromLatin1(AllText));
        SetModalResult(ui::ModalResult::mrOk);
    };
    // The list's own rule runs first on every row change; the box's comes after it.
    auto listChanged = dbgView->OnSelectionChanged;
    dbgView->OnSelectionChanged = [this, listChanged] {
        if (listChanged)
            listChanged();
        UpdateSelectAll();
    };
    actRefreshControls->AppendToExecute([this] { UpdateSelectAll(); });
}

void TfmViewUsersForCommsConsole::AfterConstruction()
{
    TfmViewUsers::AfterConstruction();
    UpdateSelectAll();
}

void TfmViewUsersForCommsConsole::showEvent(QShowEvent* Event)
{
    TfmViewUsers::showEvent(Event);
    UpdateSelectAll();
}

bool TfmViewUsersForCommsConsole::SelectAll() const { return chkSelectAll->isChecked(); }
void TfmViewUsersForCommsConsole::SetSelectAll(bool Value) { chkSelectAll->setChecked(Value); }

void TfmViewUsersForCommsConsole::UpdateSelectAll()
{
    // A ticked box needs no row, so Select works even on an empty list; unticked, it needs a
    // current row.
    const bool enabled = SelectAll() || HasCurrentRow();
    actSelect->SetEnabled(enabled);
    tbtSelect->setEnabled(enabled);
    miSelect->setEnabled(enabled);
}
