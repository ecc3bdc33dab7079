#pragma once
// Regrouping by drag and drop: a grouping's detail lets its contracts and
// inventory grids start a drag, and the billing presentation tree takes the
// drop on a grouping (or on a contract or item, meaning its grouping). The
// detail says how its selection moves by implementing IBPRegroupSource.
//
//   class TfrBPGroupingDetail : public TfrBPDetail, public IBPRegroupSource { ... };
//   BPRegroupDrag::EnableDrag(grdContracts);   // in the detail's constructor
#include <QString>

class QAbstractItemView;
class QObject;
class TBillingPresentationNode;

class IBPRegroupSource {
public:
    virtual ~IBPRegroupSource() = default;
    // Moves every selected contract and inventory item to the grouping; nothing is asked.
    virtual void MoveSelectedItemsTo(TBillingPresentationNode& Grouping) = 0;
};

namespace BPRegroupDrag {
// The grid's selected rows drag; nothing drops on the grid itself.
void EnableDrag(QAbstractItemView* Grid);
// The regroup source the dragged control belongs to (itself or a parent); nullptr otherwise.
IBPRegroupSource* SourceOf(QObject* DragSource);
} // namespace BPRegroupDrag
