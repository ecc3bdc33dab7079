/*
 * Runs the stored procedures for LOE and ROC requests, all on the one connection LoeRoc. The
 * constructor creates the connection first and then binds each procedure and the invoice query to
 * it. A request arrives as XML text and goes into the procedure's @xmlStr parameter. Processing
 * and quoting each run as one unit on that connection, while the audit call opens no transaction
 * of its own.
 */
#include "dm_LoeAndRoc.h"
#include "core/data/un_UnitOfWork.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace LoeAndRocParam {
const QString XmlStr = QStringLiteral("@xmlStr");
const QString ContactId = QStringLiteral("@contactId");
} // namespace LoeAndRocParam

TdmLoeAndRoc::TdmLoeAndRoc()
{
    LoeRoc = AddConnection(QStringLiteral("LoeRoc"));
    spAuditRocLoeRequest = AddStoredProc("spAuditRocLoeRequest", "dbo.spAuditRocLoeRequest",
                                         {db::ReturnValue, {LoeAndRocParam::XmlStr, db::FieldType::Memo, db::ParamDirection::Input},
                                          {LoeAndRocParam::ContactId, db::FieldType::Integer, db::ParamDirection::Input}},
                                         *LoeRoc);
    spProcess_RocAndLoe = AddStoredProc("spProcess_RocAndLoe", "dbo.spProcess_RocAndLoe",
                                        {db::ReturnValue, {LoeAndRocParam::XmlStr, db::FieldType::Memo, db::ParamDirection::InputOutput}},
                                        *LoeRoc);
    spProcess_RocAndLoeQuote =
        AddStoredProc("spProcess_RocAndLoeQuote", "dbo.spProcess_RocAndLoeQuote",
                      {db::ReturnValue, {LoeAndRocParam::XmlStr, db::FieldType::Memo, db::ParamDirection::InputOutput}}, *LoeRoc);
    // Only prepared here; the methods of this class don't open it, so whoever uses it sets custID
    // first.
    qryInvoices = AddQuery("qryInvoices", "exec dbo.spViewQueuedLoeRocInvoices @custID = :custID;",
                           {{QStringLiteral("custID"), db::FieldType::Integer}}, *LoeRoc);
}

void TdmLoeAndRoc::AuditRocLoeRequest(const QString& Xml, int ContactId)
{
    spAuditRocLoeRequest->ParamByName(LoeAndRocParam::XmlStr).SetAsString(Xml);
    spAuditRocLoeRequest->ParamByName(LoeAndRocParam::ContactId).SetAsInteger(ContactId);
    spAuditRocLoeRequest->ExecProc();
}

void TdmLoeAndRoc::ProcessLoeAndRoc(const QString& Xml)
{
    // Setting the parameter and running the procedure happen inside the same transaction on
    // LoeRoc, the connection the procedure is bound to; another connection here would not cover
    // its work.
    dbproc::DoInTransaction(*LoeRoc, [&] {
        spProcess_RocAndLoe->ParamByName(LoeAndRocParam::XmlStr).SetAsString(Xml);
        spProcess_RocAndLoe->ExecProc();
    });
}

std::vector<TQuoteRecord> TdmLoeAndRoc::ProcessLoeAndRocQuote(const QString& Xml)
{
    std::vector<TQuoteRecord> quotes;
    TFireDAC_UnitOfWork work(LoeRoc);
    // Closing first lets the procedure run again with new XML even if an earlier call threw before
    // its own Close.
    spProcess_RocAndLoeQuote->Close();
    spProcess_RocAndLoeQuote->ParamByName(LoeAndRocParam::XmlStr).SetAsString(Xml);
    spProcess_RocAndLoeQuote->Open();
    // The fields are looked up once and then give the values of whichever row the loop stands on.
    db::Field& id = spProcess_RocAndLoeQuote->FieldByName(QStringLiteral("QuoteId"));
    db::Field& no = spProcess_RocAndLoeQuote->FieldByName(QStringLiteral("QuoteNo"));
    db::Field& service = spProcess_RocAndLoeQuote->FieldByName(QStringLiteral("Service"));
    for (spProcess_RocAndLoeQuote->First(); !spProcess_RocAndLoeQuote->Eof(); spProcess_RocAndLoeQuote->Next())
        quotes.push_back({id.AsInteger(), no.AsString(), service.AsString()});
    spProcess_RocAndLoeQuote->Close();
    // Reached only after each quote has been copied and the result closed; an exception before
    // this point leaves the unit of work uncompleted. A result without rows still completes and
    // gives an empty list.
    work.Complete();
    return quotes;
}
