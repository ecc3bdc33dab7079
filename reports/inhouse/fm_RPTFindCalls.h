#pragma once
// "Find Calls": a billing period or a date range and the numbers to find.
#include "reporting/params/fm_RPTParams.h"
#include <memory>

class QGroupBox;
class QLineEdit;
class TrptFindCalls;

class TfmRPTFindCalls : public TfmRPTAccDateRange {
    Q_OBJECT
public:
    explicit TfmRPTFindCalls(QWidget* AOwner = nullptr);
    TfmRPTFindCalls(QWidget* AOwner, QWidget* AParent);
    QString GetCalledFrom() const;
    QString GetCalledTo() const;
    QString GetAcctNoFrom() const;
    // The report with this form's numbers, account number, period and selection.
    std::unique_ptr<TrptFindCalls> NewReport();
    QGroupBox* gbNumberCalled = nullptr;
    QLineEdit* edtCalledFrom = nullptr;
    QLineEdit* edtCalledTo = nullptr;
    QLineEdit* edtAcctNoFrom = nullptr;

private:
    void Build();
};
