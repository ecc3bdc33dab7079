// The report module lists the filled entries the user may run, shows the
// chosen entry's form, and runs it on the batcher its destination names.
#include "report_test.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/fm_ReportModule.h"
#include "reporting/params/fm_RPTParams.h"
#include "shell/base/un_SecureAction.h"
#include "shell/preview/fm_CustomPreview.h"
#include "shell/trees/un_DataTree.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/PeopleFixture.h"
#include "testing/ScopedHook.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

namespace modtest {
namespace {

// The run function throws this text and the test of the refusal compares against it, so both use
// the one constant.
const QString kRefusal = QStringLiteral("Please specify an account code.");

// A parameter form whose "rows" stand for the value the run needs.
class TfmModuleFixtureForm : public TfmRPTBasic {
public:
    explicit TfmModuleFixtureForm(QWidget* AOwner = nullptr) : TfmRPTBasic(AOwner) {}
    // The -1 means not filled in, and the run function refuses it. Any other number becomes the
    // row count of the fixture report.
    int Rows = -1;
};

// Sets up a catalogue of three filled entries, a current user and empty permission tables. A test
// grants the rights it needs and then makes the module, which lists entries by both: an entry must
// be filled and its right must be held.
class ReportModuleTest : public rpttest::ReportTest {
protected:
    void SetUp() override
    {
        rpttest::ReportTest::SetUp();
        // The catalogue is static and outlives a test, so it is emptied here and again in
        // TearDown; otherwise the fills would leak into other suites.
        TReportCatalogue::Clear();
        // The rows that link groups to permissions and contacts go before the groups and
        // permissions they refer to.
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupViewPermission"));
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupContactControlContact"));
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupContactControl"));
        Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermission"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermission (ViewPermissionID, Description) values "
                                    "(57, 'Commissions'), (87, 'Agent commission'), (103, 'Statistics'), (279, 'Rights')"));
        orvotest::PeopleFixture(Db()).AddGroup(QStringLiteral("Reports"), 1, {smtptest::SenderContactID});
        // The check comes before Add, so a refused run leaves no report in the batcher.
        const auto run = [](TfmModuleFixtureForm& f, TOrvoCustomBatcher& b) {
            if (f.Rows == -1)
                throw EOrvoException(kRefusal);
            b.Reports().Add<rpttest::TrptFixture>()->Dm().Rows = f.Rows;
        };
        TReportCatalogue::Fill(QStringLiteral("actRptCommissions"), CatalogueFill<TfmModuleFixtureForm>(run));
        TReportCatalogue::Fill(QStringLiteral("actRptAgentCommissionSummary"), CatalogueFill<TfmModuleFixtureForm>(run));
        // An empty fill lists the entry but gives it neither a form nor a run function.
        TReportCatalogue::Fill(QStringLiteral("actRptViewStatistics"), {});
    }
    void TearDown() override
    {
        TReportCatalogue::Clear();
        rpttest::ReportTest::TearDown();
    }
    // Rights add up: a second call leaves those of the first in place. The refresh comes after the
    // inserts, as it reloads the rights from the table, and a module that is already open follows
    // it.
    void Grant(std::initializer_list<int> Ids)
    {
        for (int id : Ids)
            Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (1, :p)"), {id});
        UGViewPerm().RefreshViewPermissions();
    }
    std::unique_ptr<TfmReportModule> NewModule()
    {
        std::unique_ptr<TfmReportModule> m(TfmBasic::Create<TfmReportModule>());
        m->show();
        return m;
    }
    // As a member the hook is in place before SetUp runs and is undone when the fixture is
    // destroyed. It makes the mail sender's contact the current user, the same contact that SetUp
    // puts in the group.
    orvotest::ScopedHook<decltype(TdmUserGroupPermissions::CurrentUserIDProvider)> FUser{
        TdmUserGroupPermissions::CurrentUserIDProvider, [] { return smtptest::SenderContactID; }};
};

TEST_F(ReportModuleTest, AUserWithoutAnEntrysRightDoesNotSeeItAndAnEmptiedFolderStays)
{
    Grant({57, 103});
    auto m = NewModule();
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Report Module"));
    EXPECT_EQ(m->FindItem(QStringLiteral("Agent Commission Summary")), nullptr) << "87 is not held";
    EXPECT_NE(m->FindItem(QStringLiteral("Commissions")), nullptr);
    EXPECT_EQ(m->FindItem(QStringLiteral("Billing Totals Report")), nullptr) << "no library filled it";
    for (const char* folder : {"Financial", "Miscellaneous", "Stock Control", "Usage"})
        EXPECT_NE(m->FindItem(QString::fromLatin1(folder)), nullptr) << folder;
    // Nothing under this folder was filled, yet the folder itself stays in the tree with no
    // children.
    EXPECT_EQ(m->FindItem(QStringLiteral("Stock Control"))->GetChildList().Count(), 0);

    // A reload that grants 87 lists the entry.
    Grant({87});
    // The lookup is on the module opened before the grant, so its tree must have been rebuilt in
    // place.
    EXPECT_NE(m->FindItem(QStringLiteral("Agent Commission Summary")), nullptr);
}

TEST_F(ReportModuleTest, ChoosingAnEntryShowsItsNoteFormAccessRightsAndEnablesGo)
{
    Grant({57, 103, 279});
    auto m = NewModule();
    EXPECT_EQ(m->actGo->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(m->actGo->GetHint(), QStringLiteral("Generate report"));
    EXPECT_EQ(m->cbxReportDestination->currentText(), QStringLiteral("Preview as PDF"));
    EXPECT_EQ(m->pcMain->tabText(0), QStringLiteral("Report &Properties"));
    EXPECT_EQ(m->pcMain->tabText(1), QStringLiteral("Sample &Image"));

    // A folder can be selected but not run: Go is disabled and the label takes the place of a
    // form.
    ASSERT_TRUE(m->SelectItem(QStringLiteral("Financial")));
    EXPECT_FALSE(m->actGo->isEnabled());
    EXPECT_EQ(m->edtAccessRights->text(), QStringLiteral("Financial:"));
    EXPECT_EQ(m->lblNoProperties->text(), QStringLiteral("<No Properties To Display>"));
    // isHidden() asks for the widget's own flag, so the answer does not depend on whether its tab
    // page or window is showing.
    EXPECT_FALSE(m->lblNoProperties->isHidden());

    ASSERT_TRUE(m->SelectItem(QStringLiteral("Commissions")));
    EXPECT_TRUE(m->actGo->isEnabled());
    EXPECT_EQ(m->memoNote->toPlainText(), QStringLiteral("Displays commissions for all users."));
    EXPECT_EQ(m->edtAccessRights->text(), QStringLiteral("Commissions: "));
    // The cast shows that the form is of the type given to CatalogueFill, and the next check that
    // it was placed on the properties page.
    ASSERT_NE(dynamic_cast<TfmModuleFixtureForm*>(m->CurrentForm()), nullptr);
    EXPECT_EQ(m->CurrentForm()->parentWidget(), m->tsProperties);
    EXPECT_TRUE(m->lblNoProperties->isHidden());
    EXPECT_EQ(m->imgSample->text(), QStringLiteral("<No Image To Display>"));

    // Another entry frees the form.
    QPointer<TfmBasic> form = m->CurrentForm();
    ASSERT_TRUE(m->SelectItem(QStringLiteral("View Statistics")));
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(m->CurrentForm(), nullptr);
    EXPECT_FALSE(m->lblNoProperties->isHidden());
    EXPECT_TRUE(m->actGo->isEnabled());
    m->actGoExecute();
    EXPECT_TRUE(Opened.isEmpty()) << "the statistics entry queues nothing";

    // The pop-up item shows the access rights.
    EXPECT_TRUE(m->gbAccessRights->isHidden());
    // The action is a toggle: the first trigger shows the box and the second hides it again.
    m->secaShowAccessRights->trigger();
    EXPECT_FALSE(m->gbAccessRights->isHidden());
    m->secaShowAccessRights->trigger();
    EXPECT_TRUE(m->gbAccessRights->isHidden());
}

TEST_F(ReportModuleTest, GoRefusesBeforeQueuingThenPreviewsAsPdf)
{
    Grant({57});
    auto m = NewModule();
    ASSERT_TRUE(m->SelectItem(QStringLiteral("Commissions")));
    // The form still has its Rows of -1, so the run function throws and the error reaches the
    // caller of actGoExecute.
    EXPECT_EQ(orvotest::ErrorOf([&] { m->actGoExecute(); }), kRefusal);
    // The batcher may not exist yet after a refusal. Null and empty are both accepted, since
    // neither holds a queued report.
    EXPECT_TRUE(m->ScreenBatcher() == nullptr || m->ScreenBatcher()->Reports().Count() == 0);

    // The cast needs no check because SetUp filled this entry with that form type. With 3 rows the
    // same form now passes.
    static_cast<TfmModuleFixtureForm*>(m->CurrentForm())->Rows = 3;
    m->actGoExecute();
    EXPECT_EQ(Opened.size(), 1);
    ASSERT_NE(m->ScreenBatcher(), nullptr);
    EXPECT_EQ(m->ScreenBatcher()->Reports().Count(), 0) << "a previewed PDF leaves the batcher";
}

TEST_F(ReportModuleTest, PreviewWindowKeepsOneWindowPerRunUntilItIsClosed)
{
    Grant({57});
    auto m = NewModule();
    ASSERT_TRUE(m->SelectItem(QStringLiteral("Commissions")));
    // Index 1 is the preview window. Runs then go to PreviewBatcher and open no file, unlike the
    // PDF preview the module starts with.
    m->cbxReportDestination->setCurrentIndex(1);
    static_cast<TfmModuleFixtureForm*>(m->CurrentForm())->Rows = 2;
    m->actGoExecute();
    // The second run goes to the same batcher while the first report is still in it, and must not
    // open another window for that report.
    m->actGoExecute();
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_NE(m->PreviewBatcher(), nullptr);
    // The list belongs to the module's batcher, so this reference must not be used after the
    // module is reset below.
    TOrvoReportList& reports = m->PreviewBatcher()->Reports();
    ASSERT_EQ(reports.Count(), 2);
    std::vector<QPointer<TfmCustomPreview>> previews;
    for (int i = 0; i < reports.Count(); ++i) {
        // A preview is a child of its report, which is how the test finds the window of each run.
        const auto found = reports.GetReport(i)->findChildren<TfmCustomPreview*>();
        ASSERT_EQ(found.size(), 1) << "one window per run, none again for an earlier run";
        previews.emplace_back(found.first());
    }

    previews[0]->close();
    // Closing leaves the deletion to a posted event. No event loop runs in the test, so the
    // pending deletions are carried out by hand before the count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reports.Count(), 1);
    EXPECT_TRUE(previews[0].isNull());
    EXPECT_FALSE(previews[1].isNull());

    // Closing the module takes the rest with it.
    m.reset();
    // The second preview was never closed, so it has to go with the module that holds its report.
    // Deletions still pending are again carried out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(previews[1].isNull());
}

} // namespace
} // namespace modtest
