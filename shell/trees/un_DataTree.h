#pragma once
// Trees of menu-like entries kept as data (caption, action, form class, report
// class, hint, note, picture name), so that a window's catalogue of commands
// is designed as a stored tree and shown in a grid-tree.
//
//   TDataTreeComp comp(window);
//   comp.LoadFromStream(bytes);               // actions found among window's children
//   AssignDataTreeToGridTree(comp.GetDataTree(), tree);
//
// The stored form is a JSON document of nested item lists; a child list is
// written only when it has items. Reading a malformed stream raises
// EDataTreeStreamError and leaves the list as it was.
#include "core/domain/un_Exceptions.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QJsonObject;
class TDataTreeItem;
class TDataTreeList;

namespace ui {
class GridTreeControl;
class GridRow;
} // namespace ui

class EDataTreeStreamError : public EOrvoException {
public:
    using EOrvoException::EOrvoException;
    QString ClassName() const override { return QStringLiteral("EDataTreeStreamError"); }
};

// The item class of a list: makes a new item for the given list.
struct TDataTreeItemClass {
    QString ClassName;
    std::function<std::unique_ptr<TDataTreeItem>(TDataTreeList& Collection)> Create;
};

// Finds an action by its object name while reading a stream; null when unknown.
using TDataTreeActionResolver = std::function<QAction*(const QString& AName)>;

// The hint an action shows (the secure action's hint, else the status tip).
QString DataTreeActionHint(const QAction* AAction);
void SetDataTreeActionHint(QAction* AAction, const QString& AHint);

// An owned collection of items of one class.
class TDataTreeList {
public:
    // Items of class TDataTreeItem.
    explicit TDataTreeList(TDataTreeItem* AOwner = nullptr);
    TDataTreeList(TDataTreeItemClass AItemClass, TDataTreeItem* AOwner = nullptr);
    virtual ~TDataTreeList();
    TDataTreeList(const TDataTreeList&) = delete;
    TDataTreeList& operator=(const TDataTreeList&) = delete;

    const TDataTreeItemClass& ItemClass() const { return FItemClass; }
    TDataTreeItem* Owner() const { return FOwner; }

    int Count() const { return int(FItems.size()); }
    TDataTreeItem* GetItem(int Index) const;          // EOrvoListError outside the list
    // Assigns Value onto the existing item.
    void SetItem(int Index, const TDataTreeItem& Value);
    TDataTreeItem& Add();
    void Delete(int Index);
    void Clear();

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
    int UpdateCount() const { return FUpdateCount; }

    // The collection's assignment: the items of Source, each assigned onto a new
    // item of this list's class.
    virtual void Assign(const TDataTreeList& Source);

    // ---- stored form
    QByteArray SaveToStream() const;
    // Replaces the items with the stream's; EDataTreeStreamError when the text is
    // malformed, names another item class or an action the resolver does not know.
    void LoadFromStream(const QByteArray& AStream, const TDataTreeActionResolver& AResolver = {});

    // Items in tree order (each before its children), at every depth.
    void ForEachItem(const std::function<void(TDataTreeItem&)>& F) const;

private:
    friend class TDataTreeItem;
    TDataTreeItemClass FItemClass;
    TDataTreeItem* FOwner = nullptr;
    std::vector<std::unique_ptr<TDataTreeItem>> FItems;
    int FUpdateCount = 0;
};

class TDataTreeItem {
public:
    explicit TDataTreeItem(TDataTreeList& Collection);
    virtual ~TDataTreeItem();
    TDataTreeItem(const TDataTreeItem&) = delete;
    TDataTreeItem& operator=(const TDataTreeItem&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDataTreeItem"); }
    TDataTreeList& Collection() const { return *FCollection; }
    int Index() const;

    // Children, of the same class as this item's list.
    TDataTreeList& GetChildList() const { return *FChildList; }
    void SetChildList(const TDataTreeList& Value) { FChildList->Assign(Value); }

    virtual QString GetDisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const QString&) {}
    virtual QString GetNamePath() const { return ClassName(); }

    // The published values, and the child list when Source is a data tree item.
    virtual void Assign(const TDataTreeItem& Source);

    // ---- stored form of one item (the child list is written by the base)
    virtual void WriteProperties(QJsonObject& AObject) const;
    virtual void ReadProperties(const QJsonObject& AObject, const TDataTreeActionResolver& AResolver);

private:
    friend class TDataTreeList;
    TDataTreeList* FCollection;
    std::unique_ptr<TDataTreeList> FChildList;
};

class TTextDataTreeItem : public TDataTreeItem {
public:
    using TDataTreeItem::TDataTreeItem;
    QString ClassName() const override { return QStringLiteral("TTextDataTreeItem"); }

    QString GetText() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }

    // Text when not blank, else the inherited display name.
    QString GetDisplayName() const override;
    void SetDisplayName(const QString& Value) override { FText = Value; }
    QString GetNamePath() const override { return FText; }

    void Assign(const TDataTreeItem& Source) override;
    void WriteProperties(QJsonObject& AObject) const override;
    void ReadProperties(const QJsonObject& AObject, const TDataTreeActionResolver& AResolver) override;

private:
    QString FText;
};

class TElXTreeDataTreeItem : public TTextDataTreeItem {
public:
    using TTextDataTreeItem::TTextDataTreeItem;
    QString ClassName() const override { return QStringLiteral("TElXTreeDataTreeItem"); }
    static TDataTreeItemClass ItemClass();

    // The linked action; the link drops by itself when the action is destroyed.
    QAction* GetAction() const { return FAction.data(); }
    void SetAction(QAction* Value) { FAction = Value; }
    QString GetFormClass() const { return FFormClass; }
    void SetFormClass(const QString& Value) { FFormClass = Value; }
    QString GetReportClass() const { return FReportClass; }
    void SetReportClass(const QString& Value) { FReportClass = Value; }
    QString GetPictureName() const { return FPictureName; }
    void SetPictureName(const QString& Value) { FPictureName = Value; }
    QString GetNote() const { return FNote; }
    void SetNote(const QString& Value) { FNote = Value; }
    // The linked action's hint when there is an action, else the stored text;
    // writing stores the text and passes it on to the action.
    QString GetHint() const;
    void SetHint(const QString& Value);
    const QPixmap& GetPicture() const { return FPicture; }
    QPixmap& Picture() { return FPicture; }
    void SetPicture(const QPixmap& Value) { FPicture = Value; }

    // Not shown when its action is linked and disabled.
    bool IsShown() const;

    // Children of the child list.
    TElXTreeDataTreeItem* Items(int Index) const;

    // From another entry: Text, Action, FormClass and ReportClass (not the
    // children, hint, note or picture name); else the text item's assignment.
    void Assign(const TDataTreeItem& Source) override;
    // From a grid-tree row: its data object is the source.
    void AssignFromGridRow(const ui::GridRow& Source);
    // Onto a grid-tree row: data object, text and a child row per child item.
    void AssignToGridRow(ui::GridRow& Dest) const;

    void WriteProperties(QJsonObject& AObject) const override;
    void ReadProperties(const QJsonObject& AObject, const TDataTreeActionResolver& AResolver) override;

private:
    QPointer<QAction> FAction;
    QString FFormClass;
    QString FReportClass;
    QString FPictureName;
    QString FNote;
    QString FHint;
    QPixmap FPicture;
};

class TElXTreeDataTreeList : public TDataTreeList {
public:
    explicit TElXTreeDataTreeList(TDataTreeItem* AOwner = nullptr);
    TElXTreeDataTreeItem* Items(int Index) const;
    TElXTreeDataTreeItem& AddItem();

    using TDataTreeList::Assign;
    // One item per top-level row, each assigned from its row.
    void AssignFromGridTree(const ui::GridTreeControl& Source);
};

// A full copy: every value, the picture and the children at every depth.
void CopyDataTree(const TElXTreeDataTreeList& Source, TElXTreeDataTreeList& Dest);

// Loads each entry's picture from the JPG resource its PictureName names; an
// entry whose resource cannot be loaded (or that names none) has no picture.
void LoadDataTreePictures(TElXTreeDataTreeList& AList);

// The grid-tree row's entry (its data object); null when the row carries none.
TElXTreeDataTreeItem* DataTreeItemOfRow(const ui::GridRow* ARow);
// The hint the fill gave the row.
QString DataTreeRowHint(const ui::GridRow* ARow);

// Clears the tree and adds a row per shown entry (and its shown children):
// text, the entry as data object, the action's hint. Rows are added with the
// tree's updates locked, unlocked also on failure.
void AssignDataTreeToGridTree(const TElXTreeDataTreeList& AList, ui::GridTreeControl& ATree);

// The component a window holds: the data tree, and its links to the window's actions.
class TDataTreeComp : public QObject {
    Q_OBJECT
public:
    explicit TDataTreeComp(QObject* AOwner = nullptr);
    ~TDataTreeComp() override;

    TElXTreeDataTreeList& GetDataTree() const { return *FDataTree; }
    // Copies the given list into the component's own, every value and child
    // included (an entry's own assignment copies only its caption and links).
    void SetDataTree(const TElXTreeDataTreeList& Value);

    // A component of the window is going: an action loses every link to it.
    void Notification(QObject* AComponent, bool ARemoving);

    QByteArray SaveToStream() const { return FDataTree->SaveToStream(); }
    // Actions are looked up by name among the owner's descendants.
    void LoadFromStream(const QByteArray& AStream);

private:
    std::unique_ptr<TElXTreeDataTreeList> FDataTree;
};
