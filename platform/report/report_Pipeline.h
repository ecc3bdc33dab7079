#pragma once
// Data pipelines: the record sources a report traverses.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db { class DataSet; }

namespace report {

class Pipeline {
public:
    virtual ~Pipeline() = default;
    QString name;

    virtual int FieldCount() const = 0;
    virtual QString FieldName(int index) const = 0;
    // Index of a field by name without regard to case; -1 when there is none.
    virtual int FieldIndex(const QString& fieldName) const;
    virtual QVariant Value(int index) const = 0;
    // Value of the current record; raises rtl::Exception "Field 'X' not found" for an unknown name.
    QVariant Value(const QString& fieldName) const;
    // The text of a text field of the current record, read without a QVariant;
    // false where the pipeline does not offer it (the caller formats Value).
    virtual bool Text(int index, QString& out) const
    {
        Q_UNUSED(index);
        Q_UNUSED(out);
        return false;
    }
    bool HasField(const QString& fieldName) const { return FieldIndex(fieldName) >= 0; }

    virtual void Open() {}
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;
    // Bookmarks: an opaque position the engine returns to (group footers read
    // the last record of their group).
    virtual int Bookmark() const = 0;
    virtual void GotoBookmark(int bookmark) = 0;
};

// Field names as a pipeline compares them (without regard to case).
bool SameFieldName(const QString& a, const QString& b);

// A field read by name at every record: its index is looked up once a
// pipeline and kept while the field there has that name.
class FieldRef {
public:
    // The field's index in `pipeline`, -1 when it has none.
    int Index(const Pipeline& pipeline, const QString& fieldName);
    // Raises what Pipeline::Value(name) raises for an unknown name.
    QVariant Value(const Pipeline& pipeline, const QString& fieldName);

private:
    const Pipeline* fPipeline = nullptr;
    int fIndex = -1;
    // The two names last found to match, held so neither string can change in
    // place: while both sides still hold these very strings, they still match.
    QString fAsked, fFound;
};

// A table held in memory.
class MemoryPipeline : public Pipeline {
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(QStringList fields, QString pipelineName = {});
    void SetFields(QStringList fields) { fFields = std::move(fields); }
    void AddRow(QVariantList row);
    void Clear() { fRows.clear(); fRec = 0; }
    // A filter for sub-reports: only rows for which the predicate is true are traversed.
    void SetFilter(std::function<bool(const QVariantList&)> filter);

    int FieldCount() const override { return int(fFields.size()); }
    QString FieldName(int index) const override { return fFields.at(index); }
    int FieldIndex(const QString& fieldName) const override;
    QVariant Value(int index) const override;
    using Pipeline::Value;
    void First() override;
    void Next() override;
    bool Eof() const override { return fRec >= int(fView.size()); }
    int RecordCount() const override { return int(fView.size()); }
    int Bookmark() const override { return fRec; }
    void GotoBookmark(int bookmark) override { fRec = bookmark; }

private:
    void Rebuild();
    QStringList fFields;
    std::vector<QVariantList> fRows;
    std::vector<int> fView;
    std::function<bool(const QVariantList&)> fFilter;
    int fRec = 0;
};

// A dataset of the data layer; the dataset is not owned.
class DataSetPipeline : public Pipeline {
public:
    explicit DataSetPipeline(db::DataSet& dataSet, QString pipelineName = {});
    db::DataSet& GetDataSet() const { return fDataSet; }
    int FieldCount() const override;
    QString FieldName(int index) const override;
    int FieldIndex(const QString& fieldName) const override;
    QVariant Value(int index) const override;
    using Pipeline::Value;
    bool Text(int index, QString& out) const override;
    void Open() override;          // opens the dataset when it is closed
    void First() override;
    void Next() override;
    bool Eof() const override;
    int RecordCount() const override;
    int Bookmark() const override;  // the record number; 0 at the end
    void GotoBookmark(int bookmark) override;
private:
    db::DataSet& fDataSet;
};

using PipelinePtr = std::shared_ptr<Pipeline>;

} // namespace report
