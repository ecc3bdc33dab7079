// A statement sent from the customer report console to the "Preview Window"
// in the main window: a child window "Report Preview - Statement Of Account"
// opens with its tool bars and shows the statement's page, and closing it
// takes the window and its report away.
#include "billing_documents/tests/InvoiceFixture.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "reports/custconsole/fm_CustOrCustGroupReports.h"
#include "reports/custconsole/un_CustConsoleInit.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "shell/preview/fm_BasicPreview.h"
#include "shell/startup/fm_Main.h"
#include "testing/ui/UserPress.h"
#include "platform/report/report_Preview.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace {

class StatementPreviewWindow : public invtest::InvoiceTest {
protected:
    void SetUp() override
    {
        invtest::InvoiceTest::SetUp();
        RegisterCustConsoleHooks();
        // As at program start: every preview is the program's preview window.
        InitializeBasicPreviewUnit();
    }
    void TearDown() override
    {
        FinalizeBasicPreviewUnit();
        TfmMain::UnregisterFormClass(TfmCustomerServices::OtherReportsClass);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        invtest::InvoiceTest::TearDown();
    }
    static void Choose(QComboBox& Combo, int ID)
    {
        const int index = Combo.findData(ID);
        ASSERT_GE(index, 0) << ID;
        Combo.setCurrentIndex(index);
    }
};

TEST_F(StatementPreviewWindow, ShowsTheStatementsPageUnderItsToolBars)
{
    auto main = std::make_unique<TfmMain>();
    main->resize(1200, 900);
    main->show();
    auto* console = qobject_cast<TfmCustOrCustGroupReports*>(main->ShowForm(TfmCustomerServices::OtherReportsClass));
    ASSERT_NE(console, nullptr);
    console->setProperty(TfmCustomerServices::CustIDProperty, 34);
    Choose(*console->cboReportType, 3);
    Choose(*console->cboReportOption, ReportOption::Screen);
    ASSERT_TRUE(console->cbxReportDestination->isVisible());
    console->cbxReportDestination->setCurrentIndex(console->cbxReportDestination->findText(QStringLiteral("Preview Window")));
    ASSERT_TRUE(uitest::Press(*console, QStringLiteral("Go")));
    QCoreApplication::processEvents();

    QMdiSubWindow* window = nullptr;
    for (QMdiSubWindow* sub : main->findChild<QMdiArea*>()->subWindowList())
        if (sub->windowTitle() == QLatin1String("Report Preview - Statement Of Account"))
            window = sub;
    ASSERT_NE(window, nullptr) << "no preview window";
    auto* preview = qobject_cast<TfmBasicPreview*>(window->widget());
    ASSERT_NE(preview, nullptr) << "the child window holds no preview";
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(window->isMaximized());
    // The tool bars, each with buttons a user can press.
    for (QToolBar* bar : {preview->tbNav, preview->tbZoom, preview->tbPrint, preview->tbFile, preview->tbOther}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_TRUE(bar->isVisible());
        int shown = 0;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            shown += b->isVisible() ? 1 : 0;
        EXPECT_GT(shown, 0);
    }
    // The page: the statement's one page, drawn in the viewer as a white sheet with print on it.
    report::PreviewWidget* viewer = preview->Viewer();
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->PageCount(), 1);
    EXPECT_EQ(viewer->CurrentPage(), 1);
    EXPECT_TRUE(viewer->GetDocument().PageTexts(0).contains(QStringLiteral("Account No: ACM001")));
    const QImage shown = viewer->grab().toImage();
    int sheet = 0, print = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int grey = qGray(shown.pixel(x, y));
            sheet += grey == 255 ? 1 : 0;
            print += grey < 128 ? 1 : 0;
        }
    EXPECT_GT(sheet, shown.width() * shown.height() / 4) << "no sheet in the viewer";
    EXPECT_GT(print, 100) << "nothing printed on the sheet";

    // Closed as a user closes it: the window and its report go.
    QPointer<QMdiSubWindow> closed(window);
    TOrvoReportList& previewed = console->ReportPrinter().GetRBScreenBatcher().Reports();
    EXPECT_EQ(previewed.Count(), 1);
    window->close();
    // The preview goes first, then its window's frame.
    for (int i = 0; i < 2; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(previewed.Count(), 0);
    main->CloseAllChildWindows();
}

} // namespace
