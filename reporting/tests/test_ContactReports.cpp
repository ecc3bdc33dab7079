// A person's report subscriptions: the "Add Report" dialog with the customer's
// services and the formats valid for the chosen report, and the person
// form's frame that lists, adds, removes and saves them.
#include "report_test.h"
#include "reporting/subscriptions/fm_ContactReport.h"
#include "reporting/subscriptions/fr_CustContactReports.h"
#include "reporting/un_ReportingInit.h"
#include "reporting/webconsole/un_ReportHelper.h"
#include "customers/personform/un_PersonFormSeams.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLineEdit>

namespace contactreportstest {

// What the dialog is to choose: texts of its three lists.
struct TChoice {
    QString Service, Report, Format;
};

// The order matters: choosing a service reloads the reports, and choosing a report refills the
// formats, so a format set first would be lost. A text that is not in its list gives index -1,
// which clears that choice.
void Choose(TfmContactReport& Form, const TChoice& Choice)
{
    Form.cbService->setCurrentIndex(Form.cbService->findText(Choice.Service));
    Form.cboReport->setCurrentIndex(Form.cboReport->findText(Choice.Report));
    Form.cboReportFormat->setCurrentIndex(Form.cboReportFormat->findText(Choice.Format));
}

QStringList Texts(const QComboBox& Box)
{
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i)
        texts << Box.itemText(i);
    return texts;
}

class ContactReportsTest : public rpttest::ReportTest {
protected:
    // Both contracts belong to customer 40, so that customer's service list offers Cellular and
    // Fixed. Customer 41 has no contract and serves as a second account.
    void SetUp() override
    {
        ReportTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400'), (41, 'Other', 'OT410')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values (60, 40, 'Ann', 'Lee')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (70, 'Cellular'), (71, 'Fixed')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (1, 40, 70), (2, 40, 71)"));
    }
    void TearDown() override
    {
        // The frame has to go before the base class frees the globals and the database it works
        // with.
        FFrame.reset();
        ReportTest::TearDown();
    }
    // "cust,service,report,format" per stored subscription of person 60.
    QString Stored()
    {
        QStringList rows;
        // ifnull also keeps the row readable: joining a null with || would make the whole text
        // null. Ordering by the key gives the order of insertion.
        auto q = Open(QStringLiteral("select CustID || ',' || ifnull(OutServiceID, 'all') || ',' || CustReportTypeID || ',' || "
                                     "ReportFormatID from dbo.BillingReportRecipient where ContactID = 60 "
                                     "order by BillingReportRecipientID"));
        for (q->First(); !q->Eof(); q->Next())
            rows << q->Fields(0).AsString();
        return rows.join(QLatin1Char(' '));
    }
    // Values is one or more bracketed groups in the column order below, such as (60, 40, null, 2,
    // 1) for customer 40, all services, report 2, format 1.
    void Store(const char* Values)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, OutServiceID, CustReportTypeID, "
                                    "ReportFormatID) values ") + QString::fromLatin1(Values));
    }
    // Created and loaded on first use, so rows put in with Store before that are listed. Later
    // changes to the table do not show until LoadData runs again.
    TfrCustContactReports& Frame()
    {
        if (!FFrame) {
            FFrame.reset(TfrBasic::Create<TfrCustContactReports>());
            FFrame->SetContactID(60);
            FFrame->SetDefaultCustID(40);
            FFrame->LoadData();
        }
        return *FFrame;
    }
    // "acctNo/service/report/format" per shown row; removed rows in brackets.
    QString Rows()
    {
        QStringList rows;
        for (TCustContactReportElXTreeItem* item : Frame().Items()) {
            QStringList cells;
            // Column 1, the account name, is left out to keep the expected texts short.
            for (int c = 0; c < 5; ++c)
                if (c != 1)
                    cells << item->CellText(c);
            const QString row = cells.join(QLatin1Char('/'));
            rows << (item->Hidden() ? QLatin1Char('[') + row + QLatin1Char(']') : row);
        }
        return rows.join(QLatin1Char(' '));
    }
    // "&Add Report" with the dialog answered by Act.
    void AddThroughDialog(const std::function<void(TfmContactReport&)>& Act)
    {
        // The answer has to be lined up before the action runs, because the action does not return
        // until the modal dialog is closed.
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmContactReport>(Act);
        ASSERT_TRUE(TfrBasic::ExecuteAction(Frame().actInsert));
    }
    void Add(const TChoice& Choice)
    {
        AddThroughDialog([&](TfmContactReport& d) {
            Choose(d, Choice);
            d.actSave->Execute();
        });
    }
    // Index counts hidden rows too, since they stay in the tree until Save. Setting both focus and
    // selection matches what the frame's own Select does.
    void SelectRow(int Index)
    {
        ui::GridRow* row = Frame().eltCustContactReports->TopRow(Index);
        Frame().eltCustContactReports->SetItemFocused(row);
        row->SetSelected(true);
    }
    std::unique_ptr<TfrCustContactReports> FFrame;
};

TEST_F(ContactReportsTest, TheDialogShowsThePersonAndCustomerAndOffersOnlyTheFormatsOfTheChosenReport)
{
    std::unique_ptr<TfmContactReport> f(TfmBasic::Create<TfmContactReport>());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Add Report"));
    EXPECT_EQ(f->actSave->text(), QStringLiteral("&Add"));
    EXPECT_FALSE(f->GetContactSelectable());
    EXPECT_FALSE(f->GetCustomerSelectable());
    // Without a customer there are no services to offer, not even the entry for all of them.
    EXPECT_EQ(Texts(*f->cbService), QStringList());
    EXPECT_EQ(f->cboReport->count(), 7) << "the catalogue's reports";

    f->SetCustID(40);
    f->SetContactID(60);
    EXPECT_EQ(f->lebCustomer->Edit()->text(), QStringLiteral("Acme (AC400)"));
    EXPECT_EQ(f->lebContact->Edit()->text(), QStringLiteral("Lee, Ann"));
    // Contact 61 has no first name, so the display must drop the comma along with it.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName) values (61, 40, 'Solo')"));
    f->SetContactID(61);
    EXPECT_EQ(f->lebContact->Edit()->text(), QStringLiteral("Solo")) << "one name alone";
    f->SetContactID(60);
    EXPECT_EQ(Texts(*f->cbService), (QStringList{"<all>", "Cellular", "Fixed"}));
    EXPECT_FALSE(f->actSave->GetEnabled()) << "no report yet";

    // The formats are compared in list order as well as by content, so a reordered list fails here
    // too.
    const struct {
        const char* Report;
        QStringList Formats;
    } reports[] = {
        {"Itemised Bill", {"pdf", "txt", "csv", "xlsx"}},
        {"Statement", {"pdf"}},
        {"Top Numbers", {"pdf", "csv"}},
        {"Invoice", {"pdf", "txt", "xlsx"}},
    };
    for (const auto& r : reports) {
        f->cboReport->setCurrentIndex(f->cboReport->findText(QString::fromLatin1(r.Report)));
        EXPECT_EQ(Texts(*f->cboReportFormat), r.Formats) << r.Report;
    }
    // The format chosen before stays chosen while the next report offers it.
    f->cboReport->setCurrentIndex(f->cboReport->findText(QStringLiteral("Itemised Bill")));
    // Format 3 is csv, which both Itemised Bill and Top Numbers offer, so the choice survives the
    // switch between them.
    f->SetReportFormatID(3);
    f->cboReport->setCurrentIndex(f->cboReport->findText(QStringLiteral("Top Numbers")));
    EXPECT_EQ(f->GetFormatID(), 3);
    EXPECT_EQ(f->GetReportFormat(), QStringLiteral("csv"));
    EXPECT_TRUE(f->actSave->GetEnabled());
    // Invoice has no csv, so the format falls back to -1 and saving is disabled again until
    // another one is chosen.
    f->cboReport->setCurrentIndex(f->cboReport->findText(QStringLiteral("Invoice")));
    EXPECT_EQ(f->GetFormatID(), -1);
    EXPECT_FALSE(f->actSave->GetEnabled());

    f->SetServiceID(71);
    EXPECT_EQ(f->GetService(), QStringLiteral("Fixed"));
    EXPECT_EQ(f->GetReportID(), -1) << "a service choice reloads the reports";

    // A new contact has no id yet, so the dialog shows a placeholder text and does not allow
    // another person to be picked.
    f->SetupForNewContact();
    EXPECT_EQ(f->lebContact->Edit()->text(), QStringLiteral("<New Contact>"));
    EXPECT_EQ(f->GetContactID(), -1);
    EXPECT_FALSE(f->actSelectContact->GetEnabled());
}

TEST_F(ContactReportsTest, AddStoresTheSubscriptionSelectedWithAllServicesAsNullAndTheChosenFormatsOwnId)
{
    // The cases build on each other: the table is not emptied between them, so the second expects
    // the first row as well. In 40,70,10,3 the parts are customer 40, service 70, report 10 and
    // format 3.
    const struct {
        TChoice Choice;
        const char* Stored;
    } cases[] = {
        {{"<all>", "Itemised Bill", "pdf"}, "40,all,2,1"},
        {{"Cellular", "Top Numbers", "csv"}, "40,all,2,1 40,70,10,3"},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so no choice is carried over from the one before.
        std::unique_ptr<TfmContactReport> f(TfmBasic::Create<TfmContactReport>());
        f->SetCustID(40);
        f->SetContactID(60);
        Choose(*f, c.Choice);
        f->actSave->Execute();
        EXPECT_EQ(f->result(), int(ui::ModalResult::mrOk));
        EXPECT_EQ(Stored(), QString::fromLatin1(c.Stored)) << c.Choice.Report.toStdString();
    }
}

TEST_F(ContactReportsTest, TheFrameListsThePersonsSubscriptionsAndNothingForNoPerson)
{
    // One row without a service and one with, on two accounts, so the null case and the lookup of
    // names are both covered.
    Store("(60, 40, null, 2, 1), (60, 41, 71, 10, 3)");
    EXPECT_EQ(Rows(), QStringLiteral("AC400/<all>/Itemised Bill/pdf OT410/Fixed/Top Numbers/csv"));
    EXPECT_EQ(Frame().eltCustContactReports->ColumnCaption(1), QStringLiteral("Account Name"));
    // The ids are checked besides the texts because Save and the search for duplicates work on
    // them; the null service has to come back as -1.
    EXPECT_EQ(Frame().Items()[1]->FServiceID, 71);
    EXPECT_EQ(Frame().Items()[0]->FServiceID, -1);
    // Loading selects no row, so there is nothing to delete yet.
    EXPECT_FALSE(Frame().actDelete->GetEnabled());

    // Changing the contact does not touch the rows by itself; the list is emptied by the LoadData
    // that follows.
    Frame().SetContactID(-1);
    Frame().LoadData();
    EXPECT_EQ(Rows(), QString());
}

TEST_F(ContactReportsTest, AnAddedSubscriptionIsListedAndSavedAgainAsSelected)
{
    Add({"Cellular", "Top Numbers", "csv"});
    EXPECT_EQ(Rows(), QStringLiteral("AC400/Cellular/Top Numbers/csv"));
    // The frame adds the row from the dialog's values without reloading, so it does not learn the
    // id of the stored record.
    EXPECT_EQ(Frame().Items()[0]->FID, -1);
    EXPECT_EQ(Stored(), QStringLiteral("40,70,10,3")) << "the dialog stores it";
    // Emptying the table means that whatever is found afterwards was written by Save and not left
    // over from the dialog.
    Db().ExecSQL(QStringLiteral("delete from dbo.BillingReportRecipient"));
    Frame().Save();
    EXPECT_EQ(Stored(), QStringLiteral("40,70,10,3")) << "the save writes it again";
}

TEST_F(ContactReportsTest, ASubscriptionAlreadyListedIsRefusedBeforeAnythingIsStored)
{
    Store("(60, 40, 70, 10, 3)");
    // Called for its side effect: the frame loads the stored row now, before the table is emptied.
    Frame();
    // Gone behind the frame's back: a write by the dialog would bring it back.
    Db().ExecSQL(QStringLiteral("delete from dbo.BillingReportRecipient"));
    AddThroughDialog([](TfmContactReport& d) {
        Choose(d, {"Cellular", "Top Numbers", "csv"});
        // The exception is thrown from the frame's OnBeforeAdd and comes out through the dialog's
        // save action, before the dialog has stored or closed anything.
        EXPECT_EQ(orvotest::ErrorOf([&] { d.actSave->Execute(); }), TfrCustContactReports::DuplicateReportMessage);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        // Ends the modal loop. The frame sees a result other than mrOk and adds no row.
        d.reject();
    });
    EXPECT_EQ(Stored(), QString());
    EXPECT_EQ(Rows(), QStringLiteral("AC400/Cellular/Top Numbers/csv"));
    EXPECT_TRUE(Frame().Items()[0]->Selected()) << "the existing row is selected";
}

TEST_F(ContactReportsTest, DeletingHidesTheRowAndSaveWritesItNotSelected)
{
    Store("(60, 40, null, 2, 1), (60, 40, 70, 10, 3)");
    SelectRow(0);
    ASSERT_TRUE(Frame().actDelete->GetEnabled());
    ASSERT_TRUE(TfrBasic::ExecuteAction(Frame().actDelete));
    // The row is still in the tree, shown in brackets, because Save needs it to know what to
    // remove.
    EXPECT_EQ(Rows(), QStringLiteral("[AC400/<all>/Itemised Bill/pdf] AC400/Cellular/Top Numbers/csv"));
    EXPECT_EQ(Stored(), QStringLiteral("40,all,2,1 40,70,10,3")) << "nothing written before the save";
    // The hidden row no longer counts as selected, so a second delete has nothing to act on.
    EXPECT_FALSE(Frame().actDelete->GetEnabled());

    Frame().Save();
    EXPECT_EQ(Stored(), QStringLiteral("40,70,10,3"));
    EXPECT_EQ(Rows(), QStringLiteral("AC400/Cellular/Top Numbers/csv")) << "the removed row goes with the save";
}

// The dialog has already stored the row, so dropping it from the grid alone would leave the record
// behind. Being hidden makes it count as changed, and Save then writes it as not selected.
TEST_F(ContactReportsTest, AnAddedRowDeletedBeforeTheSaveIsRemovedFromTheDatabaseByTheSave)
{
    Add({"<all>", "Invoice", "pdf"});
    EXPECT_EQ(Stored(), QStringLiteral("40,all,1,1"));
    SelectRow(0);
    ASSERT_TRUE(TfrBasic::ExecuteAction(Frame().actDelete));
    Frame().Save();
    EXPECT_EQ(Stored(), QString());
    EXPECT_EQ(Rows(), QString());
}

TEST_F(ContactReportsTest, ADeletedRowAddedAgainIsShownAgainInsteadOfASecondRow)
{
    Store("(60, 40, 70, 10, 3)");
    SelectRow(0);
    ASSERT_TRUE(TfrBasic::ExecuteAction(Frame().actDelete));
    // The search by criteria finds the hidden row and shows it again, so the list keeps one entry
    // with its original ids.
    Add({"Cellular", "Top Numbers", "csv"});
    EXPECT_EQ(Rows(), QStringLiteral("AC400/Cellular/Top Numbers/csv"));
    EXPECT_TRUE(Frame().Items()[0]->Selected());
    // The row matches its snapshot again, so this Save has nothing to write and the single stored
    // record remains.
    Frame().Save();
    EXPECT_EQ(Stored(), QStringLiteral("40,70,10,3"));
}

TEST_F(ContactReportsTest, ASecondSaveWithoutChangesWritesNothing)
{
    Add({"Fixed", "Invoice", "pdf"});
    // Writes the added row, whose snapshot still holds -1 values, and then takes a new snapshot
    // with the present ids.
    Frame().Save();
    // With the table empty, any write by the second Save would show up as a row.
    Db().ExecSQL(QStringLiteral("delete from dbo.BillingReportRecipient"));
    Frame().Save();
    EXPECT_EQ(Stored(), QString()) << "the first save took the rows as stored";
}

TEST_F(ContactReportsTest, ThePersonFormsSeamMakesLoadsAndSavesTheFrame)
{
    Store("(60, 40, null, 2, 1)");
    // Starts from an empty seam and puts the former one back at the end, so the installation below
    // does not reach other tests.
    orvotest::ScopedHook hooks(TPersonFormSeams::ContactReports, {});
    InstallContactReportsFrame();
    const auto& seam = TPersonFormSeams::ContactReports;
    QWidget page;
    // The page is passed as parent and lives on the stack, so the frame goes with it at the end of
    // the test, before TearDown closes the database.
    QWidget* made = seam.Create(&page);
    auto* frame = dynamic_cast<TfrCustContactReports*>(made);
    // Checked before use, because the calls below go through the frame pointer.
    ASSERT_NE(frame, nullptr);
    // The contact has to be set before loading, since LoadData asks for that contact's rows. The
    // default customer matters only for the add dialog and can follow later.
    seam.SetContactID(made, 60);
    seam.LoadData(made);
    seam.SetDefaultCustID(made, 40);
    EXPECT_EQ(frame->GetDefaultCustID(), 40);
    ASSERT_EQ(frame->Items().size(), 1u);
    // Hides the row directly instead of through the delete action: the hidden state alone is
    // enough for Save to remove the record.
    frame->Items()[0]->SetHidden(true);
    seam.Save(made);
    EXPECT_EQ(Stored(), QString());
}

} // namespace contactreportstest
