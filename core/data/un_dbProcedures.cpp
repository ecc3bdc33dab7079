/*
 * Helpers between the program's own value types and datasets, fields and statement parameters,
 * where -1 or a null object stands for a database NULL. RefreshIt is the centre: list filling, row
 * callbacks, CSV export, saving through a stored procedure and the "$Exec" name of PutParam rerun
 * their dataset through it. SQL helpers build a query on the main connection, bind values by
 * position and close it through a scope guard; the ADO-named ones open a connection of their own.
 * Transactions are left to the unit of work.
 */
#include "un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/controls/un_TempCursor.h"
#include "un_UnitOfWork.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/StringList.h"
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#ifndef ORVO_VERSION
// Fallback for a build that defines no version; the text ends up in the application name of the
// separate connection.
#define ORVO_VERSION "0.0.0"
#endif

// Names of this unit's own helpers are prefixed: the library is built as a
// unity build, where anonymous namespaces of several files meet.
namespace {

// Opens the dataset when its command returns rows; otherwise the command has
// run and the dataset stays closed. True when it opened.
bool DbpOpenOrExecute(db::DataSet& ds)
{
    try {
        ds.Open();
        return true;
    } catch (const db::EDataSetError& e) {
        // A command without rows is recognised by the text of the error, so a change of that
        // wording would turn plain commands into failures. An error with the dataset already open
        // is passed on.
        if (!ds.Active() && e.Message().startsWith(QLatin1String("Cannot open a command that returns no result set")))
            return false;
        throw;
    }
}

// Closes a dataset when the scope ends, also on failure.
class DbpCloseGuard {
public:
    explicit DbpCloseGuard(db::DataSet& ds) : FDataSet(ds) {}
    ~DbpCloseGuard()
    {
        // The guard may run while another exception unwinds the stack, and a second one leaving
        // the destructor would end the program.
        try {
            FDataSet.Close();
        } catch (...) {
        }
    }
    DbpCloseGuard(const DbpCloseGuard&) = delete;
    DbpCloseGuard& operator=(const DbpCloseGuard&) = delete;

private:
    db::DataSet& FDataSet;
};

std::unique_ptr<db::Query> DbpMainQuery(const QString& sql)
{
    auto q = std::make_unique<db::Query>();
    q->SetConnectionName(dbproc::MainConnectionName);
    q->SetSQL(sql);
    return q;
}

// A nullable date-time that lives in a field.
class TDbpFieldNullDateTime : public TBaseNullDateTime {
public:
    // Holds a reference, so the field must outlive this object even though callers get it as a
    // shared pointer.
    explicit TDbpFieldNullDateTime(db::Field& f) : FField(f) {}
    using TBaseNullDateTime::SetDateTime;
    bool GetIsNull() const override { return FField.IsNull(); }
    void SetIsNull(bool Value) override
    {
        // Turning null off needs some value, so a null field gets 0.0; a field that already has a
        // date keeps it.
        if (Value)
            FField.Clear();
        else if (FField.IsNull())
            FField.SetAsDateTime(rtl::TDateTime(0.0));
    }
    rtl::TDateTime GetDateTime() const override { return FField.AsDateTime(); }
    void SetDateTime(rtl::TDateTime Value) override { FField.SetAsDateTime(Value); }

private:
    db::Field& FField;
};

// A nullable date-time that lives in a parameter.
class TDbpParamNullDateTime : public TBaseNullDateTime {
public:
    explicit TDbpParamNullDateTime(db::Param& p) : FParam(p) {}
    using TBaseNullDateTime::SetDateTime;
    bool GetIsNull() const override { return FParam.IsNull(); }
    void SetIsNull(bool Value) override
    {
        if (Value) {
            // The type is set before clearing, for the same reason as in DbpSetParamNull.
            if (FParam.DataType() == db::FieldType::Unknown)
                FParam.SetDataType(db::FieldType::DateTime);
            FParam.Clear();
        } else if (FParam.IsNull()) {
            FParam.SetAsDateTime(rtl::TDateTime(0.0));
        }
    }
    rtl::TDateTime GetDateTime() const override { return FParam.AsDateTime(); }
    void SetDateTime(rtl::TDateTime Value) override { FParam.SetAsDateTime(Value); }

private:
    db::Param& FParam;
};

// NULL of a parameter; a parameter of no type yet takes the given one, so
// that the driver binds a typed NULL.
void DbpSetParamNull(db::Param& p, db::FieldType t)
{
    if (p.DataType() == db::FieldType::Unknown)
        p.SetDataType(t);
    p.Clear();
}

// "$Exec" is a reserved name that asks for a run instead of naming a parameter; letter case does
// not matter.
bool DbpIsExec(const QString& name) { return name.compare(QLatin1String("$Exec"), Qt::CaseInsensitive) == 0; }

} // namespace

// ---- connection hooks

void dbproc::CommonInitDB(db::Connection& DB)
{
    // The hook is optional: while none is installed, a new connection gets no extra set-up.
    if (SetupConnectionContactIDProc)
        SetupConnectionContactIDProc(DB);
}

void dbproc::CommonUnInitDB(db::Connection& DB)
{
    if (ClearConnectionContactIDProc)
        ClearConnectionContactIDProc(DB);
}

void dbproc::SetupFDConnectionForOrvo(db::Connection& AFDConnection)
{
    AFDConnection.SetPooled(true);
    AFDConnection.SetConnectionDefName(PooledConnectionDefName);
}

// ---- rerunning

void dbproc::RefreshIt(db::DataSet& DataSet, bool ReturnToRecord)
{
    // Rerunning needs a command behind the dataset, so other dataset classes are refused before
    // anything is closed.
    if (!dynamic_cast<db::Query*>(&DataSet) && !dynamic_cast<db::StoredProc*>(&DataSet))
        throw EOrvoException(rtl::Format(QStringLiteral("dbproc.RefreshIt, invalid class of TDataSet: %s"),
                                         {DataSet.ClassName()}));
    // Read before Close, since the position is lost with the rows.
    const int recNo = ReturnToRecord ? DataSet.RecNo() : 0;
    db::ControlsDisabled disabled(&DataSet);
    DataSet.Close();
    if (!DataSet.Prepared())
        DataSet.Prepare();
    // A command that returns no rows has still run; the dataset then stays closed, with no fields
    // or position to restore.
    if (DbpOpenOrExecute(DataSet)) {
        SetDataSetFieldsToOurDefaultStatus(DataSet);
        // The place is restored by row number, not by key. With row 5 current and 4 rows coming
        // back, the dataset stays where opening put it; with rows added earlier in the order, row
        // 5 may be another record.
        if (ReturnToRecord && recNo > 0 && DataSet.RecordCount() >= recNo)
            DataSet.SetRecNo(recNo);
    }
}

void dbproc::SetDataSetFieldsToOurDefaultStatus(db::DataSet& DataSet)
{
    // Clearing both flags lets code write to the columns and leave them empty whatever the result
    // set's metadata said. It runs after each opening in RefreshIt; a plain Open does not include
    // it.
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        db::Field& f = DataSet.Fields(i);
        f.Required = false;
        f.ReadOnly = false;
    }
}

// ---- fields

int dbproc::GetDBIntFieldValue(const db::Field& Field)
{
    // NULL becomes -1, so a stored -1 cannot be told from it. SetDBFieldValue makes the reverse
    // step.
    return Field.IsNull() ? -1 : Field.AsInteger();
}

void dbproc::SetDBFieldValue(db::Field& Field, int Value)
{
    if (Value == -1)
        Field.Clear();
    else
        Field.SetAsInteger(Value);
}

void dbproc::SetDBFieldValue(db::Field& Field, const QString& Value)
{
    // Text of blanks alone also becomes NULL. The test comes before the blob branch, so it holds
    // for memo fields too.
    if (rtl::Trim(Value).isEmpty())
        Field.Clear();
    else if (Field.IsBlob())
        SetDBMemoFieldValue(Field, Value);
    else
        Field.SetAsString(Value);
}

void dbproc::SetDBFieldValue(db::Field& Field, bool Value)
{
    // Flags may live in number columns, which get 1 or 0 here; GetDBBooleanFieldValue reads them
    // back with the same test.
    if (Field.IsNumeric())
        Field.SetAsInteger(Value ? 1 : 0);
    else
        Field.SetAsBoolean(Value);
}

bool dbproc::GetDBBooleanFieldValue(const db::Field& Field)
{
    // Any number other than zero counts as true, so 2 reads as true.
    if (Field.IsNumeric())
        return Field.AsInteger() != 0;
    return Field.AsBoolean();
}

bool dbproc::GetDBFieldAsBoolean(const db::Field& Field)
{
    // NULL counts as false; use GetDbFieldAsNullBoolean where the two must stay apart.
    if (Field.IsNull())
        return false;
    return db::VarToBool(Field.Value());
}

bool dbproc::GetDBFieldAsBoolean(const db::DataSet& DataSet, const QString& FieldName)
{
    return GetDBFieldAsBoolean(DataSet.FieldByName(FieldName));
}

TNullBoolean dbproc::GetDbFieldAsNullBoolean(const db::Field& Field)
{
    // The three states are -1 for NULL, 0 for false and 1 for true, as SetDbFieldAsNullBoolean
    // expects them.
    if (Field.IsNull())
        return TNullBoolean(-1);
    return TNullBoolean(Field.AsBoolean() ? 1 : 0);
}

void dbproc::SetDbFieldAsNullBoolean(db::Field& Field, TNullBoolean Value)
{
    switch (int(Value)) {
    case -1: Field.Clear(); break;
    case 0: Field.SetAsBoolean(false); break;
    case 1: Field.SetAsBoolean(true); break;
    default: break;
    }
}

QString dbproc::GetDBFloatFieldAsString(const QString& Format, const db::Field& Field)
{
    // NULL gives an empty text, which keeps it distinct from a formatted zero.
    return Field.IsNull() ? QString() : rtl::FormatFloat(Format, Field.AsFloat());
}

QString dbproc::GetDBDateTimeFieldAsString(const db::Field& Field, const QString& Format)
{
    return Field.IsNull() ? QString() : rtl::FormatDateTime(Format, Field.AsDateTime());
}

QString dbproc::GetDBDateTimeFieldAsCompactString(const db::Field& Field)
{
    return fn::TNullableDateTimeToCompactString(GetDbFieldAsNullableDateTime(Field));
}

QString dbproc::GetDefaultFormatedFieldAsString(const db::Field& Field)
{
    if (Field.IsNull())
        return {};
    // Whole numbers are grouped and currency gets two decimals: with a comma as thousands
    // separator, 1234567 gives 1,234,567 and 1234.5 gives 1,234.50. Types without a case,
    // floating-point ones among them, keep the field's own text.
    switch (Field.DataType()) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
        return rtl::FormatFloat(QStringLiteral("###,##0"), (long double)Field.AsLargeInt());
    case db::FieldType::DateTime:
        return GetDBDateTimeFieldAsCompactString(Field);
    case db::FieldType::Currency:
        return rtl::FormatCurr(QStringLiteral("#,##0.00"), Field.AsCurrency());
    case db::FieldType::Boolean:
        return Field.AsBoolean() ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        return Field.AsString();
    }
}

qint64 dbproc::GetDbFieldValueAsInt64(const db::Field& Field)
{
    return Field.AsLargeInt();
}

void dbproc::SetDBMemoFieldValue(db::Field& Field, const QString& Value)
{
    // The round trip through a string list splits the text into lines and joins them again, so the
    // line breaks stored are those of the list.
    rtl::TStringList lines;
    lines.SetText(Value);
    const QString text = lines.Text();
    // A binary column takes bytes in the local 8-bit encoding, and GetDBMemoFieldValue decodes the
    // same way, so both must change together. Characters which that encoding lacks do not survive.
    if (Field.DataType() == db::FieldType::Blob)
        Field.SetAsBytes(text.toLocal8Bit());
    else
        Field.SetAsString(text);
}

void dbproc::SetDBMemoNullableFieldValue(db::Field& Field, const QString& Value)
{
    // Only a truly empty text becomes NULL here; blanks are stored, unlike in the text overload of
    // SetDBFieldValue.
    if (Value.isEmpty())
        Field.Clear();
    else
        SetDBMemoFieldValue(Field, Value);
}

QString dbproc::GetDBMemoFieldValue(const db::Field& Field)
{
    if (Field.DataType() == db::FieldType::Blob)
        return QString::fromLocal8Bit(Field.AsBytes());
    return Field.AsString();
}

QString dbproc::GetDBBobFieldValueAsString(const db::Field& Field)
{
    // Refuses other column types instead of converting them, which GetDBMemoFieldValue would do.
    if (!Field.IsBlob())
        throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
    return GetDBMemoFieldValue(Field);
}

INullDateTimePtr dbproc::GetDbFieldAsNullDateTime(db::Field& Field)
{
    // The result is a live view: setting it writes to the field, and reading it follows the
    // current row. NullDateTimeOfDbField gives a detached copy instead.
    return std::make_shared<TDbpFieldNullDateTime>(Field);
}

void dbproc::GetDbFieldAsNullDateTime(const db::Field& Field, const INullDateTimePtr& NDT)
{
    SetNullDateTimeFromDbField(NDT, Field);
}

void dbproc::SetDbFieldAsNullDateTime(db::Field& Field, const INullDateTimePtr& NDT)
{
    // A missing object counts as NULL, the same as one that is null itself.
    if (!NDT || NDT->GetIsNull())
        Field.Clear();
    else
        Field.SetAsDateTime(NDT->GetDateTime());
}

void dbproc::SetNullDateTimeFromDbField(const INullDateTimePtr& NDT, const db::Field& Field)
{
    // The target is written through directly, so NDT must point to an object; a missing one is not
    // accepted as it is in SetDbFieldAsNullDateTime.
    if (Field.IsNull())
        NDT->SetIsNull(true);
    else
        NDT->SetDateTime(false, Field.AsDateTime());
}

INullDateTimePtr dbproc::NullDateTimeOfDbField(const db::Field& Field)
{
    // The new object holds the value itself and stays valid when the dataset moves on or closes.
    INullDateTimePtr date = CreateNullDateTime();
    SetNullDateTimeFromDbField(date, Field);
    return date;
}

TNullable<rtl::TDateTime> dbproc::GetDbFieldAsNullableDateTime(const db::Field& Field)
{
    if (Field.IsNull())
        return {};
    return TNullable<rtl::TDateTime>(Field.AsDateTime());
}

bool dbproc::IsNumericColumn(const db::Field* AField)
{
    return AField && AField->IsNumeric();
}

// ---- parameters

void dbproc::SetDbParamValue(db::Param& Param, const QString& Value)
{
    // Empty text is bound as it is, whereas the field setter turns it into NULL.
    Param.SetValue(Value);
}

void dbproc::SetDbParamValue(db::Param& Param, int Value)
{
    // Goes through the integer helper so that -1 is bound as NULL; the double overload has no such
    // rule.
    SetDBIntParamValue(Param, Value);
}

void dbproc::SetDbParamValue(db::Param& Param, bool Value)
{
    Param.SetValue(Value);
}

void dbproc::SetDbParamValue(db::Param& Param, double Value)
{
    Param.SetValue(Value);
}

void dbproc::SetDbParamValue(db::Param& Param, const INullDateTimePtr& Value)
{
    // Both a missing object and a null one bind a NULL typed as date-time.
    if (!Value || Value->GetIsNull())
        DbpSetParamNull(Param, db::FieldType::DateTime);
    else
        Param.SetValue(QVariant::fromValue(Value->GetDateTime()));
}

void dbproc::SetDbParamValue(db::Param& Param, TOrvoYesNoBoth Value)
{
    // Each known case returns, so a number cast to the enum that matches none of them reaches the
    // exception. "Both" is bound as a Boolean NULL, and GetDbParamAsYesNoBoth maps NULL back to
    // it.
    switch (Value) {
    case TOrvoYesNoBoth::ynbYes: Param.SetValue(true); return;
    case TOrvoYesNoBoth::ynbNo: Param.SetValue(false); return;
    case TOrvoYesNoBoth::ynbBoth: DbpSetParamNull(Param, db::FieldType::Boolean); return;
    }
    throw EOrvoException(QStringLiteral("dbproc.SetDbParamValue: invalid Value (TOrvoYesNoBoth)"));
}

void dbproc::SetDbParamValue(db::Param& Param, TNullBoolean Value)
{
    // A value outside -1, 0 and 1 raises here, while SetDbFieldAsNullBoolean leaves its field
    // unchanged.
    switch (int(Value)) {
    case -1: DbpSetParamNull(Param, db::FieldType::Boolean); return;
    case 0: Param.SetValue(false); return;
    case 1: Param.SetValue(true); return;
    default: break;
    }
    throw EOrvoException(QStringLiteral("dbproc.SetDbParamValue: invalid Value (TNullBoolean)"));
}

void dbproc::SetDbParamValue(db::Param& Param, TOrvoYesNoNone Value)
{
    switch (Value) {
    case TOrvoYesNoNone::True_: Param.SetValue(true); break;
    case TOrvoYesNoNone::False_: Param.SetValue(false); break;
    case TOrvoYesNoNone::Null_: DbpSetParamNull(Param, db::FieldType::Boolean); break;
    }
}

void dbproc::SetVarcharMaxParam(db::Param& Param, const QString& Value)
{
    Param.SetValue(Value);
}

void dbproc::SetDBIntParamValue(db::Param& Param, int Value)
{
    // The counterpart of GetDBIntParamValue, so -1 itself cannot be sent as a number through this
    // helper.
    if (Value == -1)
        DbpSetParamNull(Param, db::FieldType::Integer);
    else
        Param.SetValue(Value);
}

void dbproc::SetDBParamNullDateTimeValue(db::Param& Param, const INullDateTimePtr& Value)
{
    // A temporary adapter around the parameter lets the shared Assign do the copying, with the
    // result landing in the parameter itself.
    TDbpParamNullDateTime(Param).Assign(Value);
}

void dbproc::GetDBParamNullDateTimeValue(const db::Param& Param, const INullDateTimePtr& Value)
{
    if (Param.IsNull())
        Value->SetIsNull(true);
    else
        Value->SetDateTime(false, Param.AsDateTime());
}

int dbproc::GetDBIntParamValue(const db::Param& Param)
{
    return Param.IsNull() ? -1 : Param.AsInteger();
}

TOrvoYesNoBoth dbproc::GetDbParamAsYesNoBoth(const db::Param& Param)
{
    // NULL has to be tested first, because a plain Boolean read has no third state to return.
    if (Param.IsNull())
        return TOrvoYesNoBoth::ynbBoth;
    return Param.AsBoolean() ? TOrvoYesNoBoth::ynbYes : TOrvoYesNoBoth::ynbNo;
}

TNullBoolean dbproc::GetDbParamAsNullBoolean(const db::Param& Param)
{
    if (Param.IsNull())
        return TNullBoolean(-1);
    return TNullBoolean(Param.AsBoolean() ? 1 : 0);
}

// ---- chainable accessors

TPutParamFunc dbproc::PutParam(db::Query& DataSet)
{
    // The returned function keeps a pointer, so the dataset must live as long as the chain is
    // used. With "$Exec" the value is ignored and the query reruns with the parameters set so far,
    // so it belongs at the end of a chain.
    db::Query* ds = &DataSet;
    return TPutParamFunc([ds](const QString& Name, const QVariant& Value) {
        if (DbpIsExec(Name))
            RefreshIt(*ds, false);
        else
            ds->ParamByName(Name).SetValue(Value);
    });
}

TPutParamFunc dbproc::PutParam(db::StoredProc& DataSet)
{
    db::StoredProc* ds = &DataSet;
    return TPutParamFunc([ds](const QString& Name, const QVariant& Value) {
        // Tested before the parameter look-up, since no parameter has this name; RefreshIt does
        // its own preparing.
        if (DbpIsExec(Name)) {
            RefreshIt(*ds, false);
            return;
        }
        // The parameters come from the server's metadata.
        if (ds->Params().Count() == 0 && !ds->Prepared())
            ds->Prepare();
        ds->ParamByName(Name).SetValue(Value);
    });
}

TPutParamFunc dbproc::PutParam(db::Params& Params)
{
    db::Params* ps = &Params;
    return TPutParamFunc([ps](const QString& Name, const QVariant& Value) {
        // A parameter list has no command to run, so the request is refused rather than looked up
        // as a name.
        if (DbpIsExec(Name))
            throw EOrvoException(QStringLiteral("dbproc.PutParam: \"$Exec\" needs the dataset of the parameters"));
        ps->ParamByName(Name).SetValue(Value);
    });
}

TPutParamFunc dbproc::PutFieldValue(db::DataSet& DataSet)
{
    db::DataSet* ds = &DataSet;
    // The field is looked up at each call, so the value goes to the row that is current then, not
    // when the function was made.
    return TPutParamFunc([ds](const QString& Name, const QVariant& Value) { ds->FieldByName(Name).SetValue(Value); });
}

TGetParamFunc dbproc::GetParam(db::Params& Params)
{
    db::Params* ps = &Params;
    return TGetParamFunc([ps](const QString& Name, QVariant& Value) { Value = ps->ParamByName(Name).Value(); });
}

TGetParamFunc dbproc::GetParam(db::Query& DataSet)
{
    // The function made here points to the parameter list inside the dataset, so the dataset must
    // outlive it.
    return GetParam(DataSet.Params());
}

TGetParamFunc dbproc::GetParam(db::StoredProc& DataSet)
{
    return GetParam(DataSet.Params());
}

TGetParamFunc dbproc::GetFieldToVar(db::DataSet& DataSet)
{
    db::DataSet* ds = &DataSet;
    return TGetParamFunc([ds](const QString& Name, QVariant& Value) { Value = ds->FieldByName(Name).Value(); });
}

// ---- lists from datasets

void dbproc::GetIDListFromDB(TOrvoIDStringList& IDList, db::DataSet& DataSet, int StringField, int IDField)
{
    IDList.Clear();
    // Declared before the rerun, so the dataset is also closed when running it or reading a row
    // fails. The list then keeps the rows added up to that point.
    DbpCloseGuard closer(DataSet);
    RefreshIt(DataSet, false);
    DataSet.First();
    while (!DataSet.Eof()) {
        IDList.Add(DataSet.Fields(StringField).AsString(), DataSet.Fields(IDField).AsInteger());
        DataSet.Next();
    }
}

void dbproc::GetIDListFromDB(TOrvoIDStringList& IDList, db::DataSet& DataSet, const QString& StringField,
                             const QString& IDField)
{
    // Names become indexes before the rerun, so the fields must exist already. The indexes carry
    // over because the same command runs again.
    const int s = DataSet.FieldByName(StringField).Index();
    const int i = DataSet.FieldByName(IDField).Index();
    GetIDListFromDB(IDList, DataSet, s, i);
}

void dbproc::GetItemListFromDB(TOrvoItemList& List, db::DataSet& DS, const QString& StringField,
                               const QString& IDField)
{
    List.Clear();
    // Unlike GetIDListFromDB this neither reruns nor closes the dataset: the caller opens it
    // beforehand, and it is left at its end.
    DS.First();
    while (!DS.Eof()) {
        TOrvoItem* item = List.Add();
        item->SetID(DS.FieldByName(IDField).AsInteger());
        item->SetDescription(DS.FieldByName(StringField).AsString());
        item->SetSelected(false);
        DS.Next();
    }
}

// ---- SQL on the main connection

void dbproc::BindParamValues(db::Params& Params, const QVariantList& Values)
{
    // Too many values fail before any is set; too few are allowed. With 3 parameters, 2 values
    // fill the first two and leave the third as it was, while 4 values raise.
    if (Values.size() > Params.Count())
        throw EOrvoException(rtl::Format(QStringLiteral("max %d params allowed but %d supplied"),
                                         {Params.Count(), int(Values.size())}));
    for (int i = 0; i < int(Values.size()); ++i)
        Params[i].SetValue(Values[i]);
}

int dbproc::ExecSQL(const QString& SQL, const QVariantList& ParamValues)
{
    auto q = DbpMainQuery(SQL);
    BindParamValues(q->Params(), ParamValues);
    q->ExecSQL();
    return int(q->RowsAffected());
}

void dbproc::QueryDatabase(const QString& AQuery, const QVariantList& ParamValues,
                           const std::function<void(db::DataSet&)>& ToDo)
{
    auto q = DbpMainQuery(AQuery);
    BindParamValues(q->Params(), ParamValues);
    // Declared after the query, so it is destroyed first and closes a query that still exists.
    DbpCloseGuard closer(*q);
    RefreshIt(*q, false);
    q->First();
    while (!q->Eof()) {
        // Without a callback the query still runs and its rows are passed over.
        if (ToDo)
            ToDo(*q);
        q->Next();
    }
}

void dbproc::QueryDatabase(const QString& AQuery, const std::function<void(db::DataSet&)>& ToDo)
{
    QueryDatabase(AQuery, QVariantList(), ToDo);
}

void dbproc::QueryDataBaseIdentityAndDescriptions(const QString& AQuery,
                                                  const std::function<void(int ID, const QString& Description)>& ToDo)
{
    // Columns are taken by position: the first must be the ID and the second the description,
    // whatever their names.
    QueryDatabase(AQuery, [&](db::DataSet& ds) {
        if (ToDo)
            ToDo(ds.Fields(0).AsInteger(), ds.Fields(1).AsString());
    });
}

void dbproc::QueryDataBaseIdentityAndDescriptionsToStrings(const QString& AQuery, rtl::TStringList& AStrings)
{
    // The update must be ended on both paths, or the list would stay in its updating state after a
    // failed query. What was added before the failure remains in it.
    AStrings.BeginUpdate();
    try {
        AStrings.Clear();
        QueryDataBaseIdentityAndDescriptions(AQuery, [&](int ID, const QString& Description) {
            // The object slot carries the ID as a number; there is no object behind it to use or
            // free.
            AStrings.AddObject(Description, rtl::TStringList::ObjectSlot(ID));
        });
    } catch (...) {
        AStrings.EndUpdate();
        throw;
    }
    AStrings.EndUpdate();
}

TResultset dbproc::QueryDatabaseToVariantArray(const QString& AQuery, const QVariantList& InputParameters)
{
    auto q = DbpMainQuery(AQuery);
    TResultset r;
    // Opening, reading and closing happen in GetResultset, so the values returned no longer depend
    // on the query.
    GetResultset(*q, InputParameters, r);
    return r;
}

void dbproc::GetResultset(db::Query& FDQuery, const QVariantList& ParamValues, TResultset& Resultset)
{
    // Stays empty on a worker thread or without a GUI application, where cursors must not be
    // touched; otherwise it is held until the method ends.
    ITempCursorPtr cursor;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        cursor = CreateTempCursor(Qt::BusyCursor);
    DbpCloseGuard closer(FDQuery);
    BindParamValues(FDQuery.Params(), ParamValues);
    // An already open query is closed first, so that the values just bound take effect in a new
    // run.
    FDQuery.Close();
    FDQuery.Open();
    TResultset r;
    // The result is stored by column: 3 fields and 10 rows give 3 lists of 10 values, and r[2][0]
    // is the third field of the first row.
    r.resize(FDQuery.FieldCount());
    for (QVariantList& column : r)
        column.reserve(FDQuery.RecordCount());
    FDQuery.First();
    while (!FDQuery.Eof()) {
        for (int f = 0; f < FDQuery.FieldCount(); ++f)
            r[f].append(FDQuery.Fields(f).Value());
        FDQuery.Next();
    }
    // The caller's result is replaced only after the last row was read, so a failure leaves its
    // previous content alone.
    Resultset = std::move(r);
}

// ---- transactions and saving

void dbproc::DoInTransaction(db::Connection& Connection, const std::function<void()>& ToDo)
{
    if (!ToDo)
        return;
    const IUnitOfWorkPtr unitOfWork = CreateUnitOfWork(&Connection);
    ToDo();
    // Completing explicitly lets a commit error reach the caller, which the release could only
    // log.
    unitOfWork->Complete();
}

void dbproc::CopyFieldsToParamsByName(db::Params& Params, const db::DataSet& Fields)
{
    for (int i = 0; i < Params.Count(); ++i) {
        db::Param& p = Params[i];
        // Output and return parameters are filled by the procedure, so they need no matching
        // field.
        if (p.ParamType() != db::ParamDirection::Input && p.ParamType() != db::ParamDirection::InputOutput)
            continue;
        // Each input parameter takes the field of its own bare name, so the dataset must supply a
        // field for it.
        p.SetValue(Fields.FieldByName(p.BareName()).Value());
    }
}

void dbproc::SaveDataSetViaStoredProc(db::DataSet& DataSet, db::StoredProc& StoredProc, db::UpdateRequest ARequest,
                                      const QString& IdFieldName, const QString& IdParamName,
                                      const QString& EntityDescription)
{
    // Deletion is refused outright, before the procedure is touched; requests other than insert
    // and update are ignored.
    if (ARequest == db::UpdateRequest::Delete)
        throw EOrvoException(rtl::Format(QStringLiteral("A %s may not be deleted."), {EntityDescription}));
    if (ARequest != db::UpdateRequest::Insert && ARequest != db::UpdateRequest::Update)
        return;
    // The copy loops over the known parameters, so with an empty list it would pass nothing to the
    // procedure.
    if (StoredProc.Params().Count() == 0 && !StoredProc.Prepared())
        StoredProc.Prepare();
    CopyFieldsToParamsByName(StoredProc.Params(), DataSet);
    RefreshIt(StoredProc, false);
    if (IdParamName.isEmpty())
        return;
    // The ID can be written only while the row is being edited. The row is not posted here, so
    // that remains for the caller.
    if (DataSet.State() != db::DataSetState::Edit && DataSet.State() != db::DataSetState::Insert)
        DataSet.Edit();
    // Brings back the key the procedure reports: if an insert returns 57 in the named parameter,
    // the row's ID field becomes 57.
    DataSet.FieldByName(IdFieldName).SetAsInteger(StoredProc.ParamByName(IdParamName).AsInteger());
}

// ---- the separate connection

void dbproc::SetupAdoConnection(db::Connection& AADOConnection)
{
    // Same pooled definition as the session (server, database and log-in come
    // from it); the application name tells the two apart on the server.
    SetupFDConnectionForOrvo(AADOConnection);
    AADOConnection.Params().SetValues(QStringLiteral("ApplicationName"),
                                      QStringLiteral("TheOrvo ") + QStringLiteral(ORVO_VERSION));
}

void dbproc::QueryDatabaseUsingADO(const QString& AQuery, const QVariantList& ParamValues,
                                   const std::function<void(db::DataSet&)>& ToDo)
{
    if (!ToDo)
        return;
    // A connection of its own keeps this query out of any transaction open on the main one, at the
    // cost of a connection per call.
    db::Connection connection;
    SetupAdoConnection(connection);
    // Limits how long the log-in may take.
    connection.Params().SetValues(QStringLiteral("LoginTimeout"), QStringLiteral("15"));
    {
        // The inner block ends the query's life before the connection is closed below.
        db::Query q(&connection);
        q.SetSQL(AQuery);
        // Prepared before binding, because BindParamValues checks the number of values against the
        // parameters known by then.
        q.Prepare();
        BindParamValues(q.Params(), ParamValues);
        DbpCloseGuard closer(q);
        q.Open();
        q.First();
        while (!q.Eof()) {
            ToDo(q);
            q.Next();
        }
    }
    connection.Close();
}

QString dbproc::GetDefaultValueUsingADO(const QString& ADefaultDescription, const QString& ADefaultValue)
{
    // Failure to connect or to read gives the same answer as a missing entry, so callers get a
    // usable value but cannot tell the cases apart.
    try {
        QString value;
        bool found = false;
        QueryDatabaseUsingADO(QStringLiteral("select Value from dbo.Defaults where Description = :Description"),
                              {ADefaultDescription}, [&](db::DataSet& ds) {
                                  // The first row decides; the callback cannot stop the walk, so
                                  // the flag makes later rows pass without effect.
                                  if (!found) {
                                      value = ds.FieldByName(QStringLiteral("Value")).AsString();
                                      found = true;
                                  }
                              });
        return found ? value : ADefaultValue;
    } catch (...) {
        return ADefaultValue;
    }
}

// ---- CSV export

void dbproc::GetDataSetAsCsv(db::DataSet& DataSet, bool IncludeColNames,
                             const std::function<void(const QString& Line)>& ToDo)
{
    if (!ToDo)
        return;
    // The guard closes the dataset at the end even if the caller had it open, and also when the
    // line callback raises.
    DbpCloseGuard closer(DataSet);
    RefreshIt(DataSet, false);
    QStringList values;
    // Column names are read after the rerun, when the fields are present. An empty result
    // therefore still gives the heading line.
    if (IncludeColNames) {
        for (int i = 0; i < DataSet.FieldCount(); ++i)
            values << fn::QuoteCsvValueIfNeeded(DataSet.Fields(i).FieldName());
        ToDo(values.join(QLatin1Char(',')));
    }
    DataSet.First();
    while (!DataSet.Eof()) {
        values.clear();
        // Quoting has to follow formatting, since a grouped number such as 1,234 contains the
        // separator itself.
        for (int i = 0; i < DataSet.FieldCount(); ++i)
            values << fn::QuoteCsvValueIfNeeded(GetDefaultFormatedFieldAsString(DataSet.Fields(i)));
        ToDo(values.join(QLatin1Char(',')));
        DataSet.Next();
    }
}

void dbproc::SaveDataSetAsCsvFile(db::DataSet& DataSet, bool IncludeColNames, const QString& FileName)
{
    QFile file(FileName);
    // Opened before the query runs, so a path that cannot be written fails without a trip to the
    // database.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    GetDataSetAsCsv(DataSet, IncludeColNames, [&](const QString& Line) {
        // Each line is converted to bytes together with its line end, so the length check below
        // compares bytes with bytes.
        const QByteArray bytes = rtl::AnsiBytes(Line + QStringLiteral("\r\n"));
        if (file.write(bytes) != bytes.size())
            throw rtl::EStreamError(QStringLiteral("Error writing file \"%1\". %2").arg(FileName, file.errorString()));
    });
    // Pushes buffered bytes out while an error can still be raised; Close returns nothing to test.
    if (!file.flush())
        throw rtl::EStreamError(QStringLiteral("Error writing file \"%1\". %2").arg(FileName, file.errorString()));
    file.close();
}

QString dbproc::GetDataSetFieldsAsCsvLine(const db::DataSet& DS, const QStringList& FieldNames)
{
    QStringList values;
    for (const QString& name : FieldNames) {
        const db::Field& f = DS.FieldByName(name);
        // Date-times get the compact form while other types keep their plain text, so whole
        // numbers are not grouped as they are in GetDataSetAsCsv. The current row is used, and the
        // dataset is not moved.
        const QString text = f.DataType() == db::FieldType::DateTime ? GetDBDateTimeFieldAsCompactString(f) : f.AsString();
        values << fn::QuoteCsvValueIfNeeded(text);
    }
    return values.join(QLatin1Char(','));
}
