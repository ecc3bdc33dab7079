#pragma once
// The rates viewer's frame: a tariff type's rate set types, each with its
// current and historic rate sets (read once per type), the chosen rate set's
// details, its history, and the rates of the chosen set between a "From" and
// a "To" location, with the per-minute rate excl. and incl. VAT. A discount
// can be tried out on a rate row; nothing is written.
//
//   auto* frame = TfrBasic::Create<TfrRatesModule>(parent);
//   frame->Load(TariffTypeID, ContractOutTariffTypeID);   // the period gives the VAT rate
#include "shell/trees/fr_OrvoBaseELTree.h"
#include "core/types/un_Types.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QToolButton;
class QWidget;
class TkvxLabelEditButtonXID;

class TfrRatesModule : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrRatesModule(QWidget* AOwner = nullptr);

    // The rate set types of the tariff type; a contract tariff period above 0
    // gives the VAT rate of the incl. column (none: no VAT). The rows are the
    // given tariff type's, whatever the period's own tariff type.
    void Load(int ATariffTypeID, int ContractOutTariffTypeID = -1);
    int TariffTypeID() const { return FTariffTypeID; }
    QString TariffType() const { return FTariffType; }
    const TContractOutTariffTypeRec& Cott() const { return FCott; }

    // The history entry when the list is open and one is chosen, else the
    // selected type's current rate set; -1 when none.
    int ChosenRateSetID() const;
    bool HistoryOpen() const { return FHistoryOpen; }
    void OpenHistory();
    void CloseHistory();
    void Search();
    // The what-if discount on the selected rate row.
    void EditDiscount();
    // Refresh: reloads the same tariff type and keeps the chosen locations.
    void RefreshRates();

    TfrOrvoBaseELTree* frRateSetTypes = nullptr;
    QGroupBox* gbxRateSet = nullptr;
    QLineEdit* edtStartDate = nullptr;
    QLineEdit* edtEndDate = nullptr;
    QLineEdit* edtTimeGroupType = nullptr;
    QLineEdit* edtMinimumCharge = nullptr;
    QLineEdit* edtUnit1 = nullptr;
    QLineEdit* edtUnit2 = nullptr;
    QLineEdit* edtRate1 = nullptr;
    QLineEdit* edtRate2 = nullptr;
    QWidget* pnlHistory = nullptr;
    QWidget* pnlHistoryStrip = nullptr;
    QToolButton* btnHistory = nullptr;
    QLabel* lblHistory = nullptr;
    QTreeWidget* eltHistory = nullptr;
    TkvxLabelEditButtonXID* lebRateLocationFrom = nullptr;
    TkvxLabelEditButtonXID* lebRateLocationTo = nullptr;
    QToolButton* btnClearFrom = nullptr;
    QToolButton* btnClearTo = nullptr;
    QToolButton* btnSearch = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* secaSearch = nullptr;
    TSecureAction* secaHistory = nullptr;
    TSecureAction* actFrom = nullptr;
    TSecureAction* actTo = nullptr;
    TSecureAction* actClearFrom = nullptr;
    TSecureAction* actClearTo = nullptr;

    // Columns of the rates grid.
    enum RateColumn { rcFrom, rcTo, rcRateBand, rcUnit1, rcUnit2, rcRate1, rcRate2, rcRateExcl, rcRateIncl, rcDiscount, rcDiscounted };

protected:
    void ReloadData() override;

private:
    void LoadRateSetTypes();
    void RateSetTypeSelected();
    void LoadRateSets(ui::TreeItem* Type);
    ui::TreeItem* SelectedType() const;
    void ShowRateSet(const ui::TreeItem* RateSet);
    void ClearDetails();
    void ClearRates();
    void ChooseLocation(TkvxLabelEditButtonXID* Chooser);
    static void ClearLocation(TkvxLabelEditButtonXID* Chooser);
    void UpdateActions();

    TContractOutTariffTypeRec FCott;
    int FTariffTypeID = -1;
    int FContractOutTariffTypeID = -1;
    QString FTariffType;
    int FHistoryPanelExpandedWidth = 221;
    bool FHistoryOpen = false;
};
