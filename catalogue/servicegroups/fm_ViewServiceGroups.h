#pragma once
// "View Service Groups": the groups of one direction, chosen above the grid
// ("Inbound" at start); also the group picker of the service form. The
// allocation type column shows for outbound groups only.
#include "un_ServiceGroups.h"
#include "shell/base/fm_DBSearchableSelect.h"

class QGroupBox;
class QRadioButton;

class TfmViewServiceGroups : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewServiceGroups(QWidget* AOwner = nullptr);

    QGroupBox* rgInboundOutbound = nullptr;
    QRadioButton* rbInbound = nullptr;
    QRadioButton* rbOutbound = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void RefreshData() override;

protected:
    void InitRefreshData() override;

private:
    TOrvoServiceGroups& Front() const;
    void ShowAllocationTypeColumn();
};
