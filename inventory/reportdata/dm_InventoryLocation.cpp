/*
 * Builds the query behind the inventory location report and gives typed access to its parameters.
 * One list of parameters yields both the SQL text and the query's declarations, so the two cannot
 * drift apart. The properties keep no copy of their values: small helpers for whole numbers,
 * three-way choices, flags and dates read and write the query's parameters by name. The two
 * purchase dates differ in that an object bound to the parameter is made on first use and then
 * kept.
 */
#include "dm_InventoryLocation.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace InventoryLocationParam {
// Each name serves twice, as the procedure's argument and as the query's parameter, so it must
// match the stored procedure's own argument name.
const QString OfficeID = QStringLiteral("officeID");
const QString CustTypeID = QStringLiteral("custTypeID");
const QString CustID = QStringLiteral("custID");
const QString InTransit = QStringLiteral("inTransit");
const QString StockID = QStringLiteral("StockID");
const QString StockClassificationID = QStringLiteral("StockClassificationID");
const QString Obsolete = QStringLiteral("Obsolete");
const QString Faulty = QStringLiteral("Faulty");
const QString ShowCostPrice = QStringLiteral("ShowCostPrice");
const QString CompanyID = QStringLiteral("CompanyID");
const QString SupplierCustID = QStringLiteral("SupplierCustID");
const QString PurchaseDateFrom = QStringLiteral("PurchaseDateFrom");
const QString PurchaseDateTo = QStringLiteral("PurchaseDateTo");
const QString ShowOffices = QStringLiteral("ShowOffices");
const QString ShowLocations = QStringLiteral("ShowLocations");
const QString ShowStockDescription = QStringLiteral("ShowStockDescription");
const QString ShowInventoryItem = QStringLiteral("ShowInventoryItem");
// Like the Show names above, this one is a plain flag that starts as false.
const QString CompanyForInventory = QStringLiteral("CompanyForInventory");
} // namespace InventoryLocationParam

TdmInventoryLocation::TdmInventoryLocation()
{
    using namespace InventoryLocationParam;
    using db::FieldType;
    QStringList assignments;
    // A new filter is added here once, with its name above and its property below. Entries with a
    // third value start as false; the others are declared without a starting value.
    const std::initializer_list<db::QueryParam> params{
        {OfficeID, FieldType::Integer},          {CustTypeID, FieldType::Integer},        {CustID, FieldType::Integer},
        {InTransit, FieldType::Boolean},         {StockID, FieldType::Integer},           {StockClassificationID, FieldType::Integer},
        {Obsolete, FieldType::Boolean},          {Faulty, FieldType::Boolean},            {ShowCostPrice, FieldType::Boolean, false},
        {CompanyID, FieldType::Integer},         {SupplierCustID, FieldType::Integer},    {PurchaseDateFrom, FieldType::DateTime},
        {PurchaseDateTo, FieldType::DateTime},   {ShowOffices, FieldType::Boolean, false}, {ShowLocations, FieldType::Boolean, false},
        {ShowStockDescription, FieldType::Boolean, false}, {ShowInventoryItem, FieldType::Boolean, false},
        {CompanyForInventory, FieldType::Boolean, false}};
    // The single argument fills both places of %1, so officeID becomes "@officeID = :officeID".
    // Because arguments are passed by name, their order in the list does not matter to the
    // procedure.
    for (const db::QueryParam& p : params)
        assignments << QStringLiteral("@%1 = :%1").arg(p.Name);
    // The joined text reads "exec dbo.spViewEquipmentLocationReport @officeID = :officeID,
    // @custTypeID = :custTypeID" and so on, with one pair for each parameter declared.
    qryViewEquipmentLocation = AddQuery(QStringLiteral("qryViewEquipmentLocation"),
                                        QStringLiteral("exec dbo.spViewEquipmentLocationReport ") + assignments.join(QStringLiteral(", ")),
                                        params);
    // Comes before the setters below, which reach the parameters through the report's query and so
    // need it registered.
    SetReport(QStringLiteral("Inventory Location"), qryViewEquipmentLocation);
    // A fresh report starts with no account, account type or office chosen; -1 is the value for
    // "not chosen" and goes out as null.
    SetCustID(-1);
    SetCustTypeID(-1);
    SetOfficeID(-1);
    // Both places no restriction on transit, so items in transit and items at rest are asked for
    // alike.
    SetInTransit(TOrvoYesNoBoth::ynbBoth);
}

TOrvoYesNoBoth TdmInventoryLocation::GetThreeWay(const QString& Name) const
{
    // Turns the parameter's state back into yes, no or both. A plain boolean read could not tell
    // "no" from "both".
    return dbproc::GetDbParamAsYesNoBoth(View()->ParamByName(Name));
}

void TdmInventoryLocation::SetThreeWay(const QString& Name, TOrvoYesNoBoth Value)
{
    // Counterpart of GetThreeWay: Both is sent as null, which is why these filters do not go
    // through SetFlag.
    dbproc::SetDbParamValue(View()->ParamByName(Name), Value);
}

bool TdmInventoryLocation::GetFlag(const QString& Name) const { return View()->ParamByName(Name).AsBoolean(); }
// A flag has two states only and sends true or false, never null.
void TdmInventoryLocation::SetFlag(const QString& Name, bool Value) { View()->ParamByName(Name).SetAsBoolean(Value); }

INullDateTimePtr TdmInventoryLocation::DateParam(INullDateTimePtr& Holder, const QString& Name)
{
    // The holder is made once and then reused, so every caller gets the same object and a change
    // made through it goes to the query's parameter.
    if (!Holder)
        Holder = std::make_shared<TDBParamNullDateTime>(&View()->ParamByName(Name));
    return Holder;
}

// The ID properties from here on share the base class's whole-number helpers. Each touches its own
// parameter only: choosing an office does not clear an account set earlier.
int TdmInventoryLocation::GetOfficeID() const { return GetIntParam(InventoryLocationParam::OfficeID); }
void TdmInventoryLocation::SetOfficeID(int Value) { SetIntParam(InventoryLocationParam::OfficeID, Value); }
int TdmInventoryLocation::GetCustTypeID() const { return GetIntParam(InventoryLocationParam::CustTypeID); }
void TdmInventoryLocation::SetCustTypeID(int Value) { SetIntParam(InventoryLocationParam::CustTypeID, Value); }
int TdmInventoryLocation::GetCustID() const { return GetIntParam(InventoryLocationParam::CustID); }
void TdmInventoryLocation::SetCustID(int Value) { SetIntParam(InventoryLocationParam::CustID, Value); }
// The constructor does not set this one or the classification, company and supplier below; they
// keep the state they were declared with until a setter is called.
int TdmInventoryLocation::GetStockID() const { return GetIntParam(InventoryLocationParam::StockID); }
void TdmInventoryLocation::SetStockID(int Value) { SetIntParam(InventoryLocationParam::StockID, Value); }
int TdmInventoryLocation::GetStockClassificationID() const { return GetIntParam(InventoryLocationParam::StockClassificationID); }
void TdmInventoryLocation::SetStockClassificationID(int Value) { SetIntParam(InventoryLocationParam::StockClassificationID, Value); }
int TdmInventoryLocation::GetCompanyID() const { return GetIntParam(InventoryLocationParam::CompanyID); }
void TdmInventoryLocation::SetCompanyID(int Value) { SetIntParam(InventoryLocationParam::CompanyID, Value); }
int TdmInventoryLocation::GetSupplierCustID() const { return GetIntParam(InventoryLocationParam::SupplierCustID); }
void TdmInventoryLocation::SetSupplierCustID(int Value) { SetIntParam(InventoryLocationParam::SupplierCustID, Value); }
// In transit, obsolete and faulty are three-way filters. Only the first is set to Both by the
// constructor.
TOrvoYesNoBoth TdmInventoryLocation::GetInTransit() const { return GetThreeWay(InventoryLocationParam::InTransit); }
void TdmInventoryLocation::SetInTransit(TOrvoYesNoBoth Value) { SetThreeWay(InventoryLocationParam::InTransit, Value); }
TOrvoYesNoBoth TdmInventoryLocation::GetObsolete() const { return GetThreeWay(InventoryLocationParam::Obsolete); }
void TdmInventoryLocation::SetObsolete(TOrvoYesNoBoth Value) { SetThreeWay(InventoryLocationParam::Obsolete, Value); }
TOrvoYesNoBoth TdmInventoryLocation::GetFaulty() const { return GetThreeWay(InventoryLocationParam::Faulty); }
void TdmInventoryLocation::SetFaulty(TOrvoYesNoBoth Value) { SetThreeWay(InventoryLocationParam::Faulty, Value); }

// Reading may create the bound object, so the date getters are not const.
INullDateTimePtr TdmInventoryLocation::GetPurchaseDateFrom() { return DateParam(FPurchaseDateFrom, InventoryLocationParam::PurchaseDateFrom); }
// Copies the value into the bound object instead of replacing it. Storing the caller's pointer
// would cut the link to the parameter, and the report would run with the old date.
void TdmInventoryLocation::SetPurchaseDateFrom(const INullDateTimePtr& Value) { GetPurchaseDateFrom()->Assign(Value); }
// Has a holder of its own, so the two ends of the date range are set independently; nothing here
// checks that the first is before the second.
INullDateTimePtr TdmInventoryLocation::GetPurchaseDateTo() { return DateParam(FPurchaseDateTo, InventoryLocationParam::PurchaseDateTo); }
void TdmInventoryLocation::SetPurchaseDateTo(const INullDateTimePtr& Value) { GetPurchaseDateTo()->Assign(Value); }

// The remaining properties are plain flags, false until set. They change what is asked of the
// procedure at the next load, not data already loaded.
bool TdmInventoryLocation::GetShowCostPrice() const { return GetFlag(InventoryLocationParam::ShowCostPrice); }
void TdmInventoryLocation::SetShowCostPrice(bool Value) { SetFlag(InventoryLocationParam::ShowCostPrice, Value); }
bool TdmInventoryLocation::GetShowOffices() const { return GetFlag(InventoryLocationParam::ShowOffices); }
void TdmInventoryLocation::SetShowOffices(bool Value) { SetFlag(InventoryLocationParam::ShowOffices, Value); }
bool TdmInventoryLocation::GetShowLocations() const { return GetFlag(InventoryLocationParam::ShowLocations); }
void TdmInventoryLocation::SetShowLocations(bool Value) { SetFlag(InventoryLocationParam::ShowLocations, Value); }
bool TdmInventoryLocation::GetShowStockDescription() const { return GetFlag(InventoryLocationParam::ShowStockDescription); }
void TdmInventoryLocation::SetShowStockDescription(bool Value) { SetFlag(InventoryLocationParam::ShowStockDescription, Value); }
bool TdmInventoryLocation::GetShowInventoryItem() const { return GetFlag(InventoryLocationParam::ShowInventoryItem); }
void TdmInventoryLocation::SetShowInventoryItem(bool Value) { SetFlag(InventoryLocationParam::ShowInventoryItem, Value); }
// Sent as a flag beside CompanyID and independent of it: setting one does not change the other.
bool TdmInventoryLocation::GetCompanyForInventory() const { return GetFlag(InventoryLocationParam::CompanyForInventory); }
void TdmInventoryLocation::SetCompanyForInventory(bool Value) { SetFlag(InventoryLocationParam::CompanyForInventory, Value); }
