/*
 * Collects three values for cloning a contract and does no cloning itself. The buttons only close
 * the dialog with OK or Cancel; the caller reads the getters afterwards, while the form still
 * exists.
 */
#include "fm_CloneContract.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfmCloneContract::TfmCloneContract(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmCloneContract"));
    setWindowTitle(QStringLiteral("Clone Contract"));
    using namespace ui::layout;
    Column{Grid{{"Number of copies:", Spin{&seNumberOfCopies, "seNumberOfCopies"}.Range(1, 100)},
                {"Grouping Description:", Edit{&edtGroupingDescription, "edtGroupingDescription"}.MinWidth(200)},
                {"First Grouping Number:", Spin{&seFirstGroupingNumber, "seFirstGroupingNumber"}.Range(1, 100)}},
           Row{Stretch(), Button{&btnOK, "btnOK", "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // Both start at 1, the bottom of their range, so pressing OK at once asks for one copy
    // starting at grouping number 1. The spin boxes hold values to 1 to 100, so callers get no
    // zero or negative count.
    seNumberOfCopies->setValue(1);
    seFirstGroupingNumber->setValue(1);
}

int TfmCloneContract::GetNumberOfCopies() const { return seNumberOfCopies->value(); }
QString TfmCloneContract::GetGroupingDescription() const { return edtGroupingDescription->text(); }
int TfmCloneContract::GetFirstGroupingNumber() const { return seFirstGroupingNumber->value(); }
