#pragma once
// Stock classifications: a free grouping of stock types beside their group.
// A classification holds any number of stock types and a stock type may sit
// in any number of classifications; the links are kept by the server and
// changed only through Add/RemoveStockClassification. The record, its data
// module and the front; the windows are in fm_StockClassifications.h.
#include "shell/lookups/un_Lookups.h"

class IOrvoStockClassification : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{490EE7FF-38F0-4776-89AF-3E6C20796336}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual QString GetNote() const = 0;
    virtual void SetNote(const QString& Value) = 0;
};
using IOrvoStockClassificationPtr = std::shared_ptr<IOrvoStockClassification>;

// Description, then Note.
void CopyOrvoStockClassification(const IOrvoStockClassification& Source, IOrvoStockClassification& Dest);

class TOrvoStockClassification : public TOrvoID, public virtual IOrvoStockClassification {
public:
    TOrvoStockClassification();
    QString ClassName() const override { return QStringLiteral("TOrvoStockClassification"); }
    ORVO_FIELD_STR_ASIS(Description, "description")
    // A blank note is stored as null.
    ORVO_FIELD_STR(Note, "note")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmStockClassifications : public TdmLookup {
public:
    TdmStockClassifications();

    db::Query* qryViewStockForClassification = nullptr;
    db::StoredProc* spAddStockClassification = nullptr;
    db::StoredProc* spRemoveStockClassification = nullptr;

    // The base list load, then the stock of the classification is reopened.
    void LoadViewDataSet() override;
    // Reopens the stock query for that classification.
    void LoadStockForClassification(int ClassificationID);
    void AddStockClassification(int StockID, int ClassificationID);
    void RemoveStockClassification(int StockID, int ClassificationID);

private:
    void RunLink(db::StoredProc& Proc, int StockID, int ClassificationID);
};

class TOrvoStockClassifications : public TDataInterface {
public:
    TOrvoStockClassifications() : TDataInterface(std::make_unique<TdmStockClassifications>()) {}
    void AddStockClassification(int StockID, int ClassificationID) { Dm().AddStockClassification(StockID, ClassificationID); }
    void RemoveStockClassification(int StockID, int ClassificationID) { Dm().RemoveStockClassification(StockID, ClassificationID); }
    void LoadStockForClassification(int ClassificationID) { Dm().LoadStockForClassification(ClassificationID); }
    // The stock of the current classification (stockID, Description).
    db::DataSet* StockDataset() const;

private:
    TdmStockClassifications& Dm() const { return Module<TdmStockClassifications>(); }
};
