#pragma once
// The customer's line allocations on one service, with check boxes, from
// which the user picks the lines an itemised bill prints.
//
//   auto* lines = TfrBasic::Create<TfrLineAllocationsForItemisedBill>(panel);
//   lines->CustID = 34;
//   lines->ServiceID = 5100;
//   lines->Load();
//   TOrvoLineAllocationList& chosen = lines->GetSelectedLineAllocations();
#include "shell/base/fr_basic.h"
#include <QStringList>
#include <memory>

class QTreeWidget;
class TOrvoLineAllocationList;

class TfrLineAllocationsForItemisedBill : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrLineAllocationsForItemisedBill(QWidget* AOwner = nullptr);
    ~TfrLineAllocationsForItemisedBill() override;
    // The column headings, each over its own value.
    static QStringList Headings();

    // Every allocation of the customer on the service, active or not, by line number.
    void Load();
    // Copies of the ticked rows' allocations in row order; the frame owns the list and refills it on each call.
    TOrvoLineAllocationList& GetSelectedLineAllocations();

    int CustID = -1;
    int ServiceID = -1;
    QTreeWidget* lvLineAllocations = nullptr;

private:
    TOrvoLineAllocationList& LineAllocations();
    std::unique_ptr<TOrvoLineAllocationList> FLineAllocations;
    std::unique_ptr<TOrvoLineAllocationList> FSelectedLineAllocations;
};
