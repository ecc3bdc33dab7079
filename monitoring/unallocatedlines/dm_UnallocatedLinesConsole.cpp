/*
 * Runs the console's two stored procedures and copies their rows into lists that the caller owns.
 * The constructor registers both queries once; each load then closes its query, sets the
 * parameters if it has them, opens it and walks the rows. A small guard object closes the query
 * when the load ends, so no result set stays open between calls. The text columns are filled by
 * position, which ties this code to the column order of the frame that shows them.
 */
#include "dm_UnallocatedLinesConsole.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/domain/un_IDStrings.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using db::FieldType;

namespace UnallocatedLinesParam {
// These names are used both to declare the parameters and to fill them, and must match the colon
// placeholders in the SQL text of the constructor.
const QString CountryID = QStringLiteral("CountryID");
const QString SummaryLevel = QStringLiteral("SummaryLevel");
const QString OfficeID = QStringLiteral("OfficeID");
const QString TariffTypeID = QStringLiteral("TariffTypeID");
const QString LocationCustID = QStringLiteral("LocationCustID");
const QString InServiceID = QStringLiteral("InServiceID");

// Closes the data set when the scope ends, whether by return or by exception. It holds a
// reference, so the data set must outlive it.
struct TCloseLinesQuery {
    db::DataSet& DataSet;
    ~TCloseLinesQuery() { DataSet.Close(); }
};

// A null field gives an empty text instead of a formatted zero, so that missing figures stay blank
// in the tree.
QString Number(const db::Field& Field, const char* Format)
{
    return Field.IsNull() ? QString() : rtl::FormatFloat(QLatin1String(Format), Field.AsFloat());
}
} // namespace UnallocatedLinesParam

TdmUnallocatedLinesConsole::TdmUnallocatedLinesConsole()
{
    using namespace UnallocatedLinesParam;
    qryUnallocatedLines = AddQuery(QStringLiteral("qryUnallocatedLines"),
                                   QStringLiteral("exec dbo.spViewUnallocatedLinesReport @CountryID = :CountryID, @SummaryLevel = :SummaryLevel, "
                                                  "@OfficeID = :OfficeID, @TariffTypeID = :TariffTypeID, "
                                                  "@LocationCustID = :LocationCustID, @InServiceID = :InServiceID"),
                                   {{CountryID, FieldType::Integer},
                                    {SummaryLevel, FieldType::Integer},
                                    {OfficeID, FieldType::Integer},
                                    {TariffTypeID, FieldType::Integer},
                                    {LocationCustID, FieldType::Integer},
                                    {InServiceID, FieldType::Integer}},
                                   QStringLiteral("DRMQ"));
    qryCountries = AddQuery(QStringLiteral("qryCountries"),
                            QStringLiteral("exec dbo.spViewCountries @SearchColumn = 'ID', @SearchText = '[12]'"), {},
                            QStringLiteral("DRMQ"));
}

void TdmUnallocatedLinesConsole::LoadUnallocatedLineTariffsForOffice(int ASummaryLevel, int ACountryID, IOwnedItemList& List,
                                                                     int AInServiceID, int ALocationCustID, int ATariffTypeID,
                                                                     int AOfficeID)
{
    using namespace UnallocatedLinesParam;
    // Emptied before the query runs, so a failed load leaves an empty list and not the rows of an
    // earlier one.
    List.Clear();
    db::Query& q = *qryUnallocatedLines;
    // The same query object serves every load, so it is closed before its parameters change.
    q.Close();
    dbproc::SetDBIntParamValue(q.ParamByName(CountryID), ACountryID);
    // Set directly and not through the helper for IDs: the level is a plain number, and 0 is the
    // real top level.
    q.ParamByName(SummaryLevel).SetAsInteger(ASummaryLevel);
    dbproc::SetDBIntParamValue(q.ParamByName(OfficeID), AOfficeID);
    dbproc::SetDBIntParamValue(q.ParamByName(TariffTypeID), ATariffTypeID);
    dbproc::SetDBIntParamValue(q.ParamByName(LocationCustID), ALocationCustID);
    dbproc::SetDBIntParamValue(q.ParamByName(InServiceID), AInServiceID);
    // Declared before Open, so the query is closed even if opening it throws.
    TCloseLinesQuery closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const IInterfacePtr added = List.Add();
        const auto item = IntfCast<IIDStringWithSubItems>(added);
        item->setIdDescription(q.FieldByName(QStringLiteral("ID")).AsInteger(), q.FieldByName(QStringLiteral("Description")).AsString());
        const auto field = [&q](const char* Name) -> const db::Field& { return q.FieldByName(QLatin1String(Name)); };
        // The order is a contract with the frame's columns: text 0 goes to column 1, as column 0
        // holds the description. The expiry date is text 4 and so lands in column 5,
        // colExpiryDate. Add or move a text here only together with TColumn and the captions.
        const QString texts[] = {field("LineFutureStatus").AsString(),
                                 Number(field("NoLines"), "#"),
                                 Number(field("FreeMins"), "#.#0"),
                                 dbproc::GetDefaultFormatedFieldAsString(field("MinFreeMinsDate")),
                                 dbproc::GetDefaultFormatedFieldAsString(field("LineExpiryDate")),
                                 Number(field("DaysUnassigned"), "#"),
                                 field("SimSerialNo").AsString(),
                                 field("EntityDescription").AsString(),
                                 field("LastLoc").AsString()};
        const IOwnedItemListPtr subItems = item->GetSubItems();
        // Empty texts are added too; skipping one would shift the later texts a column to the
        // left.
        for (const QString& text : texts)
            IntfCast<IIdentityDescription>(subItems->Add())->setDescription(text);
    }
}

void TdmUnallocatedLinesConsole::LoadCountries(TOrvoIDStringList& List)
{
    // The list is refilled from nothing, so calling this twice does not double the countries.
    List.Clear();
    db::Query& q = *qryCountries;
    q.Close();
    UnallocatedLinesParam::TCloseLinesQuery closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("description")).AsString(), q.FieldByName(QStringLiteral("ID")).AsInteger());
}
