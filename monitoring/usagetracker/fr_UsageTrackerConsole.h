#pragma once
// The usage tracker console's frame: a check tree of filters (billing runs,
// offices with their people, outbound services) beside the result tree of
// sites, minutes and turnover per office, person, billing run and outbound
// service, each service with its growth.
//
//   auto* fr = TfrBasic::Create<TfrUsageTrackerConsole>(this);
//   fr->RefreshFrameData();
#include "dm_UsageTrackerConsole.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <memory>

class QComboBox;

class TfrUsageTrackerConsole : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    enum TColumn { colName, colSites, colMinutes, colTurnover };
    // The filter tree's top rows, in order.
    enum TFilterGroup { fgAccountCodes, fgOffices, fgServices };
    explicit TfrUsageTrackerConsole(QWidget* AOwner = nullptr);
    ~TfrUsageTrackerConsole() override;

    QComboBox* cboPersonFilterBy = nullptr;
    TfrOrvoBaseELTree* frFilter = nullptr;

    TdmUsageTrackerConsole& DataInterface();
    // 1 owner, 2 servicer.
    int ContactType() const;
    // Clears and fills the filter tree with its default checks.
    void BuildFilters();
    // The IDs of the checked rows of a group ("," joined): billing runs,
    // offices, the people of every office, services.
    QString FilterAccIDs() const;
    QString FilterOfficeIDs() const;
    QString FilterContactIDs() const;
    QString FilterOutServiceIDs() const;
    ui::TreeItem* FilterGroup(TFilterGroup Group) const;

protected:
    void LoadData() override;
    void DoAfterConstruction() override;

private:
    static QString CheckedIDs(const std::vector<ui::TreeItem*>& Rows);
    std::unique_ptr<TdmUsageTrackerConsole> FDataInterface;
};
