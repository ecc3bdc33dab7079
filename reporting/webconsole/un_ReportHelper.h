#pragma once
// The reporting web service's catalogue as the database describes it, kept
// for the whole process: the reports it renders, their formats, which format
// serves which report, the billing months reports cover and the service's
// base URL; beside it the services and invoices of the last customer loaded.
//
//   TReportHelper& h = TReportHelper::ReportHelper();
//   h.Load(custID);                                  // services and invoices
//   h.GetReportList().CopyToTStrings(*cboReport);    // re-read each time
//   bool ok = h.GetReportFormatList().IndexOfEntry(reportID, formatID) >= 0;
//   QString base = TReportHelper::GetReportMainURL();
#include "core/data/dm_Basic.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
namespace db {
class DataSet;
class Query;
} // namespace db

// The registry has its own TService and TAccountCode: the catalogue's are this unit's.
namespace un_ReportHelper {

class TReportItemBaseClass {
public:
    virtual ~TReportItemBaseClass() = default;
    virtual void Assign(const TReportItemBaseClass&) {}
};

class TIdDescription : public TReportItemBaseClass {
public:
    TIdDescription(int AnId = -1, QString ADescription = {}) : id(AnId), Description(std::move(ADescription)) {}
    void Assign(const TReportItemBaseClass& Source) override;
    int id;
    QString Description;
};

class TReport : public TIdDescription {
public:
    using TIdDescription::TIdDescription;
};

class TFormat : public TIdDescription {
public:
    TFormat(int AnId = -1, QString AMimeContentType = {}, QString ADescription = {})
        : TIdDescription(AnId, std::move(ADescription)), MimeContentType(std::move(AMimeContentType)) {}
    void Assign(const TReportItemBaseClass& Source) override;
    QString MimeContentType;
};

class TService : public TIdDescription {
public:
    using TIdDescription::TIdDescription;
};

class TAccountCode : public TIdDescription {
public:
    TAccountCode(int AnId = -1, QString AShortDesc = {}, QString ADescription = {})
        : TIdDescription(AnId, std::move(ADescription)), ShortDesc(std::move(AShortDesc)) {}
    QString ShortDesc;
};

class TInvoice : public TIdDescription {
public:
    TInvoice(int AnId, QString AAccountCode, QString ALegend, int AnAccID, QString AServiceDescr, int AServiceId,
             QString ADescription)
        : TIdDescription(AnId, std::move(ADescription)), ServiceId(AServiceId), ServiceDescr(std::move(AServiceDescr)),
          AccID(AnAccID), Legend(std::move(ALegend)), AccountCode(std::move(AAccountCode)) {}
    int ServiceId;
    QString ServiceDescr;
    int AccID;
    QString Legend;
    QString AccountCode;
};

class TReportFormat : public TReportItemBaseClass {
public:
    TReportFormat(int ATypeID = -1, int AFormatId = -1) : ReportId(ATypeID), FormatId(AFormatId) {}
    void Assign(const TReportItemBaseClass& Source) override;
    int ReportId;
    int FormatId;
};

struct TIdDescriptionRecord {
    int id = -1;
    QString Description;
};
TIdDescriptionRecord MakeIdDescriptionRecord(int id, const QString& Description);

struct TFormatRecord {
    int id = -1;
    QString Description;
    QString MimeContentType;
};
TFormatRecord MakeFormatRecord(int id, const QString& Description, const QString& MimeContentType);

class TdmBillingReports;

// An owning list of catalogue items. AutoLoad fills a list whose class loads
// itself; TReportHelper runs it as soon as it makes the list.
template <class T> class TReportBaseList {
public:
    explicit TReportBaseList(TdmBillingReports& Dm) : FDm(Dm) {}
    virtual ~TReportBaseList() = default;
    virtual void AutoLoad() {}
    int Count() const { return int(FItems.size()); }
    T& Items(int Index) const { return *FItems.at(size_t(Index)); }
    void Clear() { FItems.clear(); }
    T& Add(std::unique_ptr<T> Item)
    {
        FItems.push_back(std::move(Item));
        return *FItems.back();
    }

protected:
    TdmBillingReports& FDm;
    std::vector<std::unique_ptr<T>> FItems;
};

template <class T> class TIdDesctiptionList : public TReportBaseList<T> {
public:
    using TReportBaseList<T>::TReportBaseList;
    // Empties the combo and adds each description with its ID as item data, in list order.
    void CopyToTStrings(QComboBox& AStrings) const;
    T* ItemById(int AnId) const
    {
        for (const auto& i : this->FItems)
            if (i->id == AnId)
                return i.get();
        return nullptr;
    }
    TIdDescriptionRecord IdDescriptionById(int AnId) const
    {
        const T* i = ItemById(AnId);
        return i ? MakeIdDescriptionRecord(i->id, i->Description) : TIdDescriptionRecord{};
    }
    QString DescriptionById(int AnId) const
    {
        const T* i = ItemById(AnId);
        return i ? i->Description : QString();
    }
};

// Fills a combo from the (id, description) pairs.
void CopyIdDescriptionsToCombo(QComboBox& ACombo, const std::vector<std::pair<int, QString>>& AItems);

template <class T> void TIdDesctiptionList<T>::CopyToTStrings(QComboBox& AStrings) const
{
    std::vector<std::pair<int, QString>> items;
    for (const auto& i : this->FItems)
        items.emplace_back(i->id, i->Description);
    CopyIdDescriptionsToCombo(AStrings, items);
}

class TReportList : public TIdDesctiptionList<TReport> {
public:
    using TIdDesctiptionList::TIdDesctiptionList;
    void AutoLoad() override;
};

class TFormatList : public TIdDesctiptionList<TFormat> {
public:
    using TIdDesctiptionList::TIdDesctiptionList;
    void AutoLoad() override;
};

class TReportFormatList : public TReportBaseList<TReportFormat> {
public:
    using TReportBaseList::TReportBaseList;
    void AutoLoad() override;
    // The index of the first pair, or -1.
    int IndexOfEntry(int ATypeID, int AFormatId) const;
};

class TServiceList : public TIdDesctiptionList<TService> {
public:
    using TIdDesctiptionList::TIdDesctiptionList;
    void Load(int custId);
};

class TAccountCodeList : public TIdDesctiptionList<TAccountCode> {
public:
    using TIdDesctiptionList::TIdDesctiptionList;
    void AutoLoad() override;
};

class TInvoiceList : public TIdDesctiptionList<TInvoice> {
public:
    using TIdDesctiptionList::TIdDesctiptionList;
    // AccID -1: every invoice of the customer.
    void Load(int custId, int AccID);
};

// The catalogue's statements on the session's main connection.
class TdmBillingReports : public TdmBasic {
public:
    // Whether the catalogue leaves out the itemised calls summary (its one parameter).
    static inline const QString ExcludeItemisedCallsSummary = QStringLiteral("ExcludeItemisedCallsSummary");
    TdmBillingReports();
    QString ClassName() const override { return QStringLiteral("TdmBillingReports"); }
    // Runs the query (-1 as NULL), calls ARow once per row and closes it, also when ARow raises.
    void GetCustInvoicesForAccId(int CustID, int AccID, const std::function<void(db::DataSet&)>& ARow);
    // The same for the parameterless and the customer statements.
    void ForEachRow(db::Query& AQuery, const std::function<void(db::DataSet&)>& ARow);

    db::Query* qryViewCustInvoicesForAccId = nullptr;
    db::Query* qryViewCustReportsForREST = nullptr;
    db::Query* qryViewReportFormats = nullptr;
    db::Query* qryReportValidFormats = nullptr;
    db::Query* qryViewServicesForCust = nullptr;
    db::Query* qryViewAccountCodesForReports = nullptr;
};

class TReportHelper {
public:
    TReportHelper();
    ~TReportHelper();
    TReportHelper(const TReportHelper&) = delete;
    TReportHelper& operator=(const TReportHelper&) = delete;

    // The process-wide helper, made on the first call.
    static TReportHelper& ReportHelper();
    // Frees the process-wide helper and forgets the base URL (end of program, tests).
    static void FreeReportHelper();

    // Re-read from the database on every call.
    TReportList& GetReportList();
    // Read on first use, never again.
    TFormatList& GetFormatList();
    TReportFormatList& GetReportFormatList();
    TAccountCodeList& GetAccountCodeList();
    // Empty until Load.
    TServiceList& GetServiceList();
    TInvoiceList& GetInvoiceList();
    // The customer's services and every invoice of the customer.
    void Load(int custId);

    // Read once per process from dbo.fnGetReportingMainURL(); an empty answer
    // gives the built-in default on the maker's reporting server.
    static QString GetReportMainURL();
    // "https://" + the installation's production web host + "/Vosk/reporting".
    static QString DefaultReportMainURL();

    static QString ItemisedSummaryParam(bool Value) { return MakeBoolParam(QStringLiteral("summary"), Value); }
    static QString ItemisedComparativeParam(bool Value) { return MakeBoolParam(QStringLiteral("comparative"), Value); }
    // "?" name "=" true|false
    static QString MakeBoolParam(const QString& ParamName, bool Value);

    TdmBillingReports& dmBillingReports() { return *FdmBillingReports; }

private:
    template <class L> L& Made(std::unique_ptr<L>& Slot, bool AutoLoad);
    std::unique_ptr<TdmBillingReports> FdmBillingReports;
    std::unique_ptr<TReportList> FReportList;
    std::unique_ptr<TFormatList> FFormatList;
    std::unique_ptr<TReportFormatList> FReportFormatList;
    std::unique_ptr<TServiceList> FServiceList;
    std::unique_ptr<TAccountCodeList> FAccountCodeList;
    std::unique_ptr<TInvoiceList> FInvoiceList;
};

} // namespace un_ReportHelper

using un_ReportHelper::MakeFormatRecord;
using un_ReportHelper::TFormatRecord;
using un_ReportHelper::TReportHelper;
