#pragma once
// A customer site's telephony facilities in one check-box tree of four
// groups: the available trunk port and the trunk to be scanned (one trunk
// type each, or "<none>"), the calls to be routed and the PBX options (any
// number). Each group is a reference list joined with the customer's link
// table; Save writes only what differs from what Load read (a delete for an
// entry unticked, an insert for one ticked), in one transaction.
//
//   frSite->Load(custID);                 // -1: a customer not yet stored
//   ...
//   if (frSite->FSomethingChanged)
//       frSite->Save(custID);              // the stored customer's ID
#include "shell/base/fr_basic.h"
#include "platform/ui/ui_GridTree.h"

#include <QStringList>

namespace db { class DataSet; }

// A tree entry with the tick it was loaded with.
class TElXTreeItem_OriginalChecked : public ui::GridRow {
public:
    // Adds the row's named fields as the entry's columns.
    void AddDBfields(const db::DataSet& DataSet, const QStringList& FieldNames);

    bool FOriginalChecked = false;
};

class TfrSiteInformation : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrSiteInformation(QWidget* AOwner = nullptr);

    // Rebuilds the tree for the customer; "<none>" is chosen in a trunk
    // group without a stored trunk type.
    void Load(int CustID);
    // Writes the changes since Load for the customer; the loaded state and
    // the change flag stay as they were. A database error rolls back all of it.
    void Save(int CustID);

    ui::GridTreeControl* ElXTreeSiteInfo = nullptr;
    TElXTreeItem_OriginalChecked* FElxiAvailTrunkPorts = nullptr;
    TElXTreeItem_OriginalChecked* FElxiTrunksToBeScanned = nullptr;
    TElXTreeItem_OriginalChecked* FElxiCallsToBeRouted = nullptr;
    TElXTreeItem_OriginalChecked* FElxiPbxOptions = nullptr;
    // Set by any tick; cleared by Load. The owner saves only when it is set.
    bool FSomethingChanged = false;

private:
    void ElXTreeSiteInfoItemChecked(ui::GridRow* Item);
};
