#pragma once
// TkvxWriteToFile: writes the rows of one list control (list view, string
// grid, data grid, tree or grid-tree) as delimited text lines, keeps them in
// memory and saves them to a file, directly or from the "Write records to
// disk" dialog. Files are Windows-1252 without byte-order mark, CR LF after
// every line.
#include "core/types/WriteToFileTypes.h"
#include "core/lists/un_Sets.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Seam.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace rtl { class TStringList; }

enum class TListViewSelectionType { lvtSelection, lvtChecked };
enum class TWriteToFileOption { optShowForm, optUseQuotes, optWriteResultsToFile, optWriteHeaders };
using TWriteToFileOptions = TSet<TWriteToFileOption>;

class EInvalidWinControl : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EInvalidWinControl"); }
};

class TkvxWriteToFile;

// The dialog as the component sees it (the dialog itself lives in the shell).
class IWriteToFileForm {
public:
    virtual ~IWriteToFileForm() = default;
    virtual QString GetFileName() const = 0;
    virtual void SetFileName(const QString& Value) = 0;
    virtual TDelimiter GetDelimiterType() const = 0;
    virtual void SetDelimiterType(TDelimiter Value) = 0;
    virtual QString GetDelimiter() const = 0;
    virtual void SetDelimiter(const QString& Value) = 0;
    virtual TSelection GetSelection() const = 0;
    virtual void SetSelection(TSelection Value) = 0;
    virtual bool GetUseQuotes() const = 0;
    virtual void SetUseQuotes(bool Value) = 0;
    virtual bool GetUseHeaders() const = 0;
    virtual void SetUseHeaders(bool Value) = 0;
    virtual QString GetFileFilter() const = 0;
    virtual void SetFileFilter(const QString& Value) = 0;
    virtual QString GetDefaultExt() const = 0;
    virtual void SetDefaultExt(const QString& Value) = 0;
    // Modal; the dialog's Write runs the owner's ExecCore.
    virtual void ShowModalForm() = 0;
};

class TkvxWriteToFile : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TExecutingEvent = std::function<void(QObject* Sender, int ACount, QString& AString, bool& Abort)>;
    using TFormFactory = std::function<std::unique_ptr<IWriteToFileForm>(TkvxWriteToFile& Owner)>;

    explicit TkvxWriteToFile(QObject* AOwner = nullptr);
    ~TkvxWriteToFile() override;

    // The writer behind the lists' "Save information to text file...": the
    // dialog first, comma-separated, quoted, with a header line, every row,
    // proposing "Results.txt" in the user's temp folder.
    static TkvxWriteToFile* NewResultsWriter(QObject* AOwner, QWidget* Control);

    // The dialog is the shell's; it registers itself here, while the token lives.
    [[nodiscard]] static rtl::TSeamToken SetFormFactory(TFormFactory Factory);
    static bool HasFormFactory();
    static rtl::TSeam<TFormFactory>& FormFactorySeam();

    void Execute();
    int ExecCore();
    virtual int FillLines();
    virtual void ShowWriteToFileForm();
    void SaveToFile();

    // The lines of the last run (created at the first Execute).
    rtl::TStringList* StringList() const { return FStringList.get(); }
    int Count() const { return FCount; }
    // The dialog while it is shown.
    IWriteToFileForm* Form() const { return FForm; }

    QString GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& Value);
    TDelimiter GetDelimiterType() const { return FDelimiterType; }
    void SetDelimiterType(TDelimiter Value);
    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    TSelection GetSelection() const { return FSelection; }
    void SetSelection(TSelection Value) { FSelection = Value; }
    QWidget* GetWinControl() const { return FWinControl; }
    // nullptr, a list view (QTreeWidget), a string grid (QTableWidget), a data
    // grid, a tree or a grid-tree; anything else raises EInvalidWinControl.
    void SetWinControl(QWidget* Value);
    TListViewSelectionType GetListViewSelectionType() const { return FLVSelectionType; }
    void SetListViewSelectionType(TListViewSelectionType Value);
    TWriteToFileOptions GetOptions() const { return FOptions; }
    void SetOptions(TWriteToFileOptions Value);
    QString GetFileFilter() const { return FFileFilter; }
    void SetFileFilter(const QString& Value) { FFileFilter = Value; }
    QString GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) { FDefaultExt = Value; }

    TNotifyEvent OnBeforeExecute;
    TNotifyEvent OnAfterExecute;
    TExecutingEvent OnExecuting;

    // A plain list view (QTreeWidget) shows check boxes when its property
    // "Checkboxes" says so, or, without that property, when a row has a check state.
    static bool ListViewShowsCheckBoxes(const QWidget* ListView);

private:
    // Each control kind, in the order the bound control is tested.
    void FillListView(QWidget& Control);
    void FillStringGrid(QWidget& Control);
    void FillDataGrid(QWidget& Control);
    void FillTree(QWidget& Control);
    void FillGridTree(QWidget& Control);
    void AddHeader(const QStringList& Captions);
    // Runs OnExecuting; an abort ends the run with rtl::EAbort.
    void AddData(const QStringList& Values);

    IWriteToFileForm* FForm = nullptr;
    bool FAborted = false;
    std::unique_ptr<rtl::TStringList> FStringList;
    QString FDelimiter = QStringLiteral(",");
    TDelimiter FDelimiterType = TDelimiter::dlComma;
    QString FFileName;
    TSelection FSelection = TSelection::slAll;
    QPointer<QWidget> FWinControl;
    int FCount = 0;
    TListViewSelectionType FLVSelectionType = TListViewSelectionType::lvtSelection;
    TWriteToFileOptions FOptions{TWriteToFileOption::optShowForm, TWriteToFileOption::optUseQuotes,
                                 TWriteToFileOption::optWriteResultsToFile, TWriteToFileOption::optWriteHeaders};
    QString FFileFilter;
    QString FDefaultExt = QStringLiteral("txt");
};
