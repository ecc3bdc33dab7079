/*
 * Holds one result set in memory as a table with a current row, and sends edits to it back as
 * generated SQL. Open runs the subclass's Execute and moves a result set into FStore; navigation
 * changes FCurrent. Edit, Insert and Append collect values in FBuffer until Post writes them to
 * the store. Post and Delete then send the row at once through ApplyRow or, with cached updates,
 * log it in FStatus, FOldValues and FDeleted for ApplyUpdates, after which the caller must call
 * CommitUpdates. Query and StoredProc supply Execute from a text or a procedure.
 */
#include "DataSet.h"
#include "Connection.h"
#include "DataSource.h"
#include "DatabaseError.h"
#include "Variants.h"
#include <cstring>

namespace db {

namespace {

// Splits "ID; Name;" into "ID" and "Name": parts are trimmed, and blank ones are dropped, so a
// trailing semicolon adds no field.
QStringList SplitFieldList(const QString& s)
{
    QStringList r;
    for (const QString& part : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

// "dbo.Audit", "[dbo].[Audit]", "Audit" -> "audit"
QString BareTableName(const QString& table)
{
    QString t = table;
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? t.mid(dot + 1) : t).trimmed().toLower();
}

// A closing bracket inside the name is doubled so that it does not end the quoted name early: a]b
// becomes [a]]b].
QString QuoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1String("]"), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Compares one stored value with one search value for Locate and Lookup. NULL matches only NULL,
// even with loPartialKey.
bool LocateMatch(const QVariant& have, const QVariant& want, FieldType type, LocateOptions opt)
{
    const bool hn = VarIsNull(have), wn = VarIsNull(want);
    if (hn || wn)
        return hn && wn;
    // A search value given as a string forces a text comparison even on a non-text field. Only
    // this branch looks at the options, so case and partial matching have no effect on the typed
    // comparison below.
    if (IsTextType(type) || want.metaType().id() == QMetaType::QString) {
        const QString h = VarToString(have), w = VarToString(want);
        const Qt::CaseSensitivity cs = (opt & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (opt & loPartialKey)
            return h.startsWith(w, cs);
        return h.compare(w, cs) == 0;
    }
    // A search value that cannot be converted to the field's type counts as no match, so the scan
    // goes on instead of failing.
    try {
        return VarSame(have, VarAsType(want, type));
    } catch (const rtl::Exception&) {
        return false;
    }
}

} // namespace

DataSet::DataSet() = default;

// Cuts the links from both sides: each data source loses its pointer to this object, and the
// connection drops it from the set of datasets it closes. Without this they would keep a dangling
// pointer. No Closed event is sent from here.
DataSet::~DataSet()
{
    SetMasterSource(nullptr);
    for (DataSource* s : FSources) {
        s->FDataSet = nullptr;
        s->FObserver = 0;
    }
    if (FAttachedTo)
        FAttachedTo->DetachDataSet(this);
}

// ---- connection

void DataSet::SetConnection(Connection* c)
{
    if (c == FConnection)
        return;
    // The old connection's data goes before the pointer changes. FAttachedTo still names the old
    // connection until ResolveConnection next runs and moves the attachment.
    Close();
    FConnection = c;
}

// Finds the connection to use and registers this dataset with it. An explicit connection wins over
// the name; the name is looked up again on each call, so it follows whichever connection carries
// it now. Throws when neither gives one.
Connection* DataSet::ResolveConnection()
{
    Connection* c = FConnection;
    if (!c && !FConnectionName.isEmpty())
        c = Connection::FindByName(FConnectionName);
    if (!c)
        throw EDataSetError(QStringLiteral("Object [%1] connection is not defined").arg(Name));
    // FAttachedTo records where this dataset is registered, which may differ from FConnection. It
    // must be in exactly one connection's set, so the old registration is removed before the new
    // one is made.
    if (FAttachedTo != c) {
        if (FAttachedTo)
            FAttachedTo->DetachDataSet(this);
        c->AttachDataSet(this);
        FAttachedTo = c;
    }
    return c;
}

// Handles the end of the connection this dataset is attached to; calls for another connection are
// ignored. A mere close keeps the attachment, so the dataset can be opened again on the same
// object, while destruction also clears the pointers to it.
void DataSet::ConnectionClosing(Connection* c, bool destroyed)
{
    if (c != FAttachedTo)
        return;
    Close();
    FPrepared = false;
    // The cached statements hold commands prepared on the driver session that is ending, so they
    // must not outlive it here.
    FGenerated.clear();
    if (destroyed) {
        FAttachedTo = nullptr;
        if (FConnection == c)
            FConnection = nullptr;
    }
}

// ---- open / close

void DataSet::Open()
{
    if (Active())
        return;
    // The master source is applied before the command runs, because what it sets on this dataset
    // can only affect the result if it is in place by then.
    if (FMasterSource)
        FMasterSource->ApplyTo(*this);
    CommandResult r;
    Execute(r);
    OpenFromResult(r);
}

// Takes over the first result set that has columns and resets position, edit state and change log.
// Results without columns are skipped, so a batch may run other statements before its SELECT. The
// store is moved out of the result, which the caller should not read afterwards.
void DataSet::OpenFromResult(CommandResult& result)
{
    RowStore* rs = nullptr;
    for (RowStore& s : result.ResultSets)
        if (s.ColumnCount() > 0) {
            rs = &s;
            break;
        }
    if (!rs)
        throw EDataSetError(QStringLiteral("Cannot open a command that returns no result set [%1]").arg(Name));
    // When names and types match the previous open column by column, the Field objects are kept,
    // so pointers to them held elsewhere stay valid across a reopen. One difference in count,
    // order, name or type rebuilds them all.
    const auto& cols = rs->Columns();
    bool same = FFields.size() == cols.size();
    for (std::size_t i = 0; same && i < cols.size(); ++i)
        same = FFields[i]->FName == cols[i].Name && FFields[i]->FType == cols[i].Type;
    if (!same) {
        FFields.clear();
        for (std::size_t i = 0; i < cols.size(); ++i)
            FFields.push_back(std::make_unique<Field>(this, int(i), cols[i].Name, cols[i].Type, cols[i].Size));
        FLastFound = 0;
        // Tells FindField whether it may start at its last hit. Names are compared without case,
        // as FindField does, so "Id" and "ID" count as duplicates.
        FUniqueNames = true;
        for (std::size_t i = 0; FUniqueNames && i < cols.size(); ++i)
            for (std::size_t j = i + 1; FUniqueNames && j < cols.size(); ++j)
                FUniqueNames = cols[i].Name.compare(cols[j].Name, Qt::CaseInsensitive) != 0;
    }
    // Field attributes are reset from the new column data on every open, also when the Field
    // objects were kept. Required and ReadOnly set by the program therefore last only until the
    // next open.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        Field& f = *FFields[i];
        const ColumnDesc& c = cols[i];
        f.FSize = c.Size;
        f.Required = false;
        f.ReadOnly = false;
        f.AutoIncrement = c.AutoInc;
        f.Flags = ProviderFlags(pfInUpdate | pfInWhere | (c.InKey ? pfInKey : 0));
        f.Origin = c.OriginColumn;
        f.OriginTable = c.OriginTable;
        // The driver knows the column's origin and reports no table, as for a computed expression;
        // MakeApplyPlan never writes such a field. An unknown origin is not excluded by this flag.
        f.FromOtherTable = c.OriginKnown && c.OriginTable.isEmpty();
    }
    FGenerated.clear();     // names and origins may differ now
    FStore = std::move(*rs);
    FStore.Squeeze();
    ClearChangeLog();
    FState = DataSetState::Browse;
    FModified = false;
    FBuffer.clear();
    // FCurrent is a zero-based row index, and -1 means there is no row. An empty result is at both
    // ends at once: FBof and FEof are true.
    FCurrent = FStore.RowCount() > 0 ? 0 : -1;
    FBof = true;
    FEof = FStore.RowCount() == 0;
    FPrepared = true;
    Notify(DataSetEvent::Opened);
    if (AfterOpen)
        AfterOpen(*this);
}

// Drops the rows, an unposted edit and any logged updates without sending them. The Field objects
// stay, so that a reopen with the same columns can reuse them.
void DataSet::Close()
{
    if (!Active())
        return;
    FState = DataSetState::Inactive;
    FBuffer.clear();
    FStore = RowStore();
    ClearChangeLog();
    FCurrent = -1;
    FEof = FBof = true;
    FModified = false;
    Notify(DataSetEvent::Closed);
}

// Runs the command again and goes back to the same record number, not to the same record. If the
// cursor was on 8 and only 5 rows come back, it stays on the first row. Logged updates are lost in
// the Close.
void DataSet::Refresh()
{
    const int recNo = Active() ? RecNo() : 0;
    Close();
    Open();
    if (recNo > 0 && recNo <= RecordCount())
        SetRecNo(recNo);
}

void DataSet::CheckActive() const
{
    if (!Active())
        throw EDataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---- fields

Field* DataSet::FindField(const QString& name) const
{
    // Row loops read the fields in the same order every row: start after the
    // last match, so each look-up usually hits on its first compare. A name
    // given twice means its first field, so then the search starts at 0.
    const std::size_t n = FFields.size();
    // With 5 fields and the last hit at index 4, start is 5 and the first index tried is 5 % 5 =
    // 0, so the next row's loop begins at once with the first field. With no fields the loop never
    // runs, so there is no division by zero.
    const std::size_t start = FUniqueNames ? FLastFound + 1 : 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (start + k) % n;
        Field* f = FFields[i].get();
        if (f->FName.size() == name.size() && f->FName.compare(name, Qt::CaseInsensitive) == 0) {
            FLastFound = i;
            return f;
        }
    }
    return nullptr;
}

// The throwing form of FindField, for callers that need the field; it never returns an invalid
// reference.
Field& DataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f)
        throw EDataSetError(Name.isEmpty() ? QStringLiteral("Field '%1' not found").arg(name)
                                           : QStringLiteral("%1: Field '%2' not found").arg(Name, name));
    return *f;
}

QStringList DataSet::FieldNames() const
{
    QStringList r;
    for (const auto& f : FFields)
        r << f->FName;
    return r;
}

// While the current row is being edited the value comes from FBuffer, since the store still holds
// the old values. Without a current row the result is an invalid variant, which stands for NULL.
QVariant DataSet::CurrentValue(int col) const
{
    CheckActive();
    if (EditingCurrent())
        return FBuffer[std::size_t(col)];
    if (FCurrent < 0 || FCurrent >= FStore.RowCount())
        return {};
    return FStore.Value(FCurrent, col);
}

bool DataSet::CurrentIsNull(int col) const
{
    CheckActive();
    if (EditingCurrent())
        return VarIsNull(FBuffer[std::size_t(col)]);
    if (FCurrent < 0 || FCurrent >= FStore.RowCount())
        return true;
    return FStore.IsNull(FCurrent, col);
}

void DataSet::CheckEditing() const
{
    CheckActive();
    if (!EditingCurrent())
        throw EDataSetError(QStringLiteral("Dataset not in edit or insert mode"));
}

void DataSet::SetCurrentValue(int col, const QVariant& v)
{
    CheckEditing();
    const Field& f = *FFields[std::size_t(col)];
    if (f.ReadOnly && FUpdateOptions.CheckReadOnly)
        throw EDataSetError(QStringLiteral("Field '%1' cannot be modified").arg(f.FName));
    // The value is converted to the field's type here, so FBuffer holds only converted or NULL
    // values. A conversion that throws leaves the buffer and FModified as they were.
    FBuffer[std::size_t(col)] = VarAsType(v, f.FType);
    FModified = true;
}

// Reads any row without moving the cursor. An index out of range or a closed dataset gives an
// invalid variant instead of an exception, and the row under edit shows its buffered values.
QVariant DataSet::ValueAt(int row, int col) const
{
    if (!Active() || row < 0 || row >= FStore.RowCount() || col < 0 || col >= FStore.ColumnCount())
        return {};
    if (EditingCurrent() && row == FCurrent)
        return FBuffer[std::size_t(col)];
    return FStore.Value(row, col);
}

// ---- navigation

int DataSet::RecordCount() const { return Active() ? FStore.RowCount() : 0; }
// Record numbers count from 1; 0 means closed or no current row.
int DataSet::RecNo() const { return (Active() && FCurrent >= 0) ? FCurrent + 1 : 0; }

// Runs before FCurrent changes, so a handler still sees the old row, and an exception from it
// leaves the position as it was.
void DataSet::BeforeMove()
{
    if (BeforeScroll)
        BeforeScroll(*this);
}

void DataSet::AfterMove()
{
    Notify(DataSetEvent::Scrolled);
    if (AfterScroll)
        AfterScroll(*this);
}

// Every move goes through here first, so leaving a row posts it. If Post throws, the move does not
// happen and the exception reaches the caller.
void DataSet::CheckBrowseMode()
{
    CheckActive();
    if (EditingCurrent())
        Post();
}

// Takes a record number from 1 and clamps it: with 5 rows, 9 goes to index 4 and 0 goes to index
// 0. An empty dataset gets no scroll events.
void DataSet::SetRecNo(int n)
{
    CheckBrowseMode();
    const int count = FStore.RowCount();
    if (count == 0)
        return;
    BeforeMove();
    FCurrent = std::clamp(n, 1, count) - 1;
    FBof = FEof = false;
    AfterMove();
}

void DataSet::First()
{
    CheckBrowseMode();
    BeforeMove();
    FCurrent = FStore.RowCount() > 0 ? 0 : -1;
    FBof = true;
    FEof = FStore.RowCount() == 0;
    AfterMove();
}

// Moving onto the last row leaves FEof false; only a further call, which finds no next row, sets
// it. A loop that runs until the end therefore visits the last row too. That final call changes no
// position and fires no scroll events.
void DataSet::Next()
{
    CheckBrowseMode();
    if (FCurrent + 1 < FStore.RowCount()) {
        BeforeMove();
        ++FCurrent;
        FBof = FEof = false;
        AfterMove();
    } else {
        FEof = true;
    }
}

void DataSet::Prior()
{
    CheckBrowseMode();
    if (FCurrent > 0) {
        BeforeMove();
        --FCurrent;
        FBof = FEof = false;
        AfterMove();
    } else {
        // The mirror of Next: FBof is set only when Prior is called on the first row, or when
        // there is no row.
        FBof = true;
    }
}

// Sets FEof straight away, unlike stepping onto the same row with Next. On an empty store the
// index becomes 0 - 1 = -1, the value for no row.
void DataSet::Last()
{
    CheckBrowseMode();
    BeforeMove();
    FCurrent = FStore.RowCount() - 1;
    FEof = true;
    FBof = FStore.RowCount() == 0;
    AfterMove();
}

// Moves by a signed distance, stops at the ends and returns the rows really moved.
int DataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    const int count = FStore.RowCount();
    if (count == 0)
        return 0;
    BeforeMove();
    const int target = std::clamp(FCurrent + distance, 0, count - 1);
    const int moved = target - FCurrent;
    FCurrent = target;
    // An end flag is set only when the move was cut short. With 10 rows and FCurrent 7, a distance
    // of 5 gives target 9 and moved 2, so FEof is true; a distance of 2 reaches the same row in
    // full and leaves FEof false.
    FEof = distance > 0 && moved < distance;
    FBof = distance < 0 && moved > distance;
    AfterMove();
    return moved;
}

// A bookmark is the bytes of the row's id, not its position, so it still finds the row after
// others were inserted or removed ahead of it. With no current row it is empty.
QByteArray DataSet::GetBookmark() const
{
    if (!Active() || FCurrent < 0 || FCurrent >= FStore.RowCount())
        return {};
    const std::uint32_t id = FStore.RowId(FCurrent);
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

// Only a bookmark of exactly the id's size is accepted, so an empty one is refused. The bytes are
// copied because a byte array's data need not be aligned for an integer.
static bool BookmarkId(const QByteArray& b, std::uint32_t& id)
{
    if (b.size() != sizeof id)
        return false;
    std::memcpy(&id, b.constData(), sizeof id);
    return true;
}

bool DataSet::BookmarkValid(const QByteArray& bookmark) const
{
    std::uint32_t id;
    // The order of the tests matters: id is set only when BookmarkId returns true, and FindRowId
    // must not run before that.
    return Active() && BookmarkId(bookmark, id) && FStore.FindRowId(id, FCurrent) >= 0;
}

// The row is looked up before any scroll event, so an unknown bookmark throws without having moved
// the cursor.
void DataSet::GotoBookmark(const QByteArray& bookmark)
{
    CheckBrowseMode();
    std::uint32_t id;
    const int row = BookmarkId(bookmark, id) ? FStore.FindRowId(id, FCurrent) : -1;
    if (row < 0)
        throw EDataSetError(QStringLiteral("Record not found"));
    BeforeMove();
    FCurrent = row;
    FBof = FEof = false;
    AfterMove();
}

// Orders by row id, which need not be the order of the rows on display. A malformed bookmark sorts
// before a valid one (0 - 1 = -1), and two malformed ones are equal.
int DataSet::CompareBookmarks(const QByteArray& a, const QByteArray& b)
{
    std::uint32_t x = 0, y = 0;
    const bool hx = BookmarkId(a, x), hy = BookmarkId(b, y);
    if (!hx || !hy)
        return int(hx) - int(hy);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Scans from the first row, not from the current one, and stops at the first row where all key
// fields match. When nothing matches, the position, FBof and FEof stay as they were and no scroll
// event fires.
bool DataSet::Locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    CheckBrowseMode();
    const QStringList names = SplitFieldList(keyFields);
    std::vector<const Field*> fields;
    for (const QString& n : names)
        fields.push_back(&FieldByName(n));
    // A wrong number of values is a caller's mistake and throws; without the check the loop below
    // would read past the end of values.
    if (fields.empty() || values.size() != qsizetype(fields.size()))
        throw EDataSetError(QStringLiteral("Locate: %1 key fields but %2 values").arg(fields.size()).arg(values.size()));
    const int count = FStore.RowCount();
    for (int row = 0; row < count; ++row) {
        bool ok = true;
        for (std::size_t k = 0; ok && k < fields.size(); ++k)
            ok = LocateMatch(FStore.Value(row, fields[k]->FIndex), values[qsizetype(k)], fields[k]->FType, options);
        if (ok) {
            BeforeMove();
            FCurrent = row;
            FBof = FEof = false;
            AfterMove();
            return true;
        }
    }
    return false;
}

// Like Locate but leaves the cursor and any edit alone: it reads the store, so values not yet
// posted are not seen. Matching is exact and case-sensitive, and both no match and a wrong number
// of values give an invalid variant.
QVariant DataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    CheckActive();
    const QStringList names = SplitFieldList(keyFields);
    std::vector<const Field*> fields;
    for (const QString& n : names)
        fields.push_back(&FieldByName(n));
    const Field& result = FieldByName(resultField);
    if (values.size() != qsizetype(fields.size()))
        return {};
    for (int row = 0; row < FStore.RowCount(); ++row) {
        bool ok = true;
        for (std::size_t k = 0; ok && k < fields.size(); ++k)
            ok = LocateMatch(FStore.Value(row, fields[k]->FIndex), values[qsizetype(k)], fields[k]->FType, 0);
        if (ok)
            return FStore.Value(row, result.FIndex);
    }
    return {};
}

// ---- editing

void DataSet::Edit()
{
    CheckActive();
    if (EditingCurrent())
        return;
    // With no row to edit, Edit starts a new one, so callers must be ready for the Insert state
    // afterwards.
    if (FStore.RowCount() == 0) {
        Insert();
        return;
    }
    if (FCurrent < 0)
        FCurrent = 0;
    // Edits go to a copy of the row. The store keeps the old values until Post, which compares
    // against them, and Cancel only has to drop the copy.
    FBuffer = FStore.RowValues(FCurrent);
    FState = DataSetState::Edit;
    FModified = false;
}

// Puts a blank row into the store ahead of the current one at once, so it counts in RecordCount
// before it is posted, and Cancel has to take it out again.
void DataSet::Insert()
{
    CheckBrowseMode();
    const int pos = FCurrent < 0 ? 0 : FCurrent;
    FStore.InsertRow(pos);
    // FStatus is either empty or has one entry per row, so each row added or removed needs the
    // same change here. The new row is marked Inserted only when Post logs it.
    if (!FStatus.empty())
        FStatus.insert(FStatus.begin() + pos, std::uint8_t(UpdateStatus::Unmodified));
    FCurrent = pos;
    FBof = FEof = false;
    FBuffer.assign(std::size_t(FStore.ColumnCount()), QVariant());
    // The state is set before OnNewRecord so that the handler can assign default values. FModified
    // is cleared after it, so those defaults alone do not count as the user's changes.
    FState = DataSetState::Insert;
    if (OnNewRecord)
        OnNewRecord(*this);
    FModified = false;
    Notify(DataSetEvent::DataChanged);
}

void DataSet::Append()
{
    CheckBrowseMode();
    const int pos = FStore.RowCount();
    FStore.AppendRow();
    // Keeps FStatus in step with the rows, as in Insert.
    if (!FStatus.empty())
        FStatus.push_back(std::uint8_t(UpdateStatus::Unmodified));
    FCurrent = pos;
    FBof = FEof = false;
    FBuffer.assign(std::size_t(FStore.ColumnCount()), QVariant());
    FState = DataSetState::Insert;
    if (OnNewRecord)
        OnNewRecord(*this);
    FModified = false;
    Notify(DataSetEvent::DataChanged);
}

// An empty FStatus means that no row has changed; the list is built only when the first change is
// logged, so datasets that are only read never pay for it.
void DataSet::EnsureStatus()
{
    if (FStatus.empty())
        FStatus.assign(std::size_t(FStore.RowCount()), std::uint8_t(UpdateStatus::Unmodified));
}

UpdateStatus DataSet::StatusOf(int row) const
{
    return FStatus.empty() ? UpdateStatus::Unmodified : UpdateStatus(FStatus[std::size_t(row)]);
}

void DataSet::SetStatus(int row, UpdateStatus s)
{
    EnsureStatus();
    FStatus[std::size_t(row)] = std::uint8_t(s);
}

void DataSet::WriteBufferToRow(int row)
{
    for (int c = 0; c < FStore.ColumnCount(); ++c)
        FStore.SetValue(row, c, FBuffer[std::size_t(c)]);
}

// Writes the buffer to the store and then logs the change or sends it. Without cached updates, an
// update table or an OnUpdateRecord hook, the change stays in memory only.
void DataSet::Post()
{
    CheckActive();
    if (!EditingCurrent())
        return;
    // The handler runs before the required-field check, so it can still fill in missing values. An
    // exception from either leaves the row in its edit state.
    if (BeforePost)
        BeforePost(*this);
    for (const auto& f : FFields)
        if (f->Required && VarIsNull(FBuffer[std::size_t(f->FIndex)]))
            throw EDataSetError(QStringLiteral("Field '%1' must have a value").arg(f->FName));
    const int row = FCurrent;
    const bool inserting = FState == DataSetState::Insert;
    std::vector<QVariant> old;
    // An edit that changed nothing ends here: nothing is logged or sent, and neither observers nor
    // AfterPost are told. A new row is always posted, even when blank.
    if (!inserting) {
        old = FStore.RowValues(row);
        bool changed = false;
        for (std::size_t c = 0; !changed && c < old.size(); ++c)
            changed = !VarSame(old[c], FBuffer[c]);
        if (!changed) {
            FState = DataSetState::Browse;
            FBuffer.clear();
            FModified = false;
            return;
        }
    }
    const DataSetState prevState = FState;
    WriteBufferToRow(row);
    if (FCachedUpdates) {
        const UpdateStatus st = StatusOf(row);
        if (inserting) {
            SetStatus(row, UpdateStatus::Inserted);
        } else if (st == UpdateStatus::Unmodified) {
            FOldValues[FStore.RowId(row)] = old;
            SetStatus(row, UpdateStatus::Modified);
        }
    } else if (!FUpdateOptions.UpdateTableName.isEmpty() || OnUpdateRecord) {
        // ApplyRow works on the row in the store, so the dataset leaves the edit state first;
        // otherwise the hook would read FBuffer, and its own edit could not be told from this one.
        FState = DataSetState::Browse;
        try {
            ApplyRow(row, inserting ? UpdateRequest::Insert : UpdateRequest::Update, inserting ? nullptr : &old);
        } catch (...) {
            // The row stays in its edit state with what was entered.
            if (!inserting)
                for (int c = 0; c < FStore.ColumnCount(); ++c)
                    FStore.SetValue(row, c, old[std::size_t(c)]);
            FState = prevState;
            throw;
        }
    }
    FState = DataSetState::Browse;
    FBuffer.clear();
    FModified = false;
    Notify(DataSetEvent::RowChanged);
    if (AfterPost)
        AfterPost(*this);
}

// Ends the edit without writing it. An edited row needs no repair because the store was never
// touched; an inserted row is removed, and the row after it, if there is one, becomes current.
void DataSet::Cancel()
{
    if (!EditingCurrent())
        return;
    if (FState == DataSetState::Insert) {
        FStore.RemoveRow(FCurrent);
        if (!FStatus.empty())
            FStatus.erase(FStatus.begin() + FCurrent);
        // After the last row was removed the cursor falls back by one, down to -1 when the store
        // is empty.
        if (FCurrent >= FStore.RowCount())
            FCurrent = FStore.RowCount() - 1;
        FEof = FStore.RowCount() == 0;
    }
    FState = DataSetState::Browse;
    FBuffer.clear();
    FModified = false;
    Notify(DataSetEvent::DataChanged);
}

// Deleting a row that was never posted only cancels it; an open edit is cancelled first, so the
// stored values are the ones used.
void DataSet::Delete()
{
    CheckActive();
    if (FState == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (FState == DataSetState::Edit)
        Cancel();
    if (FStore.RowCount() == 0 || FCurrent < 0)
        throw EDataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!FUpdateOptions.EnableDelete)
        throw EDataSetError(QStringLiteral("Dataset [%1] does not allow deleting records").arg(Name));
    const int row = FCurrent;
    const std::uint32_t id = FStore.RowId(row);
    // What is logged depends on what the database knows. A modified row is logged with its
    // original values, because its key there may differ from the edited one. An unmodified row is
    // logged as it stands, and an inserted row not at all, since there is nothing to delete on the
    // server.
    if (FCachedUpdates) {
        const UpdateStatus st = StatusOf(row);
        if (st == UpdateStatus::Modified) {
            FDeleted.push_back({id, FOldValues[id]});
            FOldValues.erase(id);
        } else if (st == UpdateStatus::Unmodified) {
            FDeleted.push_back({id, FStore.RowValues(row)});
        }
    } else if (!FUpdateOptions.UpdateTableName.isEmpty() || OnUpdateRecord) {
        const std::vector<QVariant> values = FStore.RowValues(row);
        // The command runs while the row is still in the store, so if it throws the row stays
        // visible.
        ApplyRow(row, UpdateRequest::Delete, &values);
    }
    FStore.RemoveRow(row);
    if (!FStatus.empty())
        FStatus.erase(FStatus.begin() + row);
    if (FCurrent >= FStore.RowCount())
        FCurrent = FStore.RowCount() - 1;
    FEof = FStore.RowCount() == 0;
    Notify(DataSetEvent::DataChanged);
}

// Calls nest with the disabling count. Events held back meanwhile reach the observers as a single
// ControlsEnabled when the count returns to 0; surplus calls do nothing.
void DataSet::EnableControls()
{
    if (FDisableCount > 0 && --FDisableCount == 0 && FPendingNotify) {
        FPendingNotify = false;
        Notify(DataSetEvent::ControlsEnabled);
    }
}

// ---- cached updates

void DataSet::SetCachedUpdates(bool v)
{
    if (!v && UpdatesPending())
        throw EDataSetError(QStringLiteral("Cannot switch cached updates off while updates are pending"));
    FCachedUpdates = v;
}

// A filled FStatus alone proves nothing, since it may hold only Unmodified entries; each one has
// to be checked. An edit not yet posted is not counted.
bool DataSet::UpdatesPending() const
{
    if (!FDeleted.empty())
        return true;
    for (std::uint8_t s : FStatus)
        if (s != std::uint8_t(UpdateStatus::Unmodified))
            return true;
    return false;
}

UpdateStatus DataSet::GetUpdateStatus() const
{
    if (!Active() || FCurrent < 0 || FCurrent >= FStore.RowCount())
        return UpdateStatus::Unmodified;
    return StatusOf(FCurrent);
}

// Forgets the changes but leaves the rows alone, so the values now in the store become the
// unmodified state.
void DataSet::ClearChangeLog()
{
    FStatus.clear();
    FOldValues.clear();
    FDeleted.clear();
}

// The field choices for generating statements, kept for one ApplyUpdates run so they are not
// worked out again for each row. The three option strings are copies that let RunGenerated notice
// when a hook has changed the options.
struct DataSet::ApplyPlan {
    QString Table, KeyFields, AutoIncFields;    // the options it was made for
    QString BareTable;
    std::vector<int> AutoInc;
    std::vector<char> Writable;
    bool KeysKnown = false;
    std::vector<int> Keys;
};

// One generated statement with its prepared slot, reused for rows that need the same text.
// Everything that shapes the text is part of the comparison, including which key values are NULL.
struct DataSet::GeneratedSql {
    UpdateRequest Req = UpdateRequest::Insert;
    QString Table;
    std::vector<int> Columns;                   // written fields, bound from the row
    std::vector<int> KeyColumns;
    std::vector<char> KeyNull;                  // key compared with IS NULL
    QString Sql;
    std::vector<QString> ParamNames;            // columns, then non-null keys
    Connection* Conn = nullptr;
    Connection::PreparedSlot Slot;
};

// Sends the logged changes, deletions first, so that a new row may reuse the key of a deleted one.
// The first exception ends the run, and no transaction is opened here, so the caller decides what
// happens to rows already sent. The log is kept: without CommitUpdates a second call would send
// the same changes again.
int DataSet::ApplyUpdates(int /*maxErrors*/)
{
    CheckBrowseMode();
    // Writable and key fields are worked out once for the whole apply.
    FApplyPlan = std::make_shared<ApplyPlan>(MakeApplyPlan());
    // Drops the plan on every way out, exceptions included, so that a later post does not use
    // field choices from this run.
    struct PlanReset {
        std::shared_ptr<ApplyPlan>& P;
        ~PlanReset() { P.reset(); }
    } planReset{FApplyPlan};
    int applied = 0;
    for (const DeletedRow& d : FDeleted) {
        ApplyRow(-1, UpdateRequest::Delete, &d.Values);
        ++applied;
    }
    const int saved = FCurrent;
    try {
        // FStatus is tested on each round because a hook may clear the log or reopen the dataset
        // during the loop; the remaining rows then have no logged change.
        for (int row = 0; row < FStore.RowCount() && !FStatus.empty(); ++row) {
            const UpdateStatus st = StatusOf(row);
            if (st == UpdateStatus::Inserted) {
                ApplyRow(row, UpdateRequest::Insert, nullptr);
                ++applied;
            } else if (st == UpdateStatus::Modified) {
                const auto it = FOldValues.find(FStore.RowId(row));
                // Without saved old values the update writes every writable field and takes the
                // key from the store.
                ApplyRow(row, UpdateRequest::Update, it != FOldValues.end() ? &it->second : nullptr);
                ++applied;
            }
        }
    } catch (...) {
        // ApplyRow moves FCurrent to the row handed to the hook; the user's position is restored
        // here without scroll events.
        FCurrent = saved;
        throw;
    }
    FCurrent = saved;
    return applied;
}

void DataSet::CommitUpdates()
{
    ClearChangeLog();
}

// Takes the store back to its state before the logged changes. Deleted rows return at the end
// rather than in their former places: from A, B, C with B deleted and X inserted, the result is A,
// C, B.
void DataSet::CancelUpdates()
{
    if (!Active())
        return;
    Cancel();
    // Runs from the last row to the first, so removing a row does not shift the ones still to be
    // visited, and FStatus stays in step.
    for (int row = FStore.RowCount() - 1; row >= 0 && !FStatus.empty(); --row) {
        const UpdateStatus st = StatusOf(row);
        if (st == UpdateStatus::Inserted) {
            FStore.RemoveRow(row);
            FStatus.erase(FStatus.begin() + row);
        } else if (st == UpdateStatus::Modified) {
            const auto it = FOldValues.find(FStore.RowId(row));
            if (it != FOldValues.end())
                for (int c = 0; c < FStore.ColumnCount(); ++c)
                    FStore.SetValue(row, c, it->second[std::size_t(c)]);
        }
    }
    for (const DeletedRow& d : FDeleted) {
        const int row = FStore.AppendRow();
        for (int c = 0; c < FStore.ColumnCount(); ++c)
            FStore.SetValue(row, c, d.Values[std::size_t(c)]);
    }
    ClearChangeLog();
    FCurrent = FStore.RowCount() > 0 ? std::clamp(FCurrent, 0, FStore.RowCount() - 1) : -1;
    FEof = FStore.RowCount() == 0;
    Notify(DataSetEvent::DataChanged);
}

// Sends one change, first offering it to OnUpdateRecord. If the hook leaves the action at Default
// the generated statement runs; any other action means the hook has dealt with the row. A row of
// -1 is a logged deletion, which exists only in oldValues.
void DataSet::ApplyRow(int row, UpdateRequest req, const std::vector<QVariant>* oldValues)
{
    UpdateAction action = UpdateAction::Default;
    if (OnUpdateRecord) {
        if (row >= 0)
            FCurrent = row;
        FState = DataSetState::Browse;
        OnUpdateRecord(*this, req, action);
        if (EditingCurrent()) {
            // The hook wrote back server values (a new ID): keep them without a new change.
            if (FCurrent >= 0 && FCurrent < FStore.RowCount())
                WriteBufferToRow(FCurrent);
            FState = DataSetState::Browse;
            FBuffer.clear();
        }
    }
    if (action != UpdateAction::Default)
        return;
    // The third argument replaces the store as the source of values, which is needed for a deleted
    // row. For a row still in the store it is null, and the values are read at its index.
    RunGenerated(req, row, row >= 0 ? nullptr : oldValues, oldValues);
}

// Fields named in AutoIncFields are always taken. Others count only if the driver marked them and
// they come from the update table or have no known origin, so in a join the identity of another
// table is left out.
std::vector<int> DataSet::AutoIncIndexes() const
{
    const QString table = BareTableName(FUpdateOptions.UpdateTableName);
    const QStringList named = SplitFieldList(FUpdateOptions.AutoIncFields);
    std::vector<int> r;
    for (const auto& f : FFields) {
        bool isNamed = false;
        for (const QString& n : named)
            isNamed = isNamed || n.compare(f->FName, Qt::CaseInsensitive) == 0;
        const bool sameTable = f->OriginTable.isEmpty() || f->OriginTable.toLower() == table;
        if (isNamed || (f->AutoIncrement && sameTable))
            r.push_back(f->FIndex);
    }
    return r;
}

// Looks for the key in three places and uses the first that gives any field: columns flagged as
// key of the update table, then the KeyFields option, then the auto-increment fields. The result
// may be empty, and an unknown name in KeyFields throws.
std::vector<int> DataSet::KeyFieldIndexes() const
{
    const QString table = BareTableName(FUpdateOptions.UpdateTableName);
    std::vector<int> r;
    for (const auto& f : FFields)
        if ((f->Flags & pfInKey) && (f->OriginTable.isEmpty() || f->OriginTable.toLower() == table))
            r.push_back(f->FIndex);
    if (!r.empty())
        return r;
    for (const QString& n : SplitFieldList(FUpdateOptions.KeyFields))
        r.push_back(FieldByName(n).FIndex);
    if (!r.empty())
        return r;
    return AutoIncIndexes();
}

// Keys are left for later: finding them may throw, and an insert does not need them.
DataSet::ApplyPlan DataSet::MakeApplyPlan() const
{
    ApplyPlan p;
    p.Table = FUpdateOptions.UpdateTableName;
    p.KeyFields = FUpdateOptions.KeyFields;
    p.AutoIncFields = FUpdateOptions.AutoIncFields;
    p.BareTable = BareTableName(p.Table);
    p.AutoInc = AutoIncIndexes();
    p.Writable.assign(FFields.size(), 0);
    for (const auto& fp : FFields) {
        const Field& f = *fp;
        const bool autoInc = std::find(p.AutoInc.begin(), p.AutoInc.end(), f.FIndex) != p.AutoInc.end();
        // A field is written only if it is flagged for update, is not computed, is not generated
        // by the server and belongs to the update table. With an update table of "dbo.Audit", a
        // field from "Audit" passes because both names reduce to "audit".
        p.Writable[std::size_t(f.FIndex)] = (f.Flags & pfInUpdate) && !f.FromOtherTable && !autoInc
            && (f.OriginTable.isEmpty() || f.OriginTable.toLower() == p.BareTable);
    }
    return p;
}

// Builds or reuses the statement for one row, runs it, checks the row count and fetches a new
// identity. When values is null, row must be a valid index into the store.
void DataSet::RunGenerated(UpdateRequest req, int row, const std::vector<QVariant>* values,
                           const std::vector<QVariant>* oldValues)
{
    const QString& table = FUpdateOptions.UpdateTableName;
    if (table.isEmpty())
        throw EDataSetError(QStringLiteral("Dataset [%1] has no update table").arg(Name));
    // A disabled kind of change is passed over silently here, unlike in Delete, which throws;
    // ApplyUpdates still counts the row as applied.
    if ((req == UpdateRequest::Insert && !FUpdateOptions.EnableInsert)
        || (req == UpdateRequest::Update && !FUpdateOptions.EnableUpdate)
        || (req == UpdateRequest::Delete && !FUpdateOptions.EnableDelete))
        return;
    ApplyPlan local;
    ApplyPlan* plan = FApplyPlan.get();
    // The shared plan serves only if the options and the number of fields still match. Outside
    // ApplyUpdates there is none, so a single post makes a local one.
    if (!plan || plan->Table != table || plan->KeyFields != FUpdateOptions.KeyFields
        || plan->AutoIncFields != FUpdateOptions.AutoIncFields || plan->Writable.size() != FFields.size()) {
        local = MakeApplyPlan();
        plan = &local;
    }
    auto valueOf = [&](int c) { return values ? (*values)[std::size_t(c)] : FStore.Value(row, c); };
    auto isNull = [&](int c) { return values ? VarIsNull((*values)[std::size_t(c)]) : FStore.IsNull(row, c); };

    std::vector<int> cols;
    std::vector<int> keyCols;
    std::vector<char> keyNull;
    std::vector<QVariant> keyValues;
    const int n = int(FFields.size());
    if (req == UpdateRequest::Insert) {
        // NULL fields are left out of an insert, so the table's column defaults can apply. Rows
        // with different NULLs therefore get different statements.
        for (int c = 0; c < n; ++c)
            if (plan->Writable[std::size_t(c)] && !isNull(c))
                cols.push_back(c);
    } else if (req == UpdateRequest::Update) {
        for (int c = 0; c < n; ++c) {
            if (!plan->Writable[std::size_t(c)])
                continue;
            if (FUpdateOptions.UpdateChangedFields && oldValues && VarSame(valueOf(c), (*oldValues)[std::size_t(c)]))
                continue;
            cols.push_back(c);
        }
        // Nothing writable has changed, so no command is sent and no key is needed.
        if (cols.empty())
            return;
    }
    if (req != UpdateRequest::Insert) {
        if (!plan->KeysKnown) {
            plan->Keys = KeyFieldIndexes();
            plan->KeysKnown = true;
        }
        if (plan->Keys.empty())
            throw EDataSetError(QStringLiteral("Dataset [%1]: no key fields for the update of %2").arg(Name, table));
        // An update searches by the old key, because the database row still carries it: after
        // changing an ID from 5 to 7 the statement must say WHERE ID = 5.
        const std::vector<QVariant>* keySource = req == UpdateRequest::Update && oldValues ? oldValues : values;
        for (int k : plan->Keys) {
            QVariant kv = keySource ? (*keySource)[std::size_t(k)] : FStore.Value(row, k);
            keyCols.push_back(k);
            // In SQL a comparison with NULL is never true, so a NULL key becomes IS NULL in the
            // text and has no parameter. keyValues is thus shorter than keyCols by the number of
            // NULL keys.
            keyNull.push_back(VarIsNull(kv) ? 1 : 0);
            if (!VarIsNull(kv))
                keyValues.push_back(std::move(kv));
        }
    }

    Connection* c = ResolveConnection();
    // Held here too: a hook that reopens the dataset may clear the cache.
    std::shared_ptr<GeneratedSql> g;
    // The key's NULL pattern, the columns, the table and the connection must all agree, since each
    // of them changes the text or the session it is prepared on.
    for (const auto& e : FGenerated)
        if (e->Req == req && e->Conn == c && e->Columns == cols && e->KeyColumns == keyCols && e->KeyNull == keyNull
            && e->Table == table) {
            g = e;
            break;
        }
    if (!g) {
        // Rows with many different column sets would let the list grow without end, so it is
        // emptied at 64 entries and starts afresh.
        if (FGenerated.size() >= 64)
            FGenerated.clear();
        auto e = std::make_shared<GeneratedSql>();
        e->Req = req;
        e->Table = table;
        e->Columns = cols;
        e->KeyColumns = keyCols;
        e->KeyNull = keyNull;
        e->Conn = c;
        auto column = [](const Field& f) { return QuoteName(f.Origin.isEmpty() ? f.FName : f.Origin); };
        // Parameters are numbered by key position, skipping NULL keys: with the first of two keys
        // NULL the text is WHERE [A] IS NULL AND [B] = :O1. It also appends to ParamNames, so it
        // must run after the SET columns have added theirs.
        auto whereKeys = [&] {
            QString w = QStringLiteral(" WHERE ");
            for (std::size_t k = 0; k < keyCols.size(); ++k) {
                const Field& f = *FFields[std::size_t(keyCols[k])];
                if (k)
                    w += QLatin1String(" AND ");
                if (keyNull[k]) {
                    w += column(f) + QLatin1String(" IS NULL");
                } else {
                    const QString pn = QStringLiteral("O%1").arg(k);
                    w += column(f) + QLatin1String(" = :") + pn;
                    e->ParamNames.push_back(pn);
                }
            }
            return w;
        };
        if (req == UpdateRequest::Insert) {
            QString names, vals;
            for (int col : cols) {
                const QString pn = QStringLiteral("N%1").arg(e->ParamNames.size());
                if (!names.isEmpty()) {
                    names += QLatin1String(", ");
                    vals += QLatin1String(", ");
                }
                names += column(*FFields[std::size_t(col)]);
                vals += QLatin1Char(':') + pn;
                e->ParamNames.push_back(pn);
            }
            // With every field NULL or not writable there is no column list, and the DEFAULT
            // VALUES form is needed. The two-name and three-name arg calls substitute in one pass,
            // so a percent sign in a name is not taken for a placeholder.
            e->Sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names, vals);
        } else if (req == UpdateRequest::Update) {
            QString set;
            for (int col : cols) {
                const QString pn = QStringLiteral("N%1").arg(e->ParamNames.size());
                if (!set.isEmpty())
                    set += QLatin1String(", ");
                set += column(*FFields[std::size_t(col)]) + QLatin1String(" = :") + pn;
                e->ParamNames.push_back(pn);
            }
            // For two changed fields and one key this gives UPDATE T SET [A] = :N0, [B] = :N1
            // WHERE [ID] = :O0. The N and O prefixes keep a field's new value apart from its old
            // key value.
            e->Sql = QStringLiteral("UPDATE %1 SET %2").arg(table, set) + whereKeys();
        } else {
            e->Sql = QStringLiteral("DELETE FROM %1").arg(table) + whereKeys();
        }
        FGenerated.push_back(e);
        g = std::move(e);
    }
    const QString sql = g->Sql;

    CommandResult r;
    if (c->PrepareGenerated(g->Slot, sql)) {
        // Placeholders are bound by position: the columns from the store row, then the non-NULL
        // keys, the same order as ParamNames. A deletion has no columns, so a row of -1 is not
        // used to read the store.
        c->ExecutePrepared(g->Slot, sql, &FStore, row, g->Columns, keyValues, r);
    } else {
        // The driver prepares nothing, so the same values go by name; pi runs through ParamNames
        // across both loops, which must keep that order.
        std::vector<CommandParam> params;
        std::size_t pi = 0;
        for (int col : cols) {
            CommandParam p;
            p.Name = g->ParamNames[pi++];
            p.Type = FFields[std::size_t(col)]->FType;
            p.Value = valueOf(col);
            params.push_back(std::move(p));
        }
        std::size_t kv = 0;
        for (std::size_t k = 0; k < keyCols.size(); ++k) {
            if (keyNull[k])
                continue;
            CommandParam p;
            p.Name = g->ParamNames[pi++];
            p.Type = FFields[std::size_t(keyCols[k])]->FType;
            p.Value = keyValues[kv++];
            params.push_back(std::move(p));
        }
        c->Execute(sql, params, r);
    }
    // A count of 0 means the row is gone or its key has changed, and more than 1 means the key is
    // not unique. A negative count means the driver reported none, and the check is skipped. The
    // command has already run by then, so undoing it is up to a transaction of the caller.
    if (req != UpdateRequest::Insert && FUpdateOptions.CountUpdatedRecords && c->CountUpdatedRecords
        && r.RowsAffected >= 0 && r.RowsAffected != 1)
        throw EDatabaseError(QStringLiteral("Update command updated [%1] instead of [1] record").arg(r.RowsAffected), sql);
    // Brings the identity the server assigned into the first auto-increment field, so later
    // updates of this row find it. It is written straight to the store and so is not logged as a
    // change.
    if (req == UpdateRequest::Insert && !plan->AutoInc.empty() && row >= 0) {
        QVariant id;
        if (r.HasInsertId)
            id = r.LastInsertId;
        else
            id = c->ExecSQLScalar(QStringLiteral("select scope_identity()"));
        if (!VarIsNull(id))
            FStore.SetValue(row, plan->AutoInc.front(), id);
    }
}

// ---- observers

int DataSet::AddObserver(std::function<void(DataSetEvent)> f)
{
    FObservers.emplace_back(FNextObserver, std::move(f));
    return FNextObserver++;
}

void DataSet::RemoveObserver(int id)
{
    for (auto it = FObservers.begin(); it != FObservers.end(); ++it)
        if (it->first == id) {
            FObservers.erase(it);
            return;
        }
}

// While controls are disabled an event is only noted, and EnableControls sends one event for all
// of them.
void DataSet::Notify(DataSetEvent e)
{
    if (FObservers.empty())
        return;
    if (FDisableCount > 0) {
        FPendingNotify = true;
        return;
    }
    // Works on a copy, because an observer may add or remove observers while it is called. One
    // removed during the round is still called for this event.
    const auto observers = FObservers;
    for (const auto& o : observers)
        o.second(e);
}

// An estimate: names count two bytes per character, while the edit buffer, the saved old values
// and the cached statements are left out.
std::size_t DataSet::MemoryBytes() const
{
    std::size_t n = sizeof(*this) + FStore.MemoryBytes() + FStatus.capacity();
    for (const auto& f : FFields)
        n += sizeof(Field) + std::size_t(f->FName.capacity()) * 2;
    return n;
}

// ---- Query

void Query::SetSQL(const QString& sql)
{
    Close();
    FPrepared = false;
    FSQL = sql;
    const QStringList names = ParseParamNames(sql);
    // Parameters whose names also occur in the new text keep their type, direction, size and
    // value. Going from :X and :Y to :Y and :Z keeps Y, drops X and adds an empty Z. The new list
    // is built aside because the old one is still being read.
    std::vector<std::unique_ptr<Param>> keep;
    db::Params fresh;
    for (const QString& n : names) {
        Param& p = fresh.Add(n);
        if (const Param* old = FParams.FindParam(n)) {
            p.SetDataType(old->DataType());
            p.SetParamType(old->ParamType());
            p.SetSize(old->Size());
            p.SetValue(old->Value());
        }
    }
    FParams.Clear();
    for (int i = 0; i < fresh.Count(); ++i) {
        const Param& p = fresh[i];
        Param& q = FParams.Add(p.Name(), p.DataType(), p.ParamType(), p.Size());
        q.SetValue(p.Value());
    }
}

// Keeps the order of the parameters, since CopyOutputs matches the two lists by position.
static std::vector<CommandParam> ToCommandParams(const db::Params& params)
{
    std::vector<CommandParam> r;
    r.reserve(std::size_t(params.Count()));
    for (int i = 0; i < params.Count(); ++i) {
        const Param& p = params[i];
        CommandParam c;
        c.Name = p.BareName();
        c.Type = p.DataType();
        c.Direction = p.ParamType();
        c.Size = p.Size();
        c.Value = p.Value();
        r.push_back(std::move(c));
    }
    return r;
}

static void CopyOutputs(const std::vector<CommandParam>& from, db::Params& to, bool all)
{
    // A query's placeholders carry no direction: "EXEC ... @X = :X output"
    // marks outputs in the text, so every value comes back.
    for (std::size_t i = 0; i < from.size() && int(i) < to.Count(); ++i)
        if (all || from[i].Direction != ParamDirection::Input)
            to[int(i)].SetValue(from[i].Value);
}

// If the command throws, the parameters and FRowsAffected keep their earlier values, as both are
// written only after it returns.
void Query::Run(CommandResult& result)
{
    Connection* c = ResolveConnection();
    std::vector<CommandParam> params = ToCommandParams(FParams);
    c->Execute(FSQL, params, result);
    CopyOutputs(params, FParams, true);
    FRowsAffected = result.RowsAffected;
}

void Query::Execute(CommandResult& result) { Run(result); }

void Query::ExecSQL()
{
    CommandResult r;
    Run(r);
}

// ---- StoredProc

void StoredProc::SetStoredProcName(const QString& name)
{
    if (name == FProcName)
        return;
    Close();
    FPrepared = false;
    FProcName = name;
}

// Asks the server for the parameters only when none are present. Parameters the program has added
// are used as they are, so adding even one by hand means the rest are not fetched.
void StoredProc::Prepare()
{
    if (FParams.Count() == 0) {
        Connection* c = ResolveConnection();
        for (const ProcParamDesc& d : c->DescribeProc(FProcName))
            FParams.Add(d.Name, d.Type, d.Direction, d.Size);
    }
    FPrepared = true;
}

void StoredProc::Unprepare()
{
    // The parameters stay, so the next Prepare does not ask the server again.
    FPrepared = false;
}

void StoredProc::Run(CommandResult& result)
{
    Connection* c = ResolveConnection();
    // Must come before the parameters are copied, as it may be what creates them.
    if (!FPrepared)
        Prepare();
    std::vector<CommandParam> params = ToCommandParams(FParams);
    c->ExecProc(FProcName, params, result);
    // Only parameters that are not plain inputs are copied back, so input values stay as the
    // program set them.
    CopyOutputs(params, FParams, false);
    FRowsAffected = result.RowsAffected;
}

void StoredProc::Execute(CommandResult& result) { Run(result); }

void StoredProc::ExecProc()
{
    CommandResult r;
    Run(r);
}

// Calls Fill once per element on the same FParams and then sends all elements as one command, all
// or none. If Fill throws, nothing has been sent. Output values are not copied back, and FParams
// is left with what the last Fill put there.
void StoredProc::ExecProcArray(int ArraySize, const std::function<void(int Index, db::Params& Params)>& Fill)
{
    if (ArraySize <= 0)
        return;
    Connection* c = ResolveConnection();
    if (!FPrepared)
        Prepare();
    std::vector<std::vector<CommandParam>> elements;
    elements.reserve(std::size_t(ArraySize));
    for (int i = 0; i < ArraySize; ++i) {
        // A parameter that Fill does not set keeps its value from the element before, so Fill
        // should set every one that varies. The copy taken next keeps each element's values apart.
        Fill(i, FParams);
        elements.push_back(ToCommandParams(FParams));
    }
    CommandResult r;
    c->ExecProcArray(FProcName, elements, r);
    FRowsAffected = r.RowsAffected;
}

} // namespace db
