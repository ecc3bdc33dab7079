/*
 * Wraps the threshold frame in a modal dialog that closes with mrOk only when the amounts pass its
 * check. Customer and thresholds are passed straight through to the frame, which holds all the
 * values. Save runs through a secure action: the check throws, the button's handler catches, shows
 * the message and keeps the dialog open.
 */
#include "fm_LineAllocationThreshold.h"
#include "fr_LineAllocationThreshold.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QPushButton>

TfmLineAllocationThresshold::TfmLineAllocationThresshold(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmLineAllocationThresshold"));
    setWindowTitle(QStringLiteral("Line Allocation Threshold"));
    // The check comes first, so when it throws the close is never reached.
    actOK = NewSecureAction(this, "actOK", QStringLiteral("&Save"), {}, [this] {
        CheckThresholds();
        CloseWithResult(ui::ModalResult::mrOk);
    });
    ResourceHelper::AddActionImages(ImageList)(actOK, QStringLiteral("Save"));
    frLineAllocationThreshold = TfrBasic::Create<TfrLineAllocationThreshold>();
    using namespace ui::layout;
    ui::layout::Column{frLineAllocationThreshold,
           Row{Stretch(),
               Button{&btnSave, "btnSave", actOK->text(),
                      [this] {
                          // A refused save keeps the dialog open and says why.
                          try {
                              actOK->Execute();
                          } catch (const std::exception& e) {
                              SetModalResult(ui::ModalResult::mrNone);
                              ShowError(e);
                          }
                      }}
                   .Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // Both sides must exist by now: the action got its image above, and the layout has created the
    // button.
    btnSave->setIcon(actOK->icon());
}

TfmLineAllocationThresshold::~TfmLineAllocationThresshold() = default;

int TfmLineAllocationThresshold::GetCustID() const { return frLineAllocationThreshold->GetCustID(); }
void TfmLineAllocationThresshold::SetCustID(int Value) { frLineAllocationThreshold->SetCustID(Value); }

// Hands out the frame itself, not a copy: what the caller writes shows at once, and the pointer
// must not be used after the dialog is gone.
ILineAllocationThreshold* TfmLineAllocationThresshold::GetLineAllocationThreshold() const { return frLineAllocationThreshold; }

void TfmLineAllocationThresshold::CheckThresholds() const
{
    const ILineAllocationThreshold& t = *frLineAllocationThreshold;
    // A threshold without a person is neither checked nor saved.
    if (t.GetThresholdContactID1() <= 0 || t.GetThresholdContactID2() <= 0)
        return;
    if (t.GetThresholdAmount1() <= 0)
        throw EOrvoException(QStringLiteral("Thresehold 1 must be more than zero!"));
    if (t.GetThresholdAmount2() <= 0)
        throw EOrvoException(QStringLiteral("Thresehold 2 must be more than zero!"));
    // Equal amounts are refused as well: 100 and 100 throws, 100 and 100.01 passes.
    if (t.GetThresholdAmount1() >= t.GetThresholdAmount2())
        throw EOrvoException(QStringLiteral("Thresehold 2 must be more than Thresehold 1!"));
}
