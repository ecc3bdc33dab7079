#pragma once
// The itemised bill's options for the customer report console: the period,
// customer and service of its base, and how the bill is laid out and which
// calls it reads. The console makes it like every property frame:
//
//   auto* options = TfrBasic::Create<TfrRPTItemisedBill>(consolePanel);
//   options->SetLineAllocationsPanel(linesPanel);
//   options->SetOnAddAccountCodesEvent([](TfrRPTItemisedBill& f) { /* queue f.GetAccountCodeCount() months */ });
//   options->QueueRequest = [] { /* the console's queue action */ };
#include "reporting/frames/fr_RPTProperties.h"
#include "core/types/un_TypesEnums.h"

class QGroupBox;
class QPushButton;
class QSpinBox;
class TRadioGroup;
class TOrvoLineAllocationList;
class TfrLineAllocationsForItemisedBill;

class TfrRPTItemisedBill : public TfrRPTAccDateRangeService {
    Q_OBJECT
public:
    using TfrRPTItemisedBillEvent = std::function<void(TfrRPTItemisedBill& AfrRPTItemisedBill)>;
    explicit TfrRPTItemisedBill(QWidget* AOwner = nullptr);
    ~TfrRPTItemisedBill() override;

    bool GetPrintCallDestination() const;
    bool GetSummary() const;
    bool GetComparative() const;
    bool GetGroupedByLineNo() const;
    bool GetExtension() const;
    bool GetDontSummarizeData() const;
    bool GetExludeZeroRated() const;
    void SetExludeZeroRated(bool Value);
    bool GetCallCost4Decimals() const;
    void SetCallCost4Decimals(bool Value);
    bool GetShowCallTimeSeconds() const;
    TCallsViewToUse GetCallsViewToUse() const;
    // -1 without a customer.
    int GetAccountTypeID() const;
    // -1 without a service.
    int GetGroupServiceID() const;
    // The ticked allocations while "Selected Line Allocations Only?" is checked, else none.
    TOrvoLineAllocationList* GetSelectedLineAllocations();
    int GetAccountCodeCount() const;
    QWidget* GetLineAllocationsPanel() const { return FLineAllocationsPanel; }
    void SetLineAllocationsPanel(QWidget* Value) { FLineAllocationsPanel = Value; }
    void SetOnAddAccountCodesEvent(TfrRPTItemisedBillEvent Value) { FOnAddAccountCodesEvent = std::move(Value); }
    // The console's queue action, which the test batch runs once per combination; filled by the console that hosts the frame.
    std::function<void()> QueueRequest;
    TfrLineAllocationsForItemisedBill* LineAllocationsFrame() const { return FLineAllocationsFrame; }

    void cboServiceChange();
    void chkItemisedSummaryOnlyClick();
    void actSelectedLineAllocationsOnlyUpdate();
    void actSelectedLineAllocationsOnlyExecute();
    void sbtAddAccountCodesClick();
    void btnAddForTestClick();

    QGroupBox* gbItemisedOptions = nullptr;
    QCheckBox* chkCallDestination = nullptr;
    QCheckBox* chkItemisedSummaryOnly = nullptr;
    QCheckBox* chkComparative = nullptr;
    TRadioGroup* rgGroupByItemisedBill = nullptr;
    QCheckBox* chkCallCost4Decimals = nullptr;
    QCheckBox* chbSelectedLineAllocationsOnly = nullptr;
    QCheckBox* cboDontSummarizeData = nullptr;
    QCheckBox* chkShowCallTimeSeconds = nullptr;
    QCheckBox* chkExludeZeroRated = nullptr;
    QLabel* lblCallsTableToUse = nullptr;
    QComboBox* cboCallsViewToUse = nullptr;
    QPushButton* sbtAddAccountCodes = nullptr;
    QSpinBox* speAddAccountCodes = nullptr;
    QPushButton* btnAddForTest = nullptr;
    TSecureAction* secaUseAllCallsView = nullptr;
    QAction* actSelectedLineAllocationsOnly = nullptr;

protected:
    void DoAfterConstruction() override;

private:
    bool LinesCanBeChosen() const;
    QWidget* FLineAllocationsPanel = nullptr;
    TfrLineAllocationsForItemisedBill* FLineAllocationsFrame = nullptr;
    TfrRPTItemisedBillEvent FOnAddAccountCodesEvent;
};
