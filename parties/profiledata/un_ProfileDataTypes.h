#pragma once
// Profile data types: the user-defined fields staff fill in for customers and
// persons. The type record, its copy procedure and the data-access front of
// the type windows.
#include "core/data/un_DataInterface.h"
#include "core/domain/un_IDStrings.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"

namespace rtl { class TStringList; }
class TdmProfileDataTypes;

class IOrvoProfileDataType : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{F1C322CD-0B4B-48C0-96B2-2D996718C537}")};
    virtual bool GetAllowMultiple() const = 0;
    virtual void SetAllowMultiple(bool Value) = 0;
    virtual bool GetAllowNull() const = 0;
    virtual void SetAllowNull(bool Value) = 0;
    virtual bool GetApplicContact() const = 0;
    virtual void SetApplicContact(bool Value) = 0;
    virtual bool GetApplicCust() const = 0;
    virtual void SetApplicCust(bool Value) = 0;
    virtual int GetBaseTypeID() const = 0;
    virtual void SetBaseTypeID(int Value) = 0;
    virtual QString GetName() const = 0;
    virtual void Set_Name(const QString& Value) = 0;
    virtual int GetProfDataTypeGroupID() const = 0;
    virtual void SetProfDataTypeGroupID(int Value) = 0;
    // Items are IIDStringWithSubItems; an item not yet stored has ID -1.
    virtual IOwnedItemListPtr GetProfListItems() const = 0;
    virtual void SetProfListItems(const IOwnedItemListPtr& Value) = 0;
};
using IOrvoProfileDataTypePtr = std::shared_ptr<IOrvoProfileDataType>;

// AllowMultiple, AllowNull, ApplicContact, ApplicCust, BaseTypeID, Name,
// ProfDataTypeGroupID, ProfListItems.
void CopyOrvoProfileDataType(const IOrvoProfileDataType& Source, IOrvoProfileDataType& Destination);

// The base type a database number stands for (pdtNone outside 0..7).
TOrvoProfBaseDataType ProfBaseDataTypeOf(int Number);

class TOrvoProfileDataType : public TOrvoID, public virtual IOrvoProfileDataType {
public:
    TOrvoProfileDataType();

    ORVO_FIELD_BOOL(AllowMultiple, "AllowMultiple")
    ORVO_FIELD_BOOL(AllowNull, "AllowNull")
    ORVO_FIELD_BOOL(ApplicContact, "ApplicableContact")
    ORVO_FIELD_BOOL(ApplicCust, "ApplicableCust")
    ORVO_FIELD_INT(BaseTypeID, "BaseTypeID")
    ORVO_FIELD_INT(ProfDataTypeGroupID, "ProfDataTypeGroupID")
    QString GetName() const override { return GetFieldStr(QStringLiteral("Name")); }
    void Set_Name(const QString& Value) override { SetFieldStr(QStringLiteral("Name"), Value); }
    IOwnedItemListPtr GetProfListItems() const override;
    // Clears the own list, then copies every item with its sub-items.
    void SetProfListItems(const IOwnedItemListPtr& Value) override;

    void Copy_(const IOrvoPersistentObject& Source) override;

private:
    mutable IOwnedItemListPtr FProfListItems;
};

// The front of the type list, picker and editor.
class TOrvoProfileDataTypes : public TDataInterface {
public:
    TOrvoProfileDataTypes();

    // Appends the base types (name, with the base type number as object).
    void GetBaseTypes(rtl::TStringList& List);
    // Clears List and fills it with the type's top-level list items.
    void GetProfDataListItems(int ProfDataListID, rtl::TStringList& List);
    void GetProfDataTypes(TOrvoProfDataTypeInfoList& AList, bool ForCust, bool ForContact);
    // DependantsExists: values use the type, which was not deleted.
    void DeleteProfDataType(int ProfDataTypeID, bool& DependantsExists);

    bool GetForCust() const;
    void SetForCust(bool Value);
    bool GetForContact() const;
    void SetForContact(bool Value);
    int GetViewedDataListID() const;
    void SetViewedDataListID(int Value);
    db::DataSet* ItemViewDataSet() const;
    int GetSelTypeID() const;
    int GetSelTypeGroupID() const;

private:
    TdmProfileDataTypes& Dm() const;
};
