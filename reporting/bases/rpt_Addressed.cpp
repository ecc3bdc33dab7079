/*
 * Builds the letterhead of a report written to an addressee and keeps its captions in step with
 * the values behind them. The constructor creates the labels with sample or empty text; the
 * setters then store a value and rewrite the label that shows it, at once. Company and office
 * details arrive later, in PrepareReport, after the base has done its own preparation.
 * ApplyPrinterSetup likewise lets the base go first, then puts back the paper the layout was made
 * for.
 */
#include "rpt_Addressed.h"
#include "un_ReportLook.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/Format.h"
#include <QRegularExpression>


TrptAddressed::TrptAddressed(QWidget* AOwner) : TrptExternal(AOwner)
{
    setObjectName(QStringLiteral("rptAddressed"));
    report::Band& title = Report().Title();
    title.height = 65.617;
    title.stretch = true;
    // The letterhead sits below the logo and the report-type bar: the
    // addressee down the left half, the company right-aligned on the right.
    double y[2] = {27, 27};
    // Right doubles as the index into y, so each column keeps its own next free position and the
    // order of the calls is the order down the page. The first right-hand label lands at 27, the
    // second at 31; inserting one pushes down those created after it.
    const auto label = [&](const char* Name, bool Bold, bool Right) {
        auto& l = title.Add<report::Label>(QString::fromLatin1(Name));
        l.font = {rptlook::BrandFont(), 8, Bold};
        l.alignment = (Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        // A line's full height, so that the tails of g, p and y are not cut.
        l.SetBounds(Right ? 95 : 0, y[Right], Right ? 89.6 : 95, 4);
        y[Right] += 4;
        return &l;
    };
    const auto left = [&](const char* Name, bool Bold) { return label(Name, Bold, false); };
    const auto right = [&](const char* Name, bool Bold) { return label(Name, Bold, true); };
    lblAccountNo = left("lblAccountNo", true);
    lblAccountNo->caption = QStringLiteral("Account No: 99999");
    lblDate = left("lblDate", true);
    ppLabelContactPerson = left("ppLabelContactPerson", false);
    // A servicer's name and address can outrun the half page: the line wraps
    // and what follows moves down.
    ppLabelContactPerson->wordWrap = true;
    ppLabelContactPerson->stretch = true;
    lblAccountName = left("lblAccountName", true);
    ppLabelCustVATno = left("ppLabelCustVATno", false);
    rbmCustAddr = &title.Add<report::Memo>(QStringLiteral("rbmCustAddr"));
    rbmCustAddr->font = {rptlook::BrandFont(), 8, false};
    rbmCustAddr->stretch = true;
    // Placed by hand because the helper makes only labels. Five left labels precede it, so it sits
    // at 27 + 5 * 4 = 47, and the step below puts the customer reference at 51.
    rbmCustAddr->SetBounds(0, y[0], 95, 3.5);
    y[0] += 4;
    ppLabelCustomerRef = left("ppLabelCustomerRef", true);
    ppLabelComputerGeneratedCopy = right("ppLabelComputerGeneratedCopy", false);
    ppLabelComputerGeneratedCopy->caption = QStringLiteral("Computer Generated Copy ");
    ppLabelCompanyName = right("ppLabelCompanyName", true);
    ppLabelCompanyRegNo = right("ppLabelCompanyRegNo", false);
    ppLabelCompanyVARregNo = right("ppLabelCompanyVARregNo", false);
    ppLabelCompanyAddress = right("ppLabelCompanyAddress", false);
    ppLabelOfficeTelNo = right("ppLabelOfficeTelNo", false);
    ppLabelCompanyWebsiteURL = right("ppLabelCompanyWebsiteURL", true);
    lblClassName = &ppRegionReportTitle->Add<report::Label>(QStringLiteral("lblClassName"));
    lblClassName->visible = false;
    lblClassName->caption = OrvoClassName(typeid(*this));
    Report().PageHeader().height = 9.26;
    // Rests the headings on the bottom edge of the header band: a region 5 high would start at
    // 4.26. The position is worked out once, so a later change of either height needs it set
    // again.
    ppRegionColumnHeadings->top = 9.26 - ppRegionColumnHeadings->height;
    Report().PageFooter().height = 24.606;
    Report().Summary().stretch = true;
    // Gives the label its text from the initial date and caption; SetDate returns early for an
    // equal date and would not do it.
    UpdateDateLabel();
}

void TrptAddressed::SetDate(rtl::TDateTime Value)
{
    if (double(Value) == double(FDate))
        return;
    FDate = Value;
    UpdateDateLabel();
}

void TrptAddressed::SetDateCaption(const QString& Value)
{
    FDateCaption = Value;
    UpdateDateLabel();
}

void TrptAddressed::UpdateDateLabel()
{
    // Both values go in with one arg call, so a caption that itself contains %2 is not filled in a
    // second time.
    lblDate->caption = QStringLiteral("%1: %2").arg(FDateCaption, rtl::FormatDateTime(DateMask, FDate));
}

void TrptAddressed::SetAccountName(const QString& Value)
{
    FAccountName = Value;
    lblAccountName->caption = Value;
}

void TrptAddressed::SetContactPersonName(const QString& Value)
{
    if (Value == FContactPersonName)
        return;
    FContactPersonName = Value;
    UpdateContactLine();
}

void TrptAddressed::SetContactPersonEmail(const QString& Value)
{
    if (Value == FContactPersonEmail)
        return;
    FContactPersonEmail = Value;
    UpdateContactLine();
}

void TrptAddressed::SetContactPersonJobTitle(const QString& Value)
{
    if (Value == FContactPersonJobTitle)
        return;
    FContactPersonJobTitle = Value;
    UpdateContactLine();
}

void TrptAddressed::UpdateContactLine()
{
    // Absent parts take their separators with them: "Director: NAME (EMAIL)" in full, "Director
    // (EMAIL)" without a name, "(EMAIL)" alone, and an empty caption when all three are empty.
    QString s = FContactPersonJobTitle;
    if (!FContactPersonName.isEmpty()) {
        if (!s.isEmpty())
            s += QStringLiteral(": ");
        s += FContactPersonName;
    }
    if (!FContactPersonEmail.isEmpty()) {
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        s += QLatin1Char('(') + FContactPersonEmail + QLatin1Char(')');
    }
    ppLabelContactPerson->caption = s;
}

// The account name is added even when empty, while blank address lines are dropped. The address is
// read from the memo, so that must be filled first.
void TrptAddressed::AddTextAddress(QStringList& List, bool Append)
{
    if (!Append)
        List.clear();
    List << FAccountName;
    for (const QString& l : rbmCustAddr->lines)
        if (!l.isEmpty())
            List << l;
}

void TrptAddressed::InitDate() { SetDate(TOrvoDefaults::ServerDateTime()); }

void TrptAddressed::PrepareReport()
{
    // Replaces a date set earlier through SetDate with the one InitDate supplies.
    InitDate();
    TrptExternal::PrepareReport();
    ppLabelCompanyName->caption = Company().GetDisplayAs();
    // The address as it reads, its lines joined by commas: the list form of
    // comma text would print a line that holds a comma in double quotes.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The pattern tries \r\n before \r and \n, so a two-character line break splits once and
    // leaves no empty part between two lines.
    ppLabelCompanyAddress->caption = fn::CommaCatenate(Company().GetPostalAddress().split(lineBreak));
    QString tel;
    if (!Office().GetTelNo().isEmpty())
        tel = QStringLiteral("Tel: ") + Office().GetTelNo();
    if (!Office().GetFaxNo().isEmpty()) {
        if (!tel.isEmpty())
            tel += QStringLiteral("  ");
        tel += QStringLiteral("Fax: ") + Office().GetFaxNo();
    }
    ppLabelOfficeTelNo->caption = tel;
    ppLabelCompanyWebsiteURL->caption = Company().GetWebsiteURL();
    ppLabelCompanyRegNo->caption = QStringLiteral("Reg No. %1").arg(Company().GetCompanyRegNo());
    ppLabelCompanyVARregNo->caption = QStringLiteral("VAT No. %1").arg(Company().GetVatRegNo());
}

void TrptAddressed::ApplyPrinterSetup()
{
    TrptExternal::ApplyPrinterSetup();
    // Must follow the base call and precede the measuring below, which takes its size from the
    // page's current paper.
    Report().page.paperName = SavedPaperName();
    const QSizeF sheet = Report().page.SheetSizeMm();
    // QPageSize describes a sheet upright, so the shorter side goes in as the width: 297 x 210
    // becomes 210 x 297.
    PrinterSetup().Paper = QPageSize(QSizeF(qMin(sheet.width(), sheet.height()), qMax(sheet.width(), sheet.height())),
                                     QPageSize::Millimeter, SavedPaperName());
}
