/*
 * Declares a tree frame and the row item it lists. Each row holds one contract's dates, ids and
 * money together with its "Cancel?" and "Bill?" choices, while the frame holds what applies to the
 * list as a whole, such as the notice months, the CPA flag and the disconnection date. The row
 * points back to its frame, and the frame gathers its rows through Rows() and turns the chosen
 * ones into a TRocRequest.
 */
#pragma once
// The remainder-of-contract list of one customer: the contract charges the
// server offers for early cancellation, the lapsed and remaining months, the
// proposed amount with its override, and per row "Cancel?" and "Bill?". The
// chosen rows become the request's "roc" element.
#include "un_RocLoeRules.h"
#include "core/domain/un_NullDateTime.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class TfrCustROC;

class TElXTreeItemRoc : public TOrvoBaseElXTreeItem {
public:
    rtl::TDateTime Activate = 0;
    int ContractId = -1;
    rtl::TDateTime DefaultDisconDate = 0;
    rtl::Currency DefaultRoc;
    // Unlike the plain dates around it, which start at 0, this one is nullable, so a missing
    // expiry can be told from the zero date.
    INullDateTimePtr Expire;
    QString Grouping, InService, LineNo;
    int LapsedMonths = 0;
    int LineId = -1;
    rtl::Currency MonthlyCharge;
    rtl::TDateTime MinAllowedDisconnect = 0;
    int MonthsCharged = 0;
    rtl::Currency OverrideAmount;
    int RemainingMonths = 0;
    QString Service;
    int ServiceID = -1;
    QString TariffType;
    int TariffTypeID = -1;
    int Term = 0;
    int contractLeaseId = -1;
    int ChargeStockId = -1;
    QString ChargeDescription;
    bool AllowCancel = true, PerMonth = true, BillInArrears = false;
    // Null until assigned, so a row has to be linked to its frame before code reaches through this
    // pointer.
    TfrCustROC* Frame = nullptr;

    rtl::TDateTime DisconnectDateTime() const;
    bool Cancel() const;
    void SetCancel(bool Value);
    TRocBill BillRocId() const;
    void SetBillRocId(TRocBill Value);
    // OverrideAmount for "Yes", 0 for "No", null for "-".
    QVariant GetEffetiveCharge() const;
    // Folds "No" and "-" into zero, unlike GetEffetiveCharge, so results can be summed without a
    // null check: an override of 300 counts as 300 for "Yes" and 0 otherwise.
    rtl::Currency BilledAmount() const { return BillRocId() == TRocBill::Yes ? OverrideAmount : rtl::Currency(0); }
    QComboBox* BillRocsCombo() const;
    void CalculateItem() override;
    void ShowValues();
};

class TfrCustROC : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    enum TColumn {
        // Ordinals follow the order written here, from colService = 0 through colCancel = 6 to
        // colBill = 19; inserting a column shifts every one after it.
        colService, colGrouping, colTariff, colContract, colInService, colLineNo, colCancel, colChargeDescr, colActive, colTerm,
        colExpiry, colLapsed, colRemaining, colMonthsCharged, colStdCharge, colStdFreq, colDefault, colOverride, colArrears, colBill
    };
    explicit TfrCustROC(QWidget* AOwner = nullptr);

    QComboBox* cbBillReason = nullptr;
    QComboBox* cbDisconReason = nullptr;
    QDateTimeEdit* eldtpDisconDate = nullptr;
    QLabel* lblMinDisconDate = nullptr;
    QDateTimeEdit* eldtpMinDisconDate = nullptr;
    QLabel* lblCPA = nullptr;
    QLineEdit* edtTotal = nullptr;
    QMenu* pumBillRoc = nullptr;

    bool AnythingToProcess() const;
    // The chosen rows, validated; nothing when none is chosen.
    std::optional<TRocRequest> GetItemsRequest();
    std::vector<TElXTreeItemRoc*> Rows() const;

    bool GetIsCPA() const { return FIsCPA; }
    void SetIsCPA(bool Value);
    int GetContractNoticeMonths() const { return FNotice; }
    void SetContractNoticeMonths(int Value);
    rtl::TDateTime GetDisconDateTime() const;
    void SetDisconDateTime(rtl::TDateTime Value);
    INullDateTimePtr GetMinDisconDateTime() const { return FMinDiscon; }
    void SetMinDisconDateTime(const INullDateTimePtr& Value);
    void SetMaxDisconDateTime(const INullDateTimePtr& Value);
    int GetBillReasonId() const;
    int GetDisconReasonId() const;
    int ServicesRemainderOfContractStockId = -1;
    QString ServicesRemainderOfContractStockDescr;

    void RecalcAll();
    void UpdateTotal();
    void SetAllBill(TRocBill Value);
    void ShowHeaderMenu(int Column, const QPoint& GlobalPos);
    QMenu* HeaderMenu(int Column) const;

protected:
    void SetupHeaderSections() override;
    void DoLoadData() override;
    TRowClass GetDefaultElXTreeItemClass() const override;
    void DoAfterConstruction() override;

private:
    void LoadDisconReasons();
    void JoinCells();
    bool FIsCPA = false;
    // Starts at one month, whereas TRocInput::Notice starts at 0.
    int FNotice = 1;
    INullDateTimePtr FMinDiscon;
};
