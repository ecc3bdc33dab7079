#pragma once
// Report property frames: the panel in which the user states what one
// customer report covers; the report console asks IsValid before queueing.
#include "core/domain/un_NullDateTime.h"
#include "shell/base/fr_basic.h"
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TOrvoIDStringList;
class TkvxLabelEditButtonXID;
class TSecureAction;
namespace ui { class NullDateTimePicker; }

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
