#pragma once
// Maps that turn the items of an in-memory list into the cells of a string
// grid (one row per item), the grid's column definitions, and the map over a
// task's notes.
#include "core/lists/un_OrvoLists.h"
#include "tasks_comms/tasks/un_TaskNotes.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

class TOrvoStringGridColumn {
public:
    QString Caption;
    int Width = 64;
};

// Owns its columns.
class TOrvoStringGridColumnList {
public:
    // Appends a new column and returns it.
    TOrvoStringGridColumn* Add();
    void Clear() { FItems.clear(); }
    // rtl::EListError outside the list.
    void Delete(int Index);
    // Takes ownership; Index may equal Count (append).
    void Insert(int Index, std::unique_ptr<TOrvoStringGridColumn> Column);
    TOrvoStringGridColumn* Columns(int Index) const;
    int Count() const { return int(FItems.size()); }

private:
    std::vector<std::unique_ptr<TOrvoStringGridColumn>> FItems;
};

class IOrvoStringGridMap : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{4D2AA44C-0139-49D3-9271-9E89674165C4}")};
    virtual void FillRow(int Index, QStringList& Row) = 0;
    virtual void UpdateItem(int Index, const QStringList& Row) = 0;
    virtual int GetCount() const = 0;
    virtual void Reset() = 0;
    virtual void NextPage() = 0;
    virtual void PreviousPage() = 0;
    virtual int GetPageCount() const = 0;
    virtual int GetPageNumber() const = 0;
    virtual bool IsSinglePage() const = 0;
};
using IOrvoStringGridMapPtr = std::shared_ptr<IOrvoStringGridMap>;

class IOrvoListToStringGridMap : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{AE9F5AA2-5B95-42E3-9757-B56349473CDD}")};
    virtual IListPtr GetList() const = 0;
    virtual void SetList(const IListPtr& Value) = 0;
};

// One page holding the whole list; descendants say how an item becomes a row.
class TOrvoStringGridListMap : public TInterfacedObject,
                               public virtual IOrvoStringGridMap,
                               public virtual IOrvoListToStringGridMap {
public:
    int GetCount() const override { return FList ? FList->Count() : 0; }
    void Reset() override {}
    void NextPage() override {}
    void PreviousPage() override {}
    int GetPageCount() const override { return 1; }
    int GetPageNumber() const override { return 1; }
    bool IsSinglePage() const override { return true; }

    IListPtr GetList() const override { return FList; }
    void SetList(const IListPtr& Value) override { FList = Value; }

private:
    IListPtr FList;
};

// Rows of a task's notes: created (date-time), created by, subject.
class TOrvoStringGridTaskNoteListMap : public TOrvoStringGridListMap {
public:
    void FillRow(int Index, QStringList& Row) override;
    // The row's second string becomes the note's subject.
    void UpdateItem(int Index, const QStringList& Row) override;

private:
    IOrvoTaskNotePtr Note(int Index) const;
};
