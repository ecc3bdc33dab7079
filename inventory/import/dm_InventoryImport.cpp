#include "dm_InventoryImport.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "core/domain/un_OrvoID.h"
#include "platform/data/DataSet.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

using db::FieldType;
using db::ParamDirection;

namespace ImportP {
const QString AtCompanyID = QStringLiteral("@CompanyID");
const QString AtEntityID = QStringLiteral("@EntityID");
const QString AtLineID = QStringLiteral("@LineID");
const QString AtStockID = QStringLiteral("@stockID");
const QString AtSerialNo = QStringLiteral("@SerialNo");
const QString AtInvoiceNo = QStringLiteral("@InvoiceNo");
const QString AtPurchaseDate = QStringLiteral("@PurchaseDate");
const QString AtActualCost = QStringLiteral("@ActualCost");
const QString AtHTbarcodeNumber = QStringLiteral("@HTbarcodeNumber");
const QString AtIMEI = QStringLiteral("@IMEI");
const QString AtInventoryID = QStringLiteral("@InventoryID");
const QString AtLineNo = QStringLiteral("@LineNo");
const QString AtServiceDescription = QStringLiteral("@ServiceDescription");
const QString AtSubject = QStringLiteral("@Subject");
const QString AtCreatorID = QStringLiteral("@CreatorID");
const QString AtCreatedDateTime = QStringLiteral("@CreatedDateTime");
const QString AtTaskSubCategoryID = QStringLiteral("@TaskSubCategoryID");
const QString AtCreatorNote = QStringLiteral("@CreatorNote");
const QString AtCustomerID = QStringLiteral("@CustomerID");
const QString AtTaskID = QStringLiteral("@TaskID");
const QString AtSrcCustID = QStringLiteral("@SrcCustID");
const QString AtDestCustID = QStringLiteral("@DestCustID");
const QString AtContactID = QStringLiteral("@contactID");
const QString AtDescID = QStringLiteral("@DescID");
const QString AtItems = QStringLiteral("@Items");
const QString AtInvTranID = QStringLiteral("@InvTranID");
} // namespace ImportP


TdmInventoryImport::TdmInventoryImport()
{
    spInsertInventoryItemForImport =
        AddStoredProc(QStringLiteral("spInsertInventoryItemForImport"), QStringLiteral("dbo.spInsertInventoryItemForImport"),
                      {db::ReturnValue,
                       {ImportP::AtCompanyID, FieldType::Integer},
                       {ImportP::AtEntityID, FieldType::Integer},
                       {ImportP::AtLineID, FieldType::Integer},
                       {ImportP::AtStockID, FieldType::Integer},
                       {ImportP::AtSerialNo, FieldType::WideString, ParamDirection::Input, 50},
                       {ImportP::AtInvoiceNo, FieldType::WideString, ParamDirection::Input, 50},
                       {ImportP::AtPurchaseDate, FieldType::DateTime},
                       {ImportP::AtActualCost, FieldType::Currency},
                       {ImportP::AtHTbarcodeNumber, FieldType::WideString, ParamDirection::Input, 20},
                       {ImportP::AtIMEI, FieldType::WideString, ParamDirection::Input, 20},
                       {ImportP::AtInventoryID, FieldType::Integer, ParamDirection::InputOutput}});
    spImportInventoryItems = AddStoredProc(QStringLiteral("spImportInventoryItems"), QStringLiteral("dbo.spImportInventoryItems"),
                                           {db::ReturnValue,
                                            {ImportP::AtCompanyID, FieldType::Integer},
                                            {ImportP::AtEntityID, FieldType::Integer},
                                            {ImportP::AtStockID, FieldType::Integer},
                                            {ImportP::AtInvoiceNo, FieldType::WideString, ParamDirection::Input, 50},
                                            {ImportP::AtPurchaseDate, FieldType::DateTime},
                                            {ImportP::AtActualCost, FieldType::Currency},
                                            {ImportP::AtSrcCustID, FieldType::Integer},
                                            {ImportP::AtDestCustID, FieldType::Integer},
                                            {ImportP::AtContactID, FieldType::Integer},
                                            {ImportP::AtDescID, FieldType::Integer},
                                            {ImportP::AtItems, FieldType::WideMemo},
                                            {ImportP::AtInvTranID, FieldType::Integer, ParamDirection::InputOutput}});
    spGetLineID = AddStoredProc(QStringLiteral("spGetLineID"), QStringLiteral("dbo.spGetLineID"),
                                {db::ReturnValue,
                                 {ImportP::AtLineNo, FieldType::WideString, ParamDirection::Input, 20},
                                 {ImportP::AtServiceDescription, FieldType::WideString, ParamDirection::Input, 50},
                                 {ImportP::AtLineID, FieldType::Integer, ParamDirection::InputOutput}});
    spInsertHistoryItem = AddStoredProc(QStringLiteral("spInsertHistoryItem"), QStringLiteral("dbo.spInsertHistoryItem"),
                                        {db::ReturnValue,
                                         {ImportP::AtSubject, FieldType::WideString, ParamDirection::Input, 100},
                                         {ImportP::AtCreatorID, FieldType::Integer},
                                         {ImportP::AtCreatedDateTime, FieldType::DateTime},
                                         {ImportP::AtTaskSubCategoryID, FieldType::Integer},
                                         {ImportP::AtCreatorNote, FieldType::WideMemo},
                                         {ImportP::AtCustomerID, FieldType::Integer},
                                         {ImportP::AtTaskID, FieldType::Integer, ParamDirection::InputOutput}});
}

void TdmInventoryImport::CheckBatch(const TOrvoVanillaInventories& Inventory, const QString& InvoiceNo)
{
    if (InvoiceNo.isEmpty())
        throw EOrvoException(QStringLiteral("An Invoice number must be supplied."));
    QHash<QString, int> serials;
    QHash<QString, int> imeis;
    serials.reserve(qsizetype(Inventory.size()));
    for (int row = 0; row < int(Inventory.size()); ++row) {
        const TOrvoVanillaInventory& item = Inventory[std::size_t(row)];
        const auto serial = serials.constFind(item.SerialNo);
        if (serial != serials.cend())
            throw EOrvoException(QStringLiteral("Duplicate Serial No: %1 , rows %2 and %3").arg(item.SerialNo).arg(*serial + 1).arg(row + 1));
        serials.insert(item.SerialNo, row);
        for (const QString& text : item.IMEIs) {
            const QString imei = text.trimmed();
            if (imei.isEmpty())
                continue;
            const auto first = imeis.constFind(imei);
            if (first != imeis.cend())
                throw EOrvoException(QStringLiteral("Duplicate IMEI %1 row %2 IMEI # %3").arg(imei).arg(*first + 1).arg(row + 1));
            imeis.insert(imei, row);
        }
    }
}

int TdmInventoryImport::GetLineID(const QString& LineNo, const QString& ServiceDescription)
{
    db::StoredProc& sp = *spGetLineID;
    sp.ParamByName(ImportP::AtLineNo).SetAsString(LineNo);
    sp.ParamByName(ImportP::AtServiceDescription).SetAsString(ServiceDescription);
    sp.ParamByName(ImportP::AtLineID).Clear();
    sp.ExecProc();
    return sp.ParamByName(ImportP::AtLineID).IsNull() ? -1 : sp.ParamByName(ImportP::AtLineID).AsInteger();
}

void TdmInventoryImport::Import(const TOrvoVanillaInventories& Inventory, int BranchCustID, int CompanyID, int EntityID, int StockID,
                                int SupplierCustID, const QString& StockDescription, const QString& InvoiceNo, rtl::TDateTime PurchaseDate,
                                rtl::Currency UnitCost)
{
    CheckBatch(Inventory, InvoiceNo);
    db::Connection& connection = *GetDatabaseConnection();
    dbproc::DoInTransaction(connection, [&] {
        const int userID = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
        // The receipt is checked as the transaction object checks it; its
        // rows go to the server as one batch.
        auto tran = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>();
        tran->SetDestCustID(BranchCustID);
        tran->SetSrcCustID(SupplierCustID);
        tran->SetUserID(userID);
        QString note = QStringLiteral("Serial No's. (") + StockDescription + QStringLiteral("):") + QStringLiteral("\r\n");
        QJsonArray rows;
        for (const TOrvoVanillaInventory& item : Inventory) {
            note += QStringLiteral("  ") + item.SerialNo + QStringLiteral("\r\n");
            rows.append(QJsonArray{item.SerialNo, item.HTbarcodeNumber, item.LineID, QJsonArray::fromStringList(item.IMEIs)});
        }
        // The check asks for an entry; the rows' entries are the server's.
        if (!Inventory.empty())
            tran->AddEntry();
        if (auto* validated = dynamic_cast<TOrvoID*>(tran.get()))
            validated->Validate();

        db::StoredProc& sp = *spImportInventoryItems;
        dbproc::SetDBIntParamValue(sp.ParamByName(ImportP::AtCompanyID), CompanyID);
        dbproc::SetDBIntParamValue(sp.ParamByName(ImportP::AtEntityID), EntityID);
        dbproc::SetDBIntParamValue(sp.ParamByName(ImportP::AtStockID), StockID);
        sp.ParamByName(ImportP::AtInvoiceNo).SetAsString(InvoiceNo);
        sp.ParamByName(ImportP::AtPurchaseDate).SetAsDateTime(PurchaseDate);
        sp.ParamByName(ImportP::AtActualCost).SetAsCurrency(UnitCost);
        dbproc::SetDBIntParamValue(sp.ParamByName(ImportP::AtSrcCustID), tran->GetSrcCustID());
        dbproc::SetDBIntParamValue(sp.ParamByName(ImportP::AtDestCustID), tran->GetDestCustID());
        dbproc::SetDBIntParamValue(sp.ParamByName(ImportP::AtContactID), tran->GetUserID());
        sp.ParamByName(ImportP::AtDescID).SetAsInteger(ReceiptReasonID);
        dbproc::SetVarcharMaxParam(sp.ParamByName(ImportP::AtItems),
                                   QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
        sp.ParamByName(ImportP::AtInvTranID).Clear();
        sp.ExecProc();

        db::StoredProc& history = *spInsertHistoryItem;
        history.ParamByName(ImportP::AtSubject).SetAsString(HistorySubject);
        dbproc::SetDBIntParamValue(history.ParamByName(ImportP::AtCreatorID), userID);
        history.ParamByName(ImportP::AtCreatedDateTime).SetAsDateTime(TOrvoDefaults::ServerDateTime());
        history.ParamByName(ImportP::AtTaskSubCategoryID).SetAsInteger(HistorySubCategoryID);
        dbproc::SetVarcharMaxParam(history.ParamByName(ImportP::AtCreatorNote), note);
        dbproc::SetDBIntParamValue(history.ParamByName(ImportP::AtCustomerID), BranchCustID);
        history.ParamByName(ImportP::AtTaskID).Clear();
        history.ExecProc();
    });
}

void TOrvoInventoryImport::Import(const TOrvoVanillaInventories& Inventory, int BranchCustID, int CompanyID, int EntityID, int StockID,
                                  int SupplierCustID, const QString& StockDescription, const QString& InvoiceNo,
                                  rtl::TDateTime PurchaseDate, rtl::Currency UnitCost)
{
    TdmInventoryImport dm;
    dm.Import(Inventory, BranchCustID, CompanyID, EntityID, StockID, SupplierCustID, StockDescription, InvoiceNo, PurchaseDate, UnitCost);
}
