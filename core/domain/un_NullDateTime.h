#pragma once
// Nullable date-times: a null flag and a date-time behind one interface,
// wherever the value lives. Text form "yyyy/mm/dd hh:mm:ss", empty when null.
#include "un_Identity.h"
#include "platform/rtl/DateTime.h"
#include <QString>

namespace db {
class Field;
class Param;
}

class INullDateTime;
using INullDateTimePtr = std::shared_ptr<INullDateTime>;

class INullDateTime : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{0C6B8589-8A68-47E3-B8D8-FF7D219FA69D}")};
    virtual void Assign(const INullDateTimePtr& Source) = 0;
    virtual bool GetIsNull() const = 0;
    virtual void SetIsNull(bool Value) = 0;
    virtual rtl::TDateTime GetDateTime() const = 0;
    virtual void SetDateTime(rtl::TDateTime Value) = 0;
    virtual int CompareTo(const INullDateTimePtr& Other) const = 0;
    virtual void SetDateTime(bool AIsNull, rtl::TDateTime ADateTime) = 0;
    virtual QString GetAsString() const = 0;
    virtual QString GetAsFmtOrvoDateTimeString(const QString& Format) const = 0;
    virtual void SetAsString(const QString& Value) = 0;
    virtual void SetAsFmtOrvoDateTimeString(const QString& Format, const QString& Value) = 0;
    virtual QString GetAsCompactString() const = 0;
};

// Everything but the storage, on top of the four abstract accessors.
class TBaseNullDateTime : public TInterfacedObject, public virtual INullDateTime, public virtual IInterfaceCopier {
public:
    static inline const QString DefaultFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

    bool GetIsNull() const override = 0;
    void SetIsNull(bool Value) override = 0;
    rtl::TDateTime GetDateTime() const override = 0;
    void SetDateTime(rtl::TDateTime Value) override = 0;
    void SetDateTime(bool AIsNull, rtl::TDateTime ADateTime) override;

    void Assign(const INullDateTimePtr& Source) override;
    int CompareTo(const INullDateTimePtr& Other) const override;
    QString GetAsString() const override;
    QString GetAsFmtOrvoDateTimeString(const QString& Format) const override;
    void SetAsString(const QString& Value) override;
    void SetAsFmtOrvoDateTimeString(const QString& Format, const QString& Value) override;
    QString GetAsCompactString() const override;

    virtual IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

private:
    IInterfaceCopierPtr FInterfaceCopier;
};

// Stand-alone value; null at creation. Setting the date-time alone does not
// clear the null flag.
class TNullDateTime : public TBaseNullDateTime {
public:
    using TBaseNullDateTime::SetDateTime;
    bool GetIsNull() const override { return FIsNull; }
    void SetIsNull(bool Value) override { FIsNull = Value; }
    rtl::TDateTime GetDateTime() const override { return FDateTime; }
    void SetDateTime(rtl::TDateTime Value) override { FDateTime = Value; }

private:
    bool FIsNull = true;
    rtl::TDateTime FDateTime = 0.0;
};

// The value lives in a query parameter (not owned). A null parameter reports
// today's date; making it non-null sets the server's current date-time.
class TDBParamNullDateTime : public TNullDateTime {
public:
    explicit TDBParamNullDateTime(db::Param* AParam);
    using TBaseNullDateTime::SetDateTime;
    bool GetIsNull() const override;
    void SetIsNull(bool Value) override;
    rtl::TDateTime GetDateTime() const override;
    void SetDateTime(rtl::TDateTime Value) override;

private:
    db::Param* FParam;
};

// The value lives in a field of the dataset's current row (not owned); writing
// needs the dataset in edit or insert state.
class TDBFieldNullDateTime : public TNullDateTime {
public:
    // A nil field raises EOrvoException.
    explicit TDBFieldNullDateTime(db::Field* AField);
    using TBaseNullDateTime::SetDateTime;
    bool GetIsNull() const override;
    void SetIsNull(bool Value) override;
    rtl::TDateTime GetDateTime() const override;
    void SetDateTime(rtl::TDateTime Value) override;

private:
    db::Field* FField;
};

class TNullDateTimeInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// A missing (nullptr) value counts as null in these functions.
// Both null: 0; one null: it sorts first when NullsFirst; both set: compared to the millisecond.
int CompareNullDateTimes(const INullDateTimePtr& A, const INullDateTimePtr& B, bool NullsFirst);
bool NullDateTimesEqual(const INullDateTimePtr& A, const INullDateTimePtr& B);
INullDateTimePtr CreateNullDateTime();

// Parses Value with a "<date format> <time format>" pattern under the process
// settings; the standard conversion error for text that does not fit.
rtl::TDateTime NullDateTimeParse(const QString& Format, const QString& Value);
