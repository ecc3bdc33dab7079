#pragma once
// Domain object base. A domain object owns a private entity data module and
// keeps its state in the current row of that module's get dataset; its
// properties read and write named fields of that row.
//
// A domain class (one line per property; the helpers keep the null conventions:
// -1 <-> NULL for IDs, blank text -> NULL):
//   class TOrvoThing : public TOrvoID, public virtual IOrvoThing {
//   public:
//       TOrvoThing() : TOrvoID(DataModuleClassOf<TdmThings>()) {}
//       ORVO_FIELD_INT(ThingTypeID, "ThingTypeID")
//       ORVO_FIELD_STR(Description, "Description")
//       ORVO_FIELD_GET_DATETIME(TimeStamped, "TimeStamped")
//       void Copy_(const IOrvoPersistentObject& Source) override;
//   };
#include "core/data/dm_Basic.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "un_Interfaces.h"
#include "un_NullDateTime.h"
#include "core/types/un_Types.h"
#include <QByteArray>
#include <QUuid>
#include <functional>

class TdmData;
namespace db { class Field; }

class IOrvoPersistentObject : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{1A817825-964B-4EF2-9F51-06314ACB8919}")};
    virtual int GetID() const = 0;
    virtual void SetID(int Value) = 0;
    virtual void Copy_(const IOrvoPersistentObject& Source) = 0;
    virtual void Delete() = 0;
    virtual void Load(int ID) = 0;
    virtual void Save() = 0;
};
using IOrvoPersistentObjectPtr = std::shared_ptr<IOrvoPersistentObject>;

class IDataSaveEvent : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{7508BA60-3CE2-4665-A3BF-05B8A0642BF9}")};
    virtual void SetDataSaveEvent(TDataSaveEvent Value) = 0;
};

// The runtime's error for a call of an abstract operation.
class EAbstractError : public rtl::Exception {
public:
    EAbstractError() : rtl::Exception(QStringLiteral("Abstract Error")) {}
    QString ClassName() const override { return QStringLiteral("EAbstractError"); }
};

// Copies the ID.
void CopyOrvoPersistentObject(const IOrvoPersistentObject& Source, IOrvoPersistentObject& Destination);

// The data-module class a domain class names.
using TdmDataClass = std::function<std::unique_ptr<TdmData>()>;
template <class T> TdmDataClass DataModuleClassOf()
{
    return [] { return std::unique_ptr<TdmData>(std::make_unique<T>()); };
}

class TOrvoID : public TInterfacedObject, public virtual IDataSaveEvent, public virtual IOrvoPersistentObject {
public:
    // The base class itself names no data module: EAbstractError.
    TOrvoID();
    ~TOrvoID() override;

    int GetID() const override { return FID; }
    void SetID(int Value) override { FID = Value; }
    bool HasID() const { return FID != -1; }
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Delete() override;
    void Load(int ID) override;
    void Save() override;
    // Subclasses raise the validation exceptions here.
    virtual void Validate() {}
    virtual void EnsureEditMode();
    // EDataSetNotActive unless the get dataset is open.
    virtual void CheckActive() const;

    db::DataSet* GetDataSet() const;
    TdmData* GetDataModule() const { return FDataModule.get(); }
    void SetDataSaveEvent(TDataSaveEvent Value) override;

protected:
    explicit TOrvoID(const TdmDataClass& DataModuleClass);
    static TdmDataClass GetDataModuleClass();

    // ---- property helpers: getters check the dataset is open, setters put it
    // into edit mode first.
    db::Field& FieldByName(const QString& Name) const;
    // Whether a setter leaves the field of a stored row as it is: it reads as the value given.
    bool Kept(const QString& Name, const std::function<bool()>& Same) const;
    int GetFieldInt(const QString& Name) const;                 // NULL reads -1
    void SetFieldInt(const QString& Name, int Value);           // -1 writes NULL
    qint64 GetFieldInt64(const QString& Name) const;
    void SetFieldInt64(const QString& Name, qint64 Value);
    QString GetFieldStr(const QString& Name) const;             // NULL reads ""
    void SetFieldStr(const QString& Name, const QString& Value); // blank writes NULL
    void SetFieldStrAsIs(const QString& Name, const QString& Value); // text kept unchanged
    QString GetFieldMemo(const QString& Name) const;
    void SetFieldMemo(const QString& Name, const QString& Value); // lines end in CR LF
    bool GetFieldBool(const QString& Name) const;               // NULL reads false
    void SetFieldBool(const QString& Name, bool Value);
    TNullBoolean GetFieldNullBool(const QString& Name) const;
    void SetFieldNullBool(const QString& Name, TNullBoolean Value);
    double GetFieldFloat(const QString& Name) const;
    void SetFieldFloat(const QString& Name, double Value);
    rtl::Currency GetFieldCurr(const QString& Name) const;
    void SetFieldCurr(const QString& Name, rtl::Currency Value);
    rtl::TDateTime GetFieldDateTime(const QString& Name) const; // NULL reads 0
    void SetFieldDateTime(const QString& Name, rtl::TDateTime Value);
    // A nullable date-time reading and writing the field itself.
    INullDateTimePtr GetFieldNullDate(const QString& Name) const;
    void SetFieldNullDate(const QString& Name, const INullDateTimePtr& Value);
    QVariant GetFieldVariant(const QString& Name) const;
    void SetFieldVariant(const QString& Name, const QVariant& Value);

private:
    void AttachDataModule(std::unique_ptr<TdmData> DataModule);

    bool FFirstAssign = true;
    std::unique_ptr<TdmData> FDataModule;
    int FID = -1;
    QByteArray FNewRecBookmark;
    TDataSaveEvent FDataSaveEvent;
};

// One line per property: Get<Prop>/Set<Prop> over a field of the get dataset.
#define ORVO_FIELD_PROP_(Prop, Field, Type, ArgType, Getter, Setter)                                   \
    Type Get##Prop() const override { return Getter(QStringLiteral(Field)); }                           \
    void Set##Prop(ArgType Value) override { Setter(QStringLiteral(Field), Value); }
#define ORVO_FIELD_GET_(Prop, Field, Type, Getter)                                                     \
    Type Get##Prop() const override { return Getter(QStringLiteral(Field)); }

#define ORVO_FIELD_INT(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, int, int, GetFieldInt, SetFieldInt)
#define ORVO_FIELD_INT64(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, qint64, qint64, GetFieldInt64, SetFieldInt64)
#define ORVO_FIELD_STR(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, QString, const QString&, GetFieldStr, SetFieldStr)
#define ORVO_FIELD_STR_ASIS(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, QString, const QString&, GetFieldStr, SetFieldStrAsIs)
#define ORVO_FIELD_MEMO(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, QString, const QString&, GetFieldMemo, SetFieldMemo)
#define ORVO_FIELD_BOOL(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, bool, bool, GetFieldBool, SetFieldBool)
#define ORVO_FIELD_NULLBOOL(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, TNullBoolean, TNullBoolean, GetFieldNullBool, SetFieldNullBool)
#define ORVO_FIELD_FLOAT(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, double, double, GetFieldFloat, SetFieldFloat)
#define ORVO_FIELD_CURR(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, rtl::Currency, rtl::Currency, GetFieldCurr, SetFieldCurr)
#define ORVO_FIELD_DATETIME(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, rtl::TDateTime, rtl::TDateTime, GetFieldDateTime, SetFieldDateTime)
#define ORVO_FIELD_NULLDATE(Prop, Field) ORVO_FIELD_PROP_(Prop, Field, INullDateTimePtr, const INullDateTimePtr&, GetFieldNullDate, SetFieldNullDate)

#define ORVO_FIELD_GET_INT(Prop, Field) ORVO_FIELD_GET_(Prop, Field, int, GetFieldInt)
#define ORVO_FIELD_GET_STR(Prop, Field) ORVO_FIELD_GET_(Prop, Field, QString, GetFieldStr)
#define ORVO_FIELD_GET_BOOL(Prop, Field) ORVO_FIELD_GET_(Prop, Field, bool, GetFieldBool)
#define ORVO_FIELD_GET_CURR(Prop, Field) ORVO_FIELD_GET_(Prop, Field, rtl::Currency, GetFieldCurr)
#define ORVO_FIELD_GET_DATETIME(Prop, Field) ORVO_FIELD_GET_(Prop, Field, rtl::TDateTime, GetFieldDateTime)
#define ORVO_FIELD_GET_NULLDATE(Prop, Field) ORVO_FIELD_GET_(Prop, Field, INullDateTimePtr, GetFieldNullDate)

// Objects implementing a domain interface without a database row.
class TOrvoVanillaPersistentObject : public TInterfacedObject, public virtual IOrvoPersistentObject {
public:
    int GetID() const override { return FID; }
    void SetID(int Value) override { FID = Value; }
    void Copy_(const IOrvoPersistentObject& Source) override { CopyOrvoPersistentObject(Source, *this); }
    void Delete() override { throw EAbstractError(); }
    void Load(int) override { throw EAbstractError(); }
    void Save() override { throw EAbstractError(); }

private:
    int FID = -1;
};
