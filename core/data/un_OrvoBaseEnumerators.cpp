/*
 * Walks rows by pairing a first-call flag with First and Next, so MoveNext starts at the first row
 * wherever the dataset stood. The dataset enumerator borrows its dataset and closes it at the end;
 * the query enumerators own theirs and open it while being built.
 */
#include "un_OrvoBaseEnumerators.h"
#include "un_dbProcedures.h"
#include "platform/data/DataSet.h"

TDataSetEnumerator::TDataSetEnumerator(db::DataSet& ADataSet) : FDataSet(&ADataSet)
{
    if (ADataSet.Active())
        ADataSet.First();
    else
        dbproc::RefreshIt(ADataSet, false);
}

TDataSetEnumerator::~TDataSetEnumerator()
{
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
        FDataSet->Close();
    } catch (...) {
    }
}

bool TDataSetEnumerator::MoveNext()
{
    if (FDoFirst) {
        FDoFirst = false;
        FDataSet->First();
    } else {
        FDataSet->Next();
    }
    return !FDataSet->Eof();
}

TQueryEnumerator::TQueryEnumerator(const QString& ASQL, const QVariantList& AParamValues)
    : FFdQuery(std::make_unique<db::Query>())
{
    FFdQuery->SetConnectionName(dbproc::MainConnectionName);
    FFdQuery->SetSQL(ASQL);
    dbproc::BindParamValues(FFdQuery->Params(), AParamValues);
    FFdQuery->Open();
}

TQueryEnumerator::~TQueryEnumerator() = default;

bool TQueryEnumerator::MoveNext()
{
    if (FDoFirst) {
        FDoFirst = false;
        FFdQuery->First();
    } else {
        FFdQuery->Next();
    }
    return !FFdQuery->Eof();
}

TFieldValueDictionary& TQryEnumDictionary::GetCurrent()
{
    // One hash is reused, so a reference kept from an earlier row shows the current one. Of two
    // columns with the same name, the later wins.
    FDictionary.clear();
    const db::Query& q = GetFdQuery();
    for (int i = 0; i < q.FieldCount(); ++i) {
        const db::Field& f = q.Fields(i);
        FDictionary.insert(f.FieldName(), f.Value());
    }
    return FDictionary;
}
