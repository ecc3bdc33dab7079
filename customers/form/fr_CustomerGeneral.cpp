/*
 * Builds the customer form's general page and fills the controls whose contents depend on one
 * another. Data runs downhill: the chosen company decides the offices, and company and office
 * together decide the staff lists, so FillCompanyList, FillOffices and RefreshStaffLists belong in
 * that order with a selection made between them. The combo boxes themselves hold the state, and
 * each step reads the current ids back from them. The agreement methods work the same way on the
 * signed date, term and expiry date, from which the cut-off date and days counter are derived.
 * Buttons that concern the customer record go out through Commands, while the telephone number is
 * edited on the page itself.
 */
#include "fr_CustomerGeneral.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "customers/form/un_CustomerFormControls.h"
#include "customers/form/un_CustomerFormRules.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/rtl/StringList.h"
#include "parties/classification/fr_SelectCPAconsumerType.h"
#include "parties/classification/fr_SelectCustCompanyType.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <memory>

using namespace customerform::controls;

// Builds the whole page in one nested layout expression, which also fills the control members
// through the addresses passed to it. The members are null until that expression has run, so
// everything that touches a control comes after it.
TfrCustomerGeneral::TfrCustomerGeneral(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("frCustomerGeneral"));
    // The scratch pointers take the address of controls that need no member. Each one is
    // overwritten by the next control that uses it, so after the layout they are of no use for
    // reaching a particular label or button.
    QLabel* scratchLabel = nullptr;
    QToolButton* scratchButton = nullptr;
    QPushButton* scratchPush = nullptr;
    // The button lambdas capture the page and read Commands at the moment of the click, so the
    // form can assign its handlers after the page has been constructed.
    Column{
        Row{Label{&scratchLabel, "lblMasterStatus", "Master Status:"}, Combo{&cboMasterStatus, "cboMasterStatus"}.Grow(1),
            Check{&chkManualVetting, "chkManualVetting", "Manual Vetting?"}},
        Row{Label{&scratchLabel, "lblMasterTelNo", "Master Tel No: "}, Edit{&edtMasterTelNo, "edtMasterTelNo"}.ReadOnly().Grow(1),
            ToolButton{&btnMasterTelNo, "btnMasterTelNo", "...",
                       [this] { EditMasterTelNo(); }},
            ToolButton{&btnClearMasterTelNo, "btnClearMasterTelNo", "X", [this] { edtMasterTelNo->clear(); }},
            Label{&scratchLabel, "lblURL", "&URL:"}.Buddy(&edtURL), Edit{&edtURL, "edtURL"}.Grow(1)},
        Check{&chkNotifyNonBrm, "chkNotifyNonBrm", "Notify: Non-BRM changes?"},
        Group{"Company Information",
              Grid{{Label{&lblCompany, "lblCompany", "Company:"}, Combo{&cboCompany, "cboCompany"},
                    Label{&lblOffice, "lblOffice", "Office:"}, Combo{&cboOffice, "cboOffice"}},
                   {"", Widget{&frCompanyType, "frCompanyType"},   // the picker shows its own "Company Type:"
                    ToolButton{&scratchButton, "btnClearCompanyType", "X", [this] { Run(Commands.ClearCompanyType); }}, "Consumer Type:",
                    Widget{&frConsumerType, "frConsumerType"}},
                   {"Geo Code:", Combo{&cboGeoCode, "cboGeoCode"},
                    ToolButton{&btnMaps, "btnMaps", "Google Maps", [this] { Run(Commands.GoogleMaps); }}},
                   {Label{&lblOwner, "lblOwner", "Owner:"}, Edit{&edtOwner, "edtOwner"}.ReadOnly(),
                    ToolButton{&btnOwner, "btnOwner", "...", [this] { Run(Commands.SelectOwner); }}}}},
        // The agreement group sits 3 pixels below the sales group.
        Column{
            Group{&gbxSales, "gbxSales", "Sales Information",
                  Grid{{"CSM:", Combo{&cboCSM, "cboCSM"}, "Debt Collector:", Combo{&cboDebtCollector, "cboDebtCollector"},
                        ToolButton{&btnClearDebtCollector, "btnClearDebtCollector", "X", [this] { Run(Commands.ClearDebtCollector); }}},
                       {"Operations:", Combo{&cboOperations, "cboOperations"}, "BRM:", Combo{&cboBRM, "cboBRM"},
                        ToolButton{&scratchButton, "btnClearBRM", "X", [this] { Run(Commands.ClearBRM); }}},
                       {"Sales Admin:", Combo{&cboSalesAdmin, "cboSalesAdmin"},
                        ToolButton{&scratchButton, "btnClearSalesAdmin", "X", [this] { Run(Commands.ClearSalesAdmin); }}},
                       {Label{&lblEngagementDate, "lblEngagementDate", "Engagement Date:"},
                        DateEdit{&dtpEngagementDate, "dtpEngagementDate"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")),
                        Check{&chkEngagementDate, "chkEngagementDate", ""},
                        Label{&lblEngagementNotApplicable, "lblEngagementNotApplicable", "(not applicable!)"}}}},
            Group{&gbxBpAgreement, "gbxBpAgreement", "BP Agreement Info",
                  Row{Label{&scratchLabel, "lblBpSigned", "Signed date:"},
                      DateEdit{&dtpBpSigned, "dtpBpSigned"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")),
                      Label{&scratchLabel, "lblBpRenewal", "Expiry Date:"},
                      DateEdit{&dtpBpRenewal, "dtpBpRenewal"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")),
                      Label{&scratchLabel, "lblBpCutOff", "Cut-off Date:"},
                      DateEdit{&dtpBpCutOff, "dtpBpCutOff"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")).Setup([](QDateEdit& d) {
                          // The cut-off date is a result of RecalcCutOffDate and not an input, so
                          // it takes no typing and shows no step buttons.
                          d.setReadOnly(true);
                          d.setButtonSymbols(QAbstractSpinBox::NoButtons);
                      }),
                      Label{&scratchLabel, "lblBpTerm", "Term:"}, Combo{&cboBpTerm, "cboBpTerm"},
                      Combo{&cboBpTermBlank, "cboBpTermBlank"}.Setup([](QComboBox& c) { c.setEnabled(false); }),
                      Check{&chkBpExists, "chkBpExists", "Exists:"}, Label{&lblBpDaysCounter, "lblBpDaysCounter", ""},
                      Label{&lblBpWillBeCleared, "lblBpWillBeCleared", "Saved info will be cleared"}, Stretch()}}}
            .Margins(0)
            .Spacing(3),
        Group{"Physical Address",
              Grid{{"Cou&ntry: ", Edit{&edtStreetCountry, "edtStreetCountry"}.ReadOnly(),
                    ToolButton{&scratchButton, "btnStreetCountry", "...", [this] { Run(Commands.ViewStreetCountry); }}},
                   {"Building:", Edit{&edtStreetAddress1, "edtStreetAddress1"}.Hint("Building Name & Number"), "Street:",
                    Edit{&edtStreetAddress2, "edtStreetAddress2"}.Hint("Street Number & Name")},
                   {"Suburb:", Edit{&edtStreetAddress3, "edtStreetAddress3"}.Hint("Suburb"), "City: ",
                    Edit{&edtStreetCity, "edtStreetCity"}.Hint("City Name")},
                   {"Postal Code:", Edit{&edtStreetZip, "edtStreetZip"}.Hint("Postal Code"),
                    Button{&scratchPush, "btnCopyPostalToStreet", "<<",
                                        [this] { Run(Commands.CopyPostalToStreet); }}
                        .Hint("make the street address the same as the postal address")}}},
        Group{" Note ", Memo{&memNote, "memNote"}}.Grow(1)}
        .AttachTo(this);
    // The 5 pixels below the lowest control are the group's own (FitSalesGroup).
    if (QLayout* sales = gbxSales->layout()) {
        // Only the bottom margin becomes zero; the other three keep the values the layout already
        // had.
        const QMargins m = sales->contentsMargins();
        sales->setContentsMargins(m.left(), m.top(), m.right(), 0);
    }
    // The agreement warning comes back through ShowBpExists. The four engagement controls start
    // hidden as well, and no method of this class shows them again: that is left to the owner of
    // the page, who should call FitSalesGroup afterwards because the lowest visible row has then
    // changed.
    lblBpWillBeCleared->hide();
    lblEngagementDate->hide();
    dtpEngagementDate->hide();
    chkEngagementDate->hide();
    lblEngagementNotApplicable->hide();
    // The signal fires only when the check state changes. Setting the box to the state it already
    // has leaves the date's enabled state as it was.
    ui::Connect(chkEngagementDate, &QCheckBox::toggled, dtpEngagementDate, &QWidget::setEnabled);
}

// Opens the telephone dialog on the current number and takes the result over only on OK; a
// cancelled dialog leaves the text alone. The edit is read-only for the user, so on this page the
// number changes only here or through the "X" button.
void TfrCustomerGeneral::EditMasterTelNo()
{
    // The unique_ptr owns the dialog, so it is destroyed on leaving the method and its number has
    // to be read before that.
    std::unique_ptr<TfmTelephoneNoEntry> d(TfmBasic::Create<TfmTelephoneNoEntry>());
    d->SetTelNo(edtMasterTelNo->text());
    if (d->ShowModal() == ui::ModalResult::mrOk)
        edtMasterTelNo->setText(d->GetTelNo());
}

// ---- company, office and staff

void TfrCustomerGeneral::FillCompanyList(int OwnCompanyID)
{
    // The list is borrowed by reference from the global matrix, so it is only read here and not
    // changed.
    TOrvoCompanyList& companies = TOrvoCompanyOfficeMatrix::Global().GetCompanies();
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < companies.Count(); ++i) {
        auto* c = static_cast<TOrvoCompanyItem*>(companies.GetItem(i));
        // Disabled companies are left out, except the customer's own, which must stay in the list
        // for the box to be able to show it. With companies 1 (enabled), 2 and 3 (both disabled)
        // and OwnCompanyID 3, the list holds 1 and 3, the latter with "*" after its description.
        if (c->GetEnabled())
            entries.append({c->GetID(), c->GetDescription()});
        else if (c->GetID() == OwnCompanyID)
            entries.append({c->GetID(), c->GetDescription() + QStringLiteral("*")});
    }
    FillCombo(cboCompany, entries);
}

// Depends on the selection in cboCompany, so the company has to be chosen first. There is no
// filter here: every office of the company is listed.
void TfrCustomerGeneral::FillOffices()
{
    QList<QPair<int, QString>> entries;
    // An id of -1 means that no company is chosen. The entries then stay empty and the fill below
    // still runs, so the offices of an earlier company do not remain in the box.
    if (const int company = ComboID(cboCompany); company != -1) {
        TOrvoOfficeList& offices = TOrvoCompanyOfficeMatrix::Global().GetOfficesForCompany(company);
        for (int i = 0; i < offices.Count(); ++i)
            entries.append({offices.GetItem(i)->GetID(), offices.GetItem(i)->GetDescription()});
    }
    FillCombo(cboOffice, entries);
}

// Rebuilds the five people lists for the chosen company and office while trying to keep who was
// selected. It works in three steps: remember the ids, refill the boxes, select the ids again.
// Call it after the office has been set, since both filter values are read from the boxes.
void TfrCustomerGeneral::RefreshStaffLists(int OwnerID, int CustID, bool OwnerEditable, bool CsmEditable)
{
    const int office = ComboID(cboOffice);
    // Without an office there is nobody to offer, so the three staff lists are emptied, and the
    // people chosen in them are not restored later. This path ignores OwnerEditable and
    // CsmEditable and enables both the owner button and the CSM box. The BRM and sales admin lists
    // are left as they were.
    if (office == -1) {
        for (QComboBox* box : {cboCSM, cboOperations, cboDebtCollector})
            FillCombo(box, QList<QPair<int, QString>>{});
        cboOperations->setEnabled(false);
        cboDebtCollector->setEnabled(false);
        btnClearDebtCollector->setEnabled(false);
        btnOwner->setEnabled(true);
        cboCSM->setEnabled(true);
        return;
    }
    // The ids must be read before the boxes are refilled below, because filling replaces the
    // entries they are read from.
    const int debt = ComboID(cboDebtCollector), csm = ComboID(cboCSM), ops = ComboID(cboOperations);
    cboOperations->setEnabled(true);
    cboDebtCollector->setEnabled(true);
    btnClearDebtCollector->setEnabled(true);
    lblOwner->setEnabled(OwnerEditable);
    btnOwner->setEnabled(OwnerEditable);
    cboCSM->setEnabled(CsmEditable);
    TOrvoCustContacts people;
    // Runs the same query for one department at a time. Office and company narrow it, and OwnerID
    // goes along as a separate argument, outside the filter.
    const auto fill = [&](QComboBox* box, TOrvoDepartmentFilter dept) {
        TOrvoContactFilter filter;
        filter.SetOfficeID(office);
        filter.SetCompanyID(ComboID(cboCompany));
        filter.SetDepartmentFilter(dept);
        TOrvoIDStringList list;
        people.RetrieveContacts(list, filter, OwnerID);
        FillCombo(box, list);
    };
    fill(cboCSM, TOrvoDepartmentFilter::dfCustomerServices);
    fill(cboOperations, TOrvoDepartmentFilter::dfTechnician);
    fill(cboDebtCollector, TOrvoDepartmentFilter::dfDebtCollector);
    // Same rule as for the staff above: remember the ids before the loop replaces the entries.
    const int brm = ComboID(cboBRM), admin = ComboID(cboSalesAdmin);
    // These two lists depend on the customer and a role number, 1 for the BRM box and 2 for the
    // sales admin box, and not on the office.
    for (const auto& [box, role] : {std::pair{cboBRM, 1}, std::pair{cboSalesAdmin, 2}}) {
        rtl::TStringList list;
        people.GetContactsForCustRole(role, list, CustID);
        QList<QPair<int, QString>> entries;
        for (int i = 0; i < list.Count(); ++i)
            entries.append({list.ObjectAsInt(i), list.Strings(i)});
        FillCombo(box, entries);
    }
    // These two are selected by id alone. Unlike the three staff boxes below, a person missing
    // from the new list is not added to it.
    SetComboID(cboBRM, brm);
    SetComboID(cboSalesAdmin, admin);
    // SelectPerson keeps a choice even when the new office does not offer that person. If contact
    // 17 was the CSM and the refilled list lacks 17, the contact is loaded, appended and selected
    // again.
    SelectPerson(cboDebtCollector, debt);
    SelectPerson(cboCSM, csm);
    SelectPerson(cboOperations, ops);
}

void TfrCustomerGeneral::SelectPerson(QComboBox* Box, int ContactID)
{
    // -1 stands for nobody, so the box is left without a selection and no contact is loaded.
    if (ContactID == -1) {
        Box->setCurrentIndex(-1);
        return;
    }
    // Only a person missing from the list is loaded. The added entry carries the login name in
    // brackets after the name, and it lasts until the box is next filled.
    if (Box->findData(ContactID, OrvoIDRole) < 0) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(ContactID);
        const QString name = fn::GetFullName(person->GetLastName(), person->GetFirstName(), QStringLiteral(", "));
        Box->addItem(QStringLiteral("%1 (%2)").arg(name, person->getLoginName()), ContactID);
    }
    SetComboID(Box, ContactID);
}

void TfrCustomerGeneral::FitSalesGroup()
{
    // The group ends 5 pixels below its lowest visible control: the
    // engagement date when shown, else the lowest row of people.
    QLayout* layout = gbxSales->layout();
    if (!layout)
        return;
    // An earlier call ended in setFixedHeight, which pins the minimum and maximum height alike.
    // Both limits are released first so that the group is measured afresh.
    gbxSales->setMinimumHeight(0);
    gbxSales->setMaximumHeight(QWIDGETSIZE_MAX);
    QWidget* lowest = nullptr;
    // The candidates run from the bottom row upwards, so the first visible one is the lowest.
    // isVisibleTo asks about visibility relative to the group, which also gives the right answer
    // while the page itself is not on screen.
    for (QWidget* w : {static_cast<QWidget*>(dtpEngagementDate), static_cast<QWidget*>(cboSalesAdmin), static_cast<QWidget*>(cboBRM),
                       static_cast<QWidget*>(cboOperations), static_cast<QWidget*>(cboDebtCollector)})
        if (w->isVisibleTo(gbxSales)) {
            lowest = w;
            break;
        }
    if (!lowest)
        return;
    // Rows spread into spare height, so the height is settled in a few
    // rounds from the group's natural one.
    gbxSales->setFixedHeight(gbxSales->sizeHint().height());
    // Each round lays the rows out at once for the present height and then moves the height to
    // where the lowest control ends. It stops as soon as the two agree; the limit of eight keeps a
    // layout that never settles from looping forever.
    for (int round = 0; round < 8; ++round) {
        layout->invalidate();
        layout->setGeometry(gbxSales->contentsRect());
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. A control
        // whose bottom is 94 ends at 95, and the gap of 5 makes the group 100 high.
        const int wanted = lowest->geometry().bottom() + 1 + 5;
        if (wanted == gbxSales->height())
            break;
        gbxSales->setFixedHeight(wanted);
    }
}

// ---- BP agreement

void TfrCustomerGeneral::ShowBpExists(bool Value, bool MayEditDates, bool HadAgreement)
{
    for (QDateEdit* d : {dtpBpSigned, dtpBpRenewal, dtpBpCutOff}) {
        d->setEnabled(Value);
        // A format of one space contains no date fields, so the box looks empty although it is
        // still a date edit.
        d->setDisplayFormat(Value ? QStringLiteral("yyyy/MM/dd") : QStringLiteral(" "));
    }
    // Overrides the loop above for the two dates a user can enter, which also need MayEditDates.
    // The cut-off date follows Value alone, being read-only anyway.
    dtpBpSigned->setEnabled(Value && MayEditDates);
    dtpBpRenewal->setEnabled(Value && MayEditDates);
    // Exactly one of the two term boxes is shown: the real one with an agreement, the disabled
    // blank one without.
    cboBpTerm->setVisible(Value);
    cboBpTermBlank->setVisible(!Value);
    cboBpTerm->setEnabled(MayEditDates);
    lblBpWillBeCleared->setVisible(HadAgreement && !Value);
}

std::uint8_t TfrCustomerGeneral::GetBpTermInMonths() const
{
    // 0 means that no term is selected. The narrowing to eight bits is enough for the 12 and 24
    // that SetBpTermInMonths chooses between.
    return cboBpTerm->currentIndex() < 0 ? 0 : std::uint8_t(cboBpTerm->currentData(OrvoIDRole).toInt());
}

void TfrCustomerGeneral::SetBpTermInMonths(std::uint8_t Value)
{
    // A stored 0 or 36 also ends up as 24, so reading the term back need not return the value that
    // was passed in.
    SetComboID(cboBpTerm, Value == 12 ? 12 : 24);
}

// Derives the cut-off date from the signed date and term, then counts the days from it to the
// expiry date. Call it after a change to any of the three or to chkBpExists.
void TfrCustomerGeneral::RecalcCutOffDate()
{
    if (!dtpBpCutOff)
        return;
    const QDate cutOff = customerform::BpCutOffDate(dtpBpSigned->date(), GetBpTermInMonths());
    dtpBpCutOff->setDate(cutOff);
    // Positive when the expiry lies after the cut-off. A cut-off on the 1st and an expiry on the
    // 31st of the same month give 30; an expiry before the cut-off gives a negative count.
    const qint64 days = cutOff.daysTo(dtpBpRenewal->date());
    lblBpDaysCounter->setText(QString::number(days) + QStringLiteral(" days"));
    const customerform::TBpDaysBand band = customerform::BpDaysBand(days);
    const bool visible = band != customerform::TBpDaysBand::Hidden;
    const QColor colour = band == customerform::TBpDaysBand::Red     ? QColor(Qt::red)
                          : band == customerform::TBpDaysBand::Green ? QColor(Qt::darkGreen)
                                                                     : palette().color(QPalette::WindowText);
    for (QWidget* w : {static_cast<QWidget*>(lblBpDaysCounter), static_cast<QWidget*>(dtpBpCutOff)}) {
        QPalette p = w->palette();
        // A label draws its text with WindowText and a date edit with Text, so both roles are set
        // and one loop serves both widgets.
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::Text, colour);
        w->setPalette(p);
    }
    // The band alone is not enough: the counter also stays hidden while no agreement is ticked.
    lblBpDaysCounter->setVisible(visible && chkBpExists->isChecked());
}

// ---- geo code

QString TfrCustomerGeneral::ShowGeoCode(double Latitude, double Longitude, const QString& MapHost)
{
    cboGeoCode->clear();
    // Both values must be zero to count as no geo code. A place on the equator or on the zero
    // meridian, with just one zero, is still listed.
    if (Latitude == 0 && Longitude == 0)
        return {};
    cboGeoCode->addItem(QString::asprintf("Lat: %10.6f Lon: %10.6f", Latitude, Longitude));
    cboGeoCode->setCurrentIndex(0);
    // The coordinates are the path; anything else in it is percent-encoded.
    const QString path = QString::asprintf("/maps/place/%18.15f,%18.15f", Latitude, Longitude).remove(QLatin1Char(' '));
    return MapHost + QString::fromLatin1(QUrl::toPercentEncoding(path, "/,.-"));
}
