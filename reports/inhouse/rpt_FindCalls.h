#pragma once
// "Find Calls": the rated calls of a billing period or a date range made
// from a number, to a number and/or on a customer's account. Each number is
// a prefix: a text without a wildcard gets one appended.
#include "reporting/families/rpt_ParamFamilies.h"

namespace db {
class Query;
}

// h:mm:ss from an hour up, else m:ss.
QString CallDurationText(qint64 Seconds);

class TdmFindCalls : public TdmAccDateRange {
public:
    TdmFindCalls();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Find Calls"); }
    QString GetCalledFrom() const { return FCalledFrom; }
    void SetCalledFrom(const QString& Value);
    QString GetCallTo() const { return FCallTo; }
    void SetCallTo(const QString& Value);
    QString AcctNoFrom;
    // "Incorrect searching values" when neither number nor account narrows the search.
    void DoLoad() override;
    db::Query* qryFindCalls = nullptr;

private:
    QString FCalledFrom = QStringLiteral("%");
    QString FCallTo = QStringLiteral("%");
};

class TOrvoFindCalls : public TOrvoAccDateRangeInterface {
public:
    TOrvoFindCalls();
    QString GetCalledFrom() const { return M().GetCalledFrom(); }
    void SetCalledFrom(const QString& Value) { M().SetCalledFrom(Value); }
    QString GetCallTo() const { return M().GetCallTo(); }
    void SetCallTo(const QString& Value) { M().SetCallTo(Value); }
    QString GetAcctNoFrom() const { return M().AcctNoFrom; }
    void SetAcctNoFrom(const QString& Value) { M().AcctNoFrom = Value; }

private:
    TdmFindCalls& M() const { return Module<TdmFindCalls>(); }
};

class TrptFindCalls : public TrptAccDateRange {
    Q_OBJECT
public:
    explicit TrptFindCalls(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    QString GetCalledFrom() { return Calls().GetCalledFrom(); }
    void SetCalledFrom(const QString& Value) { Calls().SetCalledFrom(Value); }
    QString GetCallTo() { return Calls().GetCallTo(); }
    void SetCallTo(const QString& Value) { Calls().SetCallTo(Value); }
    QString GetAcctNoFrom() { return Calls().GetAcctNoFrom(); }
    void SetAcctNoFrom(const QString& Value) { Calls().SetAcctNoFrom(Value); }
    void PrepareReport() override;
    bool GetAllowCSV() const override { return true; }
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;

    report::Label* pplCalledFrom = nullptr;
    report::Label* pplCalledTo = nullptr;
    report::Label* pplAcctNo = nullptr;

private:
    TOrvoFindCalls& Calls() { return dynamic_cast<TOrvoFindCalls&>(DataInterface()); }
};
