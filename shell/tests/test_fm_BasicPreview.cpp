/*
 * Drives the preview window through its own actions and widgets, against a small in-memory report
 * and a fake report form that only records what it is asked to do. The fixture's Show builds a
 * report of a given number of rows, attaches it, shows the window and generates the pages; the
 * tests then trigger actions and read back the viewer, the controls and the fake's records. Where
 * an action opens a dialog, a ModalResponder must be given its answer before the trigger.
 * Permissions come from a checker shared by the whole process, which the fixture replaces and puts
 * back around each test.
 */
#include "shell/preview/fm_BasicPreview.h"
#include "shell/base/un_SecureAction.h"
#include "platform/report/report_Preview.h"
#include "platform/report/report_Report.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QCheckBox>
#include <gtest/gtest.h>
#include <set>

namespace {

// A report form as the preview sees it.
class FakeReportOwner : public IPreviewReportOwner {
public:
    QString Title = QStringLiteral("Monthly Sales");
    QString FileName;
    bool ViaPdf = false;
    bool CSVAllowed = true;
    bool Customer = false;
    bool FailPrint = false;
    // Holds one entry per print attempt, including failed ones, while Printed holds only the runs
    // that got through.
    std::vector<bool> ViaPdfWhilePrinting;
    std::vector<std::pair<TReportDestination, bool>> Printed;
    int Emails = 0, Faxes = 0, Removed = 0;

    QString ReportTitle() const override { return Title; }
    QString GetFileName() const override { return FileName; }
    void SetFileName(const QString& v) override { FileName = v; }
    bool GetDoPrintToPrinterViaPDF() const override { return ViaPdf; }
    void SetDoPrintToPrinterViaPDF(bool v) override { ViaPdf = v; }
    bool AllowCSV() const override { return CSVAllowed; }
    // The text is fixed whatever the number of rows, so finding it in a saved file shows that the
    // file came from the report form and not from the previewed pages.
    void GetCSVTextStream(QIODevice& s) override { s.write("\"Name\"\r\n\"Row 1\"\r\n"); }
    bool IsCustomerReport() const override { return Customer; }
    void PrintTo(TReportDestination d, TReportFileFormat, bool simplex) override
    {
        // Recorded before the possible throw, so the state of the switch during a failing run is
        // kept as well.
        ViaPdfWhilePrinting.push_back(ViaPdf);
        if (FailPrint) throw rtl::Exception(QStringLiteral("printer jammed"));
        Printed.emplace_back(d, simplex);
    }
    void EmailReport() override { ++Emails; }
    void FaxReport() override { ++Faxes; }
    void RemoveFromBatcher() override { ++Removed; }
};

// Two detail rows of 100 mm fit a page: rows / 2 pages.
struct ExampleReport {
    // Declared before rpt, which is given a pointer to it: members are destroyed in reverse order,
    // so the data outlives the report.
    report::MemoryPipeline data{QStringList{QStringLiteral("Name")}};
    report::Report rpt;
    explicit ExampleReport(int rows)
    {
        for (int i = 1; i <= rows; ++i) data.AddRow({QStringLiteral("Row %1").arg(i)});
        rpt.SetPipeline(&data);
        rpt.Detail().height = 100;
        auto& t = rpt.Detail().Add<report::DataText>(QStringLiteral("txtName"));
        t.fieldName = QStringLiteral("Name");
        t.SetBounds(0, 0, 60, 5);
    }
};

class BasicPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everybody holds every permission unless a test says otherwise.
        SavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // The lambda looks into Refused at the time of each check, so a test can fill the set
        // after SetUp. It captures the fixture, which is why TearDown has to put the saved checker
        // back before the fixture goes away.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return !Refused.count(id); });
    }
    void TearDown() override { TSecureAction::GetSecureActionList()->SetPermissionCheck(SavedCheck); }
    TSecureActionList::TPermissionCheck SavedCheck;

    // Replaces Example, so a window from an earlier call has to be destroyed first: it is attached
    // to the report that is dropped here. The owner may be null, which previews a report that has
    // no report form behind it.
    std::unique_ptr<TfmBasicPreview> Show(int rows, FakeReportOwner* owner)
    {
        Example = std::make_unique<ExampleReport>(rows);
        auto f = std::make_unique<TfmBasicPreview>();
        f->AttachReport(&Example->rpt, owner, false);
        f->show();
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed generation
        // is reported here and the test goes on.
        EXPECT_TRUE(f->GenerateReport());
        return f;
    }
    std::set<int> Refused;
    // Fixture members outlive the local window in a test body, so the report and Owner are still
    // there while the window is being destroyed.
    std::unique_ptr<ExampleReport> Example;
    FakeReportOwner Owner;
};

struct NavState {
    bool first, prior, next, last;
};
// Compares all four buttons at once, in the order first, prior, next, last. On page 1 of 3 that is
// {false, false, true, true}, on page 2 all four are true.
void ExpectNav(TfmBasicPreview& f, NavState s)
{
    EXPECT_EQ(f.actNavFirst->isEnabled(), s.first);
    EXPECT_EQ(f.actNavPrior->isEnabled(), s.prior);
    EXPECT_EQ(f.actNavNext->isEnabled(), s.next);
    EXPECT_EQ(f.actNavLast->isEnabled(), s.last);
}

} // namespace

// Checks the same commands twice on one window: off while no report is attached, on once the pages
// exist. Close belongs to that group too.
TEST_F(BasicPreviewTest, OutputCommandsWaitForTheGeneratedReport)
{
    Example = std::make_unique<ExampleReport>(6);
    TfmBasicPreview f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Report Preview"));
    EXPECT_TRUE(f.tbtPrint->toolTip().startsWith(QStringLiteral("Print (")));
    EXPECT_EQ(f.tbtEmail->toolTip(), QStringLiteral("Email"));
    EXPECT_EQ(f.tbtFax->toolTip(), QStringLiteral("Fax (FAXMAKER)"));
    EXPECT_TRUE(f.chkPrintAsPDF->isChecked());
    EXPECT_TRUE(f.actZoomWidth->isChecked());
    EXPECT_EQ(f.FTimer->interval(), 2000);
    // The casts bring the secured actions down to plain QAction pointers, because a braced list in
    // a range-for must have a single element type.
    for (QAction* a : {f.actPrintPrint, static_cast<QAction*>(f.actPrintEmail), static_cast<QAction*>(f.actPrintFax),
                       static_cast<QAction*>(f.secaSaveAsText), f.actClose, f.actNavFirst, f.actNavLast})
        EXPECT_FALSE(TfmBasicPreview::ActionEnabled(a)) << a->objectName().toStdString();
    f.AttachReport(&Example->rpt, &Owner);
    ASSERT_TRUE(f.GenerateReport());
    // The navigation actions are left out here: the report opens on page 1, where First stays off
    // even after generating.
    for (QAction* a : {f.actPrintPrint, static_cast<QAction*>(f.actPrintEmail), static_cast<QAction*>(f.actPrintFax),
                       static_cast<QAction*>(f.secaSaveAsText), f.actClose})
        EXPECT_TRUE(TfmBasicPreview::ActionEnabled(a)) << a->objectName().toStdString();
}

// Six rows at two per page make three pages. Every way of moving has to leave the viewer, the page
// box and the four buttons agreeing with each other.
TEST_F(BasicPreviewTest, ThreePagesNavigateAndKeepTheBoxInStep)
{
    auto f = Show(6, &Owner);
    ASSERT_EQ(f->Document().PageCount(), 3);
    EXPECT_EQ(f->lblTotPages->text(), QStringLiteral("of 3"));
    EXPECT_EQ(f->UpDown->Max, 3);
    EXPECT_TRUE(f->varPageNo->isEnabled());
    EXPECT_TRUE(f->UpDown->isEnabled());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Report Preview - Monthly Sales"));
    ExpectNav(*f, {false, false, true, true});

    f->actNavNext->trigger();
    EXPECT_EQ(f->Viewer()->CurrentPage(), 2);
    EXPECT_EQ(f->varPageNo->text(), QStringLiteral("2"));
    ExpectNav(*f, {true, true, true, true});
    f->actNavLast->trigger();
    ExpectNav(*f, {true, true, false, false});
    EXPECT_EQ(f->varPageNo->text(), QStringLiteral("3"));
    f->actNavFirst->trigger();
    // Back at the start for the key sequence below, which visits pages 2, 3, 2 and 1.
    EXPECT_EQ(f->Viewer()->CurrentPage(), 1);

    // Ctrl+PageDown / Ctrl+End / Ctrl+Home / Ctrl+PageUp page through the report.
    QTest::keyClick(f.get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f->Viewer()->CurrentPage(), 2);
    QTest::keyClick(f.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f->Viewer()->CurrentPage(), 3);
    QTest::keyClick(f.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f->Viewer()->CurrentPage(), 2);
    QTest::keyClick(f.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f->Viewer()->CurrentPage(), 1);

    // Re-generating does not append the title twice.
    ASSERT_TRUE(f->GenerateReport());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Report Preview - Monthly Sales"));
}

// Two rows fill exactly one page, so there is nowhere to go and the box takes the button colour to
// look switched off.
TEST_F(BasicPreviewTest, OnePageLeavesBoxAndNavigationOff)
{
    auto f = Show(2, &Owner);
    ASSERT_EQ(f->Document().PageCount(), 1);
    EXPECT_FALSE(f->varPageNo->isEnabled());
    EXPECT_FALSE(f->UpDown->isEnabled());
    EXPECT_EQ(f->varPageNo->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    ExpectNav(*f, {false, false, false, false});
}

// Typing does not move the viewer at once: it starts FTimer, and the jump happens when the timer
// runs out. A rejected character must not start it.
TEST_F(BasicPreviewTest, PageBoxTakesDigitsAndJumpsAfterTheDelay)
{
    auto f = Show(6, &Owner);
    f->varPageNo->setFocus();
    f->varPageNo->selectAll();
    QTest::keyClicks(f->varPageNo, QStringLiteral("x"));
    EXPECT_EQ(f->varPageNo->text(), QStringLiteral("1"));   // the letter is dropped
    EXPECT_FALSE(f->FTimer->isActive());

    // Empties the box first, so that it ends up as 3 and not as a mix such as 13.
    QTest::keyClick(f->varPageNo, Qt::Key_Backspace);
    QTest::keyClicks(f->varPageNo, QStringLiteral("3"));
    EXPECT_EQ(f->varPageNo->text(), QStringLiteral("3"));
    ASSERT_TRUE(f->FTimer->isActive());
    EXPECT_EQ(f->Viewer()->CurrentPage(), 1);               // not yet
    // The timer interval is 2000 ms; the extra 300 ms allow for late delivery. qWait keeps the
    // event loop running, without which the timer could not fire.
    QTest::qWait(2300);
    EXPECT_FALSE(f->FTimer->isActive());
    EXPECT_EQ(f->Viewer()->CurrentPage(), 3);
    ExpectNav(*f, {true, true, false, false});

    // A number beyond the report goes to the last page.
    f->varPageNo->setText(QStringLiteral("9"));
    QTest::qWait(2300);
    EXPECT_EQ(f->Viewer()->CurrentPage(), 3);
    // The viewer was on page 3 before the 9 was entered, so it is the box falling back from 9 to 3
    // that shows the number was limited.
    EXPECT_EQ(f->varPageNo->text(), QStringLiteral("3"));
}

TEST_F(BasicPreviewTest, EmailFaxAndCSVFollowReportKindAndPermissions)
{
    // Each row differs from the plain report in one respect only, so a changed result points at
    // that one cause. The three flags at the end are the expected states: refusing 257 turns off
    // e-mail alone, 258 fax alone and 255 CSV alone.
    struct Case {
        const char* name;
        bool customer;
        bool csvAllowed;
        std::set<int> refused;
        bool email, fax, csv;
    };
    const Case cases[] = {
        {"plain report", false, true, {}, true, true, true},
        {"customer report", true, true, {}, false, true, true},
        {"no 257", false, true, {257}, false, true, true},
        {"no 258", false, true, {258}, true, false, true},
        {"no 255", false, true, {255}, true, true, false},
        {"report refuses CSV", false, false, {}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refused = c.refused;
        // A new owner per case starts the counters at zero. It is declared before the window so
        // that it is destroyed after it.
        FakeReportOwner owner;
        owner.Customer = c.customer;
        owner.CSVAllowed = c.csvAllowed;
        auto f = Show(6, &owner);
        EXPECT_EQ(TfmBasicPreview::ActionEnabled(f->actPrintEmail), c.email);
        EXPECT_EQ(TfmBasicPreview::ActionEnabled(f->actPrintFax), c.fax);
        EXPECT_EQ(TfmBasicPreview::ActionEnabled(f->secaSaveAsCSV), c.csv);
        // Both are triggered whatever their state: a command that is off must also do nothing,
        // leaving its counter at 0.
        f->actPrintEmail->trigger();
        f->actPrintFax->trigger();
        EXPECT_EQ(owner.Emails, c.email ? 1 : 0);
        EXPECT_EQ(owner.Faxes, c.fax ? 1 : 0);
    }
}

// The check box decides the owner's PDF switch for the length of one print. Here the switch is
// false before, true inside PrintTo and false again afterwards. Two rows give one page, which is
// what asks for simplex.
TEST_F(BasicPreviewTest, PrintSetsPdfSwitchOnlyForTheRunAndPrintsOnePageSimplex)
{
    auto f = Show(2, &Owner);
    Owner.ViaPdf = false;
    f->chkPrintAsPDF->setChecked(true);
    f->actPrintPrint->trigger();
    ASSERT_EQ(Owner.Printed.size(), 1u);
    EXPECT_EQ(Owner.Printed[0].first, TReportDestination::rdPrinter);
    EXPECT_TRUE(Owner.Printed[0].second);   // one page: simplex
    EXPECT_TRUE(Owner.ViaPdfWhilePrinting[0]);
    EXPECT_FALSE(Owner.ViaPdf);

    // A failed print is the user's error message; the switch is back as it was.
    Owner.FailPrint = true;
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("printer jammed"), ui::ModalResult::mrOk);
        f->actPrintPrint->trigger();
        // One message box and no escaping exception: the window catches the error from PrintTo and
        // shows its text to the user.
        ASSERT_EQ(modal.Asked().size(), 1u);
        EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtError);
    }
    EXPECT_FALSE(Owner.ViaPdf);              // restored on failure too
}

// Covers the suggested name, the added extension, overwriting an existing file and putting the
// dialog settings back.
TEST_F(BasicPreviewTest, SaveAsCSVWritesTheReportsCSVAndRestoresTheDialog)
{
    QTemporaryDir dir;
    Owner.FileName = dir.filePath(QStringLiteral("sales.pdf"));
    QFile old(dir.filePath(QStringLiteral("sales.csv")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These 45 bytes are more than the 17 of the new content, so a save that did not truncate the
    // file would leave an old tail and fail the comparison below.
    old.write("old content that is longer than the new one\r\n");
    old.close();
    auto f = Show(6, &Owner);
    // A copy of the settings, taken before the CSV save puts its own filter and extension into the
    // shared dialog.
    const TPreviewSaveDialog before = f->dlgSave;
    {
        uitest::ModalResponder modal;
        // The answer has no extension; the file read back below is sales.csv, so the save has to
        // add it.
        modal.ExpectFile(dir.filePath(QStringLiteral("sales")));
        f->secaSaveAsCSV->trigger();
        ASSERT_EQ(modal.Asked().size(), 1u);
        EXPECT_EQ(modal.Asked()[0].File.Filter, QStringLiteral("CSV files (*.csv);;All Files (*.*)"));
        // The suggestion is the report's own file name with the extension swapped, sales.pdf
        // becoming sales.csv in the same folder.
        EXPECT_EQ(modal.Asked()[0].File.Dir, dir.filePath(QStringLiteral("sales.csv")));
    }
    QFile csv(dir.filePath(QStringLiteral("sales.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("\"Name\"\r\n\"Row 1\"\r\n"));
    EXPECT_EQ(f->dlgSave.DefaultExt, before.DefaultExt);
    EXPECT_EQ(f->dlgSave.Filter, before.Filter);
}

// For these formats the window writes nothing itself: it stores the chosen name in the owner and
// calls PrintTo. The fake creates no file, so the checks read its records and not the disk.
TEST_F(BasicPreviewTest, ExcelAndTextOutputsGoThroughTheReportForm)
{
    QTemporaryDir dir;
    Owner.FileName = QStringLiteral("/elsewhere/sales.pdf");
    auto f = Show(6, &Owner);
    const TPreviewSaveDialog before = f->dlgSave;
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(dir.filePath(QStringLiteral("out.xlsx")));
        f->secaSaveAsExcelData->trigger();
        EXPECT_EQ(modal.Asked()[0].File.Filter, QStringLiteral("Excell files (*.xlsx)"));
        EXPECT_TRUE(modal.Asked()[0].File.Dir.endsWith(QStringLiteral("/sales.xlsx")));
    }
    // A typed extension is kept as it is, while the plain "out" further down becomes out.txt.
    EXPECT_EQ(Owner.FileName, dir.filePath(QStringLiteral("out.xlsx")));
    EXPECT_EQ(f->dlgSave, before);   // ready for the next archive save
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(dir.filePath(QStringLiteral("out")));
        f->secaSaveAsText->trigger();
    }
    EXPECT_EQ(Owner.FileName, dir.filePath(QStringLiteral("out.txt")));
    // The Excel run is entry 0 and the text run entry 1. The size is asserted first because the
    // next line indexes into the list.
    ASSERT_EQ(Owner.Printed.size(), 2u);
    EXPECT_EQ(Owner.Printed[1].first, TReportDestination::rdFile);
}

// Without a report form the preview writes the archive itself. A second window that had no report
// attached then gets its three pages from that file alone.
TEST_F(BasicPreviewTest, ArchiveSaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    auto f = Show(6, nullptr);
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(dir.filePath(QStringLiteral("kept")));
        f->actFileSave->trigger();
    }
    // The extension is added in capitals, which matters on file systems that tell upper and lower
    // case apart.
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kept.RAF"))));
    TfmBasicPreview g;
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(dir.filePath(QStringLiteral("kept.RAF")));
        EXPECT_TRUE(g.ExecuteOpenDialog());
    }
    EXPECT_EQ(g.Document().PageCount(), 3);
    EXPECT_EQ(g.lblTotPages->text(), QStringLiteral("of 3"));
}

// The counterpart of the round trip above: with a report form attached the same action goes
// through PrintTo with the archive destination, after the chosen name has replaced the owner's old
// one.
TEST_F(BasicPreviewTest, ArchiveSaveOfAReportFormGoesToTheChosenName)
{
    QTemporaryDir dir;
    Owner.FileName = QStringLiteral("/elsewhere/sales.pdf");
    auto f = Show(6, &Owner);
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(dir.filePath(QStringLiteral("kept")));
        f->actFileSave->trigger();
    }
    ASSERT_EQ(Owner.Printed.size(), 1u);
    EXPECT_EQ(Owner.Printed[0].first, TReportDestination::rdArchive);
    EXPECT_EQ(Owner.FileName, dir.filePath(QStringLiteral("kept.RAF")));
}

// Zooming in moves from 20 to 30. The same step of ten taken down from 25 would reach 15, so the
// result has to be held at 20.
TEST_F(BasicPreviewTest, ZoomOutStopsAtTwenty)
{
    auto f = Show(2, &Owner);
    f->SetZoomPercentage(25);
    f->actZoomOut->trigger();
    EXPECT_EQ(f->Viewer()->ZoomPercent(), 20);
    f->actZoomIn->trigger();
    EXPECT_EQ(f->Viewer()->ZoomPercent(), 30);
}

// Registration changes what CreatePreviewForm builds for the whole process, so it has to be undone
// here or later tests would get the wrong class. The first check is non-fatal, so the finalizing
// call is reached even when it fails.
TEST_F(BasicPreviewTest, RegistrationMakesEveryPreviewABasicPreview)
{
    InitializeBasicPreviewUnit();
    std::unique_ptr<TfmCustomPreview> p(CreatePreviewForm());
    EXPECT_NE(dynamic_cast<TfmBasicPreview*>(p.get()), nullptr);
    FinalizeBasicPreviewUnit();
    std::unique_ptr<TfmCustomPreview> q(CreatePreviewForm());
    EXPECT_EQ(dynamic_cast<TfmBasicPreview*>(q.get()), nullptr);
}

// The window was shown with show() and not run as a dialog, so closing it has to tell the report
// form. The fake merely counts that call.
TEST_F(BasicPreviewTest, ClosingANonModalPreviewReleasesItThroughTheReportForm)
{
    auto f = Show(2, &Owner);
    f->actClose->trigger();
    EXPECT_EQ(Owner.Removed, 1);
}

// Pins down names, parents, order and geometry of the controls, none of which needs a report.
TEST_F(BasicPreviewTest, BarsKeepTheirNamedControlsAboveTheViewerAndTabThroughThePageBox)
{
    TfmBasicPreview f;
    const struct {
        const char* Bar;
        const char* Button;
        QAction* Action;
    } buttons[] = {
        {"tbNav", "tbtFirst", f.actNavFirst},       {"tbNav", "tbtPrior", f.actNavPrior},
        {"tbNav", "tbtNext", f.actNavNext},         {"tbNav", "tbtLast", f.actNavLast},
        {"tbPrint", "tbtPrint", f.actPrintPrint},   {"tbPrint", "tbtEmail", f.actPrintEmail},
        {"tbPrint", "tbtFax", f.actPrintFax},       {"tbPrint", "tbtTextFile", f.secaSaveAsText},
        {"tbPrint", "tbtPrintToCSV", f.secaSaveAsCSV}, {"tbPrint", "tbtSaveAsExcel", f.secaSaveAsExcelData},
        {"tbPrint", "tbtSaveToFile", f.secaSaveAs}, {"tbFile", "tbtLoad", f.actFileLoad},
        {"tbFile", "tbtSave", f.actFileSave},       {"tbOther", "tbtClose", f.actClose},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Button);
        auto* button = f.findChild<QToolButton*>(QLatin1String(b.Button));
        // Fatal, because the lines below dereference the button.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->defaultAction(), b.Action);
        EXPECT_EQ(button->parentWidget()->objectName(), QLatin1String(b.Bar));
        // Two levels up: the button sits on its named bar, and the bar sits on ControlBar.
        EXPECT_EQ(button->parentWidget()->parentWidget(), f.ControlBar);
        EXPECT_EQ(button->maximumSize(), QSize(27, 26));
    }
    EXPECT_EQ(f.tbtSaveToFile->menu(), f.pumFileSaveAsType);
    EXPECT_EQ(f.pumFileSaveAsType->actions(),
              (QList<QAction*>{f.secaSaveAsText, f.secaSaveAsCSV, f.secaSaveAsExcelData}));

    const struct {
        QWidget* Control;
        const char* Name;
        const char* Text;
    } named[] = {{f.lblPageNo, "lblPageNo", "&Page No:"}, {f.varPageNo, "varPageNo", "1"},
                 {f.lblTotPages, "lblTotPages", "Total Pages:"}, {f.chkPrintAsPDF, "chkPrintAsPDF", "Print as PDF?"}};
    for (const auto& n : named) {
        EXPECT_EQ(n.Control->objectName(), QLatin1String(n.Name));
        // Labels, line edits and check boxes share no base class with a text() method, but each
        // has a Qt property called text, so one loop can read them all.
        EXPECT_EQ(n.Control->property("text").toString(), QLatin1String(n.Text)) << n.Name;
        EXPECT_EQ(n.Control->parentWidget(), f.pnlTop) << n.Name;
    }
    EXPECT_EQ(f.UpDown->objectName(), "UpDown");
    // The buddy is what lets the & in "&Page No:" work: the label's shortcut moves the focus to
    // the page box.
    EXPECT_EQ(f.lblPageNo->buddy(), f.varPageNo);
    EXPECT_EQ(f.varPageNo->maximumWidth(), 50);

    // Tab goes from the page box through the up-down's arrows to the PDF switch.
    const QList<QToolButton*> arrows = f.UpDown->findChildren<QToolButton*>();
    // Fatal, because both arrows are used by index from here on: 0 is down, 1 is up.
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_EQ(arrows[0]->arrowType(), Qt::DownArrow);
    EXPECT_EQ(arrows[1]->arrowType(), Qt::UpArrow);
    QList<QWidget*> chain;
    // Qt's focus chain is a ring through all widgets of the window, including those Tab skips. The
    // loop therefore keeps only tab stops inside pnlTop, and ends after three of them or on coming
    // round to the page box.
    for (QWidget* n = f.varPageNo->nextInFocusChain(); n != f.varPageNo && chain.size() < 3; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && f.pnlTop->isAncestorOf(n))
            chain << n;
    EXPECT_EQ(chain, (QList<QWidget*>{arrows[0], arrows[1], f.chkPrintAsPDF}));
    arrows[1]->click();
    EXPECT_EQ(f.UpDown->GetPosition(), 2) << "the up arrow steps the page box";

    // Top to bottom: the tool bars, the page box, the viewer, the status bar.
    f.resize(800, 600);
    // The layouts have to be applied before positions mean anything, and showing the window at a
    // fixed size does that.
    f.show();
    // The widgets have different parents, so their own y() values cannot be compared; mapTo turns
    // each into window coordinates.
    const auto top = [&f](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
    EXPECT_LT(top(f.ControlBar), top(f.pnlTop));
    EXPECT_LT(top(f.pnlTop), top(f.Viewer()));
    EXPECT_LT(top(f.Viewer()), top(f.StatusBar));
    EXPECT_GT(f.Viewer()->height(), 300) << "the viewer takes the room the bars leave";
}
