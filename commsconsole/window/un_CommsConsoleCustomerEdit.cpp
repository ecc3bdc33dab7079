/*
 * Copies six values from the customer edit form into the console's item; office and status are
 * taken as displayed text, owner and service person as IDs.
 */
#include "un_CommsConsoleCustomerEdit.h"
#include "customers/form/fm_Customer.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include <QComboBox>

void AssignCommsConsoleCustomer(TOrvoCommsConsoleCustItem& Item, const TfmCustomer& Form)
{
    Item.AcctNo = Form.GetAcctNo();
    Item.AcctName = Form.GetAcctName();
    Item.Office = Form.cboOffice->currentText();
    Item.OwnerID = Form.GetUOwnerID();
    Item.ServicePersonID = Form.GetUServiceID();
    Item.CustStatus = Form.cboMasterStatus->currentText();
}
