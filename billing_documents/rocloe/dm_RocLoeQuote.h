#pragma once
// A ROC or LOE quote's data for its document: the quote header and its items,
// each copied whole into a memory table so that the report reads them after
// the procedures' queries are closed.
//
//   TRocLoeQuote q;
//   q.SetQuoteId(45);
//   q.Load();      // EEmptyReport when the quote has no items
//   q.GetCustomerID(); q.GetQuoteItemsQuery();
#include "reporting/data/dm_Report.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"

namespace db {
class Query;
}

// Rows held in memory, opened from a copy of another dataset's rows.
class TRocLoeMemTable : public db::DataSet {
public:
    QString ClassName() const override { return QStringLiteral("TFDMemTable"); }
    // Closes, takes Source's current rows and opens on them.
    void CopyFrom(const db::DataSet& Source);

protected:
    void Execute(db::CommandResult& Result) override { Result.ResultSets.push_back(FRows); }

private:
    db::RowStore FRows;
};

class TdmRocLoeQuote : public TdmReport {
public:
    TdmRocLoeQuote();
    ~TdmRocLoeQuote() override;

    QString GetReportName() const override { return QStringLiteral("Quote"); }
    db::DataSet* GetViewDataset() override { return &mtblQuoteItems; }
    void DoLoad() override;

    db::Query* qryQuote = nullptr;
    db::Query* qryQuoteItems = nullptr;
    TRocLoeMemTable mtblQuote;
    TRocLoeMemTable mtblQuoteItems;
    int QuoteId = -1;
    int CustomerID = -1;
    int ServiceID = -1;
    QString ServiceDesc;
};

class TRocLoeQuote : public TOrvoReportInterface {
public:
    TRocLoeQuote() : TOrvoReportInterface(std::make_unique<TdmRocLoeQuote>()) {}

    int GetQuoteId() const { return M().QuoteId; }
    void SetQuoteId(int Value) { M().QuoteId = Value; }
    db::DataSet* GetQuoteQuery() const { return &M().mtblQuote; }
    db::DataSet* GetQuoteItemsQuery() const { return &M().mtblQuoteItems; }
    int GetCustomerID() const { return M().CustomerID; }
    QString GetServiceDesc() const { return M().ServiceDesc; }
    int GetServiceID() const { return M().ServiceID; }

private:
    TdmRocLoeQuote& M() const { return Module<TdmRocLoeQuote>(); }
};
