/*
 * Links a master dataset to its details and reopens the open ones when the master's row gives
 * their parameters new values. A master event reaches FollowMaster, which has ApplyTo copy
 * matching fields into each open detail's parameters and reopens those where a value changed. Each
 * link is recorded at both ends, FDataSet with FSources and FMasterSource with FDetails, so both
 * sides must change together.
 */
#include "DataSource.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include "Variants.h"
#include <algorithm>

namespace db {

namespace {

// Null for a dataset that is neither a Query nor a StoredProc; ApplyTo then leaves it alone.
Params* ParamsOf(DataSet& ds)
{
    if (auto* q = dynamic_cast<Query*>(&ds))
        return &q->Params();
    if (auto* p = dynamic_cast<StoredProc*>(&ds))
        return &p->Params();
    return nullptr;
}

template <class T>
void Erase(std::vector<T*>& v, T* item)
{
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

} // namespace

DataSource::~DataSource()
{
    SetDataSet(nullptr);
    // Written directly, since SetMasterSource would erase from FDetails while this loop walks it.
    for (DataSet* d : FDetails)
        d->FMasterSource = nullptr;
}

void DataSource::Unobserve()
{
    if (!FDataSet)
        return;
    FDataSet->RemoveObserver(FObserver);
    Erase(FDataSet->FSources, this);
    FDataSet = nullptr;
    FObserver = 0;
}

void DataSource::SetDataSet(DataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (dataSet && std::find(FDetails.begin(), FDetails.end(), dataSet) != FDetails.end())
        throw EDataSetError(QStringLiteral("Circular datalinks are not allowed"));
    Unobserve();
    FDataSet = dataSet;
    if (FDataSet) {
        FDataSet->FSources.push_back(this);
        FObserver = FDataSet->AddObserver([this](DataSetEvent e) {
            // A closing master leaves its details as they are: it is being
            // refreshed, or its connection is going away.
            if (e != DataSetEvent::Closed)
                FollowMaster();
        });
    }
    FollowMaster();
}

bool DataSource::ApplyTo(DataSet& detail) const
{
    if (!FDataSet || !FDataSet->Active())
        return false;
    Params* params = ParamsOf(detail);
    if (!params)
        return false;
    bool changed = false;
    for (int i = 0; i < params->Count(); ++i) {
        Param& p = (*params)[i];
        if (p.ParamType() != ParamDirection::Input && p.ParamType() != ParamDirection::InputOutput)
            continue;
        const Field* f = FDataSet->FindField(p.BareName());
        if (!f)
            continue;
        const QVariant v = f->Value();
        // When the master moves from CustID 7 to 8 the detail reopens; another row with 7 costs no
        // new query.
        if (VarSame(p.Value(), v))
            continue;
        p.SetValue(v);
        changed = true;
    }
    return changed;
}

void DataSource::FollowMaster()
{
    // A copy, because handlers run by Close and Open may link or unlink details and so change
    // FDetails.
    const std::vector<DataSet*> details = FDetails;
    for (DataSet* d : details) {
        if (!d->Active() || !ApplyTo(*d))
            continue;
        d->Close();
        d->Open();
    }
}

void DataSet::SetMasterSource(DataSource* source)
{
    if (source == FMasterSource)
        return;
    if (source && source->GetDataSet() == this)
        throw EDataSetError(QStringLiteral("Circular datalinks are not allowed"));
    if (FMasterSource)
        Erase(FMasterSource->FDetails, this);
    // Linking alone reopens nothing: a detail that is already open keeps its rows until the
    // master's next event.
    FMasterSource = source;
    if (FMasterSource)
        FMasterSource->FDetails.push_back(this);
}

} // namespace db
