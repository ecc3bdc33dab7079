#pragma once
// The workbench's "Billing Presentation" tab: one customer's node tree on
// the left (children load when an item expands), the selected node's detail
// on the right, and the popup menu that adds, edits and deletes nodes,
// searches the tree and switches what it shows. Every change rebuilds the
// tree from the database and selects again the place selected before.
//
//   auto* fr = TfrBasic::Create<TfrBillingPresentation>(page);
//   fr->SetCustID(custID);        // rebuilds; a new customer clears "Empty Services"
//   fr->SetCompanyID(companyID);
#include "contracts/billingview/dm_BillingPresentation.h"
#include "customers/bases/fr_CustInfo.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"

#include <memory>

class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TSecureAction;
class TfrBPDetail;

class TfrBillingPresentation : public TfrCustInfo, public ICustWorkbenchCompany {
    Q_OBJECT
public:
    // The finds of the popup menu.
    enum class TFind { Line, Contract, SerialNo, IMEI };

    explicit TfrBillingPresentation(QWidget* AOwner = nullptr);
    ~TfrBillingPresentation() override;

    QTreeWidget* elxtBillingPresentation = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* pnlDetail = nullptr;
    QMenu* pumBillingPresentation = nullptr;

    TSecureAction* actAdd = nullptr;
    TSecureAction* actEdit = nullptr;
    TSecureAction* actDelete = nullptr;
    TSecureAction* actFindLine = nullptr;
    TSecureAction* actFindContract = nullptr;
    TSecureAction* actFindSerialNo = nullptr;
    TSecureAction* actFindIMEI = nullptr;
    TSecureAction* actFindNext = nullptr;
    // Display switches (ticked actions).
    TSecureAction* actShowActiveAndSignedContracts = nullptr;
    TSecureAction* actShowActiveLineAllocations = nullptr;
    TSecureAction* actShowInventory = nullptr;
    TSecureAction* actShowContractExpiryDates = nullptr;
    TSecureAction* actShowLineAllocations = nullptr;
    TSecureAction* actShowEmptyServices = nullptr;
    TSecureAction* actShowContractCharges = nullptr;
    // Commands on the selected node (fr_BillingPresentationCommands.cpp).
    TSecureAction* actCloneContract = nullptr;
    TSecureAction* actMoveContract = nullptr;
    TSecureAction* actMoveZavContract = nullptr;
    TSecureAction* actMoveInventory = nullptr;
    TSecureAction* actWriteOffInventory = nullptr;
    TSecureAction* actContractRenewalReport = nullptr;
    TSecureAction* actTariffChangeReport = nullptr;
    TSecureAction* actAllocateLines = nullptr;
    TSecureAction* actSimReplace = nullptr;
    TSecureAction* actSimSwop = nullptr;
    TSecureAction* actMigrateCugContracts = nullptr;
    TSecureAction* actChangeContractService = nullptr;
    QMenu* pumTree = nullptr;

    using TfrCustInfo::Load;
    void SetCustID(int Value) override;
    void SetCompanyID(int Value) override;
    int GetCompanyID() const { return FCompanyID; }
    void Load() override { RefreshView(GetCustID()); }
    // Empties the detail panel and the tree.
    void Clear() override;
    // Rebuilds the tree for the customer and selects the remembered place.
    void RefreshView(int CustID);

    TBillingPresentationTree& Tree() { return *FTree; }
    // The node of the selected item; nullptr when none is selected.
    TBillingPresentationNode* SelectedNode() const;
    static TBillingPresentationNode* NodeOf(const QTreeWidgetItem* Item);
    // The tree item of a node, nullptr when it is not in the tree.
    QTreeWidgetItem* ItemOf(const TBillingPresentationNode* Node) const;
    // Where a node sits: its service, grouping, contract and item IDs.
    static TBPSearchResult PlaceOf(const TBillingPresentationNode* Node);
    // Selects a place as deep as it still exists, at least the root.
    void SelectPlace(const TBPSearchResult& Place);

    // Prompts for the text and shows the first hit.
    void Find(TFind Kind);
    // The next hit, after the last the first again.
    void FindNext();
    const TBPSearchResultList& SearchResults() const { return FSearchResults; }
    int SearchIndex() const { return FSearchIndex; }

    // The detail frame on the panel, for the selected node; none when none.
    TfrBPDetail* DetailFrame() const { return FDetail; }

    // The availability of the actions for the selection.
    void UpdateActions();
    void RunAdd();
    void RunEdit();
    void RunDelete();
    // The commands' availability for the selection.
    void UpdateCommands();
    // A regrouping drop at a point of the tree's viewport: the grouping it
    // lands in (a contract's or item's own grouping), nullptr where none.
    TBillingPresentationNode* DropGroupingAt(const QPoint& ViewportPos) const;
    // Moves the source's selected contracts and items to the grouping, then refreshes.
    bool DropOn(QObject* DragSource, const QPoint& ViewportPos);
    // The selected inventory items.
    std::vector<TInventoryNode*> SelectedInventory() const;

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* Parent, TBillingPresentationNode* Node, bool Expandable);
    void ExpandItem(QTreeWidgetItem* Item);
    // Expands an item once (loading its children) and selects it alone.
    void SelectAlone(QTreeWidgetItem* Item);
    void SelectionChanged();
    void ShowDetail();
    void BuildCommands();
    TSecureAction* NewSwitch(const char* Name, const QString& Caption, bool Ticked);

    TBillingPresentation FBillingPresentation;
    std::unique_ptr<TBillingPresentationTree> FTree;
    TBPSearchResultList FSearchResults;
    int FSearchIndex = -1;
    int FCompanyID = -1;
    bool FUseRenewalReport = false;
    bool FUpdating = false;
    TfrBPDetail* FDetail = nullptr;
};
