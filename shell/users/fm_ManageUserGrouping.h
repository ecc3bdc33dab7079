#pragma once
// "Manage User Grouping": the groups of one user grouping and, for the
// current group, every person with a tick for membership. Ticks stay in the
// list until Save, which writes the membership of every listed person.
//
//   auto* f = TfmBasic::Create<TfmManageUserGrouping>();
//   f->SetUserGroupingID(4);
//   f->Show();   // non-modal; several may be open
#include "shell/base/fm_BasicEdit.h"
#include <memory>

class QMenu;
class QTreeWidget;
class TOrvoUserGroupings;
class TOrvoUsers;
namespace ui { class DataGrid; }

class TfmManageUserGrouping : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmManageUserGrouping(QWidget* AOwner = nullptr);
    ~TfmManageUserGrouping() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    int GetUserGroupingID() const { return FUserGroupingID; }
    void SetUserGroupingID(int Value) { FUserGroupingID = Value; }

    // Reads the groups and the grouping's name (run when first shown).
    void Prepare();
    // Shows the persons of the current group; unsaved ticks are dropped.
    void GroupChanged();
    void Save() override;

    ui::DataGrid* dbgGroups = nullptr;
    QTreeWidget* lvUsers = nullptr;
    QMenu* pumUsers = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actSelectAll = nullptr;
    TSecureAction* actUnselectAll = nullptr;
    TSecureAction* actInvertSelection = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TOrvoUsers& Users();
    int CurrentGroupID() const;
    void SetTicks(int How);   // 0 untick, 1 tick, 2 invert
    std::unique_ptr<TOrvoUserGroupings> FDataModule;
    std::unique_ptr<TOrvoUsers> FUsers;
    int FUserGroupingID = -1;
    bool FPrepared = false;
};
