#include "fr_CustomerGeneral.h"
#include "parties/classification/fr_SelectCPAconsumerType.h"
#include "parties/classification/fr_SelectCustCompanyType.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

TfrCustomerGeneral::TfrCustomerGeneral(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("frCustomerGeneral"));
    QLabel* scratchLabel = nullptr;
    QToolButton* scratchButton = nullptr;
    QPushButton* scratchPush = nullptr;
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
        const QMargins m = sales->contentsMargins();
        sales->setContentsMargins(m.left(), m.top(), m.right(), 0);
    }
    lblBpWillBeCleared->hide();
    lblEngagementDate->hide();
    dtpEngagementDate->hide();
    chkEngagementDate->hide();
    lblEngagementNotApplicable->hide();
    connect(chkEngagementDate, &QCheckBox::toggled, dtpEngagementDate, &QWidget::setEnabled);
}

void TfrCustomerGeneral::EditMasterTelNo()
{
    std::unique_ptr<TfmTelephoneNoEntry> d(TfmBasic::Create<TfmTelephoneNoEntry>());
    d->SetTelNo(edtMasterTelNo->text());
    if (d->ShowModal() == ui::ModalResult::mrOk)
        edtMasterTelNo->setText(d->GetTelNo());
}
