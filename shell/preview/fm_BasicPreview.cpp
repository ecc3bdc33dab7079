/*
 * Implements the report preview window: its actions, toolbars and page box, and how they follow
 * the state of the report. The constructor builds the actions and then the controls that show
 * them, and keeps printing disabled until a report is generated; the after-generate callbacks then
 * set the page count and enable the actions. Page changes run both ways: the viewer writes its
 * page number to the box, and a change in the box starts a timer that moves the viewer. The box's
 * signals are blocked while the viewer's number is written, which keeps the two from driving each
 * other.
 */
#include "fm_BasicPreview.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/fm_Basic.h"
#include "platform/report/report_Preview.h"
#include "platform/report/report_Printers.h"
#include "platform/report/report_Xlsx.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// A secure action keeps the wanted state apart from its permission, as ActionEnabled reads them,
// so the wish has to go through its own SetEnabled.
void SetPreviewActionEnabled(QAction* a, bool value)
{
    if (auto* s = qobject_cast<TSecureAction*>(a))
        s->SetEnabled(value);
    else
        a->setEnabled(value);
}

// Restores the report form's print-via-PDF switch, also on failure.
class PrintViaPdfScope {
public:
    PrintViaPdfScope(IPreviewReportOwner* owner, bool value) : FOwner(owner)
    {
        // Without an owner the scope does nothing, here or in the destructor.
        if (!FOwner) return;
        FSaved = FOwner->GetDoPrintToPrinterViaPDF();
        FOwner->SetDoPrintToPrinterViaPDF(value);
    }
    ~PrintViaPdfScope()
    {
        if (FOwner) FOwner->SetDoPrintToPrinterViaPDF(FSaved);
    }
    // A copy would restore the switch a second time, at the wrong moment.
    PrintViaPdfScope(const PrintViaPdfScope&) = delete;
    PrintViaPdfScope& operator=(const PrintViaPdfScope&) = delete;

private:
    IPreviewReportOwner* FOwner;
    bool FSaved = false;
};

// Puts the dialog's default extension and filter back when a block is left, also by an exception.
// The file name is not restored, so the last one set stays in the dialog.
class PreviewSaveDialogScope {
public:
    explicit PreviewSaveDialogScope(TPreviewSaveDialog& d) : FDialog(d), FExt(d.DefaultExt), FFilter(d.Filter) {}
    ~PreviewSaveDialogScope()
    {
        FDialog.DefaultExt = FExt;
        FDialog.Filter = FFilter;
    }
    PreviewSaveDialogScope(const PreviewSaveDialogScope&) = delete;
    PreviewSaveDialogScope& operator=(const PreviewSaveDialogScope&) = delete;

private:
    // Held by reference, so the dialog has to outlive the scope; the texts below are copies, taken
    // before the caller changes the dialog.
    TPreviewSaveDialog& FDialog;
    QString FExt, FFilter;
};

} // namespace

// ---------------------------------------------------------------- up-down

TPreviewUpDown::TPreviewUpDown(QLineEdit* AAssociate, QWidget* AParent) : QWidget(AParent), FAssociate(AAssociate)
{
    // Arrow is captured by value because the inner function runs after this one has returned.
    const auto arrow = [](Qt::ArrowType Arrow) {
        return [Arrow](QToolButton& Button) {
            Button.setArrowType(Arrow);
            Button.setAutoRepeat(true);
        };
    };
    QToolButton* down = nullptr;
    QToolButton* up = nullptr;
    using namespace ui::layout;
    Row{ToolButton{&down, nullptr, QString(), [this] { Step(-1); }}.Setup(arrow(Qt::DownArrow)),
        ToolButton{&up, nullptr, QString(), [this] { Step(1); }}.Setup(arrow(Qt::UpArrow))}
        .Margins(0)
        .Spacing(0)
        .AttachTo(this);
}

int TPreviewUpDown::GetPosition() const
{
    // Follows the box as the user types; an unreadable text keeps the last position.
    bool ok = false;
    const int v = FAssociate ? FAssociate->text().trimmed().toInt(&ok) : 0;
    // The inner max keeps the bounds in order, since std::clamp is undefined for an upper bound
    // below the lower one: with Min 1 and Max 0, for a report without pages, the result is 1. With
    // a range of 1 to 5, a typed 9 gives 5.
    return std::clamp(ok ? v : FPosition, Min, std::max(Min, Max));
}

void TPreviewUpDown::SetPosition(int Value)
{
    // Clamped before it is stored and shown, so the box displays the corrected number.
    FPosition = std::clamp(Value, Min, std::max(Min, Max));
    if (FAssociate) FAssociate->setText(QString::number(FPosition));
}

// Counts from the text in the box, not from the stored position: after the user has typed 7, a
// step up leads to 8 if the range allows it. The new text starts the page timer, just as typing
// does.
void TPreviewUpDown::Step(int Delta)
{
    SetPosition(GetPosition() + Delta);
}

// ---------------------------------------------------------------- preview

namespace {
// A tool button takes its action's text again whenever the action changes, so
// a button with a hint of its own re-applies it after each change.
void KeepButtonHint(QToolButton* b, QAction* a, const QString& hint)
{
    // Set at once too, as the connection acts only from the next change on.
    b->setToolTip(hint);
    ui::Connect(a, &QAction::changed, b, [b, hint] { b->setToolTip(hint); });
}
} // namespace

TfmBasicPreview::TfmBasicPreview(QWidget* AOwner) : TfmCustomPreview(AOwner)
{
    setObjectName(QStringLiteral("fmBasicPreview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    // The toolbars are filled with these actions, so the actions have to exist first.
    BuildActions();
    BuildControls();
    FOnAfterGenerate1 = [this] { AfterGenerate1(); };
    FOnAfterGenerate2 = [this] { AfterGenerate2(); };

    // Needs the button made by BuildControls. The printer's name is read once, here.
    KeepButtonHint(tbtPrint, actPrintPrint, QStringLiteral("Print (%1)").arg(GetDefaultPrinterName().trimmed()));
    // There is no report yet. AfterGenerate2 enables these again, except for the email action of a
    // customer report.
    for (QAction* a : {actPrintPrint, static_cast<QAction*>(actPrintEmail), static_cast<QAction*>(actPrintFax),
                       static_cast<QAction*>(secaSaveAsText), actClose})
        SetPreviewActionEnabled(a, false);
    UpdateCSVState();
    CheckViewPerms();

    ui::Connect(vwViewer, &report::PreviewWidget::PageChanged, this, [this](int pageNo) {
        // Without the block the new text would start the page timer and send the viewer to the
        // page it has just reached.
        const QSignalBlocker block(varPageNo);
        varPageNo->setText(QString::number(pageNo));
    });
    varPageNo->setFocus();
}

TfmBasicPreview::~TfmBasicPreview() = default;

void TfmBasicPreview::BuildActions()
{
    // One row of the action table. Exactly one of plain and secure is set; it decides which kind
    // of action is made and names the member that receives it. A null run gives an action without
    // a handler, as for secaSaveAs, which only carries a menu.
    struct Def {
        QAction** plain;
        TSecureAction** secure;
        const char* name;
        const char* caption;
        const char* hint;
        QKeySequence key;
        // Read for secure actions only; the plain rows fill the place with -1.
        int securityID;
        const char* image;
        std::function<void()> run;
    };
    const Def defs[] = {
        {&actNavFirst, nullptr, "actNavFirst", "", "Goto First Page", {}, -1, "First", [this] { FirstPage(); NavigationUpdate(); }},
        {&actNavPrior, nullptr, "actNavPrior", "", "Goto Previous page", {}, -1, "Prior", [this] { PriorPage(); NavigationUpdate(); }},
        {&actNavNext, nullptr, "actNavNext", "", "Goto Next Page", {}, -1, "Next", [this] { NextPage(); NavigationUpdate(); }},
        {&actNavLast, nullptr, "actNavLast", "", "Goto Last Page", {}, -1, "Last", [this] { LastPage(); NavigationUpdate(); }},
        {&actZoomFit, nullptr, "actZoomFit", "", "Zoom to fit", {}, -1, "ZoomToFit", [this] { ZoomWholePage(); }},
        {&actZoomWidth, nullptr, "actZoomWidth", "", "Zoom to page width", {}, -1, "ZoomToWidth", [this] { ZoomPageWidth(); }},
        {&actZoomTo100, nullptr, "actZoomTo100", "", "Zoom to 100%", {}, -1, "ZoomTo100", [this] { Zoom100Percent(); }},
        {&actZoomIn, nullptr, "actZoomIn", "", "Zoom in", {}, -1, "ZoomIn", [this] { ZoomIn(); }},
        {&actZoomOut, nullptr, "actZoomOut", "", "Zoom out", {}, -1, "ZoomOut", [this] { ZoomOut(); }},
        {&actPrintPrint, nullptr, "actPrintPrint", "Print to CSV file", "Print report", QKeySequence(Qt::CTRL | Qt::Key_P), -1, "Print", [this] { DoPrint(); }},
        {nullptr, &actPrintEmail, "actPrintEmail", "", "Email Report", QKeySequence(Qt::CTRL | Qt::Key_E), 257, "Email", [this] { EmailReport(); }},
        {nullptr, &actPrintFax, "actPrintFax", "", "Fax Report", QKeySequence(Qt::CTRL | Qt::Key_F), 258, "Fax", [this] { ShowingStatusNote([this] { FaxReport(); }); }},
        {&actFileLoad, nullptr, "actFileLoad", "", "Load a report from a file", QKeySequence(Qt::CTRL | Qt::Key_O), -1, "Open", [this] { ExecuteOpenDialog(); }},
        {nullptr, &actFileSave, "actFileSave", "", "Save report to file", QKeySequence(Qt::CTRL | Qt::Key_S), 256, "SaveDisk", [this] { SaveToArchive(); }},
        {&actClose, nullptr, "actClose", "", "Close report", QKeySequence(Qt::CTRL | Qt::Key_F4), -1, "Close", [this] { close(); }},
        {nullptr, &secaSaveAsText, "secaSaveAsText", "Text", "Save Report to Text File", {}, 254, "Report", [this] { SaveAsText(); }},
        {nullptr, &secaSaveAsCSV, "secaSaveAsCSV", "CSV", "Save report as CSV", {}, 255, "CSV", [this] { SaveAsCSV(); }},
        {nullptr, &secaSaveAsExcelData, "secaSaveAsExcelData", " Excel Data", "Excel Data", {}, -1, "Excel", [this] { SaveAsExcelReport(); }},
        {nullptr, &secaSaveAsExcelReport, "secaSaveAsExcelReport", "Excel Report", "", {}, -1, "Excel", nullptr},
        {nullptr, &secaSaveAsDocx, "secaSaveAsDocx", "Word Docx", "", {}, -1, nullptr, nullptr},
        {nullptr, &secaSaveAs, "secaSaveAs", "Save to File", "", {}, -1, "Save", nullptr},
    };
    for (const Def& d : defs) {
        QAction* a;
        if (d.secure) {
            auto* s = new TSecureAction(QString::fromUtf8(d.caption), this);
            s->SetSecurityID(d.securityID);
            s->SetHint(QString::fromUtf8(d.hint));
            // The function is copied into the handler, as the table is gone once this method
            // returns.
            if (d.run) s->OnExecute = [run = d.run](TSecureAction&) { run(); };
            s->Loaded();
            *d.secure = s;
            a = s;
        } else {
            a = new QAction(QString::fromUtf8(d.caption), this);
            if (d.run) ui::Connect(a, &QAction::triggered, this, d.run);
            *d.plain = a;
        }
        a->setObjectName(QString::fromLatin1(d.name));
        a->setToolTip(QString::fromUtf8(d.hint));
        a->setStatusTip(QString::fromUtf8(d.hint));
        if (!d.key.isEmpty()) {
            a->setShortcut(d.key);
            // Keeps the keys to the window that has the focus, so two open previews do not compete
            // for the same shortcut.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        // A row without an image name, or whose name has no bitmap resource, gets an action
        // without an icon.
        if (d.image && ResourceHelper::ResourceExists(QString::fromLatin1(d.image), QStringLiteral("BMP")))
            ResourceHelper::AddActionImages(ImageList)(a, QString::fromLatin1(d.image));
        // A shortcut works only for an action that has been added to a widget, so this also serves
        // actions that have no button.
        addAction(a);
    }
    // Navigation is enabled later by NavigationUpdate, load and save by AfterGenerate2.
    for (QAction* a : {actNavFirst, actNavPrior, actNavNext, actNavLast, static_cast<QAction*>(actFileSave), actFileLoad})
        SetPreviewActionEnabled(a, false);
    // Fit, width and 100% are one choice; page width is pressed at start.
    auto* zoomGroup = new QActionGroup(this);
    for (QAction* a : {actZoomFit, actZoomWidth, actZoomTo100}) {
        a->setCheckable(true);
        zoomGroup->addAction(a);
    }
    // Marks the choice without zooming, as setChecked does not fire triggered; ShowAsMDIChild
    // triggers the action itself.
    actZoomWidth->setChecked(true);
}

void TfmBasicPreview::BuildControls()
{
    const auto bar = [](QToolBar& Bar) {
        Bar.setIconSize(QSize(16, 16));
        Bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    // The bar makes the button of each action; the button gets its name and size here.
    const auto button = [](QToolBar& Bar, QAction* Action, const char* Name) {
        Bar.addAction(Action);
        auto* b = qobject_cast<QToolButton*>(Bar.widgetForAction(Action));
        b->setObjectName(QString::fromLatin1(Name));
        b->setFixedSize(27, 26);
        return b;
    };
    using namespace ui::layout;
    Column{
        Panel{&ControlBar, "ControlBar",
              Row{Widget{&tbNav, "tbNav"}.Setup([&](QToolBar& Bar) {
                      bar(Bar);
                      button(Bar, actNavFirst, "tbtFirst");
                      button(Bar, actNavPrior, "tbtPrior");
                      button(Bar, actNavNext, "tbtNext");
                      button(Bar, actNavLast, "tbtLast");
                  }),
                  Widget{&tbZoom, "tbZoom"}.Setup([&](QToolBar& Bar) {
                      bar(Bar);
                      for (QAction* a : {actZoomFit, actZoomWidth, actZoomTo100, actZoomIn, actZoomOut})
                          button(Bar, a, "");
                  }),
                  Widget{&tbPrint, "tbPrint"}.Setup([&](QToolBar& Bar) {
                      bar(Bar);
                      tbtPrint = button(Bar, actPrintPrint, "tbtPrint");
                      tbtEmail = button(Bar, actPrintEmail, "tbtEmail");
                      KeepButtonHint(tbtEmail, actPrintEmail, QStringLiteral("Email"));
                      tbtFax = button(Bar, actPrintFax, "tbtFax");
                      KeepButtonHint(tbtFax, actPrintFax, QStringLiteral("Fax (FAXMAKER)"));
                      tbtTextFile = button(Bar, secaSaveAsText, "tbtTextFile");
                      tbtPrintToCSV = button(Bar, secaSaveAsCSV, "tbtPrintToCSV");
                      tbtSaveAsExcel = button(Bar, secaSaveAsExcelData, "tbtSaveAsExcel");
                      // The menu shares its actions with the buttons, so their enabled state and
                      // handlers are the same in both places.
                      pumFileSaveAsType = new QMenu(this);
                      pumFileSaveAsType->setObjectName(QStringLiteral("pumFileSaveAsType"));
                      pumFileSaveAsType->addAction(secaSaveAsText);
                      pumFileSaveAsType->addAction(secaSaveAsCSV);
                      pumFileSaveAsType->addAction(secaSaveAsExcelData);
                      tbtSaveToFile = button(Bar, secaSaveAs, "tbtSaveToFile");
                      tbtSaveToFile->setMenu(pumFileSaveAsType);
                      // A click opens the menu at once and does not run secaSaveAs, which has no
                      // handler.
                      tbtSaveToFile->setPopupMode(QToolButton::InstantPopup);
                  }),
                  Widget{&tbFile, "tbFile"}.Setup([&](QToolBar& Bar) {
                      bar(Bar);
                      button(Bar, actFileLoad, "tbtLoad");
                      button(Bar, actFileSave, "tbtSave");
                  }),
                  Widget{&tbOther, "tbOther"}.Setup([&](QToolBar& Bar) {
                      bar(Bar);
                      button(Bar, actClose, "tbtClose");
                  }),
                  Stretch(1)}
                  .Margins(2)},
        Panel{&pnlTop, "pnlTop",
              Row{Label{&lblPageNo, "lblPageNo", "&Page No:"}.Buddy(&varPageNo),
                  Edit{&varPageNo, "varPageNo"}.Setup([this](QLineEdit& Box) {
                      Box.setText(QStringLiteral("1"));
                      Box.setMaximumWidth(50);
                      Box.installEventFilter(this);
                  }),
                  // The up-down steps the box made just before it.
                  UpDown = new TPreviewUpDown(varPageNo),
                  Label{&lblTotPages, "lblTotPages", "Total Pages:"},
                  Space(16),
                  Check{&chkPrintAsPDF, "chkPrintAsPDF", "Print as PDF?"}.Checked(),
                  Stretch(1)}}}
        .Margins(0)
        .Spacing(0)
        .AddTo(TopLayout());
    UpDown->setObjectName(QStringLiteral("UpDown"));
    // The builder's margins are the same on all sides.
    pnlTop->layout()->setContentsMargins(4, 2, 4, 2);

    // The base lays the window out as a column: the status bar goes under the viewer.
    Widget{&StatusBar, "StatusBar"}
        .Setup([](QStatusBar& Bar) { Bar.setSizeGripEnabled(false); })
        .AddTo(static_cast<QBoxLayout*>(layout()));

    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("FTimer"));
    FTimer->setInterval(2000);
    // Repeats until stopped, so PageTimer has to stop it.
    FTimer->setSingleShot(false);
    ui::Connect(FTimer, &QTimer::timeout, this, [this] { PageTimer(); });
    ui::Connect(varPageNo, &QLineEdit::textChanged, this, [this] { PageBoxChanged(); });
    // PageTimer reads UpDown, so the timer must not fire again once UpDown is gone, for instance
    // while the window is being destroyed.
    ui::Connect(UpDown, &QObject::destroyed, FTimer, &QTimer::stop);
}

QWidget* TfmBasicPreview::GetMainForm() const
{
    return MainFormProvider ? MainFormProvider() : TfmBasic::MainForm();
}

void TfmBasicPreview::ShowAsMDIChild()
{
    TfmCustomPreview::ShowAsMDIChild();
    // A modal preview stays as the base class has shown it, with neither the maximised state nor
    // the zoom.
    if (FModalPreview) return;
    setWindowState(windowState() | Qt::WindowMaximized);
    // Asks AfterGenerate1 to maximise once more when the report is there. That clears the flag, so
    // generating again does not undo a size the user has chosen since.
    FNeedForcedMaximize = true;
    // Triggered and not just checked, so that the zoom itself is carried out.
    actZoomWidth->trigger();
}

void TfmBasicPreview::Init()
{
    TfmCustomPreview::Init();
}

bool TfmBasicPreview::ActionEnabled(const QAction* Action)
{
    // For a secure action the wanted state and the permission must both be true.
    if (auto* s = qobject_cast<const TSecureAction*>(Action)) return s->GetEnabled() && s->GetAllowEnabled();
    return Action->isEnabled();
}

void TfmBasicPreview::AfterGenerate1()
{
    if (FReportOwner) {
        const QString title = FReportOwner->ReportTitle();
        // Added only if missing, so generating again does not append the same title twice.
        if (!windowTitle().contains(title)) setWindowTitle(windowTitle() + QStringLiteral(" - ") + title);
    }
    const int pages = Document().PageCount();
    lblTotPages->setText(QStringLiteral("of %1").arg(pages));
    // Must be set before NavigationUpdate, whose SetPosition clamps to it: with Max still at 1,
    // page 3 would be shown as 1.
    UpDown->Max = pages;
    // With one page or none there is nowhere to go, so the box is disabled and takes the button
    // colour to look so.
    const bool many = pages > 1;
    varPageNo->setEnabled(many);
    QPalette p = varPageNo->palette();
    p.setColor(QPalette::Base, many ? QApplication::palette().color(QPalette::Base)
                                    : QApplication::palette().color(QPalette::Button));
    varPageNo->setPalette(p);
    UpDown->setEnabled(varPageNo->isEnabled());
    NavigationUpdate();
    // These steps also run from the second callback; running them twice does no harm, as they only
    // set states.
    AfterGenerate2();
    if (FNeedForcedMaximize) {
        setWindowState(windowState() | Qt::WindowMaximized);
        FNeedForcedMaximize = false;
    }
}

void TfmBasicPreview::AfterGenerate2()
{
    for (QAction* a : {actPrintPrint, static_cast<QAction*>(actPrintFax), static_cast<QAction*>(secaSaveAsText), actClose})
        SetPreviewActionEnabled(a, true);
    // Email is withheld for a customer report; without an owner it is allowed.
    SetPreviewActionEnabled(actPrintEmail, !(FReportOwner && FReportOwner->IsCustomerReport()));
    SetPreviewActionEnabled(actFileSave, true);
    SetPreviewActionEnabled(actFileLoad, true);
    UpdateCSVState();
    // Until this is set PageBoxChanged ignores the box, as there is no page to go to.
    FPageBoxAttached = true;
}

void TfmBasicPreview::UpdateCSVState()
{
    // Asked of the owner after each generation; without an owner CSV stays disabled.
    SetPreviewActionEnabled(secaSaveAsCSV, FReportOwner && FReportOwner->AllowCSV());
}

void TfmBasicPreview::NavigationUpdate()
{
    const int page = vwViewer->CurrentPage();
    const int last = vwViewer->PageCount();
    {
        const QSignalBlocker block(varPageNo);
        UpDown->SetPosition(page);
    }
    // On page 1 of 3 only Next and Last are enabled. On the only page of a report all four are
    // disabled, as it is both first and last, and the same holds with no pages at all.
    const bool any = last > 0;
    actNavFirst->setEnabled(any && page != 1);
    actNavPrior->setEnabled(any && page != 1);
    actNavNext->setEnabled(any && page != last);
    actNavLast->setEnabled(any && page != last);
    // Handles waiting events, so the buttons repaint at once. Other handlers can run inside this
    // call, which is why it comes after all states are set.
    QCoreApplication::processEvents();
}

bool TfmBasicPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == varPageNo && Event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(Event);
            const bool ctrl = k->modifiers() & Qt::ControlModifier;
            // Digits, Backspace and copy, paste and cut are left to the box. The Ctrl test keeps
            // combinations such as Ctrl+5 from passing as digits.
            const bool allowed = (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9 && !ctrl) || k->key() == Qt::Key_Backspace
                || (ctrl && (k->key() == Qt::Key_C || k->key() == Qt::Key_V || k->key() == Qt::Key_X));
            if (!allowed) {
                // Navigation and commands keep working; other keys are dropped.
                const bool passOn = ctrl || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                    || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
                // Returning true drops the key, so a letter typed here does not reach the box.
                if (!passOn) return true;
                if (ctrl) {
                    // Other Ctrl combinations go to the window's own key handler, and the box does
                    // not get them as well.
                    keyPressEvent(k);
                    return true;
                }
            }
        }
        return TfmCustomPreview::eventFilter(Watched, Event);
    });
}

void TfmBasicPreview::PageBoxChanged()
{
    if (!FPageBoxAttached) return;
    // Starting a running timer restarts it: typing 1 and then 2 within the two seconds leads to a
    // single jump to page 12, without a stop at page 1.
    FTimer->start();
}

void TfmBasicPreview::PageTimer()
{
    // Stopped first, because the timer repeats and NavigationUpdate processes events, which could
    // bring the next tick in here.
    FTimer->stop();
    GotoPage(UpDown->GetPosition());
    // Writes the page really shown back to the box: 99 typed in a report of five pages becomes 5.
    NavigationUpdate();
}

void TfmBasicPreview::DoPrint()
{
    ShowingStatusNote([this] {
        // The check box counts for this one print; the owner's own setting is back before the
        // status note is shown.
        PrintViaPdfScope scope(FReportOwner, chkPrintAsPDF->isChecked());
        PrintReport();
    });
}

void TfmBasicPreview::ShowingStatusNote(const std::function<void()>& Work)
{
    // The note is shown once the work is over (its end clears the "Generating..." text).
    QString note;
    StatusBar->clearMessage();
    {
        // Each note replaces the one before, so the last one is kept. The listener ends with this
        // block, and if Work throws, no note is shown.
        const report::StatusListener listen([&note](const report::StatusNote& Note) { note = Note.Text; });
        Work();
    }
    if (!note.isEmpty())
        StatusBar->showMessage(note);
}

void TfmBasicPreview::SaveAsCSV()
{
    // Checked again at the time of saving, as the button shows only the owner's answer at the last
    // update.
    if (!FReportOwner || !FReportOwner->AllowCSV() || !ActionEnabled(secaSaveAsCSV)) return;
    PreviewSaveDialogScope scope(dlgSave);
    dlgSave.DefaultExt = QStringLiteral("csv");
    const QString current = FReportOwner->GetFileName();
    const QFileInfo fi(current);
    // Proposes the report's file name with a new extension. As completeBaseName drops only the
    // last suffix, "out/sales.v2.rpt" becomes "out/sales.v2.csv"; a bare "sales.rpt" becomes
    // "sales.csv", without a "./" in front.
    dlgSave.FileName = current.isEmpty() ? QString()
        : (fi.path() == QLatin1String(".") ? QString() : fi.path() + QLatin1Char('/')) + fi.completeBaseName()
            + QStringLiteral(".csv");
    dlgSave.Filter = QStringLiteral("CSV files (*.csv)|*.csv|All Files (*.*)|*.*");
    // On cancel no file is touched, and the scope still restores the dialog.
    if (!ExecuteSaveDialog()) return;
    QFile f(dlgSave.FileName);
    // Truncate empties an existing file, so no rest of a longer one remains behind the new text.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(dlgSave.FileName, f.errorString()));
    FReportOwner->GetCSVTextStream(f);
}

void TfmBasicPreview::ViewerBusy(bool Busy)
{
    // Each of the three areas gets the cursor itself, and unsetCursor returns it to what it
    // inherits.
    for (QWidget* w : {pnlTop, ControlBar, static_cast<QWidget*>(vwViewer)}) {
        if (Busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
    // Sets the pointer to where it already is, which makes the new cursor shape appear without the
    // user moving the mouse.
    QCursor::setPos(QCursor::pos());
    StatusBar->showMessage(Busy ? QStringLiteral("Generating...") : QString());
}

void InitializeBasicPreviewUnit()
{
    // Hands over a creating function, not a window, so a preview is built only when one is asked
    // for.
    RegisterPreviewFormClass([] { return new TfmBasicPreview(); });
}

// The counterpart of InitializeBasicPreviewUnit; after it the preview class is no longer
// registered.
void FinalizeBasicPreviewUnit()
{
    UnRegisterPreviewFormClass();
}
