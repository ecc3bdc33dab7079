#pragma once
// Datasets: rows of a result set with a cursor, edit states, bookmarks and
// cached updates. Query and StoredProc run on a Connection.
#include "DataDriver.h"
#include "Fields.h"
#include "RowStore.h"
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

class Connection;
class DataSource;

enum class UpdateRequest { Insert, Update, Delete };
enum class UpdateAction { Default, Applied, Skip };

enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = unsigned;

struct UpdateOptions {
    QString UpdateTableName;     // e.g. "dbo.Audit"
    QString KeyFields;           // ';'-separated; else fields flagged pfInKey, else the identity
    QString AutoIncFields;       // ';'-separated identity fields, in addition to those the driver reports
    bool UpdateChangedFields = true;
    bool EnableInsert = true;
    bool EnableUpdate = true;
    bool EnableDelete = true;
    bool CheckReadOnly = true;
    bool CountUpdatedRecords = true;
};

// What observers (grids) hear.
enum class DataSetEvent { Opened, Closed, DataChanged, RowChanged, Scrolled, ControlsEnabled };

class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    QString Name;                         // component name, for messages
    virtual QString ClassName() const { return QStringLiteral("TDataSet"); }

    // ---- connection
    void SetConnection(Connection* c);
    Connection* GetConnection() const { return FConnection; }
    void SetConnectionName(const QString& name) { FConnectionName = name; }
    const QString& ConnectionName() const { return FConnectionName; }
    // The connection given, else the one registered under ConnectionName.
    Connection* ResolveConnection();
    void ConnectionClosing(Connection* c, bool destroyed = false);   // called by the connection

    // ---- open / close
    void Open();
    void Close();
    bool Active() const { return FState != DataSetState::Inactive; }
    void SetActive(bool v) { v ? Open() : Close(); }
    virtual void Prepare() { FPrepared = true; }
    virtual void Unprepare() { FPrepared = false; }
    bool Prepared() const { return FPrepared; }
    void Refresh();                       // reopen, staying on the same record number when possible

    // ---- fields
    int FieldCount() const { return int(FFields.size()); }
    Field& Fields(int i) const { return *FFields[std::size_t(i)]; }
    Field* FindField(const QString& name) const;
    Field& FieldByName(const QString& name) const;   // EDataSetError "Field 'x' not found"
    QStringList FieldNames() const;
    QVariant FieldValues(const QString& name) const { return FieldByName(name).Value(); }

    // ---- navigation
    int RecordCount() const;
    int RecNo() const;                    // 1-based; 0 when empty
    void SetRecNo(int n);
    bool IsEmpty() const { return RecordCount() == 0; }
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance);

    QByteArray GetBookmark() const;
    void GotoBookmark(const QByteArray& bookmark);    // EDataSetError "Record not found"
    bool BookmarkValid(const QByteArray& bookmark) const;
    static int CompareBookmarks(const QByteArray& a, const QByteArray& b);

    // keyFields separated by ';'; values: one per key field.
    bool Locate(const QString& keyFields, const QVariantList& values, LocateOptions options = 0);
    bool Locate(const QString& keyField, const QVariant& value, LocateOptions options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

    // ---- editing
    DataSetState State() const { return FState; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return FModified; }
    void CheckActive() const;
    void CheckBrowseMode();               // posts a pending edit

    std::function<void(DataSet&)> OnNewRecord;
    std::function<void(DataSet&)> BeforePost;
    std::function<void(DataSet&)> AfterPost;
    std::function<void(DataSet&)> AfterOpen;
    std::function<void(DataSet&)> AfterScroll;
    // Before the cursor goes to another row, the old row still current.
    std::function<void(DataSet&)> BeforeScroll;

    // ---- master-detail (DataSource.h)
    // The parameters of a detail take, by name, the fields of the current row
    // of its master source's dataset when it opens; an open detail reopens
    // when those values change. Null unlinks.
    void SetMasterSource(DataSource* source);
    DataSource* MasterSource() const { return FMasterSource; }

    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // ---- cached updates
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool v);
    bool UpdatesPending() const;
    // Applies the change log with generated INSERT/UPDATE/DELETE on the update
    // table (or the update hook). A failing row raises EDatabaseError at once;
    // the change log stays until CommitUpdates, so a rolled-back transaction can
    // be applied again. Returns the number of rows applied.
    int ApplyUpdates(int maxErrors = -1);
    void CommitUpdates();                 // clears the change log
    void CancelUpdates();                 // reverts every pending change
    UpdateStatus GetUpdateStatus() const;
    UpdateOptions& GetUpdateOptions() { return FUpdateOptions; }
    const UpdateOptions& GetUpdateOptions() const { return FUpdateOptions; }
    // Replaces the generated statement of a row; the dataset is positioned on
    // the row. Leave the action Default to run the generated statement.
    std::function<void(DataSet&, UpdateRequest, UpdateAction&)> OnUpdateRecord;

    // ---- access for grids and helpers (no cursor move)
    QVariant ValueAt(int row, int col) const;
    int CurrentIndex() const { return FCurrent; }
    int AddObserver(std::function<void(DataSetEvent)> f);
    void RemoveObserver(int id);
    std::size_t MemoryBytes() const;
    const RowStore& Store() const { return FStore; }

protected:
    // Runs the command and hands back its result sets.
    virtual void Execute(CommandResult& result) = 0;
    // Builds fields from the result's first set and takes its rows.
    void OpenFromResult(CommandResult& result);
    void Notify(DataSetEvent e);
    bool FPrepared = false;

private:
    friend class Field;
    friend class DataSource;
    struct DeletedRow { std::uint32_t Id; std::vector<QVariant> Values; };

    QVariant CurrentValue(int col) const;
    void SetCurrentValue(int col, const QVariant& v);
    bool CurrentIsNull(int col) const;
    bool EditingCurrent() const { return FState == DataSetState::Edit || FState == DataSetState::Insert; }
    void CheckEditing() const;
    void AfterMove();
    void EnsureStatus();
    UpdateStatus StatusOf(int row) const;
    void SetStatus(int row, UpdateStatus s);
    void ApplyRow(int row, UpdateRequest req, const std::vector<QVariant>* oldValues);
    // values: the row's values, or null to read them from the store's row.
    void RunGenerated(UpdateRequest req, int row, const std::vector<QVariant>* values,
                      const std::vector<QVariant>* oldValues);
    struct ApplyPlan;
    struct GeneratedSql;
    ApplyPlan MakeApplyPlan() const;
    std::vector<int> KeyFieldIndexes() const;
    std::vector<int> AutoIncIndexes() const;
    void WriteBufferToRow(int row);
    void ClearChangeLog();

    Connection* FConnection = nullptr;
    QString FConnectionName;
    Connection* FAttachedTo = nullptr;
    std::vector<std::unique_ptr<Field>> FFields;
    mutable std::size_t FLastFound = 0;   // FindField's last match
    bool FUniqueNames = true;             // no two fields share a name
    RowStore FStore;
    int FCurrent = -1;
    bool FEof = true, FBof = true;
    DataSetState FState = DataSetState::Inactive;
    std::vector<QVariant> FBuffer;
    bool FModified = false;
    int FDisableCount = 0;
    bool FPendingNotify = false;
    bool FCachedUpdates = false;
    std::vector<std::uint8_t> FStatus;    // per row; empty = all unmodified
    std::unordered_map<std::uint32_t, std::vector<QVariant>> FOldValues;
    std::vector<DeletedRow> FDeleted;
    UpdateOptions FUpdateOptions;
    std::vector<std::pair<int, std::function<void(DataSetEvent)>>> FObservers;
    // Generated statements by the fields they write, prepared once; the plan
    // of writable and key fields holds while ApplyUpdates runs.
    std::vector<std::shared_ptr<GeneratedSql>> FGenerated;
    std::shared_ptr<ApplyPlan> FApplyPlan;
    int FNextObserver = 1;
    void BeforeMove();
    DataSource* FMasterSource = nullptr;
    std::vector<DataSource*> FSources;    // the data sources that show this dataset
};

class Query : public DataSet {
public:
    Query() = default;
    explicit Query(Connection* c) { SetConnection(c); }
    QString ClassName() const override { return QStringLiteral("TFDQuery"); }

    const QString& SQL() const { return FSQL; }
    // Parses the ':Name' placeholders; values of parameters that stay are kept.
    void SetSQL(const QString& sql);
    db::Params& Params() { return FParams; }
    Param& ParamByName(const QString& name) { return FParams.ParamByName(name); }
    int ParamCount() const { return FParams.Count(); }

    void ExecSQL();
    qint64 RowsAffected() const { return FRowsAffected; }

protected:
    void Execute(CommandResult& result) override;

private:
    void Run(CommandResult& result);
    QString FSQL;
    db::Params FParams;
    qint64 FRowsAffected = -1;
};

class StoredProc : public DataSet {
public:
    StoredProc() = default;
    explicit StoredProc(Connection* c) { SetConnection(c); }
    QString ClassName() const override { return QStringLiteral("TFDStoredProc"); }

    const QString& StoredProcName() const { return FProcName; }
    void SetStoredProcName(const QString& name);
    db::Params& Params() { return FParams; }
    Param& ParamByName(const QString& name) { return FParams.ParamByName(name); }
    // Fetches the parameters from the server unless some were defined.
    void Prepare() override;
    void Unprepare() override;
    void ExecProc();
    // An array execution of ArraySize elements in one command: Fill sets the
    // parameters of element Index; none is sent for 0. Outputs are not read back.
    void ExecProcArray(int ArraySize, const std::function<void(int Index, db::Params& Params)>& Fill);
    qint64 RowsAffected() const { return FRowsAffected; }

protected:
    void Execute(CommandResult& result) override;

private:
    void Run(CommandResult& result);
    QString FProcName;
    db::Params FParams;
    qint64 FRowsAffected = -1;
};

// Keeps a dataset's controls from following it for a scope; null does nothing.
class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet* ds) : FDataSet(ds) { if (FDataSet) FDataSet->DisableControls(); }
    ~ControlsDisabled() { if (FDataSet) FDataSet->EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;
private:
    DataSet* FDataSet;
};

} // namespace db
