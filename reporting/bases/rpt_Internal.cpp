/*
 * Lays out the shared title and footer bands of in-house reports and keeps one text as report
 * title, footer note and output file name. The constructor fills the bands and seeds the footer
 * note; from then on GetReportTitle reads the note first and the subtitle only when the note is
 * empty. PrepareReport builds the file name from that title before the base class prepares the
 * report.
 */
#include "rpt_Internal.h"
#include "core/system/un_Paths.h"

TrptInternal::TrptInternal(QWidget* AOwner) : TrptBasic(AOwner)
{
    setObjectName(QStringLiteral("rptInternal"));
    report::Report& r = Report();
    r.Title().height = 14.552;
    rptExceptionsLabel2 = &r.Title().Add<report::Label>(QStringLiteral("rptExceptionsLabel2"));
    rptExceptionsLabel2->caption = QStringLiteral("Vosk Telecom");
    rptExceptionsLabel2->font = {QStringLiteral("Arial"), 14, true};
    rptExceptionsLabel2->alignment = Qt::AlignHCenter | Qt::AlignTop;
    rptExceptionsLabel2->SetBounds(0, 0, 184.6, 6.35);
    lblSubTitle = &r.Title().Add<report::Label>(QStringLiteral("lblSubTitle"));
    lblSubTitle->caption = QStringLiteral("the subtitle of the report goes here");
    lblSubTitle->font = {QStringLiteral("Arial"), 9, true};
    lblSubTitle->font.italic = true;
    lblSubTitle->alignment = Qt::AlignHCenter | Qt::AlignTop;
    lblSubTitle->SetBounds(0, 7.938, 184.6, 4.233);
    r.PageHeader().height = 3.44;
    report::Band& footer = r.PageFooter();
    footer.height = 3.704;
    rptExceptionsLine4 = &footer.Add<report::Line>(QStringLiteral("rptExceptionsLine4"));
    rptExceptionsLine4->SetBounds(0, 0, 184.6, 0.5);
    ppSystemVariablePrintTimestamp = &footer.Add<report::SystemVariable>(QStringLiteral("ppSystemVariablePrintTimestamp"));
    ppSystemVariablePrintTimestamp->variable = report::SystemVariableKind::PrintDateTime;
    ppSystemVariablePrintTimestamp->displayFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");
    ppSystemVariablePrintTimestamp->font = {QStringLiteral("Arial"), 9, false};
    ppSystemVariablePrintTimestamp->font.italic = true;
    ppSystemVariablePrintTimestamp->SetBounds(0, 0.3, 35, 3.4);
    // The footer note starts after the time stamp.
    lblReportFooterNote->left = 36;
    // The note ends at 36 + 130.952 = 166.952, inside the 184.6 width of the line above it.
    lblReportFooterNote->width = 130.952;
    // Inside the constructor this call resolves to this class's GetReportTitle, which reads
    // lblSubTitle, so the label must exist by now.
    SetFooterNote(GetReportTitle());
}

void TrptInternal::SetSubTitle(const QString& Value)
{
    if (lblSubTitle->caption != Value)
        lblSubTitle->caption = Value;
}

// A non-empty footer note wins over the subtitle, so SetSubTitle changes the title only while the
// note is empty.
QString TrptInternal::GetReportTitle() const
{
    const QString note = GetFooterNote();
    return note.isEmpty() ? lblSubTitle->caption : note;
}

void TrptInternal::SetReportTitle(const QString& Value)
{
    TrptBasic::SetReportTitle(Value);
    if (GetFooterNote() != Value)
        SetFooterNote(Value);
}

void TrptInternal::PrepareReport()
{
    // The name is set ahead of the base call, so preparation already finds it in FileName.
    FileName = TOrvoPaths::UserTempFolder() + QLatin1Char('/') + GetReportTitle() + GetTimeStamp() + QStringLiteral(".txt");
    TrptBasic::PrepareReport();
}
