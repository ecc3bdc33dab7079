#pragma once
// "View Users For Comms Console": the user list as the console's owner
// picker. With "Select all owners." ticked Select returns ID -1 and "<all>",
// whether or not a row is current.
//
//   std::unique_ptr<TfmViewUsersForCommsConsole> f(TfmBasic::Create<TfmViewUsersForCommsConsole>());
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetSelectedID(), f->GetSelectedText());
#include "shell/users/fm_ViewUsers.h"

class QCheckBox;

class TfmViewUsersForCommsConsole : public TfmViewUsers {
    Q_OBJECT
public:
    static constexpr const char* Caption = "View Users For Comms Console";
    static constexpr const char* AllText = "<all>";

    explicit TfmViewUsersForCommsConsole(QWidget* AOwner = nullptr);

    bool SelectAll() const;
    void SetSelectAll(bool Value);

    QCheckBox* chkSelectAll = nullptr;

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* Event) override;

private:
    // Select under the list's rule, or always while the box is ticked.
    void UpdateSelectAll();
};
