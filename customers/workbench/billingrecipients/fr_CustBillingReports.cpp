/*
 * Turns the flat recipient rows of one customer into a two-level tree in a single forward pass.
 * The customer ID lives in the base frame, so it must be set before LoadData runs.
 */
#include "fr_CustBillingReports.h"
#include "dm_CustBillingReports.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"

#include <QTreeWidget>

TfrCustBillingReports::TfrCustBillingReports(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCustBillingReports"));
    using namespace ui::layout;
    Column{Widget{&tvRecipients, "tvRecipients"}.Grow(1)}.Margins(0).AttachTo(this);
    tvRecipients->setHeaderLabels({QStringLiteral("Recipient / Report")});
    tvRecipients->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TfrCustBillingReports::~TfrCustBillingReports() = default;

void TfrCustBillingReports::ClearTree() { tvRecipients->clear(); }

void TfrCustBillingReports::Clear()
{
    TfrCustInfo::Clear();
    ClearTree();
    // With the ID at -1, a later LoadData stops after emptying the tree.
    SetCustID(-1);
}

void TfrCustBillingReports::LoadData()
{
    ClearTree();
    if (GetCustID() <= 0)
        return;
    // The data module is made on the first load with a real customer and kept for later ones.
    if (!FData)
        FData = std::make_unique<TdmCustBillingReports>();
    db::Query& rows = FData->OpenForCustomer(GetCustID());
    QTreeWidgetItem* person = nullptr;
    int personID = -1;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int contactID = rows.FieldByName(QStringLiteral("ContactID")).AsInteger();
        // Relies on the rows coming grouped by person: contacts 7, 7, 9 give two parents, but 7,
        // 9, 7 would give three.
        if (!person || contactID != personID) {
            person = new QTreeWidgetItem(tvRecipients, {rows.FieldByName(QStringLiteral("FullName")).AsString()});
            person->setData(0, Qt::UserRole, contactID);
            personID = contactID;
        }
        auto* report = new QTreeWidgetItem(person, {rows.FieldByName(QStringLiteral("ReportDescription")).AsString()});
        report->setData(0, Qt::UserRole, rows.FieldByName(QStringLiteral("CustReportTypeID")).AsInteger());
    }
    rows.Close();
    tvRecipients->expandAll();
}
