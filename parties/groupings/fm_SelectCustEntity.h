#pragma once
// The dialog "Select Grouping:" around the grouping picker, for changing the
// grouping of several inventory items at once. OK first creates a typed new
// grouping; the dialog closes with OK only when that succeeded.
//
//   TfmSelectCustEntity dlg;
//   dlg.Load(custID);
//   if (dlg.ShowModal() == ui::ModalResult::mrOk)
//       MoveItemsTo(dlg.frSelectEntity->GetEntityID());
#include "shell/base/fm_Basic.h"

class QPushButton;
class TfrSelectEntity;

class TfmSelectCustEntity : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmSelectCustEntity(QWidget* AOwner = nullptr);

    TfrSelectEntity* frSelectEntity = nullptr;
    QPushButton* bbtOK = nullptr;
    QPushButton* bbtCancel = nullptr;

    void Load(int ACustID);
    QString GetPromptCaption() const;
    void SetPromptCaption(const QString& Value);

    // Saves the picker; on success closes with OK, else shows the error and
    // stays open.
    void bbtOKClick();
};
