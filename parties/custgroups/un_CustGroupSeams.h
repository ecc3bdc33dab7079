#pragma once
// What customer groups need of subsystems built after this one, reached
// through hooks they fill at start-up. Until a hook is filled its part is
// left out: a group's CDR-export FTP destinations are not loaded or saved
// (the list stays empty), the group form has no "Cdr Export" tab, the
// accounts frame's "Add" and the list's "&Reports" stay disabled, and a saved
// group tells no workbench. Tests set a hook through orvotest::ScopedHook.
#include "core/lists/un_OrvoLists.h"
#include "parties/persons/un_PersonSeams.h"
#include <QList>
#include <QString>
#include <functional>

class QWidget;

class TCustGroupSeams {
public:
    // A group's CDR-export FTP destinations, hooked as a person's are.
    using TCdrFtpHooks = TPersonSeams::TCdrFtpHooks;
    // Installed by: the usage monitoring subsystem's init (monitoring/un_MonitoringInit.cpp).
    static inline TCdrFtpHooks CdrFtp;

    // The "Cdr Export" page of the group form: the destinations' editing
    // frame of usage monitoring.
    using TCdrFtpPageHooks = TPersonSeams::TCdrFtpPageHooks;
    // Installed by: the usage monitoring subsystem's init (monitoring/un_MonitoringInit.cpp).
    static inline TCdrFtpPageHooks CdrFtpPage;

    // One account picked from the customer list: its number and name.
    struct TPickedAccount {
        QString AcctNo;
        QString AcctName;
    };
    // Shows the customer list modally; on OK fills Accounts with the selected
    // customers' accounts in selection order and returns true.
    // Installed by: the customers subsystem's init (customers/un_CustomersInit.cpp), with its customer list.
    static inline std::function<bool(QList<TPickedAccount>& Accounts)> PickCustomerAccounts;

    // Opens the customer and customer-group report console for a group, not modally.
    // Installed by: the reports' init (reports/custconsole/un_CustConsoleInit.cpp), with the customer and group report console.
    static inline std::function<void(int CustGroupID)> ShowCustGroupReports;

    // A group was saved: the customer services workbench refreshes its group
    // tree unless that tree is empty.
    // Installed by: the customers subsystem's init (customers/un_CustomersInit.cpp), with the workbench.
    static inline std::function<void()> NotifyCustGroupChanged;
};
