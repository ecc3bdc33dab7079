#pragma once
// The outbound services a contract of one service may be changed to, on the
// service form's "Allow Change Contract To Service(s)" tab: one ticked row
// per allowed target; "Modified" shows "Yes" while a row's tick differs from
// the loaded one. Save writes those rows, never the row of the service itself.
#include "catalogue/services/un_ServiceFormSeams.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"

// A row that remembers its tick as loaded.
class TElxiToUseHere : public ui::GridRow {
public:
    bool FOriginalChecked = false;
};

class TfrOutServiceAllowChangeContractTo : public TfrOrvoBaseElXTree, public IServiceAllowChangeFrame {
    Q_OBJECT
public:
    explicit TfrOutServiceAllowChangeContractTo(QWidget* AOwner = nullptr);

    static constexpr int ColService = 0, ColGroup = 1, ColModified = 2;

    QWidget* Widget() override { return this; }
    void LoadForFromService(int FromServiceID) override;
    // On the session connection, one statement per changed row; the
    // remembered ticks stay as loaded (the service form reloads).
    void Save() override;
    int FromServiceID() const { return FFromServiceID; }

protected:
    TRowClass GetDefaultElXTreeItemClass() const override;

private:
    void ShowModified(ui::GridRow* Row);

    int FFromServiceID = -1;
};
