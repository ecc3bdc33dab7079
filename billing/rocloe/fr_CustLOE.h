#pragma once
// The loss-of-equipment list of one customer: the items it holds, Bill LOE
// (trackable items only) at a proposed or typed amount, and Write off? into a
// grouping of the office's stock account. The chosen rows become the
// request's "loe" element.
#include "un_RocLoeRules.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"

class QComboBox;
class QLineEdit;
class TfrSelectEntity;

class TElXTreeItemLoe : public TOrvoBaseElXTreeItem {
public:
    rtl::Currency DefaultSVCAmount;
    QString Grouping, HTbarcodeNumber, SerialNo, Service, StockDescription, StockGroup;
    int ImeiCount = 0, InventoryId = -1, ServiceID = -1, StockId = -1;
    rtl::Currency OverrideAmount;
    bool Trackable = false;

    bool BillLOE() const;
    bool WriteOff() const;
    rtl::Currency GetEffetiveCharge() const { return BillLOE() ? OverrideAmount : rtl::Currency(0); }
    void CalculateItem() override;
};

class TfrCustLOE : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    enum TColumn { colGrouping, colStockGroup, colDescription, colSerial, colBarcode, colTrackable, colImeiCount, colBillLoe, colDefault,
                   colOverride, colWriteOff };
    explicit TfrCustLOE(QWidget* AOwner = nullptr);

    QComboBox* cbReason = nullptr;
    QLineEdit* edtWriteOffAcct = nullptr;
    TfrSelectEntity* frSelectEntity = nullptr;
    QLineEdit* edtTotal = nullptr;

    bool AnythingToProcess() const;
    std::optional<TLoeRequest> GetItemsRequest();
    std::vector<TElXTreeItemLoe*> Rows() const;
    void UpdateTotal();

    int GetReasonId() const;
    void SetReasonId(int Value);
    int GetOfficeWriteOffCustId() const { return FOfficeWriteOffCustId; }
    void SetOfficeWriteOffCustId(int Value);
    void SetOfficeWriteAcctName(const QString& Value);
    int ServicesLossOfEquipmentStockId = -1;
    QString ServicesLossOfEquipmentStockDescr;

protected:
    void SetupHeaderSections() override;
    void DoLoadData() override;
    TRowClass GetDefaultElXTreeItemClass() const override;
    void DoAfterConstruction() override;

private:
    int FOfficeWriteOffCustId = -1;
};
