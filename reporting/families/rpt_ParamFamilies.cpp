/*
 * Builds the parameter rows of the in-house report titles and fills them just before a report
 * runs. Constructors lay out empty labels, base class first; PrepareReport then reads ids and
 * dates from the data interface, turns them into captions and passes on to the inherited
 * PrepareReport. Account and service objects are made on first need and kept by the form, so a
 * description is loaded again only when the id differs. The audit texts are built from those
 * captions and descriptions, so they are current only after PrepareReport.
 */
#include "rpt_ParamFamilies.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "catalogue/services/un_IOrvoService.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "reporting/params/fm_RPTParams.h"

namespace {

// The parameter row under the subtitle: a frame with a label and its caption.
report::Shape& AddParamShape(report::Report& r, const QString& Name)
{
    // The frame ends at 13.229 + 5.292 = 18.521, just inside this height. A form that adds a
    // second row must raise the height after this call.
    r.Title().height = 19.05;
    auto& shape = r.Title().Add<report::Shape>(Name);
    shape.SetBounds(0, 13.229, 184.6, 5.292);
    return shape;
}

report::Label& AddParamLabel(report::Report& r, const QString& Name, const QString& Caption, double Left, double Width, bool Bold)
{
    auto& l = r.Title().Add<report::Label>(Name);
    l.caption = Caption;
    l.font = {QStringLiteral("Arial"), 9, Bold};
    // The text sits 0.529 below the frame's top edge (13.758 - 13.229) and ends at 17.991, above
    // the frame's bottom at 18.521.
    l.SetBounds(Left, 13.758, Width, 4.233);
    return l;
}

const QString DateFormat = QStringLiteral("yyyy/mm/dd");

// Service is the form's own slot: the object made here stays in it and is reused by later calls.
std::shared_ptr<IOrvoServiceLite> LoadedService(std::shared_ptr<IOrvoServiceLite>& Service, int ID)
{
    if (!Service)
        Service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    // An id of -1 loads nothing and leaves the earlier service in the object. If service 7 is
    // loaded and the id goes to -1 and back to 7, the object still reports 7 and no second load
    // takes place.
    if (ID != -1 && Service->GetID() != ID)
        Service->Load(ID);
    return Service;
}

} // namespace

QString DateRangeCaption(const INullDateTimePtr& StartDate, const INullDateTimePtr& EndDate)
{
    // One missing end blanks the whole caption rather than showing half a range. The pointers are
    // tested first because GetIsNull is called through them.
    if (!StartDate || !EndDate || StartDate->GetIsNull() || EndDate->GetIsNull())
        return QString();
    return StartDate->GetAsFmtOrvoDateTimeString(DateFormat) + QStringLiteral(" - ") + EndDate->GetAsFmtOrvoDateTimeString(DateFormat);
}

// ---- account code

TrptAccountID::TrptAccountID(QWidget* AOwner) : TrptInternal(AOwner)
{
    report::Report& r = Report();
    ppShape1 = &AddParamShape(r, QStringLiteral("ppShape1"));
    pplAccountCode = &AddParamLabel(r, QStringLiteral("pplAccountCode"), QStringLiteral("Account Code:"), 1, 28, true);
    pplAccountCodeCaption = &AddParamLabel(r, QStringLiteral("pplAccountCodeCaption"), QString(), 30, 60, false);
}

TrptAccountID::~TrptAccountID() = default;

TOrvoAccountIDInterface& TrptAccountID::AccountInterface()
{
    // The reference cast throws std::bad_cast when the form was given an interface of another
    // family.
    return dynamic_cast<TOrvoAccountIDInterface&>(DataInterface());
}

IOrvoAccountCode& TrptAccountID::AccountCode()
{
    if (!FAccountCode)
        FAccountCode = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAccountCode>();
    return *FAccountCode;
}

int TrptAccountID::GetAccountID()
{
    return AccountInterface().GetAccountID();
}

void TrptAccountID::SetAccountID(int Value)
{
    // An unchanged id returns early and spares the load.
    if (Value == AccountInterface().GetAccountID())
        return;
    // The account is loaded before the id is stored, so a load that throws leaves the interface
    // with its old id. -1 means no account and has nothing to load.
    if (Value != -1)
        AccountCode().Load(Value);
    AccountInterface().SetAccountID(Value);
}

QString TrptAccountID::GetAccountDescription() const
{
    return pplAccountCodeCaption->caption;
}

void TrptAccountID::SetAccountDescription(const QString& Value)
{
    // The label itself is the store for this text, and PrepareReport overwrites it with the
    // description of the current account.
    pplAccountCodeCaption->caption = Value;
}

void TrptAccountID::UpdateAccountCaption()
{
    pplAccountCodeCaption->caption = GetAccountDescription();
}

void TrptAccountID::PrepareReport()
{
    pplAccountCode->caption = QStringLiteral("Billing Period:");
    const int id = GetAccountID();
    // The interface may have been set directly: load what it names.
    if (id != -1 && AccountCode().GetID() != id)
        AccountCode().Load(id);
    // Clears the text for -1, as the account object may still hold an earlier account.
    SetAccountDescription(id == -1 ? QString() : AccountCode().GetDescription());
    UpdateAccountCaption();
    TrptInternal::PrepareReport();
}

QString TrptAccountID::GetAuditDescription() const
{
    return QStringLiteral("Account Code: ") + GetAccountDescription();
}

// ---- account code and service

TrptAccService::TrptAccService(QWidget* AOwner) : TrptAccountID(AOwner)
{
    report::Report& r = Report();
    // The service pair shares the row with the account pair, whose caption ends at 30 + 60 = 90.
    // The heading runs from 95 to 113 and its caption from 114 to 183, inside the 184.6 wide
    // frame.
    pplService = &AddParamLabel(r, QStringLiteral("pplService"), QStringLiteral("Service:"), 95, 18, true);
    pplServiceCaption = &AddParamLabel(r, QStringLiteral("pplServiceCaption"), QString(), 114, 69, false);
}

TrptAccService::~TrptAccService() = default;

TOrvoAccServiceInterface& TrptAccService::ServiceInterface()
{
    return dynamic_cast<TOrvoAccServiceInterface&>(DataInterface());
}

int TrptAccService::GetServiceID()
{
    return ServiceInterface().GetServiceID();
}

void TrptAccService::SetServiceID(int Value)
{
    if (Value == ServiceInterface().GetServiceID())
        return;
    // Loads ahead of the store, so a failed load leaves the interface unchanged; for -1 this only
    // makes sure the object exists.
    LoadedService(FService, Value);
    ServiceInterface().SetServiceID(Value);
}

void TrptAccService::UpdateServiceCaption()
{
    pplServiceCaption->caption = FServiceDescription;
}

void TrptAccService::PrepareReport()
{
    const int id = GetServiceID();
    // Here -1 reads as "All", whereas the date range form with a service shows a blank. A text
    // given through SetServiceDescription is replaced at this point.
    FServiceDescription = id == -1 ? QStringLiteral("All") : LoadedService(FService, id)->GetDescription();
    UpdateServiceCaption();
    TrptAccountID::PrepareReport();
}

QString TrptAccService::GetAuditDescription() const
{
    // The account line comes first; the service text is the one PrepareReport last worked out.
    return fn::TrimAddCR(TrptAccountID::GetAuditDescription()) + QStringLiteral("Service: ") + FServiceDescription;
}

// ---- account code or date range

TrptAccDateRange::TrptAccDateRange(QWidget* AOwner) : TrptInternal(AOwner)
{
    report::Report& r = Report();
    ppShape1 = &AddParamShape(r, QStringLiteral("ppShape1"));
    // The heading starts blank because it depends on the option, which PrepareReport reads.
    pplGenerationType = &AddParamLabel(r, QStringLiteral("pplGenerationType"), QString(), 1, 28, true);
    pplGenerationTypeCaption = &AddParamLabel(r, QStringLiteral("pplGenerationTypeCaption"), QString(), 30, 60, false);
}

TOrvoAccDateRangeInterface& TrptAccDateRange::Range()
{
    return dynamic_cast<TOrvoAccDateRangeInterface&>(DataInterface());
}

void TrptAccDateRange::PrepareReport()
{
    // Only the option decides which parameter is shown: under goDateRange an account that is still
    // set does not appear.
    if (GetOption() == TOrvoGenerationOption::goDateRange) {
        pplGenerationType->caption = QStringLiteral("Date Range:");
        pplGenerationTypeCaption->caption = DateRangeCaption(GetStartDate(), GetEndDate());
    } else {
        pplGenerationType->caption = QStringLiteral("Billing Period:");
        pplGenerationTypeCaption->caption = GetAccountID() == -1 ? QString() : AccountCodeDescription(GetAccountID());
    }
    TrptInternal::PrepareReport();
}

QString TrptAccDateRange::GetAuditDescription() const
{
    return pplGenerationType->caption + QStringLiteral(": ") + pplGenerationTypeCaption->caption;
}

// ---- the same with a service

TrptAccDateRangeService::TrptAccDateRangeService(QWidget* AOwner) : TrptAccDateRange(AOwner)
{
    report::Report& r = Report();
    pplService = &AddParamLabel(r, QStringLiteral("pplService"), QStringLiteral("Service:"), 95, 18, true);
    pplServiceCaption = &AddParamLabel(r, QStringLiteral("pplServiceCaption"), QString(), 114, 69, false);
}

TrptAccDateRangeService::~TrptAccDateRangeService() = default;

TOrvoAccDateRangeServiceInterface& TrptAccDateRangeService::ServiceInterface()
{
    return dynamic_cast<TOrvoAccDateRangeServiceInterface&>(DataInterface());
}

int TrptAccDateRangeService::GetServiceID()
{
    return ServiceInterface().GetServiceID();
}

void TrptAccDateRangeService::SetServiceID(int Value)
{
    // Same order as in TrptAccService: compare, load, then store.
    if (Value == ServiceInterface().GetServiceID())
        return;
    LoadedService(FService, Value);
    ServiceInterface().SetServiceID(Value);
}

void TrptAccDateRangeService::UpdateServiceCaption()
{
    pplServiceCaption->caption = FServiceDescription;
}

void TrptAccDateRangeService::PrepareReport()
{
    const int id = GetServiceID();
    // With no service chosen the caption stays blank instead of reading "All".
    FServiceDescription = id == -1 ? QString() : LoadedService(FService, id)->GetDescription();
    UpdateServiceCaption();
    TrptAccDateRange::PrepareReport();
}

// ---- date range

TrptDateRange::TrptDateRange(QWidget* AOwner) : TrptInternal(AOwner)
{
    report::Report& r = Report();
    ppShape1 = &AddParamShape(r, QStringLiteral("ppShape1"));
    pplDateRange = &AddParamLabel(r, QStringLiteral("pplDateRange"), QStringLiteral("Date Range:"), 1, 22, true);
    pplDateRangeCaption = &AddParamLabel(r, QStringLiteral("pplDateRangeCaption"), QString(), 24, 50, false);
}

TOrvoDateRangeInterface& TrptDateRange::Dates()
{
    return dynamic_cast<TOrvoDateRangeInterface&>(DataInterface());
}

void TrptDateRange::PrepareReport()
{
    // Read at prepare time, so dates set directly on the interface are shown too.
    pplDateRangeCaption->caption = DateRangeCaption(GetStartDate(), GetEndDate());
    TrptInternal::PrepareReport();
}

QString TrptDateRange::GetAuditDescription() const
{
    return fn::TrimAddCR(TrptInternal::GetAuditDescription()) + pplDateRange->caption + QLatin1Char(' ') + pplDateRangeCaption->caption;
}

// ---- office, owner and date range

TrptOfficeOwnerDateRange::TrptOfficeOwnerDateRange(QWidget* AOwner) : TrptDateRange(AOwner)
{
    report::Report& r = Report();
    // Must follow the base constructor, which set the height for one row. The second row starts at
    // 18.521, where the first frame ends, and reaches 23.813.
    r.Title().height = 24.342;
    // Each entry holds the address of a label member, so the loop can both create the label and
    // store its pointer in the form.
    const struct {
        const char* Heading;
        report::Label** Value;
        const char* Name;
        double Left, HeadingWidth;
    } rows[] = {
        {"Office:", &pplOffice, "pplOffice", 0, 21},
        {"Owner:", &pplOwner, "pplOwner", 46, 21},
        {"Service:", &pplService, "pplService", 92, 21},
        {"Service Person:", &lServicePerson, "lServicePerson", 138, 24},
    };
    // For the owner, Left is 46 and HeadingWidth 21: the heading starts at 47, the value at 46 +
    // 1.5 + 21 = 68.5 with width 44.5 - 21 = 23.5, so it ends at 92, where the next box begins.
    for (const auto& row : rows) {
        auto& shape = r.Title().Add<report::Shape>(QStringLiteral("ppShape%1").arg(QString::fromLatin1(row.Name)));
        shape.SetBounds(row.Left, 18.521, 46, 5.292);
        auto& heading = r.Title().Add<report::Label>(QString::fromLatin1(row.Name) + QStringLiteral("Label"));
        heading.caption = QString::fromLatin1(row.Heading);
        heading.font = {QStringLiteral("Arial"), 8, true};
        heading.SetBounds(row.Left + 1, 19.05, row.HeadingWidth, 4.233);
        *row.Value = &r.Title().Add<report::Label>(QString::fromLatin1(row.Name));
        (*row.Value)->font = {QStringLiteral("Arial"), 8, false};
        // The value follows its heading inside the 46 mm box.
        (*row.Value)->SetBounds(row.Left + 1.5 + row.HeadingWidth, 19.05, 44.5 - row.HeadingWidth, 4.233);
    }
}

TOrvoOfficeOwnerDateRangeInterface& TrptOfficeOwnerDateRange::Owner()
{
    return dynamic_cast<TOrvoOfficeOwnerDateRangeInterface&>(DataInterface());
}

void TrptOfficeOwnerDateRange::SetServicePersonID(int Value)
{
    if (Value != Owner().GetServicePersonID())
        Owner().SetServicePersonID(Value);
}

QString TrptOfficeOwnerDateRange::GetServicePersonName() const
{
    return lServicePerson->caption;
}

void TrptOfficeOwnerDateRange::SetServicePersonName(const QString& Value)
{
    lServicePerson->caption = Value;
}

void TrptOfficeOwnerDateRange::PrepareReport()
{
    // The names come from the caller and are not looked up from the ids. The service person is
    // absent here because its setter writes the label directly.
    pplService->caption = OUTServiceName;
    pplOffice->caption = OfficeName;
    pplOwner->caption = OwnerName;
    TrptDateRange::PrepareReport();
}
