#pragma once
// Enumerators that walk the rows of a dataset, or of an ad-hoc query on the
// main connection, in a plain range-for loop:
//   for (db::DataSet& row : TDataSetEnumerator(ds)) ...
//   for (const TFieldValueDictionary& row : TQryEnumDictionary(sql, {id})) ...
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace db { class DataSet; class Query; }

namespace OrvoEnumerators {
// Input iterator over an enumerator with MoveNext/GetCurrent.
template <class E, class V> class TEnumIterator {
public:
    TEnumIterator() = default;
    explicit TEnumIterator(E* e) : FEnum(e) { ++*this; }
    V& operator*() const { return FEnum->GetCurrent(); }
    TEnumIterator& operator++()
    {
        if (FEnum && !FEnum->MoveNext())
            FEnum = nullptr;
        return *this;
    }
    bool operator!=(const TEnumIterator& o) const { return FEnum != o.FEnum; }
    bool operator==(const TEnumIterator& o) const { return FEnum == o.FEnum; }

private:
    E* FEnum = nullptr;
};
} // namespace OrvoEnumerators

// Rows of a dataset it does not own. An open dataset starts from its first
// row; a closed one is opened (rerun). The enumerator closes the dataset when
// it goes.
class TDataSetEnumerator {
public:
    explicit TDataSetEnumerator(db::DataSet& ADataSet);
    ~TDataSetEnumerator();
    TDataSetEnumerator(const TDataSetEnumerator&) = delete;
    TDataSetEnumerator& operator=(const TDataSetEnumerator&) = delete;

    TDataSetEnumerator& GetEnumerator() { return *this; }
    db::DataSet& GetCurrent() const { return *FDataSet; }
    // First call: the first row; later calls: the next. True while not at the end.
    bool MoveNext();

    using iterator = OrvoEnumerators::TEnumIterator<TDataSetEnumerator, db::DataSet>;
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    db::DataSet* FDataSet;
    bool FDoFirst = true;
};

// An owned query on the main connection ("DRMQ"), opened with the values bound
// to its parameters by position. More values than parameters raise
// EOrvoException "max %d params allowed but %d supplied".
class TQueryEnumerator {
public:
    TQueryEnumerator(const QString& ASQL, const QVariantList& AParamValues);
    virtual ~TQueryEnumerator();
    TQueryEnumerator(const TQueryEnumerator&) = delete;
    TQueryEnumerator& operator=(const TQueryEnumerator&) = delete;

    bool MoveNext();
    db::Query& GetFdQuery() const { return *FFdQuery; }

private:
    std::unique_ptr<db::Query> FFdQuery;
    bool FDoFirst = true;
};

// Current value: the query itself, on the current row.
class TQryEnumDataSet : public TQueryEnumerator {
public:
    using TQueryEnumerator::TQueryEnumerator;
    TQryEnumDataSet& GetEnumerator() { return *this; }
    db::Query& GetCurrent() const { return GetFdQuery(); }

    using iterator = OrvoEnumerators::TEnumIterator<TQryEnumDataSet, db::Query>;
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }
};

// Field name -> value of one row.
using TFieldValueDictionary = QHash<QString, QVariant>;

// Current value: the dictionary, refilled with every field of the current row.
class TQryEnumDictionary : public TQueryEnumerator {
public:
    using TQueryEnumerator::TQueryEnumerator;
    TQryEnumDictionary& GetEnumerator() { return *this; }
    TFieldValueDictionary& GetCurrent();
    const TFieldValueDictionary& GetDictionary() const { return FDictionary; }

    using iterator = OrvoEnumerators::TEnumIterator<TQryEnumDictionary, TFieldValueDictionary>;
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    TFieldValueDictionary FDictionary;
};
