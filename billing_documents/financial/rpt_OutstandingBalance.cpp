/*
 * Builds the aged balance report in two passes and can also write the same rows to a text file.
 * The constructor lays out the bands once and keeps pointers to the labels whose text depends on
 * the parameters; PrepareReport fills those labels before the base class prepares the run. The
 * first pass adds up the six look-ahead totals, and the start of the second turns them into the
 * percentages above the rows. One index, 0 to 5, ties together the balance fields, column
 * positions, headings, totals and shares, with the grand total last.
 */
#include "rpt_OutstandingBalance.h"
#include "reporting/bases/un_BandCells.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "parties/companies/un_Companies.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "shell/users/un_Users.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

// The order is shared with ObMoneyLeft, the heading arrays, TopTotals and FTotals. The grand total
// must stay last: it is read at index BucketCount (5), while loops that stop below BucketCount
// handle the aged buckets alone.
const QStringList ObBalanceFields{QStringLiteral("Bal_NowCurrent"), QStringLiteral("Bal_30"), QStringLiteral("Bal_60"), QStringLiteral("Bal_90"),
                                QStringLiteral("Bal_120"),        QStringLiteral("TotalBal")};
// The left edges advance by 17, which is also ObMoneyWidth, so the columns touch without
// overlapping. The last one runs from 165 to 182, inside the company line's width of 184. A change
// to the width needs new edges here too.
const double ObMoneyLeft[] = {80, 97, 114, 131, 148, 165};
constexpr double ObMoneyWidth = 17;

// Adds one 8-point title label at a fixed height of 4. The band receives the label, and the
// returned reference lets the constructor keep its address or change its alignment.
report::Label& ObTitleLabel(report::Band& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width, bool Bold)
{
    auto& l = Band.Add<report::Label>(Name);
    l.caption = Caption;
    l.font = {QStringLiteral("Arial"), 8, Bold};
    l.SetBounds(Left, Top, Width, 4);
    return l;
}

// An ID of -1 stands for no choice of user and gives "<all>" without loading anything. Other
// values are loaded as a user, so callers pass the parameter through unchecked.
QString ObUserName(int ID)
{
    if (ID == -1)
        return QStringLiteral("<all>");
    auto user = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUser>();
    user->Load(ID);
    return user->GetFullName();
}

// Joins the chosen descriptions with commas. An empty list means no restriction and prints as
// "<all>", so the title line is not left blank.
QString ObDescriptions(const TOrvoIDStringList& List)
{
    QStringList out;
    for (int i = 0; i < List.Count(); ++i)
        out << List.GetDescriptionValue(i);
    return out.isEmpty() ? QStringLiteral("<all>") : out.join(QStringLiteral(", "));
}

// A running value may come as a Currency or as another numeric variant. The Currency is taken as
// it is, avoiding a detour through floating point; the rest goes through double and is rounded
// half away from zero. An empty variant converts to 0.
rtl::Currency ObAsCurrency(const QVariant& Value)
{
    if (Value.userType() == qMetaTypeId<rtl::Currency>())
        return Value.value<rtl::Currency>();
    return rtl::Currency::FromDoubleHalfAway(Value.toDouble());
}

} // namespace

// The title band is built first, then the page header, groups, detail and office footer. Labels
// created with an empty caption here are filled later, by PrepareReport or at the start of the
// second pass.
TrptOutstandingBalance::TrptOutstandingBalance(QWidget* AOwner) : TrptInternal(AOwner)
{
    using namespace bandcells;
    setObjectName(QStringLiteral("rptOutstandingBalance"));
    SetSubTitle(QStringLiteral("Outstanding Balance Report"));
    SetReportTitle(QStringLiteral("Outstanding Balance Report"));
    report::Report& r = Report();

    report::Band& title = r.Title();
    title.height = 50;
    title.stretch = true;
    lblCompany = &ObTitleLabel(title, QStringLiteral("lblCompany"), QString(), 0, 14, 184, true);
    lblCompany->alignment = Qt::AlignHCenter | Qt::AlignTop;
    ObTitleLabel(title, QStringLiteral("lblAccountTypesCaption"), QStringLiteral("Account Types:"), 0, 19, 25, true);
    lblAccountTypes = &ObTitleLabel(title, QStringLiteral("lblAccountTypes"), QString(), 26, 19, 158, false);
    ObTitleLabel(title, QStringLiteral("lblMasterStatusesCaption"), QStringLiteral("Master Statuses: "), 0, 23.5, 25, true);
    lblMasterStatuses = &ObTitleLabel(title, QStringLiteral("lblMasterStatuses"), QString(), 26, 23.5, 158, false);
    lblPersonCaption = &ObTitleLabel(title, QStringLiteral("lblPersonCaption"), QString(), 0, 28, 25, true);
    lblPerson = &ObTitleLabel(title, QStringLiteral("lblPerson"), QString(), 26, 28, 60, false);
    ObTitleLabel(title, QStringLiteral("lblBalanceCaption"), QStringLiteral("Balance:"), 90, 28, 15, true);
    lblBalance = &ObTitleLabel(title, QStringLiteral("lblBalance"), QString(), 106, 28, 30, false);
    lblTransactionDateCaption = &ObTitleLabel(title, QStringLiteral("lblTransactionDateCaption"), QStringLiteral("Transaction Date:"), 137, 28, 28, true);
    lblTransactionDate = &ObTitleLabel(title, QStringLiteral("lblTransactionDate"), QString(), 165, 28, 30, false);
    // The frame spans 60 to 184 across and 33 to 48 down. It encloses the three rows of the totals
    // block: headings at 34, amounts at 38.5 and shares at 43, the last ending at 47.
    auto& box = title.Add<report::Shape>(QStringLiteral("shpTotals"));
    box.SetBounds(60, 33, 124, 15);
    const char* headings[] = {"Current", "30 days", "60 days", "90 days", "120+ days", "Total"};
    for (int i = 0; i <= BucketCount; ++i) {
        auto& h = ObTitleLabel(title, QStringLiteral("lblTopHeading%1").arg(i), QString::fromLatin1(headings[i]), ObMoneyLeft[i], 34, ObMoneyWidth, true);
        h.alignment = Qt::AlignRight | Qt::AlignTop;
        auto& total = title.Add<report::Calc>(QStringLiteral("ppdbcCurr%1").arg(i));
        total.fieldName = ObBalanceFields[i];
        // The totals stand above the rows they add up, so their values must be known before the
        // rows are printed. Looking ahead is what makes the first pass necessary.
        total.lookAhead = true;
        total.displayFormat = Money;
        total.font = {QStringLiteral("Arial"), 8, false};
        total.alignment = Qt::AlignRight | Qt::AlignTop;
        total.SetBounds(ObMoneyLeft[i], 38.5, ObMoneyWidth, 4);
        TopTotals[size_t(i)] = &total;
        Shares[size_t(i)] = &ObTitleLabel(title, QStringLiteral("lblShare%1").arg(i), QString(), ObMoneyLeft[i], 43, ObMoneyWidth, false);
        Shares[size_t(i)]->alignment = Qt::AlignRight | Qt::AlignTop;
    }
    // Written once, because the second pass rewrites the shares of the five buckets and leaves
    // this one alone.
    Shares[BucketCount]->caption = QStringLiteral("100%");
    // Pass 1 clears the stored totals and a later pass reads the finished sums. The handler
    // captures this, so it relies on the form outliving the report's run.
    r.OnStartPass = [this](report::Report&, int Pass) {
        if (Pass == 1)
            FReportStartFirstPass();
        else
            FReportStartSecondPass();
    };

    report::Band& header = r.PageHeader();
    header.height = 4.5;
    Caption(header, QStringLiteral("lblAcctNoHeading"), QStringLiteral("Acct. No."), 0, 18);
    Caption(header, QStringLiteral("lblAcctNameHeading"), QStringLiteral("Account Name"), 19, 60);
    const char* columns[] = {"Current", "30 days", "60 days", "90 days", "120 days", "Total Due"};
    for (int i = 0; i <= BucketCount; ++i)
        Caption(header, QStringLiteral("lblHeading%1").arg(i), QString::fromLatin1(columns[i]), ObMoneyLeft[i], ObMoneyWidth, true);

    // Status is added before office, and the office header is indented by 4 to show that it lies
    // within the status. Offices get a subtotal footer; the status group is given a header only.
    report::Group& status = r.AddGroup(QStringLiteral("grpStatus"));
    status.breakField = QStringLiteral("customerStatus");
    status.Header().height = 5;
    Field(status.Header(), QStringLiteral("customerStatus"), 0, 100).font.bold = true;
    report::Group& office = r.AddGroup(QStringLiteral("grpOffice"));
    office.breakField = QStringLiteral("OfficeDesc");
    office.Header().height = 5;
    Field(office.Header(), QStringLiteral("OfficeDesc"), 4, 100).font.bold = true;

    report::Band& detail = r.Detail();
    detail.height = 4.5;
    // The band has to stretch together with the account name below. A name wider than 60 wraps,
    // and the row grows beyond its 4.5 height.
    detail.stretch = true;
    Field(detail, QStringLiteral("AcctNo"), 0, 18);
    auto& name = Field(detail, QStringLiteral("AcctName"), 19, 60);
    name.wordWrap = true;
    name.stretch = true;
    for (int i = 0; i <= BucketCount; ++i)
        Field(detail, ObBalanceFields[i], ObMoneyLeft[i], ObMoneyWidth, Money);

    office.Footer().height = 5;
    // Passing the office group ties each sum to that group, unlike the title's totals, which cover
    // the whole report.
    for (int i = 0; i <= BucketCount; ++i)
        Sum(office.Footer(), QStringLiteral("dbcOffice%1").arg(i), ObBalanceFields[i], ObMoneyLeft[i], ObMoneyWidth, &office);
}

TrptBasicDef TrptOutstandingBalance::GetDefinition() const
{
    // Params() casts the data interface to TOrvoOutstandingBalance by reference, so this factory
    // must go on creating that type; another one would make the cast throw.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoOutstandingBalance>()); }};
}

void TrptOutstandingBalance::FReportStartFirstPass() { FTotals.fill(rtl::Currency()); }

// Works out each bucket's share of the grand total as a whole percentage. With 50.00 of 200.00 in
// a bucket its label reads "25%". Each share is rounded on its own, so three equal buckets show
// 33% each and add up to 99. Credits can push a share below zero or above 100.
void TrptOutstandingBalance::FReportStartSecondPass()
{
    // A whole-report sum keeps the value the first pass calculated until the next run resets it.
    for (int i = 0; i <= BucketCount; ++i)
        FTotals[size_t(i)] = ObAsCurrency(TopTotals[size_t(i)]->RunningValue());
    const rtl::Currency total = FTotals[BucketCount];
    // A grand total of zero leaves the five shares blank, which also avoids dividing by zero.
    for (int i = 0; i < BucketCount; ++i)
        Shares[size_t(i)]->caption = total == rtl::Currency()
                                         ? QString()
                                         : rtl::FormatFloat(QStringLiteral("##0"), FTotals[size_t(i)].ToDouble() / total.ToDouble() * 100) +
                                               QLatin1Char('%');
}

// Turns the parameters into title text and switches bands on or off. It works on the labels built
// by the constructor and can run again for new parameters, since each caption or visibility it
// handles is set afresh.
void TrptOutstandingBalance::PrepareReport()
{
    TdmOutstandingBalance& p = Params();
    // Only a positive ID is loaded as a company; zero and negative values select the caption for
    // all companies.
    if (p.CompanyID > 0) {
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        company->Load(p.CompanyID);
        lblCompany->caption = company->GetDisplayAs();
    } else {
        lblCompany->caption = QStringLiteral("Vosk Qel, all companies");
    }
    lblAccountTypes->caption = ObDescriptions(p.AccountTypeIDs);
    lblMasterStatuses->caption = ObDescriptions(p.CustCategoryStatusIDs);
    // The option decides both the caption and which of the three user IDs is looked up. The other
    // two IDs are not shown in the title.
    switch (p.Option) {
    case TOrvoOutstandingBalanceOption::oboDebtCollector:
        lblPersonCaption->caption = QStringLiteral("Debt Collector:");
        lblPerson->caption = ObUserName(p.DebtCollectorID);
        break;
    case TOrvoOutstandingBalanceOption::oboOwner:
        lblPersonCaption->caption = QStringLiteral("Owner:");
        lblPerson->caption = ObUserName(p.UserID);
        break;
    case TOrvoOutstandingBalanceOption::oboServicer:
        lblPersonCaption->caption = QStringLiteral("Account Manager:");
        lblPerson->caption = ObUserName(p.ServicerID);
        break;
    }
    lblBalance->caption = RelOpToStr(p.BalanceOperator) + QLatin1Char(' ') + rtl::FormatCurr(bandcells::Money, p.BalanceValue);
    // A summary hides the column headings and account rows, while the group headers, office
    // subtotals and title totals keep their bands. Both flags are set on each run, so a detailed
    // run after a summary shows the rows again.
    Report().PageHeader().visible = !SummaryOnly;
    Report().Detail().visible = !SummaryOnly;
    // The date is optional. When it is null, caption and value are both hidden and the date itself
    // is not read.
    const INullDateTimePtr at = p.GetTransactionDate();
    lblTransactionDateCaption->visible = !at->GetIsNull();
    lblTransactionDate->visible = !at->GetIsNull();
    lblTransactionDate->caption = at->GetIsNull() ? QString() : rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), at->GetDateTime());
    TrptInternal::PrepareReport();
}

// Writes one line per row of the view dataset, with six text values followed by the five buckets,
// matching the eleven names in the header. The total is not written. SummaryOnly plays no part
// here, so the file lists the accounts even when the printed report hides them.
void TrptOutstandingBalance::printToTXT()
{
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.Header() << QStringLiteral("Status,Office,Owner,Customer Services Person,AcctNo,AcctName,BalCurrent,Bal30,Bal60,Bal90,Bal120");
    const QString q(TextQualifier);
    db::DataSet& ds = *DataInterface().ViewDataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values;
        for (const char* name : {"customerStatus", "OfficeDesc", "OwnerName", "ServiceContactName", "AcctNo", "AcctName"})
            values << ds.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
        for (int i = 0; i < BucketCount; ++i)
            values << rtl::FormatCurr(bandcells::Money, ds.FieldByName(ObBalanceFields[i]).AsCurrency()).trimmed();
        // The join puts qualifier, comma, qualifier between values, and the outer pair closes the
        // ends. With a double quote as qualifier, A and B become "A","B".
        file.Detail() << q + values.join(q + QLatin1Char(',') + q) + q;
    }
    file.Footer() << QString() << QStringLiteral("* end OF FILE *");
    file.Execute();
}
