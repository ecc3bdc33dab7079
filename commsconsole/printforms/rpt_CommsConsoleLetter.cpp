/*
 * Lays out one contact's letter below the customer letterhead of the base report: a "To" line
 * filled from the query's row, then the composed text. The contact ID has to be set before
 * loading, since LoadData passes it to the data module, which binds it and runs the base load. The
 * RTF goes to the report object and is also kept for the delivery description.
 */
#include "rpt_CommsConsoleLetter.h"
#include "core/data/un_ParamNames.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Objects.h"

TdmCommsConsoleReport::TdmCommsConsoleReport()
{
    qryCommsConsoleContact = AddQuery(QStringLiteral("qryCommsConsoleContact"),
                                      QStringLiteral("exec dbo.spGetCustContactForCommsConsole @CustID = :CustID, @ContactID = :ContactID"),
                                      {{"CustID", db::FieldType::Integer}, {"ContactID", db::FieldType::Integer}});
}

db::DataSet* TdmCommsConsoleReport::GetViewDataset() { return qryCommsConsoleContact; }

void TdmCommsConsoleReport::DoLoad()
{
    // Closed before the parameters change, so that rows of an earlier contact are not carried
    // over. The contact picks the row; the customer parameter is fixed at -1.
    qryCommsConsoleContact->Close();
    qryCommsConsoleContact->ParamByName(ParamName::CustID).SetAsInteger(-1);
    qryCommsConsoleContact->ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    TdmReport::DoLoad();
}

TrptCommsConsoleLetter::TrptCommsConsoleLetter(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptCommsConsoleLetter"));
    SetFooterNote(QString::fromLatin1(Title));
    // Called from the constructor, this runs this class's own version, which fills FTitle as well.
    SetReportTitle(QString::fromLatin1(Title));
    ppRegionColumnHeadings->visible = false;
    Report().PageHeader().visible = false;

    report::Band& detail = Report().Detail();
    detail.height = 12;
    detail.stretch = true;
    ppShapeDetailBackground->visible = false;
    lblTo = &detail.Add<report::Label>(QStringLiteral("lblTo"));
    lblTo->caption = QStringLiteral("To");
    lblTo->SetBounds(0, 0, 8, 5);
    lblTo->font = {QStringLiteral("Arial"), 10, false};
    dbtSalutation = &detail.Add<report::DataText>(QStringLiteral("dbtSalutation"));
    dbtSalutation->fieldName = QStringLiteral("salutation");
    dbtSalutation->SetBounds(9, 0, 170, 5);
    dbtSalutation->font = lblTo->font;
    rtMain = &detail.Add<report::RichText>(QStringLiteral("rtMain"));
    // Starts at 7, below the 5-high "To" line, and ends at the band's height of 12; both stretch
    // for longer text.
    rtMain->SetBounds(0, 7, 184.6, 5);
    rtMain->stretch = true;
}

TrptBasicDef TrptCommsConsoleLetter::GetDefinition() const
{
    // LoadData's unchecked cast relies on this type.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoCommsConsoleReportInterface>()); }};
}

bool TrptCommsConsoleLetter::SetLetterRtf(const QByteArray& Rtf)
{
    // Kept even when the report object refuses the text, so LetterRtf can return what a failed
    // call was given.
    FRtf = Rtf;
    return rtMain->SetRtf(Rtf);
}

void TrptCommsConsoleLetter::LoadData()
{
    static_cast<TOrvoCommsConsoleReportInterface&>(DataInterface()).SetContactID(FContactID);
    TrptCustomer::LoadData();
}

void TrptCommsConsoleLetter::SetReportTitle(const QString& Value)
{
    FTitle = Value;
    TrptCustomer::SetReportTitle(Value);
}

QString TrptCommsConsoleLetter::GetDeliveryDescription() const
{
    // The cast is needed to reach the data interface from a const method. Without an open row the
    // name is empty, and the text follows as raw RTF, markup included.
    db::DataSet* row = const_cast<TrptCommsConsoleLetter*>(this)->DataInterface().ViewDataset();
    const QString name = row && row->Active() ? row->FieldByName(QStringLiteral("FullName")).AsString() : QString();
    return QStringLiteral("Text to ") + name + QStringLiteral(" : ") + QString::fromLatin1(FRtf);
}
