#pragma once
// Profile data values: one filled-in profile data field of a customer or of
// a person, held as text. The value records, their copy procedures and the
// data-access fronts the workbench lists and deletes values through.
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"

class TdmProfileData;

class IOrvoProfileDataItem : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{6E0B7A3D-2F51-4C8E-9A43-1B7D5C20E8F4}")};
    virtual TOrvoProfBaseDataType GetBaseDataType() const = 0;
    virtual void SetBaseDataType(TOrvoProfBaseDataType Value) = 0;
    virtual QString GetDataTypeName() const = 0;
    virtual void SetDataTypeName(const QString& Value) = 0;
    virtual QString GetDataValue() const = 0;
    virtual void SetDataValue(const QString& Value) = 0;
    virtual int GetProfDataTypeGroupID() const = 0;
    virtual void SetProfDataTypeGroupID(int Value) = 0;
    virtual int GetProfDataTypeID() const = 0;
    virtual void SetProfDataTypeID(int Value) = 0;
};
using IOrvoProfileDataItemPtr = std::shared_ptr<IOrvoProfileDataItem>;

class IOrvoCustProfileDataItem : public virtual IOrvoProfileDataItem {
public:
    static inline const QUuid IID{QStringLiteral("{17000988-2519-4A73-ACD9-49D3DF198EA6}")};
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
};
using IOrvoCustProfileDataItemPtr = std::shared_ptr<IOrvoCustProfileDataItem>;

class IOrvoCustContactProfileDataItem : public virtual IOrvoProfileDataItem {
public:
    static inline const QUuid IID{QStringLiteral("{7C4A5106-DA4A-4CBF-A3E9-1A911985E7A6}")};
    virtual int GetCustContactID() const = 0;
    virtual void SetCustContactID(int Value) = 0;
};
using IOrvoCustContactProfileDataItemPtr = std::shared_ptr<IOrvoCustContactProfileDataItem>;

// BaseDataType, DataTypeName, ProfDataTypeGroupID, ProfDataTypeID, DataValue.
void CopyOrvoProfileDataItem(const IOrvoProfileDataItem& Source, IOrvoProfileDataItem& Destination);
// CustContactID.
void CopyOrvoCustContactProfileDataItem(const IOrvoCustContactProfileDataItem& Source, IOrvoCustContactProfileDataItem& Destination);

// The common value record; its data module names the procedures that write it.
class TOrvoProfileDataItem : public TOrvoID, public virtual IOrvoProfileDataItem {
public:
    // Numbers 0 to 7 read as their base type, anything else as pdtNone;
    // pdtNone writes null.
    TOrvoProfBaseDataType GetBaseDataType() const override;
    void SetBaseDataType(TOrvoProfBaseDataType Value) override;
    // The type's name, read only.
    QString GetDataTypeName() const override { return GetFieldStr(QStringLiteral("Name")); }
    void SetDataTypeName(const QString&) override {}
    // Blank text writes null; other text is kept as it is.
    ORVO_FIELD_STR(DataValue, "Value")
    int GetProfDataTypeGroupID() const override { return GetFieldInt(QStringLiteral("ProfDataTypeGroupID")); }
    void SetProfDataTypeGroupID(int) override {}
    ORVO_FIELD_INT(ProfDataTypeID, "ProfDataTypeID")

    void Copy_(const IOrvoPersistentObject& Source) override;

protected:
    explicit TOrvoProfileDataItem(const TdmDataClass& DataModuleClass);
};

class TOrvoCustProfileDataItem : public TOrvoProfileDataItem, public virtual IOrvoCustProfileDataItem {
public:
    TOrvoCustProfileDataItem();
    // Not copied: a copy carries the common properties only.
    ORVO_FIELD_INT(CustID, "CustID")
};

class TOrvoCustContactProfileDataItem : public TOrvoProfileDataItem, public virtual IOrvoCustContactProfileDataItem {
public:
    TOrvoCustContactProfileDataItem();
    ORVO_FIELD_INT(CustContactID, "CustContactID")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

// The common base of the two fronts.
class TOrvoProfileData : public TDataInterface {
public:
    TdmProfileData& ProfileDataModule() const;

protected:
    explicit TOrvoProfileData(std::unique_ptr<TdmProfileData> DataModule);
};

class TOrvoCustProfileData : public TOrvoProfileData {
public:
    TOrvoCustProfileData();
    // The customer whose values the view lists (-1: none); writing does not
    // reopen the view.
    int GetCustID() const;
    void SetCustID(int Value);
    // The value ID of the view's current row; -1 when there is none.
    int GetViewedProfDataCustID() const;
    void ProfDataCustDelete(int ProfDataCustID);
};

class TOrvoCustContactProfileData : public TOrvoProfileData {
public:
    TOrvoCustContactProfileData();
    // The person whose values the view lists; writing -1 closes the view,
    // any other value reopens it on the same record number.
    int GetCustContactID() const;
    void SetCustContactID(int Value);
    int GetViewedProfDataCustContactID() const;
    void ProfDataCustContactDelete(int ProfDataCustContactID);
};
