/*
 * Lays out a fax with its cover in the title band and the composed text in the page header, and
 * sends it as a PDF. The contact ID set on the form travels through LoadData and the report
 * interface to the data module, which binds it to the query before the base load. The cover's
 * labels also hold the data: the setters write their captions, and PrintToFax reads the number and
 * subject back from them.
 */
#include "rpt_CommsConsoleFax.h"
#include "core/data/un_ParamNames.h"
#include "parties/companies/un_Companies.h"
#include "core/session/un_Global.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Objects.h"

TdmCommsConsoleFaxReport::TdmCommsConsoleFaxReport()
{
    qryGetCustContactForCommsConsoleFax = AddQuery(QStringLiteral("qryGetCustContactForCommsConsoleFax"),
                                                   QStringLiteral("exec dbo.spGetCustContactName @ContactID = :ContactID"),
                                                   {{"ContactID", db::FieldType::Integer}});
}

QString TdmCommsConsoleFaxReport::GetReportName() const
{
    // Without a company loader, or with a company object of another type, the name stays empty and
    // the result is " Fax".
    QString name;
    if (TOrvoGlobalVariables::CurrentUserCompanyLoader)
        if (auto company = std::dynamic_pointer_cast<IOrvoCompany>(OrvoGlobals().GetCurrentUserCompany()))
            name = company->GetDisplayAs();
    return name + QStringLiteral(" Fax");
}

db::DataSet* TdmCommsConsoleFaxReport::GetViewDataset() { return qryGetCustContactForCommsConsoleFax; }

void TdmCommsConsoleFaxReport::DoLoad()
{
    // Bound before the base load, so that the load works with this contact rather than an earlier
    // one.
    qryGetCustContactForCommsConsoleFax->ParamByName(ParamName::ContactID).SetAsInteger(CustContactID);
    TdmReport::DoLoad();
}

namespace {

// One framed box of the cover: its caption and the value beside it.
report::Label& Box(report::Band& Title, const QString& Name, const QString& Caption, double Left, double Top, double Width)
{
    auto& frame = Title.Add<report::Shape>(QStringLiteral("shp") + Name);
    frame.SetBounds(Left, Top, Width, 7);
    auto& caption = Title.Add<report::Label>(QStringLiteral("lblCaption") + Name);
    caption.caption = Caption;
    caption.SetBounds(Left + 1, Top + 1, 20, 5);
    caption.font = {QStringLiteral("Arial"), 10, true};
    auto& value = Title.Add<report::Label>(QStringLiteral("lbl") + Name);
    // The value starts 22 in, past the caption, and ends one unit inside the frame: a width of 92
    // gives 22 to 91.
    value.SetBounds(Left + 22, Top + 1, Width - 23, 5);
    value.font = {QStringLiteral("Arial"), 10, false};
    return value;
}

} // namespace

TrptCommsConsoleFax::TrptCommsConsoleFax(QWidget* AOwner) : TrptBasic(AOwner)
{
    setObjectName(QStringLiteral("rptCommsConsoleFax"));
    report::Band& title = Report().Title();
    // Room for the lowest box, which starts at 60 and is 7 high.
    title.height = 70;
    imgLogo = &title.Add<report::Image>(QStringLiteral("imgLogo"));
    imgLogo->SetBounds(0, 0, 60, 25);
    imgLogo->stretch = true;
    imgLogo->keepAspect = true;
    imgLogo->resourceName = QStringLiteral("Logo_QX");
    // LoadResource takes no argument, so resourceName has to be set before it.
    imgLogo->LoadResource();
    auto& ellipse = title.Add<report::Shape>(QStringLiteral("shpEllipse"));
    ellipse.shape = report::ShapeKind::Ellipse;
    ellipse.SetBounds(150, 2, 30, 20);
    lblFaxNo = &Box(title, QStringLiteral("FaxNo"), QStringLiteral("Fax No:"), 0, 28, 92);
    // Date and pages are system variables, while Box makes plain labels, so their captions are
    // built by hand. Tops 29 and 37 line up with the text in the boxes at 28 and 36.
    auto& date = title.Add<report::Label>(QStringLiteral("lblCaptionDate"));
    date.caption = QStringLiteral("Date:");
    date.SetBounds(94, 29, 20, 5);
    date.font = {QStringLiteral("Arial"), 10, true};
    svDate = &title.Add<report::SystemVariable>(QStringLiteral("svDate"));
    svDate->variable = report::SystemVariableKind::PrintDateTime;
    svDate->displayFormat = QString::fromLatin1(DateFormat);
    svDate->SetBounds(116, 29, 68, 5);
    auto& pages = title.Add<report::Label>(QStringLiteral("lblCaptionPages"));
    pages.caption = QStringLiteral("Pages:");
    pages.SetBounds(94, 37, 20, 5);
    pages.font = date.font;
    svPages = &title.Add<report::SystemVariable>(QStringLiteral("svPages"));
    svPages->variable = report::SystemVariableKind::PageCount;
    svPages->SetBounds(116, 37, 68, 5);
    // The setters and getters use these label pointers unchecked, so the constructor has to create
    // them all.
    lblToName = &Box(title, QStringLiteral("ToName"), QStringLiteral("To :"), 0, 36, 92);
    lblFromName = &Box(title, QStringLiteral("FromName"), QStringLiteral("From:"), 0, 44, 92);
    lblSubject = &Box(title, QStringLiteral("Subject"), QStringLiteral("Re:"), 0, 52, 184.6);
    lblAccountName = &Box(title, QStringLiteral("AccountName"), QStringLiteral("Company:"), 0, 60, 184.6);

    report::Band& header = Report().PageHeader();
    header.height = 6;
    // Band and text both stretch, so the 5-high text box is just a starting size. The detail band
    // carries nothing of the fax and is set to zero height.
    header.stretch = true;
    rtMain = &header.Add<report::RichText>(QStringLiteral("rtMain"));
    rtMain->SetBounds(0, 0, 184.6, 5);
    rtMain->stretch = true;
    Report().Detail().height = 0;
    ppShapeDetailBackground->visible = false;
}

TrptBasicDef TrptCommsConsoleFax::GetDefinition() const
{
    // LoadData casts the data interface to this type without a check, so the two must change
    // together.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoCommsConsoleFaxReportInterface>()); }};
}

void TrptCommsConsoleFax::LoadData()
{
    // The addressee's row is what the form loads, so it is keyed first.
    static_cast<TOrvoCommsConsoleFaxReportInterface&>(DataInterface()).SetCustContactID(FCustContactID);
    TrptBasic::LoadData();
}

void TrptCommsConsoleFax::PrintToFax()
{
    // The PDF is produced first, because SendFax is given its file name. Number and subject come
    // from the cover's captions, so what is dialled matches what is printed.
    printToPpReportDevice(QStringLiteral("PDF"));
    TBasicWHFCFax().SendFax(FileName, GetFaxNo(), GetSubject(), FaxInfo().HighRes);
}
