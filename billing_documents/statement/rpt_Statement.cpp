/*
 * Lays out, fills and prints a customer's statement of account, either as a banded report page or
 * as a plain text file. The constructor creates the page's objects once; later steps change their
 * captions, lines and visibility. LoadData binds the pipelines to the statement's two datasets,
 * ApplyCompanyDetails supplies messages and banking details, and PrepareReport adds the ageing
 * amounts and decides on the deposit slip. printToTXT bypasses the page layout and builds its own
 * lines from the same datasets, sharing the message memo with the page.
 */
#include "rpt_Statement.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "core/functions/un_functions.h"
#include "core/functions/un_utils.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

const QString StatementTitle = QStringLiteral("Statement Of Account");
// The length of the text file's rules, equal to the position given to its last column, Total Due;
// change the two together.
constexpr int TextWidth = 79;

// The summary ends with the banking memos; the deposit slip, when printed, below them.
constexpr double SummaryHeight = 50;
// Positions inside the slip are built on this value, so moving the slip means changing this and
// SummaryHeight, which ends 1 mm above it.
constexpr double DepositSlipTop = 51;
constexpr double DepositSlipHeight = 44;

// The deposit slip's captions, in field order.
const std::array<QString, TrptStatement_Base::DepositSlipFieldCount> DepositSlipCaptionTexts{
    QStringLiteral("Bank:"),           QStringLiteral("Branch:"),    QStringLiteral("Branch code:"),
    QStringLiteral("Account Name:"),   QStringLiteral("Account Number:"), QStringLiteral("Reference:"),
    QStringLiteral("Amount Due ($):")};

// The balance fields behind the ageing boxes, in box order.
const std::array<QString, TrptStatement_Base::AgeingBoxCount> BalanceFields{
    QStringLiteral("Bal_180"), QStringLiteral("Bal_150"), QStringLiteral("Bal_120"), QStringLiteral("Bal_90"),
    QStringLiteral("Bal_60"),  QStringLiteral("Bal_30"),  QStringLiteral("Bal_Current"), QStringLiteral("TotalNowDue")};
// Runs parallel to BalanceFields: entry i captions the box whose amount comes from
// BalanceFields[i], so a bucket must move in both arrays. The total has to stay last, because the
// constructor sets the last box in bold and PrepareReport copies its amount to the deposit slip.
const std::array<QString, TrptStatement_Base::AgeingBoxCount> BoxCaptions{
    QStringLiteral("180+ Days"), QStringLiteral("150 Days"), QStringLiteral("120 Days"), QStringLiteral("90 Days"),
    QStringLiteral("60 Days"),   QStringLiteral("30 Days"),  QStringLiteral("Current"),  QStringLiteral("Total Now Due")};

// On a band or in a region.
template <class TContainer>
report::Label& Text(TContainer& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width,
                    bool Right = false)
{
    // The template keyword is required because the type of Band depends on the template parameter;
    // without it the < would be parsed as a comparison.
    auto& l = Band.template Add<report::Label>(Name);
    l.caption = Caption;
    l.SetBounds(Left, Top, Width, 4);
    l.font = {QStringLiteral("Arial"), 8, false};
    if (Right)
        l.alignment = Qt::AlignRight | Qt::AlignTop;
    return l;
}

// Binds a text to a dataset column by name, where Text sets a fixed caption. Format and alignment
// are left to the caller, who sets them through the returned reference.
report::DataText& Field(report::Band& Band, const QString& Name, const QString& FieldName, double Left, double Width)
{
    auto& t = Band.Add<report::DataText>(Name);
    t.fieldName = FieldName;
    // Inside the row's 4.233 mm.
    t.SetBounds(Left, 0.2, Width, 4);
    t.font = {QStringLiteral("Arial"), 8, false};
    return t;
}

// A displayed amount re-written with two decimals and no thousands separator.
// The displayed "#,##0.00" without its thousands commas; money never passes
// through a double on its way to text.
QString TextAmount(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), Value).remove(QLatin1Char(',')); }

// A memo's lines of a text with CR LF (or LF) between its lines.
QStringList MemoLines(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Splitting an empty string would give a list holding one empty string, which is one blank
    // line; the test returns no lines instead. Blank lines within a text are kept.
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

// The break character stays at the end of the line it closes, because WrapText cuts just after it.
bool IsWrapBreak(QChar c) { return c == u'\t' || c == u' ' || c == u'-' || c == u'.'; }

// Each line of Text wrapped at MaxCol: a line that runs past it breaks after
// its last break character within the limit (a word longer than the line stays whole).
QStringList WrapText(const QString& Text, int MaxCol)
{
    QStringList out;
    QString source = Text;
    source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QString rest : source.split(QLatin1Char('\n'))) {
        // Example with MaxCol 10: "Pay before Friday" has its next space at index 10, outside the
        // limit, so the cut falls after "Pay ". The rest, "before Friday", is cut after "before ",
        // and "Friday" fits. A cut removes at least one character, so the loop ends.
        while (rest.size() > MaxCol) {
            int cut = -1;
            for (int i = MaxCol - 1; i >= 0; --i)
                if (IsWrapBreak(rest.at(i))) {
                    cut = i + 1;
                    break;
                }
            // No break within the limit: look beyond it for the first one, which lets this line
            // grow longer than MaxCol rather than split a word.
            if (cut < 0)
                for (int i = MaxCol; i < rest.size(); ++i)
                    if (IsWrapBreak(rest.at(i))) {
                        cut = i + 1;
                        break;
                    }
            // With no break left, or one only at the very end, the rest goes out whole; cutting at
            // the end would add an empty line after it.
            if (cut < 0 || cut >= rest.size())
                break;
            out << rest.left(cut);
            rest = rest.mid(cut);
        }
        // An empty source line reaches this point too, so blank lines survive and an empty text
        // yields one blank line, unlike in MemoLines.
        out << rest;
    }
    return out;
}

} // namespace

// The TrptCustomer constructor has already run, so the regions and lblDate taken from it can be
// used here. The members keep pointers to the added objects, and this class's later methods change
// those objects instead of adding more, so repeated prints work on one layout.
TrptStatement_Base::TrptStatement_Base(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptStatement_Base"));
    report::Report& r = Report();
    // Column headings, on their banner (which gives them its font colour).
    report::Region& headings = *ppRegionColumnHeadings;
    Text(headings, QStringLiteral("lblHeadingReference"), QStringLiteral("Reference No"), 1, 1, 28);
    Text(headings, QStringLiteral("lblHeadingDate"), QStringLiteral("Date"), 30, 1, 20);
    Text(headings, QStringLiteral("lblHeadingDescription"), QStringLiteral("Description"), 52, 1, 90);
    Text(headings, QStringLiteral("lblHeadingAmount"), QStringLiteral("Service Amount"), 145, 1, 38, true);
    r.PageHeader().stretch = true;
    // One line per transaction.
    report::Band& detail = r.Detail();
    // Left and width repeat those of the headings above (1 and 28, 30 and 20, 52 and 90, 145 and
    // 38), so a column has to be moved in both places. The field names must match columns of the
    // statement query.
    Field(detail, QStringLiteral("dbtInvNo"), QStringLiteral("InvNo"), 1, 28);
    Field(detail, QStringLiteral("dbtTransactionDate"), QStringLiteral("TransactionDate"), 30, 20).displayFormat = QStringLiteral("yyyy/mm/dd");
    Field(detail, QStringLiteral("dbtFullDescription"), QStringLiteral("FullDescription"), 52, 90);
    auto& amount = Field(detail, QStringLiteral("dbtTotalDue"), QStringLiteral("TotalDue"), 145, 38);
    amount.displayFormat = QStringLiteral("#,##0.00");
    amount.alignment = Qt::AlignRight | Qt::AlignTop;
    // The summary: totals bar, ageing boxes, messages and banking details.
    report::Band& summary = r.Summary();
    summary.stretch = true;
    lblTotal = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotal"));
    lblTotal->caption = QStringLiteral("Total($)");
    lblTotal->SetBounds(100, 1, 40, 4);
    lblTotal->font = {QStringLiteral("Arial"), 8, true};
    lblTotal->alignment = Qt::AlignRight | Qt::AlignTop;
    // Shares its left edge, width, format and alignment with dbtTotalDue in the detail band, so
    // the total stands directly under the amounts.
    auto& total = ppRegionSummaryTotalsBar->Add<report::Calc>(QStringLiteral("dbcTotalDue"));
    total.fieldName = QStringLiteral("TotalDue");
    total.displayFormat = QStringLiteral("#,##0.00");
    total.SetBounds(145, 1, 38, 4);
    total.font = {QStringLiteral("Arial"), 8, true};
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    // 184.6 mm over 8 boxes gives 23.075 mm each. A box is drawn 1 mm narrower and shifted by 0.5,
    // which leaves a 1 mm gap: the last one runs from 162.025 to 184.1.
    const double boxWidth = 184.6 / AgeingBoxCount;
    for (int i = 0; i < AgeingBoxCount; ++i) {
        const double left = i * boxWidth;
        auto& box = summary.Add<report::Shape>(QStringLiteral("shpAgeing%1").arg(i));
        box.SetBounds(left + 0.5, 8, boxWidth - 1, 10);
        box.brushColor = Qt::white;
        // Kept so that SetLightBackground can recolour the box; the white brush holds until then.
        AgeingBoxes[size_t(i)] = &box;
        auto& caption = Text(summary, QStringLiteral("lblAgeing%1").arg(i), BoxCaptions[size_t(i)], left + 1, 9, boxWidth - 2);
        caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
        auto& value = Text(summary, QStringLiteral("lblAgeingAmount%1").arg(i), QStringLiteral("0.00"), left + 1, 13.5, boxWidth - 2);
        value.alignment = Qt::AlignHCenter | Qt::AlignTop;
        if (i == AgeingBoxCount - 1)
            caption.font.bold = value.font.bold = true;
        AgeingAmounts[size_t(i)] = &value;
    }
    ppRegionMemoExtraMessage = &summary.Add<report::Region>(QStringLiteral("ppRegionMemoExtraMessage"));
    ppRegionMemoExtraMessage->SetBounds(0, 20, 184.6, 8);
    ppMemoExtraMSG = &ppRegionMemoExtraMessage->Add<report::Memo>(QStringLiteral("ppMemoExtraMSG"));
    // Positions inside this region count from the top of the band, not of the region: the region
    // starts at 20 and its memo at 21. The deposit slip below follows the same rule.
    ppMemoExtraMSG->SetBounds(1, 21, 182.6, 6);
    ppMemoExtraMSG->stretch = true;
    ppMemoExtraMSG->font = {QStringLiteral("Arial"), 8, false};
    // Holds the address of each member pointer, so that the loop can create the memo and store it
    // in its member in one go.
    const struct {
        report::Memo** Memo;
        const char* Name;
        double Top;
    } memos[] = {{&ppMemoStatementMsg, "ppMemoStatementMsg", 30}, {&ppMemoBank, "ppMemoBank", 40}, {&ppMemoBank2, "ppMemoBank2", 45}};
    for (const auto& m : memos) {
        *m.Memo = &summary.Add<report::Memo>(QString::fromLatin1(m.Name));
        (*m.Memo)->SetBounds(0, m.Top, 184.6, 4);
        (*m.Memo)->stretch = true;
        (*m.Memo)->font = {QStringLiteral("Arial"), 8, false};
    }
    // A cut line, then the slip in its frame.
    ppRegionDepositSlip = &summary.Add<report::Region>(QStringLiteral("ppRegionDepositSlip"));
    ppRegionDepositSlip->SetBounds(0, DepositSlipTop, 184.6, DepositSlipHeight);
    auto& cut = ppRegionDepositSlip->Add<report::Line>(QStringLiteral("lnDepositSlipCut"));
    // As tall as the slip, so that the slip never parts from its cut line at a page break.
    cut.SetBounds(0, DepositSlipTop, 184.6, DepositSlipHeight);
    cut.penWidthMm = 0.2;
    auto& frame = ppRegionDepositSlip->Add<report::Shape>(QStringLiteral("shpDepositSlip"));
    // Starts 3 mm below the cut line and is 3 mm shorter than the region, so both end at the same
    // height.
    frame.SetBounds(0, DepositSlipTop + 3, 184.6, DepositSlipHeight - 3);
    auto& heading = ppRegionDepositSlip->Add<report::Label>(QStringLiteral("lblDepositSlip"));
    heading.caption = QStringLiteral("Bank Deposit Slip");
    heading.SetBounds(3, DepositSlipTop + 5, 110, 5);
    heading.font = {QStringLiteral("Arial"), 10, true};
    imgDepositSlipBankLogo = &ppRegionDepositSlip->Add<report::Image>(QStringLiteral("imgDepositSlipBankLogo"));
    imgDepositSlipBankLogo->SetBounds(118, DepositSlipTop + 5, 64, 12);
    imgDepositSlipBankLogo->hAlign = report::ImageAlign::Far;
    imgDepositSlipBankLogo->keepAspect = true;
    imgDepositSlipBankLogo->stretch = true;
    for (int i = 0; i < DepositSlipFieldCount; ++i) {
        // Rows are 4.5 mm apart: the first lies at 51 + 12 = 63 and the seventh at 90, ending at
        // 94, just inside the frame's lower edge at 95. Another field would need a taller slip.
        const double top = DepositSlipTop + 12 + i * 4.5;
        auto& caption = ppRegionDepositSlip->Add<report::Label>(QStringLiteral("lblDepositSlipCaption%1").arg(i));
        caption.caption = DepositSlipCaptionTexts[size_t(i)];
        caption.SetBounds(3, top, 30, 4);
        caption.font = {QStringLiteral("Arial"), 8, true};
        auto& value = ppRegionDepositSlip->Add<report::Label>(QStringLiteral("lblDepositSlipValue%1").arg(i));
        // Left without a caption here: ApplyCompanyDetails fills the values, and PrepareReport
        // fills the amount.
        value.SetBounds(34, top, 80, 4);
        value.font = {QStringLiteral("Arial"), 8, false};
        DepositSlipCaptions[size_t(i)] = &caption;
        DepositSlipValues[size_t(i)] = &value;
    }
    ppMemoDepositSlipInfo = &ppRegionDepositSlip->Add<report::Memo>(QStringLiteral("ppMemoDepositSlipInfo"));
    // Fixed in the frame beside the fields (a memo that grew would push them down).
    ppMemoDepositSlipInfo->SetBounds(118, DepositSlipTop + 19, 64, DepositSlipHeight - 21);
    ppMemoDepositSlipInfo->font = {QStringLiteral("Arial"), 8, false};
    summary.height = SummaryHeight + DepositSlipHeight;
    lblDate->OnPrint = [this](report::ReportObject& o) { lblDatePrint(o); };

    // Defaults for a new statement, which callers may override before printing. Virtual calls made
    // while this constructor runs reach this class's versions, not those of TrptStatement.
    SetDateCaption(QStringLiteral("Statement Date"));
    SetOption(TOrvoStatementOption::soPrintCurrent);
    SetReportTitle(StatementTitle);
    SetPrintIfZeroBalance(true);
}

TrptStatement_Base::~TrptStatement_Base() = default;

// Statement() casts the data interface to TOrvoStatement without a check, so an override must
// still supply a TOrvoStatement or a class derived from it.
TrptBasicDef TrptStatement_Base::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoStatement>()); }};
}

void TrptStatement_Base::SetStatementMsg(const QString& Value)
{
    // The text is stored as separate lines, so GetStatementMsg returns a list and not the string
    // passed in.
    ppMemoStatementMsg->lines = MemoLines(Value);
}

void TrptStatement_Base::LoadData()
{
    // Set before the base class loads, so that the load works on the customer now chosen.
    Statement().SetCustomerID(GetCustomerID());
    // The pipelines are made on the first load and kept for later ones, which relies on the
    // statement object keeping the same two datasets. Only the statement pipeline drives the
    // report; PrepareReport reads the balances straight from their dataset.
    if (!ppDBPipelineStatement) {
        ppDBPipelineStatement = std::make_unique<report::DataSetPipeline>(*Statement().StatementQuery(), QStringLiteral("ppDBPipelineStatement"));
        ppDBPipelineBalances = std::make_unique<report::DataSetPipeline>(*Statement().BalanceDataset(), QStringLiteral("ppDBPipelineBalances"));
        Report().SetPipeline(ppDBPipelineStatement.get());
    }
    TrptCustomer::LoadData();
}

void TrptStatement_Base::ApplyCompanyDetails()
{
    SetStatementMsg(Company().GetStatementMsg());
    const QString extra = Company().GetAdditionalStatementAndInvoiceMessage();
    ppMemoExtraMSG->lines = MemoLines(extra);
    // Hides the whole region, not just its memo, so an empty message leaves no coloured bar
    // behind.
    ppRegionMemoExtraMessage->visible = !extra.isEmpty();
    TrptCustomer::ApplyCompanyDetails();
    IOrvoCompany& c = Company();
    ppMemoBank->lines = {fn::FormatBankingDetails(c.GetBankName(), c.GetBankBranchName(), c.GetBankBranchNo(), c.GetBankAccName(),
                                                  c.GetBankAccNo())};
    ppMemoBank2->lines = {fn::FormatBankingDetails2(AcctNo)};
    // The order must follow TDepositSlipField, since the loop assigns by index. The customer's
    // account number serves as the payment reference. The last entry is blank because
    // PrepareReport supplies the amount; running this method again clears it.
    const QString slip[DepositSlipFieldCount] = {c.GetBankName(),   c.GetBankBranchName(), c.GetBankBranchNo(), c.GetBankAccName(),
                                                 c.GetBankAccNo(), AcctNo,                QString()};
    for (int i = 0; i < DepositSlipFieldCount; ++i)
        DepositSlipValues[size_t(i)]->caption = slip[i];
    ppMemoDepositSlipInfo->lines = MemoLines(c.GetBankDespositSlipInfo());
    // Loaded by name when the slip prints.
    imgDepositSlipBankLogo->resourceName = c.GetBankLogoName();
    // Drops a picture held from before, so that a new logo name is not printed with the old image.
    imgDepositSlipBankLogo->image = QImage();
}

void TrptStatement_Base::UpdateCountryCaptions()
{
    TrptCustomer::UpdateCountryCaptions();
    // Replaces the "$" set by the constructor: with the currency "ZAR" the captions become
    // "Total(ZAR)" and "Amount Due (ZAR):".
    lblTotal->caption = QStringLiteral("Total(%1)").arg(GetCurrency());
    DepositSlipCaptions[dsAmount]->caption = QStringLiteral("Amount Due (%1):").arg(GetCurrency());
}

void TrptStatement_Base::PrepareReport()
{
    // Set afresh for each run, since the footer note below is built from the title: a from-date of
    // 1 November 2026 gives "Statement Of Account from 2026/11/01". The option soPrintFrom
    // requires a non-null GetPrintFrom(), which is dereferenced here.
    SetReportTitle(StatementTitle);
    if (GetOption() == TOrvoStatementOption::soPrintFrom)
        SetFooterNote(GetReportTitle() + QStringLiteral(" from ") + rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), GetPrintFrom()->GetDateTime()));
    // The base step comes first; the balances are read only afterwards, from the row their dataset
    // then stands on.
    TrptCustomer::PrepareReport();
    db::DataSet& balances = *Statement().BalanceDataset();
    for (int i = 0; i < AgeingBoxCount; ++i)
        AgeingAmounts[size_t(i)]->caption =
            rtl::FormatCurr(QStringLiteral("#,##0.00"), balances.FieldByName(BalanceFields[size_t(i)]).AsCurrency());
    // The slip asks for what is due now; without it the summary ends after the banking details.
    DepositSlipValues[dsAmount]->caption = AgeingAmounts[AgeingBoxCount - 1]->caption;
    // Visibility and band height change together: 50 + 44 = 94 mm with the slip, 50 without.
    // Hiding the slip alone would leave its space empty at the end of the statement.
    ppRegionDepositSlip->visible = !FExcludeBankDepositSlip;
    Report().Summary().height = SummaryHeight + (ppRegionDepositSlip->visible ? DepositSlipHeight : 0);
}

// Runs while the label prints and takes the date from the row the dataset stands on at that
// moment. With a closed or empty dataset the date stays as it was.
void TrptStatement_Base::lblDatePrint(report::ReportObject&)
{
    db::DataSet& rows = *Statement().StatementQuery();
    if (rows.Active() && !rows.IsEmpty())
        SetDate(rows.FieldByName(QStringLiteral("StatementDate")).AsDateTime());
}

QString TrptStatement_Base::GetDeliveryDescription() const
{
    QString s = fn::TrimAddCR(TrptCustomer::GetDeliveryDescription());
    switch (GetOption()) {
    case TOrvoStatementOption::soPrintFrom: return s + QStringLiteral("Transactions From ") + rtl::DateToStr(GetPrintFrom()->GetDateTime());
    case TOrvoStatementOption::soPrintCurrent: return s + QStringLiteral("Current Transactions only");
    // Leaves the switch for the return below. Having no default lets a compiler that warns about
    // unhandled enum values point here when an option is added.
    case TOrvoStatementOption::soPrintAll: break;
    }
    return s + QStringLiteral("All Transactions");
}

void TrptStatement_Base::SetLightBackground(const QColor& Value)
{
    TrptCustomer::SetLightBackground(Value);
    SetColour(Value, {AgeingBoxes.begin(), AgeingBoxes.end()});
}

void TrptStatement_Base::SetDarkBackground(const QColor& Value)
{
    TrptCustomer::SetDarkBackground(Value);
    // The extra message takes the dark background as its fill and, in SetTitleFontColour, the
    // title's font colour, so the two setters together keep it readable.
    SetColour(Value, {ppRegionMemoExtraMessage});
}

void TrptStatement_Base::SetTitleFontColour(const QColor& Value)
{
    TrptCustomer::SetTitleFontColour(Value);
    SetRegionFontColour(*ppRegionMemoExtraMessage, Value);
}

// Collects header, detail and footer as separate lists and hands them to the file writer at the
// end. One formatter serves all the columned lines: pieces are added by position and GetLine
// yields the line, so the code relies on it starting empty again afterwards.
void TrptStatement_Base::printToTXT()
{
    TLineFormatter line;
    QStringList header;
    AddTextHeader(header, true);
    AddTextOfficeAddress(header, true);
    header << QString();
    line.Add(GetReportTitle(), 81, TAlignment::taCenter);
    header << line.GetLine() << QString() << QString();
    AddTextAddress(header, true);
    header << QString();
    // Padding to 16 characters matches the length of "Statement Date: " on the next line, so the
    // number and the date start in the same column.
    header << QStringLiteral("Account No: ").leftJustified(16, u' ') + AcctNo;
    // The date here is the server's current day, written like "Wednesday, December 16 2026",
    // whereas the printed page takes StatementDate from the rows.
    header << QStringLiteral("Statement Date: ") +
                  rtl::FormatDateTime(QStringLiteral("dddd', 'mmmm' 'dd' 'yyyy"), TOrvoDefaults::ServerDateTime());
    header << QString();
    // The text has no line for the 150 and 180+ day buckets, and its total is
    // that of the five lines it prints, so that they add up.
    db::DataSet& balances = *Statement().BalanceDataset();
    const auto balance = [&](const QString& Name) { return balances.FieldByName(Name).AsCurrency(); };
    const rtl::Currency b120 = balance(QStringLiteral("Bal_120")), b90 = balance(QStringLiteral("Bal_90")),
                        b60 = balance(QStringLiteral("Bal_60")), b30 = balance(QStringLiteral("Bal_30")),
                        current = balance(QStringLiteral("Bal_Current"));
    const struct {
        const char* Label;
        rtl::Currency Amount;
    } ageing[] = {{"120 days:", b120}, {"90 days:", b90}, {"60 days:", b60}, {"30 days:", b30}, {"Current:", current},
                  {"Total Now Due:", b120 + b90 + b60 + b30 + current}};
    for (const auto& a : ageing) {
        line.Add(QString::fromLatin1(a.Label), 15, TAlignment::taLeftJustify);
        line.Add(TextAmount(a.Amount), 27, TAlignment::taRightJustify);
        header << line.GetLine();
    }
    const QString rule(TextWidth, u'-');
    line.Add(QStringLiteral("Date"), 4, TAlignment::taLeftJustify);
    line.Add(QStringLiteral("Description"), 24, TAlignment::taRightJustify);
    line.Add(QStringLiteral("Amount"), 35, TAlignment::taRightJustify);
    line.Add(QStringLiteral("VAT"), 48, TAlignment::taRightJustify);
    line.Add(QStringLiteral("Total Due"), 79, TAlignment::taRightJustify);
    header << QString() << rule << line.GetLine() << rule;

    QStringList detail;
    db::DataSet& rows = *Statement().StatementQuery();
    // Looked up once before the loop; the references give the values of whichever row is current.
    db::Field& type = rows.FieldByName(QStringLiteral("TransactionType"));
    db::Field& totalDue = rows.FieldByName(QStringLiteral("TotalDue"));
    rtl::Currency sum;
    bool first = true;
    int lastType = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int t = type.AsInteger();
        // A heading is written whenever the type differs from the row before, so rows must arrive
        // grouped by type or headings repeat: types 1, 1, 2 give two headings. The first flag
        // makes the opening row get one even if its type is 0, the start value of lastType.
        if (first || t != lastType) {
            detail << QString()
                   << (t == 1   ? QStringLiteral("Current Transactions")
                       : t == 2 ? QStringLiteral("Pending Transactions")
                                : QStringLiteral("Archived Transactions"))
                   << QString();
            first = false;
            lastType = t;
        }
        // A transaction takes two lines, the text and then the amounts. A row described as "Rent"
        // with the reference INV/10 reads "2026/11/30  Rent, INV/10"; without a reference the
        // comma is left out too.
        QString description = rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), rows.FieldByName(QStringLiteral("TransactionDate")).AsDateTime()) +
                              QStringLiteral("  ") + rows.FieldByName(QStringLiteral("FullDescription")).AsString().trimmed();
        const QString reference = rows.FieldByName(QStringLiteral("InvNo")).AsString().trimmed();
        if (!reference.isEmpty())
            description += QStringLiteral(", ") + reference;
        detail << description;
        const QString amount = TextAmount(totalDue.AsCurrency());
        // Adds the Currency value itself, not the formatted text, so the footer's total does not
        // depend on how amounts are displayed.
        sum += totalDue.AsCurrency();
        line.Add(amount, 35, TAlignment::taRightJustify);
        line.Add(amount, 79, TAlignment::taRightJustify);
        detail << line.GetLine();
    }
    // The loop leaves the dataset past its last row; going back gives later readers of the current
    // row, such as lblDatePrint, a row to read.
    rows.First();

    QStringList footer{rule};
    line.Add(TextAmount(sum), 35, TAlignment::taRightJustify);
    line.Add(QStringLiteral("0.00"), 48, TAlignment::taRightJustify);
    line.Add(TextAmount(sum), 79, TAlignment::taRightJustify);
    footer << line.GetLine() << QString(TextWidth, u'=') << QString();
    // The memo's lines are joined again only for WrapText to split them at the same places, so the
    // message keeps its own line breaks and gains new ones where a line exceeds 80 characters.
    footer << WrapText(ppMemoStatementMsg->lines.join(QStringLiteral("\r\n")), 80);
    footer << QString() << QStringLiteral("* end OF FILE *");

    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.SetHeader(header);
    file.SetDetail(detail);
    file.SetFooter(footer);
    // Comes last, after the name and the three parts have been set; FileName must hold the target
    // by the time this method is called.
    file.Execute();
}

// ---- the concrete statement

TrptStatement::TrptStatement(QWidget* AOwner) : TrptStatement_Base(AOwner) { setObjectName(QStringLiteral("rptStatement")); }

TrptBasicDef TrptStatement::GetDefinition() const { return TrptStatement_Base::GetDefinition(); }
