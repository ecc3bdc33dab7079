#pragma once
// The statement's options for the customer report console: which
// transactions (current only, from a date, all) and whether the bank
// deposit slip is left out.
#include "reporting/frames/fr_RPTProperties.h"
#include "core/types/un_Types.h"

class TRadioGroup;

class TfrRPTStatement : public TfrRPTProperties {
    Q_OBJECT
public:
    explicit TfrRPTStatement(QWidget* AOwner = nullptr);
    ~TfrRPTStatement() override;
    bool IsValid() override { return true; }
    TOrvoStatementOption GetStatementOption() const;
    // The from-date; its picker is ticked exactly while "Print from a date" is chosen.
    INullDateTimePtr PrintFrom();
    bool GetExcludeBankDepositSlip() const;
    void SetExcludeBankDepositSlip(bool Value);
    // Leaves only "Print current transactions only", without the date, unchangeable.
    void AllowCurrentOnly();
    void rgStatementTypeClick();

    TRadioGroup* rgStatementType = nullptr;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    QCheckBox* chkExcludeBankDepositSlip = nullptr;

private:
    INullDateTimePtr FPrintFrom;
};
