#pragma once
// The picker "Industries": the industry tree with Select (only while a
// stored sub-industry is selected) and Cancel.
//
//   std::unique_ptr<TfmIndustries> f(TfmBasic::Create<TfmIndustries>());
//   f->SelectSubIndystryByID(current);
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->SelectedSubIndustryID(), f->SelectedSubIndustry(), f->SelectedIndustry());
#include "shell/base/fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"

class QToolBar;
class TSecureAction;
class TfrBaseIndustries;

class TfmIndustries : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmIndustries(QWidget* AOwner = nullptr);

    TfrBaseIndustries* frIndustries = nullptr;
    QToolBar* tbMain = nullptr;
    TSecureAction* secaSelect = nullptr;
    TSecureAction* secaCancel = nullptr;
    TImageList ImageList;

    QString SelectedIndustry() const;
    int SelectedIndustryID() const;
    QString SelectedSubIndustry() const;
    int SelectedSubIndustryID() const;
    void SelectSubIndystryByID(int ID);

private:
    void UpdateSelect();
};
