// Every form that picks a record from a list opens that list as a picker the
// user can select in: the form's "..." opens it, the user searches, clicks the
// row and presses Select, and the form shows what was picked.
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "billing_documents/financial/fm_RPTFinancialReports.h"
#include "contracts/allocations/fm_LineAllocation.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "customers/list/fm_ViewCustomers.h"
#include "parties/custgroups/fm_CustGroup.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "reporting/params/fm_RPTParams.h"
#include "reports/contracts/fm_RPTContractDetails.h"
#include "reports/custconsole/fm_CustOrCustGroupReports.h"
#include "reports/renewaldocs/fm_RPTCustContractRenewals.h"
#include "reports/usage/fm_RPTDailyUsage.h"
#include "reports/usage/fm_RPTUsageSummary.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Starts the program as an administrator, adds one row for each list a picker can show, and runs a
// table of host widgets against those rows. For each table row the host is made, shown and
// prepared, a modal responder is told which list to expect and which ID to choose, and the host's
// button is clicked. The responder has to be told before the click, because the picker opens
// modally inside it and the click returns only when the picker has closed. The host's text is then
// compared with the row that was chosen. The ID constants tie the inserted rows to the
// expectations, so a change to one needs the same change in the SQL.
constexpr int MonthID = 9001, CustomerID = 9002, GroupID = 9003, PersonID = 9004, LineID = 9005;
// This is service 9007, which the SQL puts in group 9007 with inbound 0. The line to be picked
// hangs on service 9006 instead, so the two services are not interchangeable.
constexpr int PlanID = 9007;

class PickersSelect : public apptest::ProgramSuite {};

// The "..." a user clicks: refused unless he can see and press it.
void Click(QAbstractButton* Button)
{
    // The null check comes first because the next line dereferences the pointer. A failed ASSERT
    // leaves only this helper, not the test, so the caller still goes on to its own checks for the
    // same case.
    ASSERT_NE(Button, nullptr);
    // QAbstractButton::click() does nothing on a disabled button but works on a hidden one, so
    // visibility has to be asked for here. A button is visible only once its window is shown.
    ASSERT_TRUE(Button->isVisible() && Button->isEnabled()) << Button->objectName().toStdString();
    Button->click();
}

// A missing box gives a null button, which Click then reports as a failure of the case instead of
// a crash.
QAbstractButton* Dots(TkvxLabelEditButtonX* Box) { return Box ? Box->SpeedButton() : nullptr; }

// Names the list a case expects; ExpectPicker turns each value into a form class, a key column and
// a row ID.
enum class List { AccountCodes, Customers, CustGroups, Users, Lines };

// The functions take a plain QWidget so that hosts of unrelated classes fit in one table; each
// lambda casts back to its own class with As.
struct PickerCase {
    // Used only as the trace text that tells which case failed.
    const char* Host;
    List Picks;
    std::function<QWidget*()> Make;                  // the host, owned by the caller
    std::function<QAbstractButton*(QWidget&)> Button; // what opens the picker
    std::function<QString(QWidget&)> Shown;           // what the host shows afterwards
    // Looked for as a part of the shown text, not as the whole. "Picker" is the surname of contact
    // 9004, so it is found whether or not the host also shows the first name Pia.
    const char* Expected;
    // A row that leaves this out gets an empty function, which tests false in the loop and is
    // skipped.
    std::function<void(QWidget&)> Prepare = {};       // what comes before, as the host's caller or its user
};

// A dynamic_cast to a reference throws std::bad_cast when the types differ, so a row whose lambdas
// name another class than its Make stops the test instead of reading a wrong object.
template <class T> T& As(QWidget& W) { return dynamic_cast<T&>(W); }

// Gives the maker for a host that needs nothing but its creation. The date range frame, made
// through TfrBasic, and the line allocation, which needs a service first, bring their own lambdas.
template <class T> std::function<QWidget*()> Form()
{
    return [] { return TfmBasic::Create<T>(); };
}

// Unlike Dots, this needs a box that is not null.
QString EditText(TkvxLabelEditButtonX* Box) { return Box->Edit()->text(); }

// Pairs each list with its key column and the ID of the inserted row, for example Users with
// ContactID 9004. The switch has no default, so a new List value needs its own case here or no
// picker would be expected for it.
void ExpectPicker(uitest::ModalResponder& M, List Picks)
{
    switch (Picks) {
    case List::AccountCodes: M.ExpectPick<TfmViewAccountCodes>(QStringLiteral("AccID"), MonthID); break;
    case List::Customers: M.ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), CustomerID); break;
    case List::CustGroups: M.ExpectPick<TfmViewCustGroups>(QStringLiteral("ID"), GroupID); break;
    case List::Users: M.ExpectPick<TfmViewUsers>(QStringLiteral("ContactID"), PersonID); break;
    case List::Lines: M.ExpectPick<TfmViewLines>(QStringLiteral("LineID"), LineID); break;
    }
}

// The whole table runs in one test, so the start and the log-in happen once, while each case gets
// a new host and a new responder.
TEST_F(PickersSelect, EachFormsPickerSelectsTheRowTheUserChose)
{
    // Locals are destroyed in reverse order, so this responder outlives the startup object
    // declared after it.
    uitest::ModalResponder startModal;
    TOrvoStartup startup;
    TfmMain* main = apptest::StartAsAdmin(startModal, startup);
    ASSERT_NE(main, nullptr);
    // One row for each list to pick from.
    auto db = Db();
    for (const char* sql : {
             "insert into dbo.AccountCodeGroup (groupID, Description) values (9001, 'Picker months')",
             "insert into dbo.AccountCode (accID, groupId, description, isCurrent, closedOff) values (9001, 9001, 'Picker month', 0, 0)",
             "insert into dbo.Customer (CustID, AcctName, AcctNo) values (9002, 'Picker Client', 'PC9002')",
             "insert into dbo.CustGroup (ID, Description) values (9003, 'Picker group')",
             "insert into dbo.CustContact (contactID, CustID, FirstName, LastName, Login, allowOwnedCustomers) "
             "values (9004, 1, 'Pia', 'Picker', 'pia', 1)",
             "insert into dbo.GroupService (GroupID, description, inbound) values (9006, 'Picker lines', 1), (9007, 'Picker plans', 0)",
             "insert into dbo.Service (serviceID, Description, GroupID, isActive) values (9006, 'Picker line', 9006, 1)",
             "insert into dbo.Service (serviceID, Description, GroupID, isActive, AllocateType) values (9007, 'Picker plan', 9007, 1, 1)",
             "insert into dbo.Line (LineID, ServiceID, LineNo, ActiveDate) values (9005, 9006, '0829005005', '2020-01-01')",
         })
        db->ExecSQL(QString::fromLatin1(sql));

    // One form may fill several rows. TfmRPTCustomerOrCustGroup has three, for its customer, group
    // and contact boxes, and each row makes the form anew, so no choice carries over from the row
    // before.
    const PickerCase cases[] = {
        {"account code of a date range", List::AccountCodes, [] { return TfrBasic::Create<TfrRPTAccDateRange>(); },
         [](QWidget& w) { return Dots(As<TfrRPTAccDateRange>(w).lebAccountCode); },
         [](QWidget& w) { return EditText(As<TfrRPTAccDateRange>(w).lebAccountCode); }, "Picker month"},
        {"account code of a report", List::AccountCodes, Form<TfmRPTAccountID>(),
         [](QWidget& w) { return Dots(As<TfmRPTAccountID>(w).lebAccountID); },
         [](QWidget& w) { return EditText(As<TfmRPTAccountID>(w).lebAccountID); }, "Picker month"},
        {"customer of a report", List::Customers, Form<TfmRPTCustomerOrCustGroup>(),
         [](QWidget& w) { return Dots(As<TfmRPTCustomerOrCustGroup>(w).lebCustomer); },
         [](QWidget& w) { return EditText(As<TfmRPTCustomerOrCustGroup>(w).lebCustomer); }, "Picker Client"},
        {"customer group of a report", List::CustGroups, Form<TfmRPTCustomerOrCustGroup>(),
         [](QWidget& w) { return Dots(As<TfmRPTCustomerOrCustGroup>(w).lebGroup); },
         [](QWidget& w) { return EditText(As<TfmRPTCustomerOrCustGroup>(w).lebGroup); }, "Picker group"},
        {"person of a report", List::Users, Form<TfmRPTCustomerOrCustGroup>(),
         [](QWidget& w) { return Dots(As<TfmRPTCustomerOrCustGroup>(w).lebCustContact); },
         [](QWidget& w) { return EditText(As<TfmRPTCustomerOrCustGroup>(w).lebCustContact); }, "Picker"},
        {"parent of a customer group", List::CustGroups, Form<TfmCustGroup>(),
         [](QWidget& w) { return Dots(As<TfmCustGroup>(w).kvxParent); },
         [](QWidget& w) { return EditText(As<TfmCustGroup>(w).kvxParent); }, "Picker group"},
        {"person of the customer reports", List::Users, Form<TfmCustOrCustGroupReports>(),
         [](QWidget& w) { return As<TfmCustOrCustGroupReports>(w).btnCustContact; },
         [](QWidget& w) { return As<TfmCustOrCustGroupReports>(w).edtCustContact->text(); }, "Picker",
         [](QWidget& w) { As<TfmCustOrCustGroupReports>(w).SetCustGroupID(GroupID); }},   // opened for a group
        {"owner of the renewal documents", List::Users, Form<TfmRPTCustContractRenewals>(),
         [](QWidget& w) { return Dots(As<TfmRPTCustContractRenewals>(w).lebOwner); },
         [](QWidget& w) { return EditText(As<TfmRPTCustContractRenewals>(w).lebOwner); }, "Picker"},
        {"customer of the daily usage", List::Customers, Form<TfmRPTDailyUsage>(),
         [](QWidget& w) { return Dots(As<TfmRPTDailyUsage>(w).lebCustomer); },
         [](QWidget& w) { return EditText(As<TfmRPTDailyUsage>(w).lebCustomer); }, "Picker Client"},
        {"owner of the usage summary", List::Users, Form<TfmRPTUsageSummary>(),
         [](QWidget& w) { return As<TfmRPTUsageSummary>(w).btnOwner; },
         [](QWidget& w) { return As<TfmRPTUsageSummary>(w).edtOwner->text(); }, "Picker"},
        {"owner of the contract details", List::Users, Form<TfmRPTContractActivationDetails>(),
         [](QWidget& w) { return Dots(As<TfmRPTContractActivationDetails>(w).lebOwner); },
         [](QWidget& w) { return EditText(As<TfmRPTContractActivationDetails>(w).lebOwner); }, "Picker",
         [](QWidget& w) { As<TfmRPTContractActivationDetails>(w).rbOwner->click(); }},
        {"line of a line allocation", List::Lines,
         [] {
             // The service is set while the form is being made, so it is in place before
             // EnsureCreated and show. Prepare would be too late for that, since it runs after
             // both.
             auto* d = TfmBasic::Create<TfmLineAllocation>();
             d->SetOutServiceID(PlanID);
             return d;
         },
         [](QWidget& w) { return Dots(As<TfmLineAllocation>(w).lebLineNo); },
         [](QWidget& w) { return EditText(As<TfmLineAllocation>(w).lebLineNo); }, "0829005005"},
        {"owner of the outstanding balances", List::Users, Form<TfmRPTOutstandingBalance>(),
         [](QWidget& w) { return qobject_cast<QAbstractButton*>(As<TfmRPTOutstandingBalance>(w).sbSelectOwner); },
         [](QWidget& w) { return As<TfmRPTOutstandingBalance>(w).edtOwner->text(); }, "Picker"},
        {"user of the billing for a user", List::Users, Form<TfmRPTBillingForUser>(),
         [](QWidget& w) { return Dots(As<TfmRPTBillingForUser>(w).lebUser); },
         [](QWidget& w) { return EditText(As<TfmRPTBillingForUser>(w).lebUser); }, "Picker"},
        {"owner of the detailed sales", List::Users, Form<TfmRPTDetailedSales>(),
         [](QWidget& w) { return Dots(As<TfmRPTDetailedSales>(w).lebOwner); },
         [](QWidget& w) { return EditText(As<TfmRPTDetailedSales>(w).lebOwner); }, "Picker"},
    };
    for (const PickerCase& c : cases) {
        // Adds the case's name to each failure in this round, including those raised inside Click.
        SCOPED_TRACE(c.Host);
        // Owns the host for one round. The responder is declared later and so is gone before the
        // host is deleted.
        std::unique_ptr<QWidget> host(c.Make());
        // The cast gives null for a host that is not a TfmBasic, and the step is skipped. For a
        // form it runs before show.
        if (auto* form = qobject_cast<TfmBasic*>(host.get()))
            form->EnsureCreated();
        host->show();
        // Runs on a visible host, so clicking rbOwner acts as a user's click would, and before the
        // picker's button is looked at.
        if (c.Prepare)
            c.Prepare(*host);
        // A new responder for each round keeps Done() about this case alone.
        uitest::ModalResponder modal;
        ExpectPicker(modal, c.Picks);
        Click(c.Button(*host));
        // Checked apart from the text, so a picker that did not open can be told from one that
        // opened but handed back the wrong record.
        EXPECT_TRUE(modal.Done()) << "the picker was shown";
        // For the first case the responder picks AccID 9001, so the box has to contain "Picker
        // month", that row's description.
        EXPECT_TRUE(c.Shown(*host).contains(QString::fromLatin1(c.Expected))) << c.Shown(*host).toStdString();
        host->hide();
    }

    // The flag has to be set before close() for that close to see it.
    main->FCloseWithoutWarning = true;
    main->close();
    // Objects given to deleteLater() wait for an event loop, and none runs here. A null receiver
    // flushes the deferred deletes of all objects in this thread.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
