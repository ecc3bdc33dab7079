#pragma once
// The workbench's Carrier Search tab: the current customer's calls to a
// number over one of its outbound services, from a month (the date) or for
// one billing account code, listed one call a row with the call's cost. The
// workbench makes it by class name from the registry of customer frames.
//
//   auto* fr = TfrBasic::Create<TfrCarrierSearch>(page);
//   fr->Load(custID);           // services refilled; Go runs only with one chosen
#include "customers/bases/fr_CustInfo.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QStackedWidget;
class QTreeWidget;
class TSecureAction;
class TkvxWriteToFile;

class TfrCarrierSearch : public TfrCustInfo {
    Q_OBJECT
public:
    explicit TfrCarrierSearch(QWidget* AOwner = nullptr);

    // Chosen on the "Account Code:" page when the frame is made.
    static constexpr int DefaultAccountCodeID = 55;
    static inline const QString DateHint = QStringLiteral("This will search from the first day of the month selected.");
    static inline const QString DateNote = QStringLiteral("The search is run one calendar month back from that selected.");

    using TfrCustInfo::Load;
    // With a customer: the customer's services refilled (none chosen), then
    // Go when it is enabled.
    void Load() override;
    // Empties the result list and forgets the customer.
    void Clear() override;

    // The chosen outbound service, -1 for none.
    int GetOutServiceID() const;
    // -1 while the "Date:" page is chosen, else the chosen account code (-1 for none).
    int GetAccountCodeID() const;
    // Runs the search into the result list.
    void Go();
    void UpdateActions();

    QLineEdit* edtCallTo = nullptr;
    QComboBox* cboSearchBy = nullptr;
    QStackedWidget* pcSearchBy = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLabel* lblDateNote = nullptr;
    QComboBox* cboAccountCode = nullptr;
    QComboBox* cboService = nullptr;
    QToolButton* btnGo = nullptr;
    QTreeWidget* lvResults = nullptr;
    QMenu* pmResults = nullptr;

    TSecureAction* actCSGo = nullptr;
    TSecureAction* actSaveResults = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

private:
    void FillAccountCodes();
};
