#pragma once
// The console's customer item takes what the user saved in the customer edit
// form: account number and name, office and master status as the form shows
// them, owner and client-service person. The contacts stay as they were.
class TOrvoCommsConsoleCustItem;
class TfmCustomer;

void AssignCommsConsoleCustomer(TOrvoCommsConsoleCustItem& Item, const TfmCustomer& Form);
