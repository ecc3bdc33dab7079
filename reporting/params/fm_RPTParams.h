#pragma once
// The parameter forms of the report families: filled in by the user (often
// embedded in another window), then copied into the report's properties of
// the same names.
#include "core/domain/un_NullDateTime.h"
#include "core/types/un_Types.h"
#include "shell/base/fm_Basic.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TkvxLabelEditButtonX;
class TSecureAction;
class TElDTPNullDateTime;
class TfrSelectOutOrInboundService;
namespace ui { class NullDateTimePicker; }

// The description of account code ID (loaded through the domain object factory).
QString AccountCodeDescription(int ID);
// The pickers' dates become the first and the last day of the server's month.
void SetToServerMonth(ui::NullDateTimePicker& From, ui::NullDateTimePicker& To);

class TfmRPTBasic : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmRPTBasic(QWidget* AOwner = nullptr);
    TfmRPTBasic(QWidget* AOwner, QWidget* AParent);
};

class TfmRPTAccountID : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTAccountID(QWidget* AOwner = nullptr);
    TfmRPTAccountID(QWidget* AOwner, QWidget* AParent);
    // -1 for none.
    int GetAccountID() const { return FAccountID; }
    void SetAccountID(int Value);
    // Opens the account-code picker; OK takes the picked code.
    void SelectAccountCode();
    TkvxLabelEditButtonX* lebAccountID = nullptr;
    TSecureAction* actAccountID = nullptr;
    QWidget* pnlAccID = nullptr;

protected:
    void AfterConstruction() override;

private:
    void Build();
    int FAccountID = -1;
};

// The account code and a service (no entry for all services); an outbound
// list starts at the default outbound service.
class TfmRPTAccService : public TfmRPTAccountID {
    Q_OBJECT
public:
    explicit TfmRPTAccService(QWidget* AOwner = nullptr);
    TfmRPTAccService(QWidget* AOwner, QWidget* AParent);
    // -1 when none is selected.
    virtual int GetServiceID();
    virtual void SetServiceID(int Value);
    TOrvoServiceTypeSet GetServiceTypes() const;
    void SetServiceTypes(const TOrvoServiceTypeSet& Value);
    QWidget* pnlService = nullptr;
    TfrSelectOutOrInboundService* frSelectOutOrInboundService = nullptr;

protected:
    void AfterConstruction() override;

private:
    void Build();
};

class TfmRPTDateRange : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTDateRange(QWidget* AOwner = nullptr);
    TfmRPTDateRange(QWidget* AOwner, QWidget* AParent);
    ~TfmRPTDateRange() override;
    INullDateTimePtr GetStartDate();
    void SetStartDate(const INullDateTimePtr& Value);
    INullDateTimePtr GetEndDate();
    // An end before the start is refused silently (rtl::EAbort) and the end stays.
    void SetEndDate(const INullDateTimePtr& Value);
    bool GetShowEndDateCheckBox() const;
    void SetShowEndDateCheckBox(bool Value);
    QGroupBox* gbDateRange = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    ui::NullDateTimePicker* dtpTo = nullptr;

private:
    void Build();
    void dtpFromChange();
    INullDateTimePtr FStartDate, FEndDate;
};

class TfmRPTAccDateRange : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTAccDateRange(QWidget* AOwner = nullptr);
    TfmRPTAccDateRange(QWidget* AOwner, QWidget* AParent);
    ~TfmRPTAccDateRange() override;
    int GetAccountID() const;
    void SetAccountID(int Value) { FAccountForm->SetAccountID(Value); }
    INullDateTimePtr GetStartDate() { return FDateForm->GetStartDate(); }
    void SetStartDate(const INullDateTimePtr& Value) { FDateForm->SetStartDate(Value); }
    INullDateTimePtr GetEndDate() { return FDateForm->GetEndDate(); }
    void SetEndDate(const INullDateTimePtr& Value) { FDateForm->SetEndDate(Value); }
    bool GetShowEndDateCheckBox() const { return FDateForm->GetShowEndDateCheckBox(); }
    void SetShowEndDateCheckBox(bool Value) { FDateForm->SetShowEndDateCheckBox(Value); }
    TOrvoGenerationOption GetSelection() const;
    void SetSelection(TOrvoGenerationOption Value);
    TOrvoGenerationOptionSet GetSelectionType() const;
    void SetSelectionType(TOrvoGenerationOptionSet Value);
    void UpdatePanel();
    TfmRPTAccountID& AccountForm() const { return *FAccountForm; }
    TfmRPTDateRange& DateForm() const { return *FDateForm; }
    QRadioButton* rbAccCode = nullptr;
    QRadioButton* rbDateRange = nullptr;
    QWidget* pnl = nullptr;

protected:
    void AfterConstruction() override;

private:
    void Build();
    TfmRPTAccountID* FAccountForm = nullptr;
    TfmRPTDateRange* FDateForm = nullptr;
};

// The account code or a date range, and a service.
class TfmRPTAccDateRangeService : public TfmRPTAccDateRange {
    Q_OBJECT
public:
    explicit TfmRPTAccDateRangeService(QWidget* AOwner = nullptr);
    TfmRPTAccDateRangeService(QWidget* AOwner, QWidget* AParent);
    // -1 when none is selected.
    int GetServiceID();
    void SetServiceID(int Value);
    TOrvoServiceTypeSet GetServiceTypes() const;
    void SetServiceTypes(const TOrvoServiceTypeSet& Value);
    TfrSelectOutOrInboundService* frSelectOutOrInboundService = nullptr;

private:
    void Build();
};

class TfmRPTCustomerOrCustGroup : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTCustomerOrCustGroup(QWidget* AOwner = nullptr);
    TfmRPTCustomerOrCustGroup(QWidget* AOwner, QWidget* AParent);
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetCustGroupID() const { return FCustGroupID; }
    void SetCustGroupID(int Value);
    int GetContactID() const { return FContactID; }
    void SetContactID(int Value) { FContactID = Value; }
    void SelectCustomer();
    void SelectCustGroup();
    void SelectContact();
    TkvxLabelEditButtonX* lebCustomer = nullptr;
    TkvxLabelEditButtonX* lebGroup = nullptr;
    TkvxLabelEditButtonX* lebCustContact = nullptr;

private:
    void Build();
    int FCustID = -1, FCustGroupID = -1, FContactID = -1;
};
