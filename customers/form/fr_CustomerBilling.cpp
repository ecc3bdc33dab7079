/*
 * Lays out the billing page and fills the two parts of it that depend on other data: the
 * prepayments of the chosen service and the selectable debit days. Choosing a service runs
 * ShowPrepayments, which filters the collections Billing answers; FillDebitOrderDays asks the
 * database and is left for the form to call. Buttons only pass the click on through Commands. Most
 * controls are public pointers set while the layout is built, so code that uses them, such as the
 * connections in the constructor, has to come after it.
 */
#include "fr_CustomerBilling.h"
#include "billing/banking/fr_BankingDetails.h"
#include "billing/charges/un_ChargeList.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "customers/form/fr_CustCharges.h"
#include "customers/form/un_CustomerFormControls.h"
#include "customers/record/un_CustBillingCollections.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

TfrCustomerBilling::TfrCustomerBilling(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustomerBilling"));
    using namespace ui::layout;
    using customerform::controls::NewList;
    // Unnamed controls of the layout tree (labels and buttons).
    QLabel* scratchLabel = nullptr;
    QToolButton* scratchButton = nullptr;
    QPushButton* scratchPush = nullptr;
    // The banking frame is made ahead of the layout because the debit order group below takes it
    // as a finished widget, and its label has to be changed through the pointer.
    frBanking = TfrBasic::Create<TfrBankingDetails>();
    frBanking->setObjectName(QStringLiteral("frBankingDetails"));
    // The customer form names the account number as the bank's.
    frBanking->lblBankAccNo->setText(QStringLiteral("Bank A/c No:"));
    // The button handlers test Commands at the moment of the click, so the form can assign or
    // replace its functions after the page has been built.
    Column{
        Group{" Postal Address ",
              Grid{{"Address &1:", Edit{&edtAddress1, "edtAddress1"}.Hint("Building Name and Number"), "Address &2:",
                    Edit{&edtAddress2, "edtAddress2"}.Hint("Street Number & Name OR PO Box number")},
                   {"Address &3:", Edit{&edtAddress3, "edtAddress3"}.Hint("Suburb"), "Cit&y:", Edit{&edtCity, "edtCity"}.Hint("City")},
                   {"&Postal Code:", Edit{&edtZip, "edtZip"}.Hint("Postal Code"), "Cou&ntry: ", Edit{&edtCountry, "edtCountry"}.ReadOnly(),
                    ToolButton{&scratchButton, "btnPostalCountry", "...", [this] {
                                  if (Commands.ViewPostalCountry)
                                      Commands.ViewPostalCountry();
                              }},
                    Button{&scratchPush, "btnCopyStreetToPostal", ">>",
                                        [this] {
                                            if (Commands.CopyStreetToPostal)
                                                Commands.CopyStreetToPostal();
                                        }}
                        .Hint("make the postal address the same as the street address")}}},
        Group{"Account Details:",
              Row{Label{&scratchLabel, "lblPaymentType", "Payment Type:"}, Combo{&cboPaymentType, "cboPaymentType"}.Grow(1),
                  ToolButton{&scratchButton, "btnViewAccountTypes", "...", [this] {
                      if (Commands.ViewAccountTypes)
                          Commands.ViewAccountTypes();
                  }},
                  Label{&scratchLabel, "lblChargeInterest", "Charge interest:"}, Combo{&cboChargeInterest, "cboChargeInterest"}.Grow(1),
                  Check<QCheckBox>{&chkVatExempt, "chkVatExempt", "Vat Exempt?"}}},
        Group{&gbxDebitOrder, "gbxDebitOrder", "Debit Order Details",
              Row{Label{&lblDiscount, "lblDiscount", "Debit Order Settlement Discount: "},
                  Edit{&edtDiscount, "edtDiscount"}.Setup([](QLineEdit& e) { e.setText(QStringLiteral("0.00")); }), "%",
                  Label{&scratchLabel, "lblDebitOrderDate", "Debit Order Date:"},
                  Combo{&cboDebitOrderDate, "cboDebitOrderDate"}.Hint(QStringLiteral("Select company on \"General\" if  list is empty.")),
                  Label{&scratchLabel, "lblDebitOrderNote", "Select Company on General tab before debit order date"}},
              frBanking},
        Tabs{&pcBilling, "pcBilling",
             Tab{&tsCharges, "tsCharges", "Recurring Charges", Widget{&frCharges, "frCustCharges"}},
             Tab{&tsPrepaid, "tsPrepaid", "Prepaid Subscription",
                 Row{Widget{&lbPrepaidServices, "lbPrepaidServices"},
                     NewList(&lvPrepayments, "lvPrepayments", {"Transaction Amount (excl.)", "Balance (excl.)", "Timestamped"})}}}
            .Grow(1)}
        .AttachTo(this);
    // Qt also reports a row change when the list loses its current row; ShowPrepayments then finds
    // no service and leaves the prepayments empty.
    ui::Connect(lbPrepaidServices, &QListWidget::currentRowChanged, this, [this] { ShowPrepayments(); });
    // Limits typing to digits and points and leaves the field free to be empty. It judges
    // characters, not whether they form a number, and text set by code isn't held back by it.
    edtDiscount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtDiscount));
    pcBilling->setCurrentWidget(tsCharges);
}

// Rebuilds the list from the collections each time, without keeping anything between calls. The
// form must call it itself when the prepayments change while the same service stays chosen, since
// no row change is reported then.
void TfrCustomerBilling::ShowPrepayments()
{
    const QSignalBlocker block(lvPrepayments);
    // Cleared before the checks below, so that without collections or a chosen service no rows of
    // the former service remain.
    lvPrepayments->clear();
    TCustBillingCollections* billing = Billing ? Billing() : nullptr;
    QListWidgetItem* service = lbPrepaidServices->currentItem();
    if (!billing || !service)
        return;
    for (const TOrvoItem* entry : billing->Prepayments) {
        const auto* p = static_cast<const TOrvoCustPrepayment*>(entry);
        // The service line carries its ID under OrvoIDRole, and prepayments are matched on that
        // ID, not on the text shown. They appear in the order of the collection.
        if (p->GetServiceID() != service->data(OrvoIDRole).toInt())
            continue;
        // Passing the tree to the constructor both adds the row and hands it over to the tree, so
        // the pointer needn't be kept. Amounts get two decimals whatever their value: 12.5 shows
        // as 12.50.
        new QTreeWidgetItem(lvPrepayments, {QString::number(p->GetTransactionAmount().ToDouble(), 'f', 2),
                                            QString::number(p->GetBalance().ToDouble(), 'f', 2),
                                            rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), p->GetTimestamped())});
    }
}

// Collects the procedure's rows first and then hands them to the combo box in one go, in the order
// the database returned them, which therefore decides the day that ends up chosen.
void TfrCustomerBilling::FillDebitOrderDays(int CustID, int CompanyID, int UserID)
{
    QList<QPair<int, QString>> entries;
    // The values are listed in the order of the placeholders, so UserID goes in as the contact ID.
    // A CompanyID of -1 stands for no company and is sent as a null value; any other number, 0
    // included, is sent as it is.
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewValidDebitDays @custID = :custID, @companyID = :companyID, @contactID = :contactID"),
                          {CustID, CompanyID == -1 ? QVariant() : QVariant(CompanyID), UserID}, [&entries](db::DataSet& Row) {
                              entries.append({Row.FieldByName(QStringLiteral("day")).AsInteger(),
                                              Row.FieldByName(QStringLiteral("description")).AsString()});
                          });
    customerform::controls::FillCombo(cboDebitOrderDate, entries);
    // Selecting the first day replaces whatever was chosen before, so a customer's stored day must
    // be set after this call. With no days there is nothing to select.
    if (cboDebitOrderDate->count() > 0)
        cboDebitOrderDate->setCurrentIndex(0);
}
