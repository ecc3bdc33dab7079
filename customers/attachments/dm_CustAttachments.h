#pragma once
// Data module of the customer attachments: the attachment row (written back
// to dbo.Attachments by the generic save), a customer's attachment list, and
// the content of a new attachment: compressed into a temp file and written
// in chunks inside the save's transaction, with a two-bar status window
// whose Cancel rolls the whole save back.
#include "core/data/dm_Data.h"
#include "core/data/un_OrvoBlobManipulator.h"
#include "platform/data/DataSet.h"

#include <cstdint>
#include <memory>

class TfmStatusMult;

class TdmCustAttachments : public TdmData {
public:
    TdmCustAttachments();
    ~TdmCustAttachments() override;

    db::Query* qryGetCustAttachment = nullptr;
    db::Query* qryViewCustAttachments = nullptr;
    db::StoredProc* spUpdateAttachments = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustAttachments"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustAttachment; }
    db::DataSet* GetViewDataset() override { return qryViewCustAttachments; }
    QStringList GetFieldsExcludedFromUpdate() const override;
    // A new attachment: the base hook, then its content (see the header).
    void AfterSave(IOrvoPersistentObject& Object) override;
    // Re-runs the list, back on the same record number.
    void LoadViewDataSet() override;

    // -1: no filter.
    int GetCustID() const;
    void SetCustID(int Value);
    int GetAttachmentTypeID() const;
    void SetAttachmentTypeID(int Value);
    std::uint32_t GetWriteBufferSize() const { return BlobManipulator().GetWriteBufferSize(); }
    void SetWriteBufferSize(std::uint32_t Value) { BlobManipulator().SetWriteBufferSize(Value); }

    TOrvoBlobManipulator& BlobManipulator() const;
    TfmStatusMult& StatusForm() const;

private:
    mutable std::unique_ptr<TOrvoBlobManipulator> FBLOBManipulator;
    int FCurrPointer = -1;
    mutable std::unique_ptr<TfmStatusMult> FStatusForm;
};
