/*
 * Serves report records through one pipeline interface, either from rows held in memory or from a
 * data layer dataset. A traversal calls First, then reads and calls Next until Eof is true.
 * Lookups by name resolve to an index, which then reads the current record. FieldRef keeps that
 * index between records, so repeated reads of one field skip the search. In both sources, reading
 * by index at the end gives a null value and does not raise an exception.
 */
#include "report_Pipeline.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/rtl/Exception.h"

namespace report {

int Pipeline::FieldIndex(const QString& fieldName) const {
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (FieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Pipeline::Value(const QString& fieldName) const {
    const int i = FieldIndex(fieldName);
    if (i < 0) throw rtl::Exception(QStringLiteral("Field '%1' not found").arg(fieldName));
    return Value(i);
}

int FieldRef::Index(const Pipeline& pipeline, const QString& fieldName) {
    // The index still holds while the field there has the name (fields may change with the pipeline's data).
    if (&pipeline == fPipeline && fIndex >= 0 && fIndex < pipeline.FieldCount()) {
        const QString found = pipeline.FieldName(fIndex);
        // Names spelt in another case would be compared without regard to it at every record.
        if (found.constData() == fFound.constData() && found.size() == fFound.size() &&
            fieldName.constData() == fAsked.constData() && fieldName.size() == fAsked.size())
            return fIndex;
        // Same field under new string objects: keeping the new pair lets the next record match by
        // buffer address and skip this comparison.
        if (SameFieldName(found, fieldName)) {
            fAsked = fieldName;
            fFound = found;
            return fIndex;
        }
    }
    fPipeline = &pipeline;
    fIndex = pipeline.FieldIndex(fieldName);
    fAsked = fieldName;
    fFound = fIndex >= 0 && fIndex < pipeline.FieldCount() ? pipeline.FieldName(fIndex) : QString();
    return fIndex;
}

QVariant FieldRef::Value(const Pipeline& pipeline, const QString& fieldName) {
    const int i = Index(pipeline, fieldName);
    // An unknown name goes through the lookup by name, which raises the "not found" exception;
    // passing -1 on would give a silent null instead.
    return i < 0 ? pipeline.Value(fieldName) : pipeline.Value(i);
}

MemoryPipeline::MemoryPipeline(QStringList fields, QString pipelineName) : fFields(std::move(fields)) {
    name = std::move(pipelineName);
}

// Short rows are padded with nulls up to the field count; extra values are kept.
void MemoryPipeline::AddRow(QVariantList row) {
    while (row.size() < fFields.size()) row.append(QVariant());
    fRows.push_back(std::move(row));
    // The view holds row numbers, and fRec is a position in the view. If the filter accepts rows 1
    // and 3, the view is {1, 3} and fRec 1 reads row 3.
    if (!fFilter || fFilter(fRows.back())) fView.push_back(int(fRows.size()) - 1);
}

void MemoryPipeline::SetFilter(std::function<bool(const QVariantList&)> filter) {
    fFilter = std::move(filter);
    Rebuild();
}

void MemoryPipeline::Rebuild() {
    fView.clear();
    for (int i = 0; i < int(fRows.size()); ++i)
        if (!fFilter || fFilter(fRows[size_t(i)])) fView.push_back(i);
    // Old positions mean nothing in the rebuilt view, so traversal restarts at its first row.
    fRec = 0;
}

int MemoryPipeline::FieldIndex(const QString& fieldName) const {
    // Read in place: every value a band prints is looked up by its name.
    for (int i = 0; i < fFields.size(); ++i) {
        const QString& f = fFields[i];
        if (f.size() == fieldName.size() && f.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QVariant MemoryPipeline::Value(int index) const {
    if (Eof() || index < 0 || index >= fFields.size()) return {};
    // QList::value gives a null for a row shorter than the field list, which SetFields can
    // lengthen after rows were added.
    return fRows[size_t(fView[size_t(fRec)])].value(index);
}

void MemoryPipeline::First() { fRec = 0; }
// Stops one past the last row, the position Eof tests for.
void MemoryPipeline::Next() { if (fRec < int(fView.size())) ++fRec; }

DataSetPipeline::DataSetPipeline(db::DataSet& dataSet, QString pipelineName) : fDataSet(dataSet) {
    name = std::move(pipelineName);
}

int DataSetPipeline::FieldCount() const { return fDataSet.FieldCount(); }
QString DataSetPipeline::FieldName(int index) const { return fDataSet.Fields(index).FieldName(); }
int DataSetPipeline::FieldIndex(const QString& fieldName) const {
    const db::Field* f = fDataSet.FindField(fieldName);
    return f ? f->Index() : -1;
}
QVariant DataSetPipeline::Value(int index) const {
    if (fDataSet.Eof() || index < 0 || index >= fDataSet.FieldCount()) return {};
    return fDataSet.Fields(index).Value();
}
bool DataSetPipeline::Text(int index, QString& out) const {
    if (fDataSet.Eof() || index < 0 || index >= fDataSet.FieldCount()) return false;
    const db::Field& f = fDataSet.Fields(index);
    // Other types are refused with the output untouched, leaving the caller to format Value.
    if (!db::IsTextType(f.DataType())) return false;
    out = f.AsString();
    return true;
}
void DataSetPipeline::Open() { if (!fDataSet.Active()) fDataSet.Open(); }
void DataSetPipeline::First() { fDataSet.First(); }
void DataSetPipeline::Next() { fDataSet.Next(); }
// Active is tested first, so a closed dataset counts as ended without being asked for its
// position.
bool DataSetPipeline::Eof() const { return !fDataSet.Active() || fDataSet.Eof() || fDataSet.IsEmpty(); }
int DataSetPipeline::RecordCount() const { return fDataSet.Active() ? fDataSet.RecordCount() : 0; }
int DataSetPipeline::Bookmark() const { return Eof() ? 0 : fDataSet.RecNo(); }
void DataSetPipeline::GotoBookmark(int bookmark) {
    if (bookmark > 0) {
        fDataSet.SetRecNo(bookmark);
        return;
    }
    // The end: past the last record.
    if (fDataSet.IsEmpty()) return;
    // With 5 records this goes to record 5, then steps past it, so that a bookmark of 0 restores
    // the end.
    fDataSet.SetRecNo(fDataSet.RecordCount());
    fDataSet.Next();
}

} // namespace report
