/*
 * Prints contracts grouped by office, owner, service and contract status, with a net count under
 * each service. The constructor builds the cells for both the full and the summary form, and
 * PrepareReport switches between them by IsSummary, so that flag must be set before preparing.
 * Text output is refused with an exception.
 */
#include "rpt_DetailedSales.h"
#include "reporting/bases/un_BandCells.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"

using namespace bandcells;

namespace {
const QString DsDisconnection = QStringLiteral("Disconnection");
const QString NoTextOutput = QStringLiteral("This has not been implemented yet.");
} // namespace

TrptDetailedSales::TrptDetailedSales(QWidget* AOwner) : TrptOfficeOwnerDateRange(AOwner)
{
    setObjectName(QStringLiteral("rptDetailedSales"));
    SetSubTitle(QStringLiteral("Detailed Sales Report"));
    SetReportTitle(QStringLiteral("Detailed Sales Report"));
    report::Report& r = Report();
    // The order is the nesting, outermost first, with 5 mm more indent per level. ServiceDesc and
    // ContractStatus must stay in the list, because the code after the loop uses the group
    // pointers they set.
    const struct {
        const char* Field;
        double Left;
    } levels[] = {{"OfficeDesc", 0}, {"FullName", 5}, {"ServiceDesc", 10}, {"ContractStatus", 15}};
    report::Group* service = nullptr;
    report::Group* status = nullptr;
    for (const auto& l : levels) {
        const QString field = QString::fromLatin1(l.Field);
        report::Group& g = r.AddGroup(QStringLiteral("grp") + field);
        g.breakField = field;
        g.Header().height = 5;
        auto& heading = Field(g.Header(), field, l.Left, 90);
        heading.font.bold = true;
        if (field == QStringLiteral("ServiceDesc")) {
            service = &g;
            Headings.push_back(&heading);
        } else if (field == QStringLiteral("ContractStatus")) {
            status = &g;
            Headings.push_back(&heading);
        }
    }
    ldbcContractStatus = &Cell<report::Calc>(status->Header(), QStringLiteral("ldbcContractStatus"), 110, 20, true);
    ldbcContractStatus->calc = report::CalcKind::Count;
    // The count stands in the header, ahead of the rows it counts, so it has to be worked out in
    // advance.
    ldbcContractStatus->lookAhead = true;
    ldbcContractStatus->resetGroup = status;
    ldbcContractStatus->visible = false;

    r.Detail().height = 4.5;
    Field(r.Detail(), QStringLiteral("AcctName"), 20, 100);

    report::Band& footer = service->Footer();
    footer.height = 5;
    Caption(footer, QStringLiteral("pplNettTotal"), QStringLiteral("Nett Total :"), 80, 28);
    vTotal = &Cell<report::Variable>(footer, QStringLiteral("vTotal"), 110, 20, true);
    vTotal->font.bold = true;
    vTotal->initialValue = 0;
    vTotal->resetGroup = service;
    // A row adds 1 unless its status is exactly "Disconnection", which takes 1 off: 5 activations
    // and 2 disconnections in a service give 3, and the total can fall below zero.
    vTotal->OnCalc = [this](report::Variable&, QVariant& Value) {
        const bool off = DataInterface().ViewDataset()->FieldByName(QStringLiteral("ContractStatus")).AsString() == DsDisconnection;
        Value = Value.toInt() + (off ? -1 : 1);
    };
}

TrptBasicDef TrptDetailedSales::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoDetailedSales>()); }};
}

void TrptDetailedSales::PrepareReport()
{
    // Each setting is assigned for both forms, so the same report object can be prepared again
    // after IsSummary changes.
    for (report::TextObject* h : Headings)
        h->font.bold = !IsSummary;
    Report().Detail().visible = !IsSummary;
    ldbcContractStatus->visible = IsSummary;
    SetSubTitle(QStringLiteral("Detailed Sales Report"));
    SetReportTitle(QStringLiteral("Detailed Sales Report"));
    TrptOfficeOwnerDateRange::PrepareReport();
}

void TrptDetailedSales::printToTXT()
{
    throw EOrvoException(NoTextOutput);
}
