#pragma once
// Data module of the persons' telephone numbers: one number by its ID, the
// numbers of one person, and the delete that the base data module refuses
// for other records.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"

class TdmCustContactTelephoneNos : public TdmData {
public:
    TdmCustContactTelephoneNos();

    db::Query* qryGetCustContactTelephoneNo = nullptr;
    db::Query* qryViewCustContactTelephoneNos = nullptr;
    db::StoredProc* spDeleteCustContactTelephoneNo = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustContactTelephoneNos"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustContactTelephoneNo; }
    db::DataSet* GetViewDataset() override { return qryViewCustContactTelephoneNos; }
    // Nothing for a number never stored (ID -1); otherwise its row goes.
    void Delete(IOrvoPersistentObject& Object) override;
};
