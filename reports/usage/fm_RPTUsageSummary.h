#pragma once
// The parameters of the usage summary: three periods (each a billing run or
// a date range), an outbound service and an optional owner; "Add Next
// Account Codes" sets periods 2 and 3 to the two runs after period 1's.
#include "reporting/params/fm_RPTParams.h"
#include "core/lists/un_IDStringList.h"
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TrptUsageSummary;

class TfmRPTUsageSummary : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTUsageSummary(QWidget* AOwner = nullptr);
    int GetServiceID() const;
    // An ID not in the list clears the choice.
    void SetServiceID(int Value);
    int GetUserID() const { return FUserID; }
    void SetOwner(int ID, const QString& Name);
    TfmRPTAccDateRange& Panel(int Period) const { return *FPanels.at(Period - 1); }
    void SelectOwner();
    void AddNextAccountCodes();
    // Shown while period 1 is a billing run above 0 (other than 55).
    void UpdateAddNextVisibility();
    // The service, owner and each period into the report.
    void ApplyTo(TrptUsageSummary& Report);

    QComboBox* cboService = nullptr;
    QLineEdit* edtOwner = nullptr;
    QToolButton* btnOwner = nullptr;
    QToolButton* btnClearOwner = nullptr;
    QPushButton* btnAddNext = nullptr;

protected:
    void AfterConstruction() override;

private:
    std::array<TfmRPTAccDateRange*, 3> FPanels{};
    TOrvoIDStringList FServices;
    int FUserID = -1;
};
