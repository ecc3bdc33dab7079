#pragma once
// The customer form's "Additional" page: the customer's statuses (ticked
// ones held), its account types (ticks guarded by the rights the form
// answers), the task subcategories that raise alerts, and the " A/c Numbers "
// page. The frame keeps the lists the record reads back.
//
//   frAdditional->CustTypeAllowed = [this](customerform::TCustTypeRight R) { ... };
//   frAdditional->OnCustTypeChanged = [this](QTreeWidgetItem* Item) { ... };
#include "customers/form/un_CustomerFormRules.h"
#include "customers/record/un_Customers.h"
#include "shell/base/fr_basic.h"
#include <QStringList>
#include <functional>
#include <memory>

class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TfrCustAdditionalAccNos;

class TfrCustomerAdditional : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustomerAdditional(QWidget* AOwner = nullptr);
    ~TfrCustomerAdditional() override;

    // The item role of the account-type tree beside the ID.
    static constexpr int EngagementDateRole = Qt::UserRole + 1;

    // Whether the user may tick an account type the right guards.
    std::function<bool(customerform::TCustTypeRight Right)> CustTypeAllowed;
    // A tick of the account-type tree changed (not while it is filled).
    std::function<void(QTreeWidgetItem* Item)> OnCustTypeChanged;

    TOrvoStatusList& GetStatus();
    void SetStatus(const TOrvoStatusList& Value);

    TOrvoCustTypeList& GetCustTypes();
    void SetCustTypes(const TOrvoCustTypeList& Value);
    // Enables each account type's tick by its right.
    void ApplyCustTypeCheckRules();
    QTreeWidgetItem* CustTypeItem(int CustTypeID) const;
    bool CustTypeTicked(int CustTypeID) const;
    bool AnyTicked(const QList<int>& CustTypeIDs) const;
    // Whether a ticked account type has an engagement date.
    bool EngagementDateTypeTicked() const;
    // The account types that have an engagement date, in tree order.
    QStringList EngagementDateTypes() const;

    // The filters as shown; each marks whether its tick differs from the loaded one.
    TOrvoCustTaskFilterList& GetTaskFilter();
    void SetTaskFilter(const TOrvoCustTaskFilterList& Value, bool MayEdit);
    // The popup's "Select All", "Clear All" and "Invert Selection".
    void EnableTaskFilterCommands(bool Value);

    QTabWidget* pcAdditional = nullptr;
    QWidget* tsStatus = nullptr;
    QWidget* tsAccountType = nullptr;
    QWidget* tsTaskFilter = nullptr;
    QWidget* tsAcNumbers = nullptr;
    QTreeWidget* lvStatus = nullptr;
    QTreeWidget* tvAccountTypes = nullptr;
    QListWidget* clbTaskFilter = nullptr;
    TfrCustAdditionalAccNos* frAdditionalAccNos = nullptr;

private:
    std::unique_ptr<TOrvoStatusList> FStatus;
    std::unique_ptr<TOrvoCustTypeList> FCustTypes;
    std::unique_ptr<TOrvoCustTaskFilterList> FCustTaskFilterList;
    std::unique_ptr<TOrvoCustTaskFilterList> FOldCustTaskFilterList;
};
