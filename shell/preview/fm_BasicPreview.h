#pragma once
// The report preview window every screen preview opens: toolbars, guarded
// output commands, the page-number box, CSV and Excel output; a maximised
// child of the main window unless the report previews modally.
#include "fm_CustomPreview.h"
#include "core/controls/un_ResourceHelper.h"
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TSecureAction;

// The up-down control bound to the page box: its position is the box's number
// kept within minimum and maximum.
class TPreviewUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewUpDown(QLineEdit* AAssociate, QWidget* AParent = nullptr);
    int Min = 1;
    int Max = 999;
    int GetPosition() const;
    void SetPosition(int Value);
    void Step(int Delta);

private:
    QLineEdit* FAssociate;
    int FPosition = 1;
};

class TfmBasicPreview : public TfmCustomPreview {
    Q_OBJECT
public:
    explicit TfmBasicPreview(QWidget* AOwner = nullptr);
    ~TfmBasicPreview() override;

    QWidget* GetMainForm() const override;
    void ShowAsMDIChild() override;
    void Init() override;

    // The window previews open under; empty: the main window.
    // Installed by: none in the program (the main window is used); tests replace it.
    static inline std::function<QWidget*()> MainFormProvider;

    QStatusBar* StatusBar = nullptr;
    QWidget* ControlBar = nullptr;
    QToolBar* tbNav = nullptr;
    QToolBar* tbZoom = nullptr;
    QToolBar* tbPrint = nullptr;
    QToolBar* tbFile = nullptr;
    QToolBar* tbOther = nullptr;
    QToolButton* tbtPrint = nullptr;
    QToolButton* tbtEmail = nullptr;
    QToolButton* tbtFax = nullptr;
    QToolButton* tbtTextFile = nullptr;
    QToolButton* tbtPrintToCSV = nullptr;
    QToolButton* tbtSaveAsExcel = nullptr;
    QToolButton* tbtSaveToFile = nullptr;
    QMenu* pumFileSaveAsType = nullptr;
    QWidget* pnlTop = nullptr;
    QLabel* lblTotPages = nullptr;
    QLabel* lblPageNo = nullptr;
    QLineEdit* varPageNo = nullptr;
    TPreviewUpDown* UpDown = nullptr;
    QCheckBox* chkPrintAsPDF = nullptr;
    QTimer* FTimer = nullptr;
    bool FNeedForcedMaximize = false;
    TImageList ImageList{QSize(16, 16)};

    QAction* actNavFirst = nullptr;
    QAction* actNavPrior = nullptr;
    QAction* actNavNext = nullptr;
    QAction* actNavLast = nullptr;
    QAction* actZoomFit = nullptr;
    QAction* actZoomWidth = nullptr;
    QAction* actZoomTo100 = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actPrintPrint = nullptr;
    TSecureAction* actPrintEmail = nullptr;
    TSecureAction* actPrintFax = nullptr;
    QAction* actFileLoad = nullptr;
    TSecureAction* actFileSave = nullptr;
    QAction* actClose = nullptr;
    TSecureAction* secaSaveAsText = nullptr;
    TSecureAction* secaSaveAsCSV = nullptr;
    TSecureAction* secaSaveAsExcelData = nullptr;
    TSecureAction* secaSaveAsExcelReport = nullptr;
    TSecureAction* secaSaveAsDocx = nullptr;
    TSecureAction* secaSaveAs = nullptr;

    // Whether an action is on: its own state and, for secure actions, the permission.
    static bool ActionEnabled(const QAction* Action);

    void SaveAsCSV();

protected:
    void ViewerBusy(bool Busy) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    void BuildActions();
    void AfterGenerate1();
    void AfterGenerate2();
    void NavigationUpdate();
    void PageBoxChanged();
    void PageTimer();
    void DoPrint();
    // Runs a print or a fax and shows in the status bar what went through.
    void ShowingStatusNote(const std::function<void()>& Work);
    void UpdateCSVState();
    bool FPageBoxAttached = false;
};

// Unit start-up: every screen preview of the report engine becomes a
// TfmBasicPreview. Shutdown removes the registration.
void InitializeBasicPreviewUnit();
void FinalizeBasicPreviewUnit();
