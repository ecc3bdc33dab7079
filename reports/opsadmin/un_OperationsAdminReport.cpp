/*
 * Fills a tree list with one month's figures by running a single stored procedure twice with the
 * same parameters except IsTotal. The first run gives the rows per office and service, and their
 * office totals are added up here as the rows pass. The second run gives the network totals, which
 * are shown as the database returns them. Both runs turn a record into column values in the same
 * way, so the columns line up, and rows reach the list through a helper that picks alignment and
 * the total style.
 */
#include "un_OperationsAdminReport.h"
#include "platform/data/DataSet.h"
#include <QTreeWidget>

namespace OperationsAdminParam {
const QString Date = QStringLiteral("Date");
const QString OUTServiceID = QStringLiteral("OUTServiceID");
const QString IsTotal = QStringLiteral("IsTotal");
// These names must match the placeholders in the query text, and GetTariffDetails rebuilds the
// four tariff ones from a pattern instead of using the constants.
const QString TariffTypeId1 = QStringLiteral("tariffTypeId1");
const QString TariffTypeId2 = QStringLiteral("tariffTypeId2");
const QString TariffTypeId3 = QStringLiteral("tariffTypeId3");
const QString TariffTypeId4 = QStringLiteral("tariffTypeId4");
} // namespace OperationsAdminParam

namespace {

// Result set field names; their order here is the order of the count columns in the list.
const char* const Counts[] = {"lineActivations", "Churned", "lineRenewals", "lineDisconnections"};

void AddRow(QTreeWidget& List, const QString& Caption, const QStringList& Values)
{
    auto* row = new QTreeWidgetItem(&List, QStringList{Caption} + Values);
    // Columns 0 and 1 hold text (caption and service), so right alignment starts at the first
    // figure.
    for (int c = 2; c < row->columnCount(); ++c)
        row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    if (TOrvoOperationsAdminReport::IsTotalRow(Caption))
        for (int c = 0; c < row->columnCount(); ++c) {
            QFont f = row->font(c);
            f.setBold(true);
            row->setFont(c, f);
            row->setForeground(c, Qt::red);
        }
}

} // namespace

TdmOperationsAdminReport::TdmOperationsAdminReport()
{
    qryOperationsAdmin = AddQuery(QStringLiteral("qryOperationsAdmin"),
                                  QStringLiteral("exec dbo.spViewOperationsReport @isTotal = :IsTotal, @Date = :Date, @OUTServiceID = :OUTServiceID, "
                                                 "@tariffTypeId1 = :tariffTypeId1, @tariffTypeId2 = :tariffTypeId2, "
                                                 "@tariffTypeId3 = :tariffTypeId3, @tariffTypeId4 = :tariffTypeId4"),
                                  {{OperationsAdminParam::IsTotal, db::FieldType::Boolean},
                                   {OperationsAdminParam::Date, db::FieldType::DateTime},
                                   {OperationsAdminParam::OUTServiceID, db::FieldType::Integer},
                                   {OperationsAdminParam::TariffTypeId1, db::FieldType::Integer},
                                   {OperationsAdminParam::TariffTypeId2, db::FieldType::Integer},
                                   {OperationsAdminParam::TariffTypeId3, db::FieldType::Integer},
                                   {OperationsAdminParam::TariffTypeId4, db::FieldType::Integer}});
}

bool TOrvoOperationsAdminReport::IsTotalRow(const QString& Caption)
{
    return Caption == QLatin1String("Total") || Caption == QLatin1String("Network Totals");
}

void TOrvoOperationsAdminReport::GetTariffDetails(QTreeWidget& ListView, rtl::TDateTime StartDate, int Tariff1, int Tariff2, int Tariff3,
                                                  int Tariff4, int OutServiceID)
{
    ListView.clear();
    db::Query& q = *FDm->qryOperationsAdmin;
    const int tariffs[] = {Tariff1, Tariff2, Tariff3, Tariff4};
    q.ParamByName(OperationsAdminParam::Date).SetAsDateTime(StartDate);
    q.ParamByName(OperationsAdminParam::OUTServiceID).SetAsInteger(OutServiceID);
    // Slot 0 goes to tariffTypeId1, slot 3 to tariffTypeId4. An unused slot is still sent, as -1.
    // These values are set once and serve both runs below.
    for (int slot = 0; slot < 4; ++slot)
        q.ParamByName(QStringLiteral("tariffTypeId%1").arg(slot + 1)).SetAsInteger(tariffs[slot]);
    // The counts and the used tariff slots of the current row, in column order.
    const auto rowValues = [&q, &tariffs] {
        QList<int> out;
        for (const char* c : Counts)
            out << q.FieldByName(QString::fromLatin1(c)).AsInteger();
        // Skipping unused slots closes the gap: tariffs 12, -1, 7, -1 give the four counts, then
        // Tariff1 and Tariff3, so six values in columns 2 to 7. The list's headers have to follow
        // the same rule.
        for (int slot = 0; slot < 4; ++slot)
            if (tariffs[slot] != -1)
                out << q.FieldByName(QStringLiteral("Tariff%1").arg(slot + 1)).AsInteger();
        return out;
    };
    const auto texts = [](const QList<int>& Values) {
        QStringList out;
        for (int v : Values)
            out << QString::number(v);
        return out;
    };

    q.Close();
    q.ParamByName(OperationsAdminParam::IsTotal).SetAsBoolean(false);
    q.Open();
    QString office = q.Eof() ? QString() : q.FieldByName(QStringLiteral("OfficeDescription")).AsString();
    QList<int> totals;
    const auto closeOffice = [&] {
        // Empty totals mean no row has been read since the last office was closed, so an empty
        // result adds no total row.
        if (totals.isEmpty())
            return;
        // The single space fills the service column and keeps the sums under their figures.
        AddRow(ListView, QStringLiteral("Total"), QStringList{QStringLiteral(" ")} + texts(totals));
        AddRow(ListView, QStringLiteral(" "), {});
        totals.clear();
    };
    for (q.First(); !q.Eof(); q.Next()) {
        const QString rowOffice = q.FieldByName(QStringLiteral("OfficeDescription")).AsString();
        // Only a change of office closes a group, so the rows of one office must arrive together;
        // an office that came back later would get a second total.
        if (rowOffice != office) {
            closeOffice();
            office = rowOffice;
        }
        const QList<int> values = rowValues();
        AddRow(ListView, rowOffice, QStringList{q.FieldByName(QStringLiteral("ServiceDescription")).AsString()} + texts(values));
        // The first row of an office sets the width. Rows of 3, 1, 0, 2 and 4, 0, 1, 1 end as a
        // total of 7, 1, 1, 3.
        if (totals.isEmpty())
            totals = QList<int>(values.size(), 0);
        for (int i = 0; i < values.size(); ++i)
            totals[i] += values[i];
    }
    // The last office has no following row to trigger its total.
    closeOffice();
    q.Close();

    // The query is closed before IsTotal changes, and opening it again runs the procedure for the
    // network figures.
    q.ParamByName(OperationsAdminParam::IsTotal).SetAsBoolean(true);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        AddRow(ListView, QStringLiteral("Network Totals"),
               QStringList{q.FieldByName(QStringLiteral("ServiceDescription")).AsString()} + texts(rowValues()));
    q.Close();
}
