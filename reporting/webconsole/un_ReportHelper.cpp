/*
 * Loads the lookup data of the report windows from stored procedures and hands it out through one
 * shared helper. TdmBillingReports owns the queries, each list empties itself and refills through
 * ForEachRow, and TReportHelper creates a list when it is first asked for. Reports are read again
 * on every request, formats and account codes once, and services and invoices when Load is called
 * with a customer. The service URL is cached beside the helper under the same lock, and
 * FreeReportHelper drops both.
 */
#include "un_ReportHelper.h"
#include "core/session/un_InstallConfig.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <mutex>

namespace un_ReportHelper {

void TIdDescription::Assign(const TReportItemBaseClass& Source)
{
    // A source of another type leaves this object unchanged, without an error.
    if (const auto* s = dynamic_cast<const TIdDescription*>(&Source)) {
        id = s->id;
        Description = s->Description;
    }
}

void TFormat::Assign(const TReportItemBaseClass& Source)
{
    // The base part is copied first, so a plain TIdDescription source still passes on id and
    // description and leaves the MIME type as it was.
    TIdDescription::Assign(Source);
    if (const auto* s = dynamic_cast<const TFormat*>(&Source))
        MimeContentType = s->MimeContentType;
}

void TReportFormat::Assign(const TReportItemBaseClass& Source)
{
    if (const auto* s = dynamic_cast<const TReportFormat*>(&Source)) {
        ReportId = s->ReportId;
        FormatId = s->FormatId;
    }
}

TIdDescriptionRecord MakeIdDescriptionRecord(int id, const QString& Description) { return {id, Description}; }

TFormatRecord MakeFormatRecord(int id, const QString& Description, const QString& MimeContentType)
{
    return {id, Description, MimeContentType};
}

void CopyIdDescriptionsToCombo(QComboBox& ACombo, const std::vector<std::pair<int, QString>>& AItems)
{
    // Filling sends no change signals, so the caller has to refresh whatever depends on the
    // selection. The id is stored as item data, which makes it independent of the row position.
    const QSignalBlocker block(&ACombo);
    ACombo.clear();
    for (const auto& [id, text] : AItems)
        ACombo.addItem(text, id);
}

namespace billingreports {
// These names must match the ":custId" and ":accID" placeholders in the statements below.
const QString CustID = QStringLiteral("custId");
const QString AccID = QStringLiteral("accID");
} // namespace billingreports

TdmBillingReports::TdmBillingReports()
{
    using db::FieldType;
    using namespace billingreports;
    qryViewCustInvoicesForAccId =
        AddQuery(QStringLiteral("qryViewCustInvoicesForAccId"),
                 QStringLiteral("exec [dbo].[spViewCustInvoicesForAccId] @custID = :custId, @accID = :accID"),
                 {{CustID, FieldType::Integer}, {AccID, FieldType::Integer}});
    qryViewCustReportsForREST = AddQuery(
        QStringLiteral("qryViewCustReportsForREST"),
        QStringLiteral("EXEC [dbo].[spViewCustReportsForREST] @ExcludeItemisedCallsSummary = :ExcludeItemisedCallsSummary"),
        {{TdmBillingReports::ExcludeItemisedCallsSummary, FieldType::Boolean}});
    qryViewReportFormats = AddQuery(QStringLiteral("qryViewReportFormats"), QStringLiteral("EXEC [dbo].[spViewReportFormats]"));
    qryReportValidFormats = AddQuery(QStringLiteral("qryReportValidFormats"), QStringLiteral("EXEC [dbo].[spReportValidFormats]"));
    qryViewServicesForCust = AddQuery(QStringLiteral("qryViewServicesForCust"),
                                      QStringLiteral("exec dbo.spViewServicesForCust @custID = :custId"),
                                      {{CustID, FieldType::Integer}});
    qryViewAccountCodesForReports =
        AddQuery(QStringLiteral("qryViewAccountCodesForReports"), QStringLiteral("exec dbo.spViewAccountCodesForReports"));
}

void TdmBillingReports::ForEachRow(db::Query& AQuery, const std::function<void(db::DataSet&)>& ARow)
{
    // Closes the query also when Open or the row callback raises. The queries are shared members,
    // so a callback must not run the same query again: that would move or close the cursor this
    // loop is using.
    struct TCloser {
        db::Query& Q;
        ~TCloser() { Q.Close(); }
    } closer{AQuery};
    AQuery.Open();
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next())
        ARow(AQuery);
}

void TdmBillingReports::GetCustInvoicesForAccId(int CustID, int AccID, const std::function<void(db::DataSet&)>& ARow)
{
    db::Query& q = *qryViewCustInvoicesForAccId;
    // -1 stands for "not given" and is sent as SQL null, for the customer as well as the billing
    // period.
    q.ParamByName(billingreports::CustID).SetValue(CustID == -1 ? QVariant() : QVariant(CustID));
    q.ParamByName(billingreports::AccID).SetValue(AccID == -1 ? QVariant() : QVariant(AccID));
    ForEachRow(q, ARow);
}

namespace {
QString Str(db::DataSet& d, const char* Name) { return d.FieldByName(QString::fromLatin1(Name)).AsString(); }
int Int(db::DataSet& d, const char* Name)
{
    const db::Field& f = d.FieldByName(QString::fromLatin1(Name));
    // Null becomes -1, the same "none" value the requests use, so it cannot be mistaken for an id
    // of 0.
    return f.IsNull() ? -1 : f.AsInteger();
}
} // namespace

void TReportList::AutoLoad()
{
    // Emptying first makes a reload replace the entries instead of doubling them. If the query
    // raises, the list stays empty or partly filled.
    Clear();
    FDm.qryViewCustReportsForREST->ParamByName(TdmBillingReports::ExcludeItemisedCallsSummary).SetValue(true);
    FDm.ForEachRow(*FDm.qryViewCustReportsForREST,
                   [this](db::DataSet& d) { Add(std::make_unique<TReport>(Int(d, "id"), Str(d, "Description"))); });
}

void TFormatList::AutoLoad()
{
    Clear();
    FDm.ForEachRow(*FDm.qryViewReportFormats, [this](db::DataSet& d) {
        // The constructor takes the MIME type before the name, the reverse of MakeFormatRecord.
        // Both are strings, so swapping them would still compile.
        Add(std::make_unique<TFormat>(Int(d, "FormatId"), Str(d, "mimeContentType"), Str(d, "Format")));
    });
}

void TReportFormatList::AutoLoad()
{
    Clear();
    FDm.ForEachRow(*FDm.qryReportValidFormats,
                   [this](db::DataSet& d) { Add(std::make_unique<TReportFormat>(Int(d, "ReportId"), Int(d, "FormatId"))); });
}

int TReportFormatList::IndexOfEntry(int ATypeID, int AFormatId) const
{
    // A report and format pair is valid when it is in this list; -1 means that the combination is
    // not offered.
    for (int i = 0; i < Count(); ++i)
        if (Items(i).ReportId == ATypeID && Items(i).FormatId == AFormatId)
            return i;
    return -1;
}

void TServiceList::Load(int custId)
{
    Clear();
    FDm.qryViewServicesForCust->ParamByName(billingreports::CustID).SetValue(custId);
    FDm.ForEachRow(*FDm.qryViewServicesForCust,
                   [this](db::DataSet& d) { Add(std::make_unique<TService>(Int(d, "ServiceId"), Str(d, "Description"))); });
}

void TAccountCodeList::AutoLoad()
{
    Clear();
    FDm.ForEachRow(*FDm.qryViewAccountCodesForReports, [this](db::DataSet& d) {
        Add(std::make_unique<TAccountCode>(Int(d, "AccID"), Str(d, "ShortDesc"), Str(d, "Description")));
    });
}

void TInvoiceList::Load(int custId, int AccID)
{
    Clear();
    // Goes through GetCustInvoicesForAccId and not straight to the query, so that an AccID of -1
    // is turned into null.
    FDm.GetCustInvoicesForAccId(custId, AccID, [this](db::DataSet& d) {
        Add(std::make_unique<TInvoice>(Int(d, "BillId"), Str(d, "AccountCode"), Str(d, "Legend"), Int(d, "AccID"), Str(d, "Service"),
                                       Int(d, "ServiceId"), Str(d, "InvNo")));
    });
}

namespace {
std::mutex& HelperLock()
{
    // A static inside a function is created on first use, and thread-safely, so the lock, the
    // helper and the URL do not depend on the start-up order of other source files.
    static std::mutex m;
    return m;
}
std::unique_ptr<TReportHelper>& HelperSlot()
{
    static std::unique_ptr<TReportHelper> h;
    return h;
}
QString& CachedURL()
{
    static QString url;
    return url;
}
} // namespace

TReportHelper::TReportHelper() : FdmBillingReports(std::make_unique<TdmBillingReports>()) {}

TReportHelper::~TReportHelper() = default;

TReportHelper& TReportHelper::ReportHelper()
{
    // The lock covers creating the helper, not later work with it or its lists. The returned
    // reference is valid until FreeReportHelper.
    std::lock_guard<std::mutex> g(HelperLock());
    if (!HelperSlot())
        HelperSlot() = std::make_unique<TReportHelper>();
    return *HelperSlot();
}

void TReportHelper::FreeReportHelper()
{
    std::lock_guard<std::mutex> g(HelperLock());
    // Also destroys the lists the helper owns, so references obtained from its getters end here.
    // The URL is read anew at the next request.
    HelperSlot().reset();
    CachedURL().clear();
}

template <class L> L& TReportHelper::Made(std::unique_ptr<L>& Slot, bool AutoLoad)
{
    // AutoLoad runs just when the list is created; later calls return the same list with the
    // content it has.
    if (!Slot) {
        Slot = std::make_unique<L>(*FdmBillingReports);
        if (AutoLoad)
            Slot->AutoLoad();
    }
    return *Slot;
}

TReportList& TReportHelper::GetReportList()
{
    // Made is told not to load, because the next line loads on every call and the first call would
    // otherwise query twice. Entries from an earlier call are replaced.
    TReportList& l = Made(FReportList, false);
    l.AutoLoad();
    return l;
}

TFormatList& TReportHelper::GetFormatList() { return Made(FFormatList, true); }
TReportFormatList& TReportHelper::GetReportFormatList() { return Made(FReportFormatList, true); }
TAccountCodeList& TReportHelper::GetAccountCodeList() { return Made(FAccountCodeList, true); }
// Services and invoices belong to a customer, so these two lists start empty until they are loaded
// with a customer id.
TServiceList& TReportHelper::GetServiceList() { return Made(FServiceList, false); }
TInvoiceList& TReportHelper::GetInvoiceList() { return Made(FInvoiceList, false); }

void TReportHelper::Load(int custId)
{
    GetServiceList().Load(custId);
    // With -1 the billing period is sent as null, so the invoices are not requested for one
    // particular period.
    GetInvoiceList().Load(custId, -1);
}

QString TReportHelper::DefaultReportMainURL()
{
    return QStringLiteral("https://") + TInstallConfig::ProductionWebHost() + QStringLiteral("/Vosk/reporting");
}

QString TReportHelper::GetReportMainURL()
{
    {
        // The inner block releases the lock before the database is queried. Other threads are not
        // held up meanwhile, and the second lock below would otherwise block on itself, as
        // std::mutex is not recursive. Two threads may both run the query; the later result stays
        // in the cache.
        std::lock_guard<std::mutex> g(HelperLock());
        if (!CachedURL().isEmpty())
            return CachedURL();
    }
    db::Query q(TdmBasic::SessionConnection());
    q.SetSQL(QStringLiteral("select ReportingMainURL from  dbo.fnGetReportingMainURL()"));
    q.Open();
    // No row, a null or a blank text all lead to the default address below.
    QString url = q.Eof() ? QString() : q.FieldByName(QStringLiteral("ReportingMainURL")).AsString().trimmed();
    q.Close();
    if (url.isEmpty())
        url = DefaultReportMainURL();
    std::lock_guard<std::mutex> g(HelperLock());
    // The default is cached too, so an address entered in the database later is noticed after
    // FreeReportHelper has cleared the cache.
    CachedURL() = url;
    return url;
}

QString TReportHelper::MakeBoolParam(const QString& ParamName, bool Value)
{
    // The "?" is part of the result, so this suits the first parameter of a URL: "summary" and
    // true give "?summary=true".
    return QStringLiteral("?") + ParamName + QLatin1Char('=') + (Value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace un_ReportHelper
