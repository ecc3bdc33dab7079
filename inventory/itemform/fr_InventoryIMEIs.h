#pragma once
// The item form's "IMEI" page: the item's IMEI rows per channel, edited one
// row at a time ("Inventory IMEI") or all cleared, and handed back as the
// rows the item's save writes (a row's channel is its place in the list).
#include "inventory/items/dm_InventoryIMEIs.h"
#include "shell/base/fr_basic.h"
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TSecureAction;

class TfrInventoryIMEIs : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrInventoryIMEIs(QWidget* AOwner = nullptr);

    static constexpr int EditSecurityID = 327;

    void Load(int InventoryID);
    // One row per list row in list order, texts as shown.
    std::vector<TIMEIrec> Rows() const;
    int IMEIcount() const;
    int GetInventoryID() const { return FInventoryID; }
    void SetInventoryID(int Value) { FInventoryID = Value; }

    QTreeWidget* tvIMEIs = nullptr;
    TSecureAction* secaEdit = nullptr;
    TSecureAction* actClearAll = nullptr;

private:
    void EditRow(QTreeWidgetItem* Row);
    void ClearAll();
    void UpdateActions();
    int FInventoryID = -1;
};

// "Inventory IMEI": the IMEI of one row (its SIM serial number and MSISDN shown).
class TfmEditInventoryIMEI : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmEditInventoryIMEI(QWidget* AOwner = nullptr);
    class QLineEdit* edtIMEI = nullptr;
    class QLineEdit* edtSIMserialNo = nullptr;
    class QLineEdit* edtMSISDN = nullptr;
    class QPushButton* btnOK = nullptr;
    class QPushButton* btnCancel = nullptr;
};
