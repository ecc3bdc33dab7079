// The contract expiry search through its widgets: what "Refresh" sends for
// each "Filter by" choice and the dates, the value lists loaded once per
// choice, the service list filled on first opening, the customers of the
// selected rows, "&Edit" through the contract form's hook and the save to
// the temporary folder's results file.
#include "contract_fixture.h"
#include "contracts/expirysearch/fr_ContractExpireSearch.h"
#include "core/functions/un_functions.h"
#include "core/system/un_Paths.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace expirysearchtest {

using namespace contracttest;

// Each call of a wrapped procedure as its arguments in the order named,
// NULL for null and dates as yyyy-mm-dd.
class SentArgs {
public:
    // Replaces a registered procedure by a wrapper of the same name that notes its arguments and
    // then runs the original body, so results stay real. The procedure must already be registered,
    // since the found pointer is read without a check.
    SentArgs(const QString& Name, const QStringList& Params)
    {
        // The definition is copied whole, because registering the wrapper under the same name may
        // replace what the pointer refers to, and the destructor needs the original.
        FOriginal = *dbengine::FindProcedure(Name);
        dbengine::ProcedureDef wrapped = FOriginal;
        // The wrapper holds a pointer to this object, which must therefore stay at its address
        // until the destructor has put the original back.
        wrapped.Body = [this, body = FOriginal.Body, Params](dbengine::ProcContext& c) {
            QStringList values;
            // Null is tested first, as it has no value to convert. A name ending in "Date" is read
            // as a date and cut to its day; other arguments are written as plain text.
            for (const QString& p : Params)
                values << (c.IsNull(p)                      ? QStringLiteral("NULL")
                           : p.endsWith(QLatin1String("Date")) ? rtl::ToQDate(c.ArgDate(p)).toString(Qt::ISODate)
                                                              : c.Arg(p).toString());
            // Noted before the body runs, so a call whose body fails is counted too.
            Calls << values.join(QLatin1Char(' '));
            body(c);
        };
        dbengine::RegisterProcedure(wrapped);
    }
    ~SentArgs() { dbengine::RegisterProcedure(FOriginal); }
    QStringList Calls;

private:
    dbengine::ProcedureDef FOriginal;
};

// Adds offices, contacts and four contracts to the contract database and builds the search frame
// on them. Results are compared as contract IDs in the order of the data set, so the expected
// strings check the sorting by expiry as well.
class ContractExpireSearchTest : public ContractDbTest {
protected:
    static void SetUpTestSuite()
    {
        ContractDbTest::SetUpTestSuite();
        // Installed before ours, so that our stand-ins are not replaced.
        InitializePermissionSet();
    }
    void SetUp() override
    {
        // The base fixture comes first, as the statements below change rows of tables it provides.
        ContractDbTest::SetUp();
        RegisterWriteToFileForm();
        Exec("insert into dbo.office (officeID, description) values (91, 'North'), (92, 'East')");
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (60, 'Ann', 'Zulu'), (61, 'Bo', 'Alpha'), "
             "(62, 'Cy', 'Mid')");
        // Clears the owners and service persons from the base data, so that the value lists hold
        // only the people assigned just below.
        Exec("update dbo.Customer set UOwnerID = null, UServiceID = null");
        // Customer 501 is in North, owned by Ann Zulu and serviced by Bo Alpha; the next statement
        // puts 502 in East under Cy Mid with no service person. The expected lists of the filter
        // cases follow from this.
        Exec("update dbo.Customer set OfficeID = 91, UOwnerID = 60, UServiceID = 61 where CustID = 501");
        Exec("update dbo.Customer set OfficeID = 92, UOwnerID = 62 where CustID = 502");
        // Service 42 alone is inactive, which gives the service list something to leave out.
        Exec("update dbo.Service set isActive = case when serviceID = 42 then 0 else 1 end");
        // In June, the server's month, by expiry: 601 (502), 602 (501), 603 (502); 604 later.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, ExpiryDate) values "
             "(601, 502, 40, '2023-06-05 00:00:00', '2024-06-05 00:00:00'), "
             "(602, 501, 41, '2023-06-10 00:00:00', '2024-06-10 00:00:00'), "
             "(603, 502, 41, '2023-06-20 00:00:00', '2024-06-20 00:00:00'), "
             "(604, 501, 40, '2024-01-31 00:00:00', '2025-01-31 00:00:00')");
        // The frame is made last, because it already loads its first value list while being built.
        frame.reset(TfrBasic::Create<TfrContractExpireSearch>());
    }
    void TearDown() override
    {
        // The frame goes before the database it reads from.
        frame.reset();
        ContractDbTest::TearDown();
    }
    // An ID that is not in the list gives index -1 and so clears the choice instead of failing.
    static void Choose(QComboBox& Combo, int ID) { Combo.setCurrentIndex(Combo.findData(ID)); }
    static QString Texts(const QComboBox& Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo.count(); ++i)
            texts << Combo.itemText(i);
        return texts.join(QLatin1Char('|'));
    }
    QString Listed() const
    {
        db::DataSet& rows = *frame->dbgResults->GetDataSet();
        QStringList ids;
        for (int r = 0; r < rows.RecordCount(); ++r)
            ids << rows.ValueAt(r, rows.FieldByName(QStringLiteral("ContractID")).Index()).toString();
        return ids.join(QLatin1Char(' '));
    }

    std::set<int> Held{1};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
    std::unique_ptr<TfrContractExpireSearch> frame;
};

// One frame goes through all the cases, so each also proves that the filter before it was dropped:
// after owner 60, the office case must send -1 for the owner again. Office 92 is that of customer
// 502, hence 601 and 603.
TEST_F(ContractExpireSearchTest, RefreshSendsTheChosenFilterAndDates)
{
    const struct {
        const char* What;
        int FilterBy;   // index of the choice, -1 none
        int Value;      // chosen value's ID
        int Service;
        bool Dates;
        const char* Sent;   // customer, owner, office, service person, service, from, to
        const char* Listed;
    } cases[] = {
        {"nothing chosen", -1, 0, -1, true, "-1 -1 -1 -1 -1 2024-06-01 2024-06-30", "601 602 603"},
        {"owner", 0, 60, -1, true, "-1 60 -1 -1 -1 2024-06-01 2024-06-30", "602"},
        {"office", 1, 92, -1, true, "-1 -1 92 -1 -1 2024-06-01 2024-06-30", "601 603"},
        {"service person", 2, 61, -1, true, "-1 -1 -1 61 -1 2024-06-01 2024-06-30", "602"},
        {"<None>", 3, 0, 41, true, "-1 -1 -1 -1 41 2024-06-01 2024-06-30", "602 603"},
        {"no date limit", -1, 0, -1, false, "-1 -1 -1 -1 -1 NULL NULL", "601 602 603 604"},
    };
    SentArgs sent(QStringLiteral("dbo.spViewCustContractRenewalSearch"),
                  {"@custid", "@OwnerID", "@OfficeID", "@ServicePersonID", "@OutServiceID", "@FromDate", "@ToDate"});
    // Opening the list once fills it. Without this, service 41 could not be found in it and the
    // "<None>" case would have nothing to choose.
    frame->cbxService->showPopup();
    frame->cbxService->hidePopup();
    for (const auto& c : cases) {
        sent.Calls.clear();
        frame->cbxFilterBy->setCurrentIndex(c.FilterBy);
        // A value of 0 means that the case picks none, as with "<None>", whose value list is
        // empty.
        if (c.Value)
            Choose(*frame->cbxFilterValue, c.Value);
        // Set in each case, so that service 41 does not carry over into the case after it.
        Choose(*frame->cbxService, c.Service);
        // Unticked dates go out as NULL, not as the dates still in the fields, and contract 604 of
        // 2025 then joins the list.
        frame->dtpFrom->SetChecked(c.Dates);
        frame->dtpTo->SetChecked(c.Dates);
        frame->btnRefresh->click();
        // Comparing the whole list of calls also proves that one click searches exactly once.
        EXPECT_EQ(sent.Calls, QStringList{QString::fromUtf8(c.Sent)}) << c.What;
        EXPECT_EQ(Listed(), QString::fromUtf8(c.Listed)) << c.What;
    }
    QStringList titles;
    for (int c = 0; c < frame->dbgResults->ColumnCount(); ++c)
        if (frame->dbgResults->ColumnVisible(c))
            titles.insert(frame->dbgResults->ColumnPosition(c), frame->dbgResults->ColumnTitle(c));
    EXPECT_EQ(titles.join(QLatin1Char('|')), QStringLiteral("Acct Name|BV|Acct No|Office|A/C Owner|A/C Servicer|Contract ID|"
                                                            "Outbound tariff|Start Date|end Date"));
}

// The option sent is the index of the choice plus one: 0, 2 and 3 give 1, 3 and 4. Returning to
// choice 0 must show the same people from the list already held, so no fourth call is noted. An
// empty list counts as loaded too.
TEST_F(ContractExpireSearchTest, EachChoiceShowsItsValueListLoadedOnce)
{
    SentArgs loads(QStringLiteral("dbo.spGetContractSearchSelectionList"), {"@Option"});
    const struct {
        int FilterBy;
        const char* Values;
    } cases[] = {{0, "Mid, Cy|Zulu, Ann"}, {2, "Alpha, Bo"}, {3, ""}, {0, "Mid, Cy|Zulu, Ann"}};
    for (const auto& c : cases) {
        frame->cbxFilterBy->setCurrentIndex(c.FilterBy);
        EXPECT_EQ(Texts(*frame->cbxFilterValue), QString::fromUtf8(c.Values)) << c.FilterBy;
        // The first value is chosen at once, so a filter with values always has one selected; an
        // empty list leaves the index at -1.
        EXPECT_EQ(frame->cbxFilterValue->currentIndex(), frame->cbxFilterValue->count() > 0 ? 0 : -1) << c.FilterBy;
    }
    EXPECT_EQ(loads.Calls, (QStringList{"1", "3", "4"})) << "nothing chosen was loaded when the frame was made";
}

TEST_F(ContractExpireSearchTest, TheServiceListIsFilledOnFirstOpeningWithAllFirst)
{
    EXPECT_EQ(Texts(*frame->cbxService), QStringLiteral("<all>"));
    EXPECT_EQ(frame->ServiceID(), -1);
    // Showing the list triggers the loading. Hiding it again without a pick must leave "<all>"
    // chosen.
    frame->cbxService->showPopup();
    frame->cbxService->hidePopup();
    EXPECT_EQ(Texts(*frame->cbxService), QStringLiteral("<all>|Bulk SMS|Cell plan|Support")) << "active outbound services only";
    EXPECT_EQ(frame->cbxService->currentIndex(), 0);
    EXPECT_EQ(frame->cbxFilterBy->currentIndex(), -1);
    // The dates span the whole month of the server's clock, from its first day to its last.
    EXPECT_EQ(frame->dtpFrom->Date(), QDate(2024, 6, 1));
    EXPECT_EQ(frame->dtpTo->Date(), QDate(2024, 6, 30));
    EXPECT_TRUE(frame->dtpFrom->Checked() && frame->dtpTo->Checked());
    EXPECT_FALSE(frame->btnRefresh->icon().isNull());
}

TEST_F(ContractExpireSearchTest, SelectedRowsGiveEachCustomerOnceInTheOrderOfSelection)
{
    frame->Refresh();
    ASSERT_EQ(Listed(), QStringLiteral("601 602 603"));
    // Makes row 2 the current one and then clears the selection, so that the order below starts
    // from nothing.
    frame->dbgResults->selectRow(2);
    frame->dbgResults->ClearSelection();
    // Rows are picked in the order 1, 0, 2, giving customers 501, 502 and 502. The repeat is
    // dropped and the first place kept. Reading the rows from top to bottom would give 502 first.
    frame->dbgResults->SelectRow(1, true);
    frame->dbgResults->SelectRow(0, true);
    frame->dbgResults->SelectRow(2, true);
    const int current = frame->dbgResults->CurrentRow();
    rtl::TStringList customers;
    // An entry left from earlier use shows that the list is emptied before it is filled.
    customers.Add(QStringLiteral("stale"));
    EXPECT_TRUE(frame->GetSelectedCustList(customers));
    EXPECT_EQ(customers.CommaText(), QStringLiteral("501,502")) << "three rows of two customers, 602's first";
    // The current row must be where it was, so collecting the customers does not move the user to
    // another contract.
    EXPECT_EQ(frame->dbgResults->CurrentRow(), current);
}

TEST_F(ContractExpireSearchTest, EditOpensTheCurrentContractThroughTheContractFormHook)
{
    // Starts without a hook, which keeps the edit command disabled even when there are rows.
    orvotest::ScopedHook none(TfrContractExpireSearch::EditContractHook, nullptr);
    frame->Refresh();
    EXPECT_FALSE(frame->actEdit->isEnabled()) << "no contract form yet";
    QList<int> opened;
    TfrContractExpireSearch::EditContractHook = [&](int ID) {
        opened << ID;
        return true;
    };
    frame->dbgResults->selectRow(1);
    EXPECT_TRUE(frame->actEdit->isEnabled());
    frame->actEdit->trigger();
    frame->dbgResults->selectRow(2);
    // Calls the grid's double-click handler directly, for row 2, which is contract 603.
    frame->dbgResults->OnDblClick(2, 0);
    EXPECT_EQ(opened, (QList<int>{602, 603}));

    Held.clear();
    // Emptying the set changes nothing by itself; the frame has to apply the rights again. The
    // double-click must respect them as the command does.
    frame->CheckViewPerm();
    frame->dbgResults->OnDblClick(2, 0);
    EXPECT_EQ(opened.size(), 2) << "without the right the double-click opens nothing";
}

TEST_F(ContractExpireSearchTest, SaveOffersTheResultsFileInTheTemporaryFolder)
{
    EXPECT_FALSE(frame->actSaveResults->isEnabled());
    frame->Refresh();
    frame->dbgResults->selectRow(0);
    ASSERT_TRUE(frame->actSaveResults->isEnabled());
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/june.txt");
    uitest::ModalResponder modal;
    // Both answers are queued before the command starts, because it does not return until the form
    // is closed. The form first offers the results file in the user's temporary folder; choosing
    // another name sends the output to the test's own folder.
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& form) {
        EXPECT_EQ(form.GetFileName(), TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.txt"));
        form.actFileNameSaveAs->trigger();
        form.actWrite->trigger();
        form.actClose->trigger();
    });
    modal.ExpectFile(path);
    frame->actSaveResults->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One heading and the three contracts of June make at least four lines.
    ASSERT_GE(lines.size(), 4);
    // The grid's columns; the customer ID it only carries along is not written.
    EXPECT_EQ(lines[0].trimmed().toStdString(), std::string("\"Acct Name\",\"BV\",\"Acct No\",\"Office\",\"A/C Owner\",\"A/C Servicer\","
                                                            "\"Contract ID\",\"Outbound tariff\",\"Start Date\",\"end Date\""));
    // Contract 601 expires first and so leads the rows. Its customer has no service person, which
    // must be written as an empty quoted field so that later columns keep their places.
    EXPECT_TRUE(lines[1].startsWith("\"Other\",\"\",\"OT002\",\"East\",\"Mid, Cy\",\"\",\"601\",\"Support\",")) << lines[1].toStdString();
}

} // namespace expirysearchtest
