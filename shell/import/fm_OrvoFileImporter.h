#pragma once
// "File Importer": mass updates from spreadsheets. The kinds of update are
// rows of dbo.MassUpdate, each naming the procedure that applies it, the
// permission that unlocks it and the columns its sheet must have. The user
// loads a workbook into the grid, lines the data up under the column names,
// unticks rows and presses Process; the checked rows go to the kind's
// procedure as one tab-delimited text, bound as a parameter.
#include "shell/base/fm_Basic.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TElXTreeManagePopup;
class TSecureAction;
namespace db { class Connection; }
namespace ui { class GridRow; class GridTreeControl; }

// One kind of mass update.
class TImportRec {
public:
    TImportRec(int AnId, const QString& ADescr, const QString& AStoredProcName, int ASecurityId, const QStringList& ACols);
    ~TImportRec();
    TImportRec(const TImportRec&) = delete;
    TImportRec& operator=(const TImportRec&) = delete;

    int id = -1;
    QString Descr;
    QString StoredProcName;
    QStringList Cols;
    TSecureAction* SecureAction() const { return FSecureAction.get(); }
    // The text to send; set by the window.
    std::function<QString()> FGetExcelDataAsSimpleTabDelimitedTextProc;

private:
    std::unique_ptr<TSecureAction> FSecureAction;
};

class TImportRecList {
public:
    // Adds further records to the same list: Add(...)(...)(...).
    class TAddFunc {
    public:
        explicit TAddFunc(TImportRecList& AList) : FList(&AList) {}
        TAddFunc operator()(int AnId, const QString& ADescr, const QStringList& ACols, int ASecurityId,
                            const QString& AStoredProcName) const
        {
            return FList->Add(AnId, ADescr, ACols, ASecurityId, AStoredProcName);
        }

    private:
        TImportRecList* FList;
    };

    TAddFunc Add(int AnId, const QString& ADescr, const QStringList& ACols, int ASecurityId,
                 const QString& AStoredProcName);
    int Count() const { return int(FItems.size()); }
    TImportRec* Items(int Index) const;     // rtl::EListError outside the list
    void Delete(int Index);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TImportRec>> FItems;
};

class TfmOrvoFileImporter : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmOrvoFileImporter(QWidget* AOwner = nullptr);
    ~TfmOrvoFileImporter() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void CheckViewPerm() override;

    QTabWidget* pcMain = nullptr;
    QWidget* tsExcelData = nullptr;
    QWidget* tsGetAsDelimitedText = nullptr;
    QWidget* tsErrors = nullptr;
    QComboBox* elcboOption = nullptr;
    ui::GridTreeControl* elxtExcelData = nullptr;
    QMenu* pumExcelData = nullptr;
    QAction* miTree = nullptr;
    TElXTreeManagePopup* ElXTreeManagePopup = nullptr;
    TSecureAction* actLoadExcel = nullptr;
    TSecureAction* actCheck = nullptr;
    TSecureAction* actProcess = nullptr;
    TSecureAction* actMoveColDataLeft = nullptr;
    TSecureAction* actMoveColDataRight = nullptr;
    QComboBox* cboDelimiter = nullptr;
    QLineEdit* edOtherDelimiter = nullptr;
    TSecureAction* actGetAsDelimitedText = nullptr;
    QAction* actGetElXTreeTabbedText = nullptr;
    QPlainTextEdit* memoGetAsDelimitedText = nullptr;
    QPlainTextEdit* memoErrors = nullptr;
    TImportRecList ImportRecList;

    // Re-reads the kinds the user may run and refills the update-type list.
    void MakeImportRecs();
    // The chosen kind, or nullptr.
    TImportRec* ChosenImportRec() const;
    // Reads the workbook's first sheet into the grid. A file that cannot be
    // read is reported to the user and leaves the grid as it was; false then.
    bool Load(const QString& AXLSFile);
    void LetUserLoadExcel();
    // Sends the checked rows to the chosen kind's procedure when Process is
    // enabled. Refusals and database errors raise; the grid keeps its rows.
    void TryProcess();

    QString GetExcelDataAsSimpleTabDelimitedText() const;
    QString GetExcelDataAsDelimitedText() const;
    // What the last run of a procedure returned: its "Message" texts joined,
    // and its per-row errors (shown on the "Errors" tab).
    QString LastResultText() const { return FLastResultText; }
    QStringList LastErrors() const { return FLastErrors; }

    // The column under the mouse at the last click in the grid (-1 none).
    int LastClickedColumn() const { return FLastClickedColumn; }
    void SetLastClickedColumn(int Column);
    // Moves the data of column From to column To in every row, the columns in
    // between shifting one place; the header captions stay.
    void MoveColumnData(int From, int To);
    // 1 while row 0 is unchecked (it is the sheet's own header line), else 0.
    int FixedRows() const { return FFixedRows; }
    // Enables the commands from the window's state.
    void UpdateActions();

    // Where the procedure runs; the session connection when empty.
    // Installed by: none in the program (the session connection is used); tests replace it.
    static inline std::function<db::Connection*()> ConnectionHook;

protected:
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void DoOnOptionChange();
    void Process(TImportRec& Rec);
    bool CanProcess() const;
    void UpdateFixedRows();
    void RunGuarded(const std::function<void()>& Action);
    // The header captions 1.. as they stand.
    QStringList LoadedColumnNames() const;
    // The header line and every ticked row, each made a line by Line.
    QString CheckedRowsText(const std::function<QString(const QStringList&)>& Line) const;
    db::Connection& MainConnection() const;

    int FLastClickedColumn = -1;
    int FFixedRows = 0;
    int FShownOption = -1;   // the kind the grid's header is laid out for
    bool FMovingSection = false;
    QString FLastResultText;
    QStringList FLastErrors;
};
