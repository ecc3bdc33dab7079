// A record saved unchanged keeps what it holds: on the sample back office each
// kind of record a window saves is opened in its edit form as a user opens it,
// saved with the form's own button, and every row of every table is the same
// afterwards, but for the stamps that record's save sets.
#include "app/tests/ProgramSuite.h"
#include "app/tests/SampleWindows.h"
#include "app/un_OrvoProgram.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Modal.h"
#include "sample/un_SampleBackOffice.h"
#include "shell/base/fm_DBSearchable.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "catalogue/servicelinks/fm_ViewServices.h"
#include "platform/ui/ui_GridTree.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>

namespace {

const QString AdminPassword = QStringLiteral("sample saves 64");

// Every row of every table, as SQLite holds it (quote() keeps the type: a
// date stored in another form, or a number stored as text, differs).
struct TTable {
    QStringList Columns;
    std::map<qint64, QStringList> Rows; // by rowid
};
using TSnapshot = std::map<QString, TTable>;

TSnapshot Snapshot(db::Connection& Db)
{
    TSnapshot all;
    db::Query tables;
    tables.SetConnection(&Db);
    tables.SetSQL(QStringLiteral("select name from dbo.sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
    tables.Open();
    for (tables.First(); !tables.Eof(); tables.Next()) {
        const QString name = tables.Fields(0).AsString();
        TTable& t = all[name];
        db::Query columns;
        columns.SetConnection(&Db);
        columns.SetSQL(QStringLiteral("select name from pragma_table_info('%1', 'dbo')").arg(name));
        columns.Open();
        QStringList quoted;
        for (columns.First(); !columns.Eof(); columns.Next()) {
            t.Columns << columns.Fields(0).AsString();
            quoted << QStringLiteral("quote([%1])").arg(columns.Fields(0).AsString());
        }
        db::Query rows;
        rows.SetConnection(&Db);
        rows.SetSQL(QStringLiteral("select rowid, %1 from dbo.[%2]").arg(quoted.join(QStringLiteral(", ")), name));
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (int c = 1; c <= t.Columns.size(); ++c)
                values << rows.Fields(c).AsString();
            t.Rows[rows.Fields(0).AsLargeInt()] = values;
        }
    }
    return all;
}

// What a record's save may change besides the record's own values.
struct TAllowed {
    // Stamps the save sets ("Table.Column").
    QStringList Stamps;
    // A stored NULL that the record's own rule writes its default into on
    // every save: the column ("Table.Column") and the rule. Every other NULL
    // a window shows as blank, zero or a default stays NULL.
    std::map<QString, const char*> DefaultsByRule;
    // Tables whose rows the record's own rule writes afresh on every save,
    // where the sample has none: the table and the rule.
    std::map<QString, const char*> RowsByRule;
    bool Allows(const QString& Table, const QString& Column, const QString& Before) const
    {
        const QString name = Table + QLatin1Char('.') + Column;
        const bool byRule = std::any_of(DefaultsByRule.begin(), DefaultsByRule.end(),
                                        [&](const auto& r) { return r.first.compare(name, Qt::CaseInsensitive) == 0; });
        return Stamps.contains(name, Qt::CaseInsensitive) || (Before == QLatin1String("NULL") && byRule);
    }
    bool AllowsRows(const QString& Table) const
    {
        return std::any_of(RowsByRule.begin(), RowsByRule.end(), [&](const auto& r) { return r.first.compare(Table, Qt::CaseInsensitive) == 0; });
    }
};

// What differs between two snapshots, column by column, but for what the
// save may change. A row written again with the same values (a list saved by
// deleting and inserting its rows) is the same row.
QStringList Differences(const TSnapshot& Before, const TSnapshot& After, const TAllowed& Allowed)
{
    QStringList out;
    for (const auto& [name, after] : After) {
        const auto b = Before.find(name);
        if (b == Before.end())
            continue;
        const TTable& before = b->second;
        const auto row = [&](const QStringList& Values) {
            QStringList named;
            for (int c = 0; c < Values.size(); ++c)
                named << after.Columns[c] + QLatin1Char('=') + Values[c];
            return named.join(QStringLiteral(", "));
        };
        // A row's values but for its stamps, to match a row written afresh.
        const auto kept = [&](const QStringList& Values) {
            QStringList v;
            for (int c = 0; c < Values.size(); ++c)
                if (!Allowed.Stamps.contains(name + QLatin1Char('.') + after.Columns[c], Qt::CaseInsensitive))
                    v << Values[c];
            return v;
        };
        std::vector<QStringList> added, removed;
        for (const auto& [id, values] : after.Rows) {
            const auto was = before.Rows.find(id);
            if (was == before.Rows.end()) {
                added.push_back(values);
                continue;
            }
            for (int c = 0; c < values.size(); ++c)
                if (values[c] != was->second[c] && !Allowed.Allows(name, after.Columns[c], was->second[c]))
                    out << QStringLiteral("%1.%2 row %3: %4 -> %5").arg(name, after.Columns[c]).arg(id).arg(was->second[c], values[c]);
        }
        for (const auto& [id, values] : before.Rows)
            if (!after.Rows.count(id))
                removed.push_back(values);
        for (auto r = removed.begin(); r != removed.end();) {
            const auto same = std::find_if(added.begin(), added.end(), [&](const QStringList& a) { return kept(a) == kept(*r); });
            if (same == added.end()) {
                ++r;
                continue;
            }
            added.erase(same);
            r = removed.erase(r);
        }
        for (const QStringList& r : removed)
            out << QStringLiteral("%1 row removed: %2").arg(name, row(r));
        if (!Allowed.AllowsRows(name))
            for (const QStringList& a : added)
                out << QStringLiteral("%1 row added: %2").arg(name, row(a));
    }
    return out;
}

// Answers what comes up while a record is saved: its edit form (of the
// class named) is saved with its own button, each other dialog and every
// question is noted and turned down.
class TSavingResponder : public ui::Responder {
public:
    QString FormClass, SaveCaption;
    QStringList Shown;
    int Saved = 0;
    void RespondDialog(QDialog& Dialog) override
    {
        const QString cls = QString::fromLatin1(Dialog.metaObject()->className());
        if (cls == FormClass && !Saved) {
            ++Saved;
            QApplication::processEvents();
            if (uitest::Press(Dialog, SaveCaption) && Dialog.isVisible() && Dialog.result() == 0)
                Shown << QStringLiteral("%1 stayed open after %2").arg(cls, SaveCaption);
            return;
        }
        QString text;
        for (const QPlainTextEdit* t : Dialog.findChildren<QPlainTextEdit*>())
            text += QLatin1Char(' ') + t->toPlainText();
        Shown << QStringLiteral("dialog %1 \"%2\"%3").arg(cls, Dialog.windowTitle(), text);
        uitest::PressCancel(Dialog);
    }
    ui::ModalResult RespondMessage(const ui::MessageRequest& Request) override
    {
        Shown << QStringLiteral("message %1").arg(Request.Text);
        return ui::ModalResult::mrCancel;
    }
    QString RespondFile(const ui::FileDialogRequest&, QString*) override { return {}; }
};

class SampleRoundTrip : public apptest::ProgramSuite {};

QVariant Cell(const QString& Sql) { return apptest::PeekConnection()->ExecSQLScalar(Sql); }

// How a record's window is reached and its edit form opened.
struct TRecordKind {
    const char* Record;
    const char* FormClass;
    // A list window's menu row, with the row chosen in it (Field holds the
    // value the query finds; no field: the first row); or Open opens the form.
    const char* MenuPath;
    const char* Field;
    const char* RowQuery;
    std::function<void(TfmMain&)> Open;
    TAllowed Allowed;
    const char* SaveCaption = "Save";
};

// The list window the menu row opened: every row listed, the one asked for
// made current, and its edit form opened with "Edit".
void EditFromList(TfmMain& Main, const TRecordKind& Kind)
{
    QAction* row = Main.MenuItem(QString::fromLatin1(Kind.MenuPath));
    ASSERT_TRUE(row && row->isVisible() && row->isEnabled()) << Kind.MenuPath;
    const int before = Main.MdiArea->subWindowList().size();
    row->trigger();
    QApplication::processEvents();
    const auto windows = Main.MdiArea->subWindowList();
    ASSERT_GT(windows.size(), before) << Kind.MenuPath << " opened no window";
    auto* list = qobject_cast<TfmDBSearchable*>(windows.last()->widget());
    ASSERT_NE(list, nullptr) << Kind.MenuPath << " is not a list";
    if (Kind.Field) {
        if (!uitest::ModalResponder::ChooseRow(*list, QString::fromLatin1(Kind.Field), Cell(QString::fromLatin1(Kind.RowQuery))))
            return;
    } else {
        list->SetSearchText(QStringLiteral("%"));
        list->actRefresh->Execute();
        ASSERT_TRUE(list->HasCurrentRow()) << Kind.MenuPath << " lists nothing";
    }
    ASSERT_TRUE(list->actEditRec->isEnabled() && list->actEditRec->isVisible()) << Kind.MenuPath;
    uitest::Press(*list, QStringLiteral("Edit"));
}

// The first sample customer's tab on the workbench, its current row opened
// with the tab's Edit.
void EditOnWorkbenchTab(TCustomerTabs::TTab Tab, bool UsageTracking)
{
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    workbench->GoToCustomer(orvosample::SampleFirstAcctNo);
    QApplication::processEvents();
    TCustomerTabs& tabs = *workbench->Tabs();
    tabs.SetActiveTab(Tab);
    tabs.LoadActiveTab();
    QApplication::processEvents();
    TSecureAction* edit = UsageTracking ? tabs.actEditUsageTracking : tabs.actEditItem;
    ASSERT_TRUE(edit->isEnabled()) << "the tab lists a row of the customer's";
    edit->trigger();
}

// "Table.Column" names.
QStringList Columns(const char* Table, std::initializer_list<const char*> Names)
{
    QStringList out;
    for (const char* n : Names)
        out << QString::fromLatin1(Table) + QLatin1Char('.') + QString::fromLatin1(n);
    return out;
}

TAllowed Allowing(QStringList Stamps, std::map<QString, const char*> DefaultsByRule = {}, std::map<QString, const char*> RowsByRule = {})
{
    TAllowed a;
    a.Stamps = std::move(Stamps);
    a.DefaultsByRule = std::move(DefaultsByRule);
    a.RowsByRule = std::move(RowsByRule);
    return a;
}

std::vector<TRecordKind> RecordKinds()
{
    const auto list = [](const char* Record, const char* Form, const char* Path, TAllowed Allowed = {}, const char* Field = nullptr,
                         const char* Query = nullptr) {
        return TRecordKind{Record, Form, Path, Field, Query, {}, std::move(Allowed)};
    };
    return {
        {"customer", "TfmCustomer", nullptr, nullptr, nullptr,
         [](TfmMain&) {
             TfmCustomerServices* workbench = TfmCustomerServices::Instance();
             ASSERT_NE(workbench, nullptr);
             workbench->GoToCustomer(orvosample::SampleFirstAcctNo);
             QApplication::processEvents();
             ASSERT_TRUE(workbench->actEditRec->isEnabled());
             workbench->actEditRec->trigger();
         },
         // The form sends the service charges and the dealer's billing look whole.
         Allowing(Columns("Customer", {"lastModifiedDate", "lastModifiedByContactID"}) +
                      Columns("CustOutServiceCharge", {"LastModified", "LastModifiedByID"}),
                  {{QStringLiteral("Customer.BpManualVetting"), "the manual vetting flag is saved on every save"}},
                  {{QStringLiteral("BusinessPartnerBillingCustomise"), "the dealer's billing look is saved whole"},
                   {QStringLiteral("CustTaskFilter"), "every task-alert filter is saved"}})},
        // With its tariff period, which the save sends whole.
        {"contract with a deal sheet", "TfmContract", nullptr, nullptr, nullptr,
         [](TfmMain&) { EditContractInForm(Cell(QStringLiteral("select min(ContractID) from dbo.Contract where dealSheetId is not null")).toInt()); },
         Allowing(Columns("Contract", {"lastModifiedDate", "lastModifiedByContactID"}) +
                  Columns("ContractOutTariffType", {"lastModifiedDate", "lastModifiedByContactID"}))},
        {"service", "TfmService", nullptr, nullptr, nullptr,
         [](TfmMain& Main) {
             QAction* row = Main.MenuItem(QStringLiteral("Maintenance > Service Module > Services"));
             ASSERT_TRUE(row && row->isVisible() && row->isEnabled());
             row->trigger();
             QApplication::processEvents();
             auto* services = qobject_cast<TfmViewServices*>(Main.MdiArea->subWindowList().last()->widget());
             ASSERT_NE(services, nullptr);
             ASSERT_GT(services->elxtInboundServices->TopCount(), 0);
             services->elxtInboundServices->TopRow(0)->SetSelected(true);
             uitest::Press(*services, QStringLiteral("Edit"));
         },
         Allowing({}, {{QStringLiteral("Service.DefaultContractLeasecount"), "a default lease count below 1 (a NULL) is shown and written as 1"},
                       {QStringLiteral("Service.PasswordType"), "no password type chosen is read as 0"}})},
        // A line held on a contract, with its tariff period.
        list("line", "TfmLine", "Maintenance > Lines > View Lines", Allowing(Columns("Line", {"lastModifiedDate", "lastModifiedByContactID"})),
             "LineID", "select min(LineID) from dbo.ContractLease where LineID is not null"),
        list("country", "TfmCountry", "Maintenance > Countries"),
        list("company", "TfmCompany", "Maintenance > Companies", {}, "companyID", "select max(companyID) from dbo.company"),
        list("office", "TfmOffice", "Maintenance > Offices"),
        list("master status", "TfmCustCategoryStatus", "Maintenance > Customer Category Status"),
        list("customer group", "TfmCustGroup", "Maintenance > Customer Groups"),
        list("service group", "TfmServiceGroup", "Maintenance > Service Module > Service Groups",
             Allowing({}, {{QStringLiteral("GroupService.defaultContractLeasCount"), "a NULL lease count is shown as 0 and saved as shown"}})),
        list("contract update type", "TfmContractUpdateTypes", "Maintenance > Contract Update Types"),
        list("person", "TfmCustContact", "Maintenance > Users / People > Users / People"),
        {"person of a customer", "TfmCustContact", nullptr, nullptr, nullptr,
         [](TfmMain&) { EditOnWorkbenchTab(TCustomerTabs::tabPeople, false); }, {}},
        {"usage tracking", "TfmCustUsageTracking", nullptr, nullptr, nullptr,
         [](TfmMain&) { EditOnWorkbenchTab(TCustomerTabs::tabServices, true); },
         Allowing(Columns("CustomerTracking_Usage", {"LastModifiedDate", "LastModifiedByContactID"}))},
        list("stock type", "TfmStock", "Maintenance > Stock Module > Stock"),
        list("inventory item", "TfmInventory", "Maintenance > Stock Module > Inventory"),
        list("task category", "TfmTaskCategory", "Maintenance > Task Module > Task Categories"),
        list("task subcategory", "TfmTaskSubCategory", "Maintenance > Task Module > Task Subcategories"),
        list("account code", "TfmAccountCode", "Maintenance > Account Code Module > Account Codes"),
        list("account code group", "TfmAccountCodeGroup", "Maintenance > Account Code Module > Account Code Groups"),
        list("account payment type", "TfmAccountType", "Maintenance > Account Payment Types"),
        list("account type", "TfmCustType", "Maintenance > Account Types"),
        list("bank", "TfmBank", "Maintenance > Bank Module > Banks"),
        list("bank account type", "TfmBankAccountType", "Maintenance > Bank Module > Bank Account Types"),
        list("call type", "TfmCallType", "Maintenance > Call Types"),
        list("customer origin", "TfmCustOrigin", "Maintenance > Customer Origin"),
        list("customer status", "TfmStatusCust", "Maintenance > Customer Status"),
        list("holiday description", "TfmHolidayDescription", "Maintenance > Holiday Module > Descriptions"),
        list("holiday", "TfmHoliday", "Maintenance > Holiday Module > Holidays"),
        list("line future status", "TfmLineFutureStatus", "Maintenance > Lines > View Future statuses"),
        list("PABX manufacturer", "TfmPABXManufacturer", "Maintenance > PABX Module > PABX Manufacturers"),
        list("PABX model", "TfmPABXModel", "Maintenance > PABX Module > PABX Models"),
        list("priority", "TfmPriority", "Maintenance > Priorities"),
        list("stock group", "TfmStockGroup", "Maintenance > Stock Module > Stock Groups"),
        list("transaction entry description", "TfmInventoryTranEntryDesc", "Maintenance > Stock Module > Transaction Entry Descriptions"),
        list("telephone type", "TfmTelephoneType", "Maintenance > Telephone Types"),
        list("job title", "TfmJobTitle", "Maintenance > Titles > Job Titles"),
        list("person title", "TfmPersonTitle", "Maintenance > Titles > Person Titles"),
        list("user grouping", "TfmUserGrouping", "Maintenance > Users / People > User Groupings"),
        list("VAS tariff type group", "TfmVASTariffTypeGroup", "Maintenance > VAS Tariff Type Groups"),
    };
}

TEST_F(SampleRoundTrip, EachRecordSavedUnchangedByItsWindowKeepsEveryColumn)
{
    TOrvoStartup startup;
    TfmMain* started = sampletest::StartOnTheSample(startup, AdminPassword);
    ASSERT_NE(started, nullptr);
    TfmMain& main = *started;

    for (const TRecordKind& kind : RecordKinds()) {
        SCOPED_TRACE(kind.Record);
        TSavingResponder saving;
        saving.FormClass = QString::fromLatin1(kind.FormClass);
        saving.SaveCaption = QString::fromLatin1(kind.SaveCaption);
        const TSnapshot before = Snapshot(*Db());
        {
            ui::ResponderGuard guard(saving);
            if (kind.Open)
                kind.Open(main);
            else
                EditFromList(main, kind);
            QApplication::processEvents();
            main.CloseAllChildWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(saving.Saved, 1) << kind.FormClass << " did not come up";
        EXPECT_EQ(saving.Shown, QStringList()) << "nothing is asked or refused";
        const QStringList lost = Differences(before, Snapshot(*Db()), kind.Allowed);
        EXPECT_EQ(lost, QStringList()) << lost.join(QLatin1Char('\n')).toStdString();
    }

    main.FCloseWithoutWarning = true;
    main.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
