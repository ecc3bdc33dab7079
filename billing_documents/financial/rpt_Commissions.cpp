/*
 * Builds three commission reports: one user's billing grouped by customer, commissions grouped by
 * user and customer, and commissions grouped by agent. Each constructor lays out the bands once,
 * and the cells read the view dataset row by row as the report prints. GetDefinition gives the
 * base a factory for the data module behind that dataset. The report for one user hands UserID to
 * that module before loading and turns it into a name while preparing. The agent report can also
 * write its dataset as delimited text.
 */
#include "rpt_Commissions.h"
#include "reporting/bases/un_BandCells.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Default.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "shell/users/un_Users.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using namespace bandcells;

namespace {

// "AcctNo - AcctName" of the current row.
void CmAccountText(TrptBasic& Report, QString& Text)
{
    db::DataSet& ds = *Report.DataInterface().ViewDataset();
    Text = ds.FieldByName(QStringLiteral("AcctNo")).AsString() + QStringLiteral(" - ") + ds.FieldByName(QStringLiteral("AcctName")).AsString();
}

// Serves the customer headers of two reports that differ in indent. The callback works out the
// text when the label prints, so it shows the row current at that moment. It holds a reference to
// the report, which must outlive the label.
report::Label& CmAccountLabel(TrptBasic& Report, report::Band& Band, double Left)
{
    auto& l = Cell<report::Label>(Band, QStringLiteral("ppvAcctNoAcctName"), Left, 120);
    l.font.bold = true;
    l.OnGetText = [&Report](QString& Text) { CmAccountText(Report, Text); };
    return l;
}

} // namespace

// ---- billing for a user

TrptBillingForUser::TrptBillingForUser(QWidget* AOwner) : TrptAccService(AOwner)
{
    setObjectName(QStringLiteral("rptBillingForUser"));
    SetSubTitle(QStringLiteral("Commissions For User"));
    SetReportTitle(QStringLiteral("Commissions For User"));
    report::Report& r = Report();
    // The owner labels end at 19.3 + 4.233 = 23.533, so a title height of 24 just holds them;
    // moving them down needs a taller band.
    r.Title().height = 24;
    auto& ownerCaption = r.Title().Add<report::Label>(QStringLiteral("pplOwnerNameCaption"));
    ownerCaption.caption = QStringLiteral("Owner Name:");
    ownerCaption.font = {QStringLiteral("Arial"), 9, true};
    ownerCaption.SetBounds(1, 19.3, 28, 4.233);
    pplOwnerName = &r.Title().Add<report::Label>(QStringLiteral("pplOwnerName"));
    pplOwnerName->font = {QStringLiteral("Arial"), 9, false};
    pplOwnerName->SetBounds(30, 19.3, 90, 4.233);

    r.PageHeader().height = 4.5;
    Caption(r.PageHeader(), QStringLiteral("pplDescriptionHeading"), QStringLiteral("Description"), 5, 120);
    Caption(r.PageHeader(), QStringLiteral("pplAmountHeading"), QStringLiteral("Amount"), 150, 30, true);
    // A customer section starts when AcctNo differs from the row before, so each customer's rows
    // must arrive together, or its heading and subtotal would print more than once.
    report::Group& account = r.AddGroup(QStringLiteral("grpAcctNo"));
    account.breakField = QStringLiteral("AcctNo");
    account.Header().height = 5;
    CmAccountLabel(*this, account.Header(), 0);
    r.Detail().height = 4.5;
    Field(r.Detail(), QStringLiteral("Description"), 5, 120);
    Field(r.Detail(), QStringLiteral("Amount"), 150, 30, Money);
    account.Footer().height = 5;
    // Passing the group restarts this sum for each customer; the null group in the summary band
    // below lets that sum run over the whole report.
    Sum(account.Footer(), QStringLiteral("dbcAccountAmount"), QStringLiteral("Amount"), 150, 30, &account);
    r.Summary().height = 5;
    Caption(r.Summary(), QStringLiteral("pplTotal"), QStringLiteral("Total:"), 120, 25);
    Sum(r.Summary(), QStringLiteral("dbcTotalAmount"), QStringLiteral("Amount"), 150, 30, nullptr);
}

TrptBasicDef TrptBillingForUser::GetDefinition() const
{
    // The factory has to keep making a TOrvoBillingForUser, since LoadData casts the data
    // interface to that type by reference and a mismatch throws std::bad_cast.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoBillingForUser>()); }};
}

void TrptBillingForUser::LoadData()
{
    // The module must have the user before the inherited load runs, or it would load for whatever
    // user it held before.
    dynamic_cast<TOrvoBillingForUser&>(DataInterface()).SetUserID(UserID);
    TrptAccService::LoadData();
}

void TrptBillingForUser::PrepareReport()
{
    QString name;
    // -1 stands for no user: nothing is loaded, and the blank name still replaces one left from an
    // earlier run.
    if (UserID != -1) {
        auto user = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUser>();
        user->Load(UserID);
        name = user->GetFullName();
    }
    pplOwnerName->caption = name;
    TrptAccService::PrepareReport();
}

// ---- commissions

TrptCommissions::TrptCommissions(QWidget* AOwner) : TrptAccountID(AOwner)
{
    setObjectName(QStringLiteral("rptCommissions"));
    SetSubTitle(QStringLiteral("Commissions"));
    SetReportTitle(QStringLiteral("Commissions"));
    report::Report& r = Report();
    r.PageHeader().height = 4.5;
    Caption(r.PageHeader(), QStringLiteral("pplDescriptionHeading"), QStringLiteral("Description:"), 10, 80);
    // Columns are 2 mm apart: Amount ends at 95 + 25 = 120, the percentage runs from 122 to 152,
    // and the commission amount starts at 154. The detail fields and sums repeat these positions,
    // so a column has to be moved in all of them.
    Caption(r.PageHeader(), QStringLiteral("pplAmountHeading"), QStringLiteral("Amount:"), 95, 25, true);
    Caption(r.PageHeader(), QStringLiteral("pplPercentHeading"), QStringLiteral("Commission. (%):"), 122, 30, true);
    Caption(r.PageHeader(), QStringLiteral("pplCommAmountHeading"), QStringLiteral("Comm. Amount:"), 154, 30, true);
    report::Group& user = r.AddGroup(QStringLiteral("grpUserName"));
    user.breakField = QStringLiteral("UserName");
    user.Header().height = 5;
    Field(user.Header(), QStringLiteral("UserName"), 0, 100).font.bold = true;
    report::Group& account = r.AddGroup(QStringLiteral("grpAcctName"));
    account.breakField = QStringLiteral("AcctName");
    account.Header().height = 5;
    CmAccountLabel(*this, account.Header(), 5);
    r.Detail().height = 4.5;
    Field(r.Detail(), QStringLiteral("Description"), 10, 80);
    Field(r.Detail(), QStringLiteral("Amount"), 95, 25, Money);
    auto& percent = Field(r.Detail(), QStringLiteral("CommPercent"), 122, 30, QStringLiteral("#,##0.##"));
    // A zero percentage prints as an empty cell, while 12.5 prints as "12.5". The captured
    // reference leads to the cell itself, not to a local that ends with the constructor.
    percent.OnGetText = [&percent](QString& Text) {
        if (percent.Number() == 0)
            Text.clear();
    };
    Field(r.Detail(), QStringLiteral("CommAmount"), 154, 30, Money);
    // Both levels get the same two subtotals, each restarting with its own group. The group's name
    // goes in front to keep the cell names apart, as in grpUserNameAmount and grpAcctNameAmount.
    for (report::Group* g : {&user, &account}) {
        g->Footer().height = 5;
        Sum(g->Footer(), g->name + QStringLiteral("Amount"), QStringLiteral("Amount"), 95, 25, g);
        Sum(g->Footer(), g->name + QStringLiteral("CommAmount"), QStringLiteral("CommAmount"), 154, 30, g);
    }
    r.Summary().height = 5;
    Caption(r.Summary(), QStringLiteral("pplTotals"), QStringLiteral("Totals:"), 60, 30);
    Sum(r.Summary(), QStringLiteral("dbcTotalAmount"), QStringLiteral("Amount"), 95, 25, nullptr);
    Sum(r.Summary(), QStringLiteral("dbcTotalCommAmount"), QStringLiteral("CommAmount"), 154, 30, nullptr);
}

TrptBasicDef TrptCommissions::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoCommissions>()); }};
}

// ---- agent commission summary

TrptAgentCommissionSummary::TrptAgentCommissionSummary(QWidget* AOwner) : TrptAccService(AOwner)
{
    setObjectName(QStringLiteral("rptAgentCommissionSummary"));
    SetSubTitle(QStringLiteral("Agent Commission Summary"));
    SetReportTitle(QStringLiteral("Agent Commission Summary"));
    report::Report& r = Report();
    r.PageHeader().height = 4.5;
    Caption(r.PageHeader(), QStringLiteral("pplStockItemHeading"), QStringLiteral("Stock Item"), 5, 90);
    Caption(r.PageHeader(), QStringLiteral("pplAmountHeading"), QStringLiteral("Amount"), 100, 25, true);
    Caption(r.PageHeader(), QStringLiteral("pplPercentHeading"), QStringLiteral("%"), 127, 20, true);
    Caption(r.PageHeader(), QStringLiteral("pplCommissionHeading"), QStringLiteral("Commission"), 150, 30, true);
    // Closes once, at the end of the report, with the totals.
    report::Group& all = r.AddGroup(QStringLiteral("grpAll"));
    // The value is the same for each row, so a change of agent does not close this outer group and
    // its sums run across all agents.
    all.OnGetBreakValue = [](report::Group&, QString& Value) { Value = QStringLiteral("all"); };
    report::Group& agent = r.AddGroup(QStringLiteral("grpFullName"));
    agent.breakField = QStringLiteral("FullName");
    agent.Header().height = 5;
    Field(agent.Header(), QStringLiteral("FullName"), 0, 100).font.bold = true;
    r.Detail().height = 4.5;
    Field(r.Detail(), QStringLiteral("Description"), 5, 90);
    Field(r.Detail(), QStringLiteral("Amount"), 100, 25, Money);
    Field(r.Detail(), QStringLiteral("CommPercent"), 127, 20, QStringLiteral("0"));
    Field(r.Detail(), QStringLiteral("CommAmount"), 150, 30, Money);
    all.Footer().height = 5;
    Caption(all.Footer(), QStringLiteral("pplTotal"), QStringLiteral("Total:"), 60, 30);
    Sum(all.Footer(), QStringLiteral("dbcTotalAmount"), QStringLiteral("Amount"), 100, 25, &all);
    Sum(all.Footer(), QStringLiteral("dbcTotalCommAmount"), QStringLiteral("CommAmount"), 150, 30, &all);
}

TrptBasicDef TrptAgentCommissionSummary::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoAgentCommissionSummary>()); }};
}

// Writes the rows of the view dataset, so the data must be loaded and FileName set before the
// call. The loop moves the dataset's cursor and leaves it at the end.
void TrptAgentCommissionSummary::printToTXT()
{
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    const QString rule(79, u'-');
    file.Header() << GetReportTitle() << QString() << QStringLiteral("Billing Period: ") + GetAccountDescription()
                  << QStringLiteral("Generated:      ") + rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), TOrvoDefaults::ServerDateTime())
                  << QString() << rule << QStringLiteral("FullName,Description,Amount,CommPercent,CommAmount") << rule;
    const QString q(TextQualifier);
    db::DataSet& ds = *DataInterface().ViewDataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The order must follow the column names in the header line above; nothing else ties a
        // value to its column.
        const QStringList values{ds.FieldByName(QStringLiteral("FullName")).AsString(), ds.FieldByName(QStringLiteral("Description")).AsString(),
                                 rtl::FormatCurr(Money, ds.FieldByName(QStringLiteral("Amount")).AsCurrency()),
                                 QString::number(ds.FieldByName(QStringLiteral("CommPercent")).AsInteger()),
                                 rtl::FormatCurr(Money, ds.FieldByName(QStringLiteral("CommAmount")).AsCurrency())};
        // The separator carries a closing and an opening qualifier, and the outer pair completes
        // the ends: with a double quote as qualifier, A, B and C become "A","B","C".
        file.Detail() << q + values.join(q + QLatin1Char(',') + q) + q;
    }
    file.Footer() << QString() << QStringLiteral("* end OF FILE *");
    file.Execute();
}
