#pragma once
// The lookup-table pattern: a reference table of IDs and descriptions served
// by a domain class, a data module with a get and a view query, a front, an
// edit form and a list form. A member is a handful of declarations:
//
//   class IOrvoThing : public virtual IOrvoLookupDescription { IID };
//   class TOrvoThing : public TOrvoLookupID<IOrvoThing> {
//       TOrvoThing() : TOrvoLookupID(DataModuleClassOf<TdmThings>(), "description") {}
//   };
//   class TdmThings : public TdmLookup {
//       TdmThings() : TdmLookup({OrvoClassOf<TOrvoThing>(), "Thing",
//                               "exec dbo.spGetThing @ThingID = :ID", "ID",
//                               "exec dbo.spViewThings @SearchColumn = :SearchColumn, @SearchText = :SearchText"}) {}
//   };
//   class TOrvoThings : public TDataInterface { TOrvoThings() : TDataInterface(std::make_unique<TdmThings>()) {} };
//
// and the two windows of fm_Lookup.h.
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_OrvoID.h"

// What every member's interface offers: the description.
class IOrvoLookupDescription : public virtual IOrvoPersistentObject {
public:
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
};

void CopyOrvoLookupDescription(const IOrvoLookupDescription& Source, IOrvoLookupDescription& Destination);

// How a member's description column is written and checked.
struct TLookupDescriptionRule {
    QString Field;                 // the column of the get query
    bool BlankAsNull = true;       // false: the text is written as it is
    QString RequiredCaption;       // not empty: a blank text raises ECannotBeEmpty(caption)
};

// The domain class of a member whose interface is I.
template <class I> class TOrvoLookupID : public TOrvoID, public virtual I {
public:
    QString GetDescription() const override { return GetFieldStr(FRule.Field); }
    void SetDescription(const QString& Value) override
    {
        if (FRule.BlankAsNull)
            SetFieldStr(FRule.Field, Value);
        else
            SetFieldStrAsIs(FRule.Field, Value);
    }
    void Validate() override
    {
        if (!FRule.RequiredCaption.isEmpty() && GetDescription().trimmed().isEmpty())
            throw ECannotBeEmpty(FRule.RequiredCaption);
    }
    void Copy_(const IOrvoPersistentObject& Source) override
    {
        TOrvoID::Copy_(Source);
        if (const auto* src = dynamic_cast<const I*>(&Source))
            CopyOrvoLookupDescription(*src, *this);
    }

protected:
    TOrvoLookupID(const TdmDataClass& DataModuleClass, TLookupDescriptionRule Rule)
        : TOrvoID(DataModuleClass), FRule(std::move(Rule))
    {
    }

private:
    TLookupDescriptionRule FRule;
};

// The texts of a member's data module.
struct TLookupDataDef {
    TOrvoIDClass EntityClass;
    QString TableName;        // also the end of the "MinSearchLen_" setting
    QString GetSQL;           // one integer parameter: the ID
    QString GetParam;         // its name
    QString ViewSQL;          // :SearchColumn and :SearchText
    QString ClassName;
};

class TdmLookup : public TdmData {
public:
    explicit TdmLookup(TLookupDataDef Def);

    db::Query* qryGet = nullptr;
    db::Query* qryView = nullptr;

    QString ClassName() const override { return FDef.ClassName; }
    TdmDataDef GetDataDef() const override { return {FDef.EntityClass, FDef.TableName}; }
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;

private:
    TLookupDataDef FDef;
};

template <class T> TOrvoIDClass LookupClassOf()
{
    return [] { return IOrvoPersistentObjectPtr(std::make_shared<T>()); };
}
