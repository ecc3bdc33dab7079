#pragma once
// dbproc: stateless helpers through which the data modules read and write
// dataset fields and procedure parameters with the program's null
// conventions, rerun datasets, run ad-hoc SQL on the main connection, run
// work in one transaction, save rows through procedures, export datasets as
// CSV and work on data-aware grids.
//
// Null conventions: an ID of -1 is stored as NULL and a NULL integer reads as
// -1; text empty after trimming is stored as NULL in fields (parameters keep
// it); TNullBoolean -1/0/1 = NULL/false/true; TOrvoYesNoBoth yes/no/both =
// true/false/NULL.
#include "core/domain/un_NullDateTime.h"
#include "core/domain/un_Nullable.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

class QTableView;
class TOrvoIDStringList;
class TOrvoItemList;
namespace db { class Connection; }
namespace rtl { class TStringList; }

// Chainable setter: each call sets one value and returns the setter, so that
// calls chain: dbproc::PutParam(sp)("ID", 5)("Name", s)("$Exec", {}).
class TPutParamFunc {
public:
    using TSetter = std::function<void(const QString& Name, const QVariant& Value)>;
    explicit TPutParamFunc(TSetter ASetter) : FSetter(std::move(ASetter)) {}
    TPutParamFunc operator()(const QString& Name, const QVariant& Value) const
    {
        FSetter(Name, Value);
        return *this;
    }

private:
    TSetter FSetter;
};

// Chainable getter: each call stores one value into Value and returns the getter.
class TGetParamFunc {
public:
    using TGetter = std::function<void(const QString& Name, QVariant& Value)>;
    explicit TGetParamFunc(TGetter AGetter) : FGetter(std::move(AGetter)) {}
    TGetParamFunc operator()(const QString& Name, QVariant& Value) const
    {
        FGetter(Name, Value);
        return *this;
    }

private:
    TGetter FGetter;
};

// Every value of a result: [field number][row number].
using TResultset = QList<QVariantList>;

// Column numbers (0 .. 255) that SizeGridColumns leaves alone.
using TDontSizeColumnList = QSet<int>;

class dbproc {
public:
    dbproc() = delete;

    // The name datasets use for the session's main connection.
    static inline const QString MainConnectionName = QStringLiteral("DRMQ");
    static inline const QString PooledConnectionDefName = QStringLiteral("SqlServerPooledForOrvo");

    // ---- connection hooks
    // Tag the connection with the logged-in user's contact ID, and clear it.
    // The session facade installs the two procedures when it is made; until
    // then the hooks send nothing.
    static void CommonInitDB(db::Connection& DB);
    static void CommonUnInitDB(db::Connection& DB);
    // Installed by: the session facade (core/session/un_Orvo.cpp).
    static inline std::function<void(db::Connection&)> SetupConnectionContactIDProc;
    // Installed by: the session facade (core/session/un_Orvo.cpp).
    static inline std::function<void(db::Connection&)> ClearConnectionContactIDProc;
    // Pooled, on the definition SqlServerPooledForOrvo.
    static void SetupFDConnectionForOrvo(db::Connection& AFDConnection);

    // ---- rerunning a dataset
    // Reruns a query or stored procedure: opens it when it returns rows, else
    // executes it. Other dataset classes raise EOrvoException
    // "dbproc.RefreshIt, invalid class of TDataSet: %s".
    static void RefreshIt(db::DataSet& DataSet, bool ReturnToRecord);
    static void SetDataSetFieldsToOurDefaultStatus(db::DataSet& DataSet);

    // ---- fields
    static int GetDBIntFieldValue(const db::Field& Field);
    static void SetDBFieldValue(db::Field& Field, int Value);
    static void SetDBFieldValue(db::Field& Field, const QString& Value);
    static void SetDBFieldValue(db::Field& Field, const char* Value) { SetDBFieldValue(Field, QString::fromUtf8(Value)); }
    static void SetDBFieldValue(db::Field& Field, bool Value);
    static bool GetDBBooleanFieldValue(const db::Field& Field);
    static bool GetDBFieldAsBoolean(const db::Field& Field);
    static bool GetDBFieldAsBoolean(const db::DataSet& DataSet, const QString& FieldName);
    static TNullBoolean GetDbFieldAsNullBoolean(const db::Field& Field);
    static void SetDbFieldAsNullBoolean(db::Field& Field, TNullBoolean Value);
    static QString GetDBFloatFieldAsString(const QString& Format, const db::Field& Field);
    static QString GetDBDateTimeFieldAsString(const db::Field& Field, const QString& Format);
    static QString GetDBDateTimeFieldAsCompactString(const db::Field& Field);
    static QString GetDefaultFormatedFieldAsString(const db::Field& Field);
    static qint64 GetDbFieldValueAsInt64(const db::Field& Field);
    // Every line, the last included, ends with CR LF.
    static void SetDBMemoFieldValue(db::Field& Field, const QString& Value);
    static void SetDBMemoNullableFieldValue(db::Field& Field, const QString& Value);
    static QString GetDBMemoFieldValue(const db::Field& Field);
    // rtl::EInvalidCast "Invalid class typecast" for a field that is no BLOB.
    static QString GetDBBobFieldValueAsString(const db::Field& Field);
    // A nullable date-time that reads and writes the field itself.
    static INullDateTimePtr GetDbFieldAsNullDateTime(db::Field& Field);
    static void GetDbFieldAsNullDateTime(const db::Field& Field, const INullDateTimePtr& NDT);
    static void SetDbFieldAsNullDateTime(db::Field& Field, const INullDateTimePtr& NDT);
    static void SetNullDateTimeFromDbField(const INullDateTimePtr& NDT, const db::Field& Field);
    // A detached copy of the field's value (null when the field is).
    static INullDateTimePtr NullDateTimeOfDbField(const db::Field& Field);
    static TNullable<rtl::TDateTime> GetDbFieldAsNullableDateTime(const db::Field& Field);
    static bool IsNumericColumn(const db::Field* AField);

    // ---- parameters
    static void SetDbParamValue(db::Param& Param, const QString& Value);
    static void SetDbParamValue(db::Param& Param, const char* Value) { SetDbParamValue(Param, QString::fromUtf8(Value)); }
    static void SetDbParamValue(db::Param& Param, int Value);
    static void SetDbParamValue(db::Param& Param, bool Value);
    static void SetDbParamValue(db::Param& Param, double Value);
    static void SetDbParamValue(db::Param& Param, const INullDateTimePtr& Value);
    static void SetDbParamValue(db::Param& Param, TOrvoYesNoBoth Value);
    static void SetDbParamValue(db::Param& Param, TNullBoolean Value);
    static void SetDbParamValue(db::Param& Param, TOrvoYesNoNone Value);
    static void SetVarcharMaxParam(db::Param& Param, const QString& Value);
    static void SetDBIntParamValue(db::Param& Param, int Value);
    static void SetDBParamNullDateTimeValue(db::Param& Param, const INullDateTimePtr& Value);
    static void GetDBParamNullDateTimeValue(const db::Param& Param, const INullDateTimePtr& Value);
    static int GetDBIntParamValue(const db::Param& Param);
    static TOrvoYesNoBoth GetDbParamAsYesNoBoth(const db::Param& Param);
    static TNullBoolean GetDbParamAsNullBoolean(const db::Param& Param);

    // ---- chainable accessors (must not outlive their dataset)
    // The name "$Exec" (any case) reruns the dataset instead of setting a value.
    static TPutParamFunc PutParam(db::Query& DataSet);
    static TPutParamFunc PutParam(db::StoredProc& DataSet);
    // Parameters alone: "$Exec" has no dataset to rerun and raises EOrvoException.
    static TPutParamFunc PutParam(db::Params& Params);
    static TPutParamFunc PutFieldValue(db::DataSet& DataSet);
    static TGetParamFunc GetParam(db::Params& Params);
    static TGetParamFunc GetParam(db::Query& DataSet);
    static TGetParamFunc GetParam(db::StoredProc& DataSet);
    static TGetParamFunc GetFieldToVar(db::DataSet& DataSet);

    // ---- lists from datasets
    static void GetIDListFromDB(TOrvoIDStringList& IDList, db::DataSet& DataSet, int StringField, int IDField);
    static void GetIDListFromDB(TOrvoIDStringList& IDList, db::DataSet& DataSet, const QString& StringField,
                                const QString& IDField);
    // From the first row; neither opens nor closes the dataset.
    static void GetItemListFromDB(TOrvoItemList& List, db::DataSet& DS, const QString& StringField,
                                  const QString& IDField);

    // ---- SQL on the main connection; values bind to the parameters by position
    static int ExecSQL(const QString& SQL, const QVariantList& ParamValues = {});
    static void QueryDatabase(const QString& AQuery, const QVariantList& ParamValues,
                              const std::function<void(db::DataSet&)>& ToDo);
    static void QueryDatabase(const QString& AQuery, const std::function<void(db::DataSet&)>& ToDo);
    static void QueryDataBaseIdentityAndDescriptions(const QString& AQuery,
                                                     const std::function<void(int ID, const QString& Description)>& ToDo);
    static void QueryDataBaseIdentityAndDescriptionsToStrings(const QString& AQuery, rtl::TStringList& AStrings);
    static TResultset QueryDatabaseToVariantArray(const QString& AQuery, const QVariantList& InputParameters);
    static void GetResultset(db::Query& FDQuery, const QVariantList& ParamValues, TResultset& Resultset);
    // Binds values by position; more values than parameters raise EOrvoException
    // "max %d params allowed but %d supplied" (shared with the query enumerators).
    static void BindParamValues(db::Params& Params, const QVariantList& Values);

    // ---- transactions and saving
    // Runs ToDo in a unit of work on Connection: joins an open transaction,
    // else commits on return and rolls back when an exception passes.
    static void DoInTransaction(db::Connection& Connection, const std::function<void()>& ToDo);
    static void CopyFieldsToParamsByName(db::Params& Params, const db::DataSet& Fields);
    // One pending change of DataSet written through StoredProc (for the update hook).
    static void SaveDataSetViaStoredProc(db::DataSet& DataSet, db::StoredProc& StoredProc,
                                         db::UpdateRequest ARequest, const QString& IdFieldName,
                                         const QString& IdParamName, const QString& EntityDescription);

    // ---- a separate connection (for queries that must not share the session's)
    // A second connection on the pooled definition, never the session's own.
    static void SetupAdoConnection(db::Connection& AADOConnection);
    static void QueryDatabaseUsingADO(const QString& AQuery, const QVariantList& ParamValues,
                                      const std::function<void(db::DataSet&)>& ToDo);
    // Any failure, a missing row included, gives ADefaultValue.
    static QString GetDefaultValueUsingADO(const QString& ADefaultDescription, const QString& ADefaultValue);

    // ---- CSV export
    // Values through fn::QuoteCsvValueIfNeeded, joined by ",". Reruns the
    // dataset and closes it at the end.
    static void GetDataSetAsCsv(db::DataSet& DataSet, bool IncludeColNames,
                                const std::function<void(const QString& Line)>& ToDo);
    // Every line ended by CR LF, in the workstation's 8-bit code page.
    static void SaveDataSetAsCsvFile(db::DataSet& DataSet, bool IncludeColNames, const QString& FileName);
    static QString GetDataSetFieldsAsCsvLine(const db::DataSet& DS, const QStringList& FieldNames);

    // ---- data-aware grids: a QTableView over a db::DataSetModel; the marked
    // rows are the view's selected rows, the current row the dataset's.
    static void DBGridSelectAll(QTableView* DBG);
    static void DoForDBGridSelectedRows(QTableView* DBG, const std::function<void(db::DataSet&)>& ToDo);
    static bool GridRowIsMultiSelected(QTableView* Grid);
    static QString GetFieldNameFromDBGridCol(QTableView* ADBGrid, const QString& ATitle);
    static void SizeGridColumns(QTableView* AGrid, const TDontSizeColumnList& DontSizeColumnList);
    static bool GetDbGridColumnWidthsBasedOnContents(QTableView* Grid, std::vector<int>& ColWidths, int MaxRows,
                                                     int MaxWidth);
    static void SetDbGridColumnWidthsBasedOnContents(QTableView* Grid, int MaxRows, int MaxWidth);
};
