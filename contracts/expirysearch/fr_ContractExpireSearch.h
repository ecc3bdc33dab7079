#pragma once
// The contract expiry search: the contracts whose term ends in a date range,
// optionally for one owner, office or service person and one outbound
// service; a listed contract opens in the contract form, the list saves to a
// text file, and the customers of the selected rows go to the host. The host
// is the customer contract renewal report's options form, which embeds it:
//
//   auto* fr = TfrBasic::Create<TfrContractExpireSearch>(page);
//   rtl::TStringList customers;
//   fr->GetSelectedCustList(customers);   // when it prints for them
#include "shell/base/fr_basic.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_IDStringList.h"

#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QPushButton;
class TdmContractRenewalSearch;
class TkvxWriteToFile;
class TSecureAction;
namespace rtl {
class TStringList;
}
namespace ui {
class DataGrid;
class NullDateTimePicker;
}

class TfrContractExpireSearch : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrContractExpireSearch(QWidget* AOwner = nullptr);
    ~TfrContractExpireSearch() override;

    // Opens the contract form on a contract, modally; true on OK. Set by the
    // contracts' Init once the contract form is there; "&Edit" stays
    // disabled without it.
    static std::function<bool(int ContractID)> EditContractHook;

    // Clears List and adds the customer ID of every selected row as text,
    // each customer once, in the order the rows were selected; the current
    // row stays where it was. Always true.
    bool GetSelectedCustList(rtl::TStringList& List) const;

    // The "Filter by" choice as the server numbers it: 0 nothing chosen,
    // 1 "Owner", 2 "Office", 3 "ServicePerson", 4 "<None>".
    int FilterOption() const;
    // The chosen filter value's ID (-1 none) and the chosen service's (-1 "<all>").
    int FilterValueID() const;
    int ServiceID() const;

    // Runs the search with the bar's choices.
    void Refresh();
    // Made on first use, freed with the frame.
    TdmContractRenewalSearch& Search();
    void UpdateActions();

    QComboBox* cbxFilterBy = nullptr;
    QComboBox* cbxFilterValue = nullptr;
    QComboBox* cbxService = nullptr;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    ui::NullDateTimePicker* dtpTo = nullptr;
    QPushButton* btnRefresh = nullptr;
    // Its pop-up menu: the four actions below.
    ui::DataGrid* dbgResults = nullptr;

    TSecureAction* actSelect = nullptr;
    TSecureAction* actEdit = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actSaveResults = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

private:
    // The value list of a "Filter by" option, loaded on first need.
    TOrvoIDStringList& FilterValues(int Option);
    void ShowFilterValues();
    // On the first opening while it holds only "<all>".
    void FillServices();
    void EditContract();
    void TitleColumns();

    std::unique_ptr<TdmContractRenewalSearch> FSearch;
    std::map<int, std::unique_ptr<TOrvoIDStringList>> FFilterValues;
    TOrvoIDStringList FServices;
    INullDateTimePtr FFromDate;
    INullDateTimePtr FToDate;
    TImageList FImages;
    bool FBound = false;
};
