#pragma once
// TStringList: lines of text, each with an object slot. The slot holds either an
// integer (an ID, as the original cast integers into its object slot) or a
// pointer; see AddObject/Objects/ObjectAs.
#include "Exception.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace rtl {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    using ObjectSlot = std::intptr_t;

    TStringList() = default;
    explicit TStringList(const QStringList& lines);
    TStringList(const TStringList& other);          // copies lines and slots, not ownership
    TStringList& operator=(const TStringList& other);
    virtual ~TStringList();

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    int Add(const QString& s);                      // returns the index (sorted lists insert in order)
    int AddObject(const QString& s, ObjectSlot obj);
    template <class T> int AddObject(const QString& s, T* p) { return AddObject(s, reinterpret_cast<ObjectSlot>(p)); }
    void AddStrings(const TStringList& other);
    void Append(const QString& s) { Add(s); }
    void Insert(int index, const QString& s);
    void InsertObject(int index, const QString& s, ObjectSlot obj);
    template <class T> void InsertObject(int index, const QString& s, T* p) { InsertObject(index, s, reinterpret_cast<ObjectSlot>(p)); }
    void Delete(int index);                         // frees an owned object
    void Clear();
    void Exchange(int a, int b);
    void Move(int from, int to);
    void Assign(const TStringList& other);

    QString Strings(int index) const;               // EListError "List index out of bounds (%d)"
    void SetStrings(int index, const QString& s);
    QString operator[](int index) const { return Strings(index); }
    ObjectSlot Objects(int index) const;
    void SetObjects(int index, ObjectSlot obj);
    template <class T> void SetObjects(int index, T* p) { SetObjects(index, reinterpret_cast<ObjectSlot>(p)); }
    template <class T> T* ObjectAs(int index) const { return reinterpret_cast<T*>(Objects(index)); }
    int ObjectAsInt(int index) const { return int(Objects(index)); }

    int IndexOf(const QString& s) const;            // case-insensitive unless CaseSensitive
    int IndexOfObject(ObjectSlot obj) const;
    template <class T> int IndexOfObject(T* p) const { return IndexOfObject(reinterpret_cast<ObjectSlot>(p)); }
    int IndexOfName(const QString& name) const;
    bool Find(const QString& s, int& index) const;  // binary search on a sorted list

    // name=value lines
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    QString Values(const QString& name) const;
    void SetValues(const QString& name, const QString& value); // empty value deletes the line
    QChar NameValueSeparator = '=';

    // Whole-text views. Text joins with LineBreak after every line; SetText splits on CR LF, LF or CR.
    QString Text() const;
    void SetText(const QString& text);
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    QChar Delimiter = ',';
    QChar QuoteChar = '"';
    bool StrictDelimiter = false;
    QString LineBreak = QStringLiteral("\r\n");

    bool Sorted() const { return FSorted; }
    void SetSorted(bool v);
    void Sort();
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);
    TDuplicates Duplicates = TDuplicates::dupIgnore;
    bool CaseSensitive = false;

    // Owned objects are freed through the deleter on Delete, Clear and destruction.
    bool OwnsObjects = false;
    std::function<void(ObjectSlot)> ObjectDeleter;

    int Capacity() const { return int(FItems.capacity()); }
    void SetCapacity(int n) { FItems.reserve(std::size_t(n)); }

    QStringList ToQStringList() const;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    std::function<void()> OnChange;

    bool LoadFromFile(const QString& path);         // UTF-8 or Latin-1 text
    void SaveToFile(const QString& path) const;     // UTF-8, LineBreak after every line

protected:
    void Changed();
    int CompareStrings(const QString& a, const QString& b) const;

private:
    struct Item { QString S; ObjectSlot Obj = 0; };
    std::vector<Item> FItems;
    bool FSorted = false;
    int FUpdateCount = 0;
    void CheckIndex(int index) const;
    void FreeObject(ObjectSlot obj);
};

using TStrings = TStringList;

} // namespace rtl
