// The inbound CDR reconciliation: the columns each detail level and usage
// type shows, and the frame's filters, load and line filter.
#include "InhouseCallsFixture.h"
#include "reports/inhouse/fm_RptBillingRecon.h"
#include "reports/inhouse/fr_RptBillingRecon.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "testing/ScopedHook.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace inhousetest;

namespace {

// The visible columns' indexes.
QList<int> Shown(const billingrecon::TColumnLayout& Layout)
{
    QList<int> out;
    for (int c = 0; c < billingrecon::ColumnCount; ++c)
        if (Layout.Visible[c])
            out << c;
    return out;
}

QList<int> Range(int From, int To)
{
    QList<int> out;
    for (int c = From; c <= To; ++c)
        out << c;
    return out;
}

TEST(BillingReconRules, EachLevelShowsItsColumns)
{
    using namespace billingrecon;
    const struct {
        int Level;
        const char* DateTimeCaption;
        QList<int> Hidden;
    } cases[] = {{dlDetailed, "Call Date/Time", {12}},
                 {dlMSISDN, "Min Call Date/Time", {13}},
                 {dlMasterSupplierTariff, "Min Call Date/Time", {0, 1, 2, 13}},
                 {dlMasterTariff, "Min Call Date/Time", {0, 1, 2, 4, 13}}};
    for (const auto& c : cases) {
        const TColumnLayout l = ColumnLayout(c.Level, {});
        EXPECT_EQ(l.DateTimeCaption, QString::fromLatin1(c.DateTimeCaption)) << c.Level;
        QList<int> expected = Range(0, ColumnCount - 1);
        for (int h : c.Hidden)
            expected.removeOne(h);
        EXPECT_EQ(Shown(l), expected) << c.Level;
    }
    // Unticking a usage type hides exactly its two columns, at any level.
    for (int level : {0, 3}) {
        const TColumnLayout all = ColumnLayout(level, {});
        const TColumnLayout noData = ColumnLayout(level, {true, false, true});
        QList<int> expected = Shown(all);
        expected.removeOne(16);
        expected.removeOne(17);
        EXPECT_EQ(Shown(noData), expected) << level;
        EXPECT_EQ(Shown(ColumnLayout(level, {false, true, false})).contains(14), false);
    }
    EXPECT_EQ(ColumnCaptions().size(), ColumnCount);
    EXPECT_EQ(ColumnCaptions().at(25), QStringLiteral("Subs discount: Supplier"));
    EXPECT_EQ(DetailLevelCaptions(), (QStringList{"Detailed", "MSISDN", "Master & SupplierTariff", "Master Tariff", "", ""}));
}

class BillingReconTest : public InhouseCallsTest {
protected:
    void SetUp() override
    {
        InhouseCallsTest::SetUp();
        form.reset(TfmBasic::Create<TfmRptBillingRecon>());
        fr = form->frRptBillingRecon;
        form->show();
        fr->pcPeriod->setCurrentWidget(fr->tsDateRange);
        fr->dtpFrom->setDate(QDate(2026, 11, 1));
        fr->dtpTo->setDate(QDate(2026, 12, 31));
    }
    void TearDown() override
    {
        form->close();
        form.reset();
        InhouseCallsTest::TearDown();
    }
    void SelectService(int ID)
    {
        IIdentityDescriptionPtr item;
        fr->frSelectInService->GetItems()->SelectID(ID, item);
    }
    // Text and the given columns (tree sections) of every row.
    QStringList Rows(std::initializer_list<int> Sections)
    {
        QStringList out;
        for (int i = 0; i < fr->AnElTree->TopCount(); ++i) {
            QStringList cells;
            for (int s : Sections)
                cells << fr->AnElTree->TopItem(i)->CellText(s);
            out << cells.join(u'|');
        }
        return out;
    }
    std::unique_ptr<TfmRptBillingRecon> form;
    TfrRptBillingRecon* fr = nullptr;
};

TEST_F(BillingReconTest, PerMsisdnTheSupplierCostMeetsTheCheckAndTheCustomer)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inbound CDR Recon"));
    EXPECT_EQ(fr->cboSummary->currentText(), QStringLiteral("MSISDN"));
    EXPECT_FALSE(fr->edtLineNo->isVisibleTo(form.get()));
    SelectService(SupplierA);
    fr->dtpTo->setDate(QDate(2026, 11, 30));
    form->Execute();
    EXPECT_EQ(Rows({0, 2, 7, 8, 9, 14, 23}),
              (QStringList{"ACM001|0821110001|4.90|5.40|13.75|63.08|64.36", "ACM001|0821110002|0.00|0.00|0.00|1.50|"}));
    EXPECT_TRUE(fr->AnElTree->TopItem(0)->Selected());
    EXPECT_FALSE(fr->AnElTree->SectionVisible(13));
    EXPECT_TRUE(fr->AnElTree->SectionVisible(12));
    EXPECT_EQ(fr->AnElTree->SectionText(11), QStringLiteral("Min Call Date/Time"));

    // Unticking "Data kB" hides the two data columns; ticking shows them again.
    fr->eltUsageTypeToShow->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(fr->AnElTree->SectionVisible(16));
    EXPECT_FALSE(fr->AnElTree->SectionVisible(17));
    EXPECT_TRUE(fr->AnElTree->SectionVisible(18));
    fr->eltUsageTypeToShow->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(fr->AnElTree->SectionVisible(16));

    // The selected row's MSISDN becomes the line filter.
    ASSERT_TRUE(fr->secaCopySelectedLineToFilter->isEnabled());
    fr->secaCopySelectedLineToFilter->Execute();
    EXPECT_EQ(fr->edtLineNo->text(), QStringLiteral("0821110001"));
}

TEST_F(BillingReconTest, DetailedRowsAreTheCallsOfTheTypedLine)
{
    fr->cboSummary->setCurrentIndex(billingrecon::dlDetailed);
    EXPECT_TRUE(fr->edtLineNo->isVisibleTo(form.get()));
    SelectService(SupplierA);
    fr->edtLineNo->setText(QStringLiteral("0821110001"));
    form->Execute();
    EXPECT_EQ(Rows({2, 11, 13}), (QStringList{"0821110001|2026/11/02 08:05:00|0114441111", "0821110001|2026/11/03 09:10:00|0215552222"}));
    EXPECT_EQ(fr->AnElTree->SectionText(11), QStringLiteral("Call Date/Time"));
    EXPECT_FALSE(fr->AnElTree->SectionVisible(12));
    EXPECT_TRUE(fr->AnElTree->SectionVisible(13));
}

TEST_F(BillingReconTest, AllServicesOfOneCountryAndTheTariffLevels)
{
    // Namibia with every service: Beta's one call on Supplier B.
    fr->cboSummary->setCurrentIndex(billingrecon::dlMSISDN);
    SelectService(-1);
    ASSERT_EQ(fr->frSelectInService->GetItems()->GetSelectedID(), -1);
    fr->cboCountry->setCurrentIndex(1);
    EXPECT_EQ(fr->CountryID(), 2);
    form->Execute();
    EXPECT_EQ(Rows({0, 9}), QStringList{"BET002|0.60"});

    // With rows in the grid a new level's columns wait for the next load.
    fr->cboSummary->setCurrentIndex(billingrecon::dlMasterTariff);
    EXPECT_TRUE(fr->AnElTree->SectionVisible(0));
    fr->cboCountry->setCurrentIndex(0);
    form->Execute();
    EXPECT_EQ(Rows({9}), QStringList{"13.75"});
    EXPECT_FALSE(fr->AnElTree->SectionVisible(0));
    EXPECT_FALSE(fr->AnElTree->SectionVisible(4));
}

TEST_F(BillingReconTest, TheEndDateFollowsAStartAfterIt)
{
    fr->dtpFrom->setDate(QDate(2027, 1, 10));
    EXPECT_EQ(fr->dtpTo->date(), QDate(2027, 1, 10));
    fr->dtpTo->setDate(QDate(2027, 1, 5));
    EXPECT_EQ(fr->dtpTo->date(), QDate(2027, 1, 10));
    fr->dtpTo->setDate(QDate(2027, 2, 1));
    EXPECT_EQ(fr->dtpTo->date(), QDate(2027, 2, 1));
}

} // namespace

namespace {

TEST_F(BillingReconTest, APickedLineSelectsItsServiceShortlyAfterThePickerCloses)
{
    Exec("insert into dbo.Line (LineID, ServiceID, LineNo, ActiveDate) values (505, 901, '0821115555', '2026-01-01T00:00:00.000')");
    fr->cboSummary->setCurrentIndex(billingrecon::dlDetailed);
    SelectService(SupplierA);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewLines>([](TfmViewLines& d) {
        d.rbBoth->click();
        d.cboSearchText->setEditText(QStringLiteral("08211155"));
        d.RefreshData();
        d.SetInboundServiceID(-1);
        d.RefreshData();
        ASSERT_TRUE(d.HasCurrentRow());
        d.Select();
    });
    fr->btnLineNo->click();
    EXPECT_EQ(fr->edtLineNo->text(), QStringLiteral("0821115555"));
    // The picker has answered; the service follows once the delay is over.
    EXPECT_EQ(fr->frSelectInService->GetItems()->GetSelectedID(), SupplierA);
    for (int i = 0; i < 50 && fr->frSelectInService->GetItems()->GetSelectedID() != SupplierB; ++i)
        QTest::qWait(TfrRptBillingRecon::LineServiceDelayMs / 5);
    EXPECT_EQ(fr->frSelectInService->GetItems()->GetSelectedID(), SupplierB);
}

} // namespace

namespace {

TEST_F(BillingReconTest, SaveToTextProposesResultsInTheDocumentsFolder)
{
    QTemporaryDir docs;
    orvotest::ScopedHook<std::function<QString()>> folder{TfrRptBillingRecon::SaveFolderHook, [&docs] { return docs.path(); }};
    SelectService(SupplierA);
    form->Execute();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& d) {
        EXPECT_EQ(d.GetFileName(), docs.filePath(QStringLiteral("Results.txt")));
        d.actWrite->trigger();
        d.actClose->trigger();
    });
    EXPECT_EQ(fr->btnSaveToText->toolButtonStyle(), Qt::ToolButtonIconOnly);
    fr->btnSaveToText->click();
    QFile file(docs.filePath(QStringLiteral("Results.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("\"AcctNo\",\"Acct Name\",\"MSISDN\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("\"ACM001\",\"Acme Mining\",\"0821110001\"")) << lines[1].toStdString();
}

} // namespace
