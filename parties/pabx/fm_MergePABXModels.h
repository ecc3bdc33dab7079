#pragma once
// The dialog "Merge PABX Models": the models about to be merged in a
// drop-down list, from which the user picks the master that survives.
//
//   std::unique_ptr<TfmMergePABXModels> d(TfmBasic::Create<TfmMergePABXModels>());
//   d->SetModels(selected);
//   if (d->ShowModal() == ui::ModalResult::mrOk) merge(d->GetSelectedModelID(), ...);
#include "shell/base/fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/lists/un_IDStringList.h"

class QComboBox;
class QLabel;
class QToolBar;
class TSecureAction;

class TfmMergePABXModels : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmMergePABXModels(QWidget* AOwner = nullptr);

    QLabel* lblMaster = nullptr;
    QComboBox* cboModels = nullptr;
    QToolBar* tbMain = nullptr;
    TSecureAction* secaMerge = nullptr;
    TSecureAction* secaCancel = nullptr;
    TImageList ImageList;

    // The models offered, in list order; none is chosen yet.
    void SetModels(const TOrvoIDStringList& Models);
    // The chosen model's ID; -1 while none is chosen.
    int GetSelectedModelID() const;

private:
    void UpdateMerge();
    TOrvoIDStringList FModels;
};
