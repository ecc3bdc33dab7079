#pragma once
// TOrvoIDStringList: an owned list of (text, ID) pairs. Fills combo boxes,
// list widgets, radio groups, list and tree views (QTreeWidget), tree nodes and
// string lists, and reads controls and string lists back. In combo boxes and
// list widgets the ID rides in the item data (OrvoIDRole), in string lists and
// radio groups in the line's object slot.
#include "platform/rtl/StringList.h"
#include <QString>
#include <memory>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TRadioGroup;
namespace ui { class TreeControl; class TreeItem; }

class TOrvoIDStringList {
public:
    TOrvoIDStringList();
    virtual ~TOrvoIDStringList();
    TOrvoIDStringList(const TOrvoIDStringList&) = delete;
    TOrvoIDStringList& operator=(const TOrvoIDStringList&) = delete;

    bool GetSorted() const;
    void SetSorted(bool Value);  // on: sorts at once, then keeps added pairs in order
    rtl::TDuplicates GetDuplicates() const;
    void SetDuplicates(rtl::TDuplicates Value);

    void Add(const QString& S, int ID);
    void Add(const TOrvoIDStringList& List);
    void Insert(const QString& S, int ID, int Index);
    void Delete(int Index);      // the string list's index error on a bad index
    void Clear();
    int Count() const;
    void Sort();                 // by text, case-insensitive; IDs stay with their texts
    QString Text() const;        // each text followed by a line break
    QString GetIDsAsString() const; // "3,7"; empty for an empty list
    int GetIndexOfID(int ID) const;
    int GetIndexOfString(const QString& AStr) const;
    // These three raise EOrvoListError on a bad index.
    int GetObjectID(int Index) const;
    QString GetDescriptionValue(int Index) const;
    void SetDescriptionVaue(int Index, const QString& Value);

    virtual void Assign(const rtl::TStringList& Source);
    virtual void Assign(const TOrvoIDStringList& Source);
    // Reading controls back (their items as filled by AssignTo).
    virtual void Assign(const QComboBox& Source);
    virtual void Assign(const QListWidget& Source);
    virtual void Assign(const TRadioGroup& Source);

    virtual void AssignTo(QComboBox& Dest) const;   // leaves no item selected
    virtual void AssignTo(QListWidget& Dest) const;
    virtual void AssignTo(QTreeWidget& Dest) const; // list view or tree view: top-level items
    virtual void AssignTo(TRadioGroup& Dest) const;
    virtual void AssignTo(QTreeWidgetItem& Dest) const; // replaces the node's children
    virtual void AssignTo(rtl::TStringList& Dest) const;
    // The tree control: top-level items with the text and the ID as data.
    virtual void AssignTo(ui::TreeControl& Dest) const;
    // A tree item: replaces its children (text, ID as data).
    virtual void AssignTo(ui::TreeItem& Dest) const;

    virtual QString ClassName() const;

private:
    std::unique_ptr<rtl::TStringList> FStringList;
    void CheckIndex(int Index) const;
};
