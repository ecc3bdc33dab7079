#pragma once
// Report property frames: the panel in which the user states what one
// customer report covers; the report console asks IsValid before queueing.
#include "un_LocGroupingType.h"
#include "core/domain/un_NullDateTime.h"
#include "shell/base/fr_basic.h"
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QMenu;
class QRadioButton;
class TOrvoItemList;
class TOrvoIDStringList;
class TkvxLabelEditButtonXID;
class TSecureAction;
class QAction;
namespace ui { class NullDateTimePicker; class TreeControl; }

class TfrRPTProperties : public TfrBasic {
    Q_OBJECT
public:
    using TfrBasic::TfrBasic;
    virtual bool IsValid() = 0;
};

// A billing month or a date range.
class TfrRPTAccDateRange : public TfrRPTProperties {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    explicit TfrRPTAccDateRange(QWidget* AOwner = nullptr);
    ~TfrRPTAccDateRange() override;
    bool IsValid() override { return true; }
    // -1 while "Date" is chosen.
    int GetAccountCodeID() const;
    void SetAccountCodeID(int Value);
    INullDateTimePtr GetFrom();
    void SetFrom(const INullDateTimePtr& Value) { GetFrom()->Assign(Value); }
    INullDateTimePtr GetTo();
    void SetTo(const INullDateTimePtr& Value) { GetTo()->Assign(Value); }
    // True when "Date" is chosen.
    bool GetOption() const;
    void SetOption(bool Value);
    void SelectAccountCode();
    TNotifyEvent OnAccountCodeChange, OnDateRangeChange, OnOptionChange;

    QRadioButton* rbAccountCode = nullptr;
    QRadioButton* rbDate = nullptr;
    TkvxLabelEditButtonXID* lebAccountCode = nullptr;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    ui::NullDateTimePicker* dtpTo = nullptr;
    TSecureAction* actSelectAccountCode = nullptr;

private:
    void OptionClick(QRadioButton* Clicked);
    void Fire(const TNotifyEvent& Event) { if (Event) Event(this); }
    INullDateTimePtr FFrom, FTo;
};

// The same with a service of the customer or the customer group.
class TfrRPTAccDateRangeService : public TfrRPTAccDateRange {
    Q_OBJECT
public:
    explicit TfrRPTAccDateRangeService(QWidget* AOwner = nullptr);
    ~TfrRPTAccDateRangeService() override;
    bool IsValid() override { return TfrRPTAccDateRange::IsValid() && GetServiceID() != -1; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetCustGroupID() const { return FCustGroupID; }
    void SetCustGroupID(int Value);
    // -1 when none is chosen.
    int GetServiceID() const;
    void SetServiceID(int Value);
    QString GetServiceDescription() const;
    QComboBox* cboService = nullptr;

private:
    void LoadServices();
    TOrvoIDStringList& Services() const;
    int FCustID = 0, FCustGroupID = 0;
    mutable std::unique_ptr<TOrvoIDStringList> FServices;
};

// The same, with archived calls on request.
class TfrRPTAccDateRangeServiceArchived : public TfrRPTAccDateRangeService {
    Q_OBJECT
public:
    explicit TfrRPTAccDateRangeServiceArchived(QWidget* AOwner = nullptr);
    bool GetIncludeArchived() const;
    void SetIncludeArchived(bool Value);
    QCheckBox* chkIncludeArchived = nullptr;
    TSecureAction* secaIncludeArchived = nullptr;
};

// The same with the grouping of the route usage summary.
class TfrRPTRouteUsage : public TfrRPTAccDateRangeService {
    Q_OBJECT
public:
    explicit TfrRPTRouteUsage(QWidget* AOwner = nullptr);
    ~TfrRPTRouteUsage() override;
    int GetLocGroupTypeID() const;
    void SetLocGroupTypeID(int Value);
    bool GetGroupByFrom() const;
    void SetGroupByFrom(bool Value);
    bool GetExludeZeroRated() const;
    void SetExludeZeroRated(bool Value);
    QComboBox* cboLocGroupType = nullptr;
    QCheckBox* chkGroupByFromLoc = nullptr;
    QCheckBox* chkExludeZeroRated = nullptr;

private:
    std::unique_ptr<TOrvoIDStringList> FLocationGroupTypes;
};

// A service and several billing months of the customer or the customer
// group; months without generated usage can be generated from the tree's menu.
class TfrRptServiceAndAccountCodes : public TfrRPTProperties {
    Q_OBJECT
public:
    explicit TfrRptServiceAndAccountCodes(QWidget* AOwner = nullptr);
    ~TfrRptServiceAndAccountCodes() override;
    bool IsValid() override;
    int GetCustID() const { return FCustID; }
    // Both a customer and a group set: EOrvoException.
    void SetCustID(int Value);
    int GetCustGroupID() const { return FCustGroupID; }
    void SetCustGroupID(int Value);
    // -1 when none is chosen.
    int GetServiceID() const;
    void SetServiceID(int Value);
    QString GetServiceDesc() const;
    // The checked months in tree order: description and account-code ID.
    TOrvoIDStringList& GetSelectedAccountCodes();
    // Usage for every selected month that has none yet, then the months again.
    void UpdateContractUsage();
    void LoadAccountCodes();

    QWidget* pnlTop = nullptr;
    QComboBox* cboService = nullptr;
    QCheckBox* chkIncludeNonGenerated = nullptr;
    ui::TreeControl* eltAccountCodes = nullptr;
    QMenu* PopupMenu1 = nullptr;
    TSecureAction* secaShowNonGenerated = nullptr;
    TSecureAction* secaUpdateContractUsage = nullptr;

protected:
    // The frame's own row under the top panel (savings and profiling options).
    QGridLayout* TopGrid() const { return FTopGrid; }
    // The months again, then "Show non-generated?" unticked without its click handler.
    void ServiceChange();

private:
    void CheckCustOrGroup() const;
    void LoadServices();
    void UpdateGenerateEnabled();
    TOrvoItemList& AccountCodes();
    int FCustID = -1, FCustGroupID = -1;
    QGridLayout* FTopGrid = nullptr;
    std::unique_ptr<TOrvoIDStringList> FServices;
    std::unique_ptr<TOrvoItemList> FAccountCodes;
    std::unique_ptr<TOrvoIDStringList> FSelectedAccountCodes;
};

class TfrRPTSavingsAnalysis : public TfrRptServiceAndAccountCodes {
    Q_OBJECT
public:
    explicit TfrRPTSavingsAnalysis(QWidget* AOwner = nullptr);
    bool GetSuppressCumulativeSaving() const;
    void SetSuppressCumulativeSaving(bool Value);
    // Every month that can be checked.
    void SelectAll();
    void ClearAll();
    void ToggleAll();
    QWidget* pnlSuppressCumulativeSaving = nullptr;
    QCheckBox* chkSuppressCumulativeSaving = nullptr;
    QAction* miSelectAll = nullptr;
    QAction* miClearAll = nullptr;
    QAction* miToggleAll = nullptr;

private:
    void SetCheckable(const std::function<bool(bool Checked)>& NewState);
};

class TfrRptCallProfilingCallDurations : public TfrRptServiceAndAccountCodes {
    Q_OBJECT
public:
    explicit TfrRptCallProfilingCallDurations(QWidget* AOwner = nullptr);
    TLocGroupingType GetLocGroupingType() const;
    void SetLocGroupingType(TLocGroupingType Value);
    QComboBox* cboGroupByLocType = nullptr;
};
