/*
 * Gives the usage reports their shared parts: the period line and self-shrinking title in the
 * title band, and helpers that descendants call while laying out their columns, fields and sums.
 * Column then gives their callbacks the current row's values at print time. The loaded account
 * code is kept in FAccountCode between calls.
 */
#include "rpt_UsageDocument.h"
#include "reporting/bases/un_ReportLook.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Paint.h"
#include "platform/rtl/Format.h"

TrptUsageDocument::TrptUsageDocument(QWidget* AOwner) : TrptCustomerOrCustGroup(AOwner)
{
    report::Band& title = Report().Title();
    lblInvoicePeriod = &title.Add<report::Label>(QStringLiteral("lblInvoicePeriod"));
    lblInvoicePeriod->caption = QStringLiteral("Invoice Period:");
    lblInvoicePeriod->font = {QStringLiteral("Arial"), 8, true};
    lblInvoicePeriod->SetBounds(0, 14, 25, 4);
    lblDateRange = &title.Add<report::Label>(QStringLiteral("lblDateRange"));
    lblDateRange->font = {QStringLiteral("Arial"), 8, true};
    lblDateRange->SetBounds(25, 14, 105, 4);
    // A long title prints smaller rather than cut at its box.
    const double titleSize = rblReportType->font.sizePt;
    // Each print starts again from the size captured at construction, or a title once shrunk would
    // stay small. It then drops a point at a time until the text fits, so 12 may become 11 or 10.
    // At 8 it stops, even if the text is still too wide.
    rblReportType->OnPrint = [titleSize](report::ReportObject& Object) {
        auto& title = static_cast<report::Label&>(Object);
        title.font.sizePt = titleSize;
        const QString text = title.Text();
        while (title.font.sizePt > 8 &&
               report::MeasureMetrics(title.font).horizontalAdvance(text) * report::MmPerMeasurePx > title.width)
            title.font.sizePt -= 1;
    };
}

// A date range reads like "2026/11/01 - 2026/11/30" and needs both From and To to be set. Other
// options show the account code's description and don't touch the dates.
QString TrptUsageDocument::PeriodText(TOrvoGenerationOption Option, int AccountID, const INullDateTimePtr& From,
                                      const INullDateTimePtr& To)
{
    if (Option == TOrvoGenerationOption::goDateRange)
        return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), From->GetDateTime()) + QStringLiteral(" - ") +
               rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), To->GetDateTime());
    // Loads only when the id differs from the one held, so repeated calls for one account don't
    // load again.
    if (!FAccountCode || FAccountCode->GetID() != AccountID) {
        auto code = rptlook::NewObject<IOrvoAccountCode>();
        code->Load(AccountID);
        FAccountCode = code;
    }
    return FAccountCode->GetDescription();
}

void TrptUsageDocument::ShowPeriod(TOrvoGenerationOption Option, int AccountID, const INullDateTimePtr& From,
                                   const INullDateTimePtr& To)
{
    const QString period = PeriodText(Option, AccountID, From, To);
    // The caption is left untouched when the period hasn't changed.
    if (period != lblDateRange->caption)
        lblDateRange->caption = period;
}

report::Label& TrptUsageDocument::AddHeading(const QString& Caption, double Left, double Width, bool Right)
{
    // The number of children already in the region makes the name unique, even for headings with
    // the same caption such as "%".
    auto& l = ppRegionColumnHeadings->Add<report::Label>(QStringLiteral("lblHeading%1").arg(ppRegionColumnHeadings->Children().size()));
    l.caption = Caption;
    l.font = {QStringLiteral("Arial"), 8, true};
    l.wordWrap = true;
    l.alignment = (Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
    // Leaves half a millimetre free above and below within the region.
    l.SetBounds(Left, ppRegionColumnHeadings->top + 0.5, Width, ppRegionColumnHeadings->height - 1);
    return l;
}

report::DataText& TrptUsageDocument::AddField(report::Band& Band, const QString& Field, const QString& Format, double Left,
                                              double Width, bool Right)
{
    // The object count in the name lets one field appear twice in a band.
    auto& t = Band.Add<report::DataText>(QStringLiteral("dbt") + Field + QString::number(Band.Objects().size()));
    t.fieldName = Field;
    t.displayFormat = Format;
    t.font = {QStringLiteral("Arial"), 8, false};
    t.alignment = (Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    t.SetBounds(Left, 0, Width, 4);
    return t;
}

namespace {

// Common setup for both AddSum versions, which differ only in how a band and a region count their
// contents for the name.
report::Calc& SumOf(report::Calc& c, const QString& Field, const QString& Format, double Left, double Width, report::Group* Reset)
{
    c.fieldName = Field;
    c.displayFormat = Format;
    c.resetGroup = Reset;
    c.font = {QStringLiteral("Arial"), 8, true};
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.SetBounds(Left, 0.5, Width, 4);
    return c;
}

} // namespace

report::Calc& TrptUsageDocument::AddSum(report::Band& Band, const QString& Field, const QString& Format, double Left, double Width,
                                        report::Group* Reset)
{
    return SumOf(Band.Add<report::Calc>(QStringLiteral("clcSum") + Field + QString::number(Band.Objects().size())), Field, Format,
                 Left, Width, Reset);
}

report::Calc& TrptUsageDocument::AddSum(report::Region& Region, const QString& Field, const QString& Format, double Left,
                                        double Width, report::Group* Reset)
{
    return SumOf(Region.Add<report::Calc>(QStringLiteral("clcSum") + Field + QString::number(Region.Children().size())),
                 Field, Format, Left, Width, Reset);
}

// Looked up by name at each call; the value is that of the row the dataset stands on.
db::Field& TrptUsageDocument::Column(const QString& Name) { return DataInterface().ViewDataset()->FieldByName(Name); }

void TrptUsageDocument::DropAccountGroup()
{
    // Without a break object no value can start a new group, and the hidden bands keep it off the
    // page. The group object itself stays in place.
    grpAcctName->breakObject = nullptr;
    grpAcctName->Header().visible = false;
    grpAcctName->Footer().visible = false;
}
