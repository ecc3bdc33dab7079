#pragma once
// "Clone Contract": how many copies of a contract to make and how to name the
// groupings they go into; the caller does the clone with these values.
//
//   std::unique_ptr<TfmCloneContract> f(TfmBasic::Create<TfmCloneContract>());
//   if (f->ShowModal() == ui::ModalResult::mrOk)
//       clone(f->GetGroupingDescription(), f->GetNumberOfCopies(), f->GetFirstGroupingNumber());
#include "shell/base/fm_Basic.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmCloneContract : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmCloneContract(QWidget* AOwner = nullptr);

    int GetNumberOfCopies() const;
    QString GetGroupingDescription() const;
    int GetFirstGroupingNumber() const;

    QSpinBox* seNumberOfCopies = nullptr;
    QLineEdit* edtGroupingDescription = nullptr;
    QSpinBox* seFirstGroupingNumber = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
