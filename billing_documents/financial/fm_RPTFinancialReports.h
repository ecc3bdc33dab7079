#pragma once
// The parameter forms of the financial reports, embedded in the report
// module: each gives its choices under the names the reports take them by.
#include "dm_FinancialReports.h"
#include "reporting/params/fm_RPTParams.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class TfrCompanyOffice;
class TfrSelectOffice;
class TRadioGroup;

// The month or a date-time range, a company with offices and the transaction
// kinds, each listed in detail ("yes") or only totalled ("no").
class TfmRPTFinancialSummary : public TfmRPTAccountID {
    Q_OBJECT
public:
    explicit TfmRPTFinancialSummary(QWidget* AOwner = nullptr);
    ~TfmRPTFinancialSummary() override;
    // Rebuilds the transaction list from the ticked kinds.
    void Refresh();
    bool IsNothingSelected() const;
    const TOrvoFinancialSummaryRecList& TransactionList() const { return FTransactionList; }
    int GetCompanyID() const;
    const TOrvoIDStringList& GetOffices();
    bool GetUseAccID() const;
    rtl::TDateTime GetDateTimeFrom() const;
    rtl::TDateTime GetDateTimeTo() const;
    bool GetDateTimeIsEnteredDate() const;
    bool GetIncludeBillDescription() const;
    bool DataChanged = false;
    // "Detail" or "Summary" for the selected kinds.
    void SetSelectedDetail(bool Detail);

    QTabWidget* pcDates = nullptr;
    QWidget* tsBillingMonth = nullptr;
    QWidget* tsDateRange = nullptr;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    ui::NullDateTimePicker* dtpTo = nullptr;
    QRadioButton* rbTransactionDate = nullptr;
    QRadioButton* rbEnteredDate = nullptr;
    TfrCompanyOffice* frCompanyOffice = nullptr;
    QTreeWidget* lvAccounts = nullptr;
    QRadioButton* rbDetail = nullptr;
    QRadioButton* rbSummary = nullptr;
    QCheckBox* cbIncludeBillDescription = nullptr;
    // "&Select", "Select &All", "&Invert Selection", "&Unselect All".
    QMenu* pmAccounts = nullptr;

protected:
    void AfterConstruction() override;

private:
    void lvAccountsSelectionChanged();
    TOrvoFinancialSummaryRecList FTransactionList;
};

// Company and offices, account types, master statuses, one person and the
// balance condition ("<>" 0 at first).
class TfmRPTOutstandingBalance : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTOutstandingBalance(QWidget* AOwner = nullptr);
    ~TfmRPTOutstandingBalance() override;
    void GetAccountTypeIDs(TOrvoIDStringList& List);
    // Ticks the account types whose descriptions the list holds; the others keep their ticks.
    void SetAccountTypeIDs(const TOrvoIDStringList& List);
    void GetSelectedCustCategoryStatusIDs(TOrvoIDStringList& List);
    TRelationalOperator GetBalanceOperator() const;
    void SetBalanceOperator(TRelationalOperator Value);
    // The box's text without its commas; 0 when it is no amount.
    rtl::Currency GetBalanceValue() const;
    void SetBalanceValue(rtl::Currency Value);
    int GetCompanyID() const;
    const TOrvoIDStringList& GetOffices();
    int GetDebtCollectorID() const;
    int GetServicerID() const;
    int GetUserID() const { return FUserID; }
    void SetUserID(int Value, const QString& Name = {});
    TOrvoOutstandingBalanceOption GetOption() const;
    void SetOption(TOrvoOutstandingBalanceOption Value);
    bool GetGroupByAgent() const;
    bool GetSummaryOnly() const;
    INullDateTimePtr GetTransactionDate() const { return FTransactionDate; }
    void rgSelectTypeClick();
    void sbSelectOwnerClick();
    void edtAmountExit();

    TRadioGroup* rgSelectType = nullptr;
    QLineEdit* edtOwner = nullptr;
    QComboBox* cbxDebtCollector = nullptr;
    QComboBox* cbxServicer = nullptr;
    TfrCompanyOffice* frCompanyOffice = nullptr;
    QCheckBox* cbSummary = nullptr;
    ui::NullDateTimePicker* dtpTransactionDate = nullptr;
    QTreeWidget* tvAccountTypes = nullptr;
    QTreeWidget* tvMasterStatuses = nullptr;
    QComboBox* cbxOperator = nullptr;
    QLineEdit* edtAmount = nullptr;
    QCheckBox* cbOrderByAgent = nullptr;
    QWidget* sbSelectOwner = nullptr;
    // "Select &All" and "In&vert Selection" of each tree.
    QMenu* pmAccountTypes = nullptr;
    QMenu* pmMasterStatuses = nullptr;

protected:
    void AfterConstruction() override;

private:
    int FUserID = -1;
    std::unique_ptr<TOrvoIDStringList> FDebtCollectors, FServicers, FAccountTypes;
    INullDateTimePtr FTransactionDate;
};

// The month and service of the commissions of one user (at first the logged-in one).
class TfmRPTBillingForUser : public TfmRPTAccService {
    Q_OBJECT
public:
    explicit TfmRPTBillingForUser(QWidget* AOwner = nullptr);
    int GetUserID() const { return FUserID; }
    // Loads the user and shows the full name.
    void SetUserID(int Value);
    void SelectUser();
    TkvxLabelEditButtonX* lebUser = nullptr;

protected:
    void AfterConstruction() override;

private:
    int FUserID = -1;
};

// The date range, an office, an owner, the outbound service and the summary form.
class TfmRPTDetailedSales : public TfmRPTDateRange {
    Q_OBJECT
public:
    explicit TfmRPTDetailedSales(QWidget* AOwner = nullptr);
    int GetOwnerID() const { return FOwnerID; }
    QString GetOwnerName() const;
    void SetOwner(int ID, const QString& Name);
    int GetOfficeID();
    QString GetOfficeName();
    int GetOUTServiceID();
    QString GetOUTServiceName();
    bool GetIsSummary() const;
    void SelectOwner();
    TkvxLabelEditButtonX* lebOwner = nullptr;
    TfrSelectOffice* frSelectOffice = nullptr;
    TfrSelectOutOrInboundService* frSelectOutOrInboundService = nullptr;
    QCheckBox* cbSummary = nullptr;

private:
    int FOwnerID = -1;
};
