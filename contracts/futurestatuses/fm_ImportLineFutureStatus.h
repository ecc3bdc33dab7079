#pragma once
// "Import Line Future Status": future statuses for many lines at once, from a
// spreadsheet saved as CSV or tab-separated text, or pasted. One row per line:
// line number, inbound service name, status name (empty: none); an optional
// heading line. Every row is checked by the server when loaded (and when the
// heading box is clicked); a failed check unticks and locks the row; Import
// stores the ticked rows in one transaction and closes the window, and is
// offered only while no row is in error.
//
//   auto* f = TfmBasic::Create<TfmImportLineFutureStatus>();   // a child of the main window
//   f->LoadText("0215550001,Fixed lines,Pre-Allocated\n", true);
#include "dm_LineStatus.h"
#include "shell/base/fm_ControlBar.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TSecureAction;

class TfmImportLineFutureStatus : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmImportLineFutureStatus(QWidget* AOwner = nullptr);
    ~TfmImportLineFutureStatus() override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // The grid's columns.
    enum TColumn { colLineNo, colService, colStatus, colInvalidService, colNoLine, colInvalidStatus, colDuplicate, ColumnCount };

    // What Load and Paste put into the grid once the user agreed to replace
    // its rows: one row per line, checked. A file's commas separate values as
    // its tabs do; pasted text keeps them.
    void LoadText(const QString& Text, bool FromFile);
    // The file's text as the class library reads it (byte-order mark, else
    // the workstation's code page); EStreamError for a file that cannot be read.
    static QString ReadFileText(const QString& FileName);
    void ValidateRows();
    bool InError() const { return FInError; }
    // The record a row keeps (made on first use).
    ILineFutureStatusRecPtr RowRec(QTreeWidgetItem* Row);
    // The ticked, visible, unlocked rows, in one transaction; then the window closes.
    void Import();

    QToolBar* tbMain = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* secChooseFileName = nullptr;
    TSecureAction* actEditPaste = nullptr;
    TSecureAction* actImport = nullptr;
    TSecureAction* secaClear = nullptr;
    TSecureAction* actCancel = nullptr;
    QCheckBox* chkFirstLineIsColHeadings = nullptr;
    QLabel* lblErrorCount = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsLinesAndStatus = nullptr;
    QWidget* tsInstructions = nullptr;
    QTreeWidget* eltData = nullptr;
    QMenu* pmData = nullptr;
    QPlainTextEdit* memInstructions = nullptr;
    QTableWidget* Sheet1 = nullptr;

private:
    void ChooseFile();
    // "The current data will be deleted.\r\nContinue?" when the grid has rows.
    bool ConfirmReplace();
    void PasteFromClipboard();
    void Clear();
    void UpdateActions();
    static bool RowLocked(const QTreeWidgetItem& Row);
    static void FailRow(QTreeWidgetItem& Row);

    TdmLineStatus FDm;
    QHash<QTreeWidgetItem*, ILineFutureStatusRecPtr> FRecs;
    bool FInError = false;
};
