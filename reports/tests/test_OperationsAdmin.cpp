// The operations admin panel through its real widgets: its start state, the
// tariff columns in slot order as tariffs are picked, "Go" refused until
// one is, the office totals and network rows, an empty month, and the
// saved file against a golden file.
#include "StockReportFixture.h"
#include "reports/opsadmin/fm_OperationsAdminReport.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/base/un_SecureAction.h"
#include "reports/stock/un_StockReportText.h"
#include "reports/un_ReportsInit.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace stocktest;

namespace {

// Seeds December 2026 with line movements for two offices and opens the panel on it. The expected
// counts in the tests follow from these rows, so a change to the seed data shifts them.
class OperationsAdminTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (9200, 'Outbound', 0)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (5100, 'Cellular', 9200, 31, 1), "
             "(5200, 'Fixed', 9200, 31, 1)");
        // The default service must be stored before the form is created at the end of SetUp,
        // because the start-state test reads the preselected service without any further step.
        SetSetting(QStringLiteral("DefaultOutBoundServiceID"), QStringLiteral("5100"));
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo) values (701, 1, '0821000001'), (702, 1, '0821000002'), "
             "(703, 1, '0821000003')");
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, DisconDate) values (801, 34, 5100, null), "
             "(802, 41, 5100, null), (803, 34, 5100, '2026-12-15')");
        Exec("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, LineID) values (801, '2026-12-03', null, 701), "
             "(803, '2026-01-01', '2026-12-15', 702), (802, '2026-12-10', null, 703)");
        Exec("insert into dbo.LineRenewal (LineID, RenewalDate) values (701, '2026-12-20')");
        Exec("insert into dbo.TariffType (tariffTypeID, description, IsActive) values (91, 'Anytime 100', 1), (92, 'Talk 50', 1)");
        Exec("insert into dbo.LineTariffType (LineID, TariffTypeID, ActiveDate) values (701, 91, '2026-12-03'), (703, 92, '2026-12-10')");
        Form.reset(TfmBasic::Create<TfmOperationsAdminReport>());
    }
    void TearDown() override
    {
        // GoogleTest destroys the fixture object only after TearDown has returned, so the form is
        // released by hand while what the base fixture set up still exists.
        Form.reset();
        StockReportTest::TearDown();
    }
    void Pick(int Slot, int ID, const char* Text)
    {
        uitest::ModalResponder modal;
        modal.ExpectPick<TfmViewTariffTypes>(QStringLiteral("TariffTypeID"), ID);
        Form->edtTariff[Slot]->ButtonClick();
        EXPECT_EQ(Form->edtTariff[Slot]->Edit()->text(), QString::fromLatin1(Text)) << "the picked tariff type is shown";
    }
    QStringList Headings() const
    {
        QStringList out;
        for (int c = 0; c < Form->lvOperations->columnCount(); ++c)
            out << Form->lvOperations->headerItem()->text(c);
        return out;
    }
    QList<QStringList> Rows() const
    {
        QList<QStringList> out;
        for (int r = 0; r < Form->lvOperations->topLevelItemCount(); ++r) {
            QStringList row;
            for (int c = 0; c < Form->lvOperations->columnCount(); ++c)
                row << Form->lvOperations->topLevelItem(r)->text(c);
            // Trailing empty cells are cut so that the expected rows stay short. A cell holding
            // one space is not empty and survives: the spacer row after an office compares as {"
            // "}, whatever the number of tariff columns.
            while (!row.isEmpty() && row.back().isEmpty())
                row.removeLast();
            out << row;
        }
        return out;
    }
    std::unique_ptr<TfmOperationsAdminReport> Form;
};

const QStringList Fixed{"Office", "Service", "Activations", "Churned Sims", "Renewals", "Disconnections"};

} // namespace

TEST_F(OperationsAdminTest, StartsOnTheServersMonthWithTheDefaultServiceAndNoTariff)
{
    EXPECT_EQ(Form->cboMonth->currentText(), QStringLiteral("December"));
    EXPECT_EQ(Form->cboYear->itemText(0), QStringLiteral("1998"));
    EXPECT_EQ(Form->cboYear->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(Form->GetStartDate(), rtl::EncodeDate(2026, 12, 1));
    EXPECT_EQ(Form->cboService->currentText(), QStringLiteral("Cellular"));
    EXPECT_EQ(Form->OutServiceID(), 5100);
    EXPECT_EQ(Headings(), Fixed);
    Form->cboMonth->setCurrentIndex(2);
    EXPECT_EQ(Form->GetStartDate(), rtl::EncodeDate(2026, 3, 1));
}

TEST_F(OperationsAdminTest, TariffColumnsFollowTheSlotsAndGoWaitsForOne)
{
    // December has data for this service, and the same month gives seven rows once a tariff is
    // picked, so an empty list here shows the refusal and not a lack of data.
    Form->Execute();
    EXPECT_EQ(Form->lvOperations->topLevelItemCount(), 0) << "no tariff picked: Go leaves the list";
    // Slot 3 is filled before slot 0, so an order by time of picking would put Anytime 100 first.
    // The headings must come out by slot, and the unused slots 1 and 2 add no column.
    Pick(3, 91, "Anytime 100");
    EXPECT_EQ(Headings(), (Fixed + QStringList{"Anytime 100"}));
    Pick(0, 92, "Talk 50");
    EXPECT_EQ(Headings(), (Fixed + QStringList{"Talk 50", "Anytime 100"}));
    EXPECT_EQ(Form->GetTariffColumnCount(), 2);
    // Both slots now hold type 91. Columns belong to slots, not to tariff types, so the duplicate
    // keeps its own column and the count stays 2.
    Pick(0, 91, "Anytime 100");
    EXPECT_EQ(Headings(), (Fixed + QStringList{"Anytime 100", "Anytime 100"})) << "a new pick renames its own column";
    EXPECT_EQ(Form->GetTariffColumnCount(), 2);
}

TEST_F(OperationsAdminTest, GoListsEachOfficeWithItsTotalThenTheNetwork)
{
    Pick(3, 91, "Anytime 100");
    Pick(0, 92, "Talk 50");
    Form->Execute();
    const QList<QStringList> expected{
        {"Harbour", "Cellular", "1", "0", "0", "0", "1", "0"},
        {"Total", " ", "1", "0", "0", "0", "1", "0"},
        {" "},
        {"Letter office", "Cellular", "1", "1", "1", "1", "0", "1"},
        {"Total", " ", "1", "1", "1", "1", "0", "1"},
        {" "},
        {"Network Totals", "Cellular", "2", "1", "1", "1", "1", "1"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(Form->lvOperations->topLevelItem(1)->font(0).bold());
    EXPECT_EQ(Form->lvOperations->topLevelItem(6)->foreground(0).color(), QColor(Qt::red));
    EXPECT_FALSE(Form->lvOperations->topLevelItem(0)->font(0).bold());

    // In March contract 803 is running, but nothing was activated, renewed or disconnected. The
    // second run must also drop the seven December rows.
    Form->cboMonth->setCurrentIndex(2);
    Form->Execute();
    EXPECT_EQ(Form->lvOperations->topLevelItemCount(), 0) << "a month without data: no office and no network rows";
}

TEST_F(OperationsAdminTest, SaveToFileWritesTheListQuoted)
{
    Pick(2, 91, "Anytime 100");
    Form->Execute();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("operations.csv"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& form) {
        EXPECT_EQ(form.GetFileName(), ProposedListFile(QString()));
        EXPECT_EQ(form.GetDefaultExt(), QStringLiteral("csv"));
        form.SetFileName(path);
        form.actWrite->trigger();
        form.actClose->trigger();
    });
    Form->actSaveToFile->Execute();
    // A run with this variable set stores the fresh output as the golden file. QFile::copy does
    // not overwrite, so an existing golden file must be deleted first to be renewed.
    if (qEnvironmentVariableIsSet("ORVO_WRITE_GOLDEN"))
        QFile::copy(path, GoldenPath(QStringLiteral("operations_admin.csv")));
    EXPECT_EQ(rpttest::ReadAll(path).toStdString(), Golden(QStringLiteral("operations_admin.csv")).toStdString());
}

// "Go!" of the report module's entry runs the form itself and queues nothing.
TEST_F(OperationsAdminTest, TheModulesEntryRunsTheFormAndQueuesNothing)
{
    // The catalogue is shared by the process: entries must be registered before Find, and Clear at
    // the end empties it again.
    RegisterReportModuleEntries();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptOperationsAdmin"));
    ASSERT_NE(fill, nullptr);
    std::unique_ptr<TfmBasic> made(fill->MakeForm(nullptr));
    ASSERT_NE(dynamic_cast<TfmOperationsAdminReport*>(made.get()), nullptr);
    // Ownership moves from made to Form, which destroys the form built in SetUp. This must happen
    // before Pick, since Pick and Rows work on the Form member. The dynamic_cast above has already
    // confirmed the type.
    Form.reset(static_cast<TfmOperationsAdminReport*>(made.release()));
    Pick(0, 91, "Anytime 100");
    TOrvoScreenBatcher batcher(true);
    fill->Run(Form.get(), batcher);
    EXPECT_EQ(batcher.Reports().Count(), 0);
    ASSERT_EQ(Form->lvOperations->topLevelItemCount(), 7);
    EXPECT_EQ(Rows().last(), (QStringList{"Network Totals", "Cellular", "2", "1", "1", "1", "1"}));
    TReportCatalogue::Clear();
}
