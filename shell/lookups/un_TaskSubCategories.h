/*
 * Declares the interface, record class, data module and front of the task sub-categories, which
 * carry more than the description that the generic lookup classes handle. The front creates the
 * data module and forwards the filter calls to it, and the module keeps the filters in its view
 * query. That query is therefore the one place where the filter state lives.
 */
#pragma once
// Task sub-categories: the lookup-table pattern with a category, a
// system-use flag and a "no longer used" flag, and a list filtered by
// category, system use and deprecation.
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include <QUuid>
#include <optional>

// Implemented by the record and by the edit form, which lets one copy function serve both
// directions.
class IOrvoTaskSubcategory : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{E088F993-76FD-4C37-92B8-A95E38EC40AF}")};
    virtual int GetCategoryID() const = 0;
    virtual void SetCategoryID(int Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual bool GetSystemUse() const = 0;
    virtual void SetSystemUse(bool Value) = 0;
    virtual bool GetDeprecated() const = 0;
    virtual void SetDeprecated(bool Value) = 0;
};
using IOrvoTaskSubcategoryPtr = std::shared_ptr<IOrvoTaskSubcategory>;

// Category ID, description, system use, deprecated.
void CopyOrvoTaskSubcategory(const IOrvoTaskSubcategory& Source, IOrvoTaskSubcategory& Destination);

class TOrvoTasksubCategory : public TOrvoID, public virtual IOrvoTaskSubcategory {
public:
    TOrvoTasksubCategory();

    // Each line pairs a property with its field name. Together they have to supply the getters and
    // setters that the interface leaves pure, or the class could not be created.
    ORVO_FIELD_INT(CategoryID, "taskCategoryId")
    ORVO_FIELD_STR(Description, "description")
    ORVO_FIELD_BOOL(SystemUse, "systemUse")
    ORVO_FIELD_BOOL(Deprecated, "deprecated")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmTaskSubCategories : public TdmData {
public:
    TdmTaskSubCategories();

    // Both queries are set by the constructor, and the filter accessors rely on the view query
    // being there.
    db::Query* qryGetTaskSubCategory = nullptr;
    db::Query* qryViewTaskSubCategories = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTaskSubCategories"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;

    // Each kept in the view query's parameter of the same name; the category
    // and the deprecated filter stay null until set.
    int GetCategoryID() const;
    void SetCategoryID(int Value);
    bool GetViewSystemUse() const;
    void SetViewSystemUse(bool Value);
    // The optional keeps "not set" apart from every enumerator.
    std::optional<TDeprecatedTaskSubCatInclusionLevel> GetDeprecatedFilter() const;
    // Takes an enumerator only, so a filter once set can be changed here but not put back to null.
    void SetDeprecatedFilter(TDeprecatedTaskSubCatInclusionLevel Value);
};

class TOrvoTaskSubCategories : public TDataInterface {
public:
    // The accessors below ask for the module as TdmTaskSubCategories, so the type created here
    // must stay in step with them.
    TOrvoTaskSubCategories() : TDataInterface(std::make_unique<TdmTaskSubCategories>()) {}

    int GetCategoryID() const { return Module<TdmTaskSubCategories>().GetCategoryID(); }
    void SetCategoryID(int Value) { Module<TdmTaskSubCategories>().SetCategoryID(Value); }
    bool GetViewSystemUse() const { return Module<TdmTaskSubCategories>().GetViewSystemUse(); }
    void SetViewSystemUse(bool Value) { Module<TdmTaskSubCategories>().SetViewSystemUse(Value); }
    std::optional<TDeprecatedTaskSubCatInclusionLevel> GetDeprecatedFilter() const
    {
        return Module<TdmTaskSubCategories>().GetDeprecatedFilter();
    }
    void SetDeprecatedFilter(TDeprecatedTaskSubCatInclusionLevel Value) { Module<TdmTaskSubCategories>().SetDeprecatedFilter(Value); }
};
