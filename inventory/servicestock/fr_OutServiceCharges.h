#pragma once
// The default charges of an outbound service on the service form's Charges
// page: a tree of charge types with their charges, each ticked when offered
// for the service, with its "Default Checked?" and "Management Fee?" flags.
// A stored service's charges are locked until "Unlock charges"; a new one's
// are open and can be copied from another outbound service. The tree carries
// the tree frame's copy, expand, column and autosize commands.
#include "catalogue/services/un_ServiceCharge.h"
#include "catalogue/services/un_ServiceFormSeams.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrSelectOutService;
class TSecureAction;

class TfrOutServiceCharges : public TfrOrvoBaseELTree, public IServiceChargesFrame {
    Q_OBJECT
public:
    explicit TfrOutServiceCharges(QWidget* AOwner = nullptr);

    static constexpr int UnlockChargesSecurityID = 244;
    enum TColumn { colCharge = 0, colDefaultChecked = 1, colManagementFee = 2 };

    QWidget* Widget() override { return this; }
    int GetServiceId() const { return FServiceId; }
    // Open for a service not stored yet (0 or below), locked otherwise.
    void SetServiceId(int ID) override;
    void SetCharges(const IOwnedItemListPtr& Charges) override;
    IOwnedItemListPtr GetCharges() override;

    // The charge a row holds; null for a charge-type row.
    static IServiceChargePtr ChargeOf(const QTreeWidgetItem& Row);
    void LoadFromAnotherService();
    void SetOpen(bool Open);

    QPushButton* btnCopyCharges = nullptr;
    QLabel* lblCopyFrom = nullptr;
    TfrSelectOutService* frService = nullptr;
    QLabel* lblNote = nullptr;
    // The frame's tree.
    QTreeWidget* tvCharges = nullptr;
    TSecureAction* secaLoadFromAnotherService = nullptr;
    TSecureAction* secaUnlockCharges = nullptr;

protected:
    // Refresh shows the frame's charges again.
    void LoadData() override { BuildTree(); }

private:
    void BuildTree();
    void ShowFlags(QTreeWidgetItem& Row);
    void RowChanged(QTreeWidgetItem* Row, int Column);
    void UpdateActions();
    int FServiceId = 0;
    bool FOpen = true;
    bool FBuilding = false;
    IOwnedItemListPtr FCharges;
};
