#pragma once
// Modal edit dialog with a Save, Cancel, Undo and Preview toolbar that acts
// as a persistent object (ID, Copy_, Load, Save), so that a domain object and
// the dialog can be copied onto each other. Esc cancels, F5 undoes.
#include "fm_ControlBar.h"
#include "core/domain/un_OrvoID.h"
#include "core/controls/un_ResourceHelper.h"

class QToolBar;
class QToolButton;
class TSecureAction;

class TfmBasicEdit : public TfmControlBar, public virtual IOrvoPersistentObject {
    Q_OBJECT
public:
    explicit TfmBasicEdit(QWidget* AOwner = nullptr);
    ~TfmBasicEdit() override;

    int GetID() const override { return FID; }
    void SetID(int Value) override;
    // Copies the ID.
    void Copy_(const IOrvoPersistentObject& Src) override;
    void Delete() override {}
    void Load(int ID) override;
    // Reloads and stays open with RemainOpenAfterSave, else closes with OK.
    void Save() override;
    virtual void InitControls() {}
    // Hides Preview with the separator in front of it.
    void HidePreview();

    bool GetRemainOpenAfterSave() const { return FRemainOpenAfterSave; }
    void SetRemainOpenAfterSave(bool Value) { FRemainOpenAfterSave = Value; }

    void FormKeyDown(QKeyEvent* Key) override;

    TImageList ImageList;
    QToolBar* tbMain = nullptr;
    QToolButton* tbtSave = nullptr;
    QToolButton* tbtCancel = nullptr;
    QToolButton* tbtUndo = nullptr;
    QToolButton* tbtPreview = nullptr;
    QObject* ActionList1 = nullptr;   // owner of the form's actions
    TSecureAction* actSave = nullptr;
    TSecureAction* actCancel = nullptr;
    TSecureAction* actUndo = nullptr;
    TSecureAction* actPreview = nullptr;

protected:
    void AfterConstruction() override;

private:
    int FID = -1;
    bool FRemainOpenAfterSave = false;
};
