#pragma once
// The follow-up task of a new customer, made by the task subsystem and
// saved on the customer's save connection, inside its transaction.
#include "un_CustomerSeams.h"

void SaveCustomerCreatedTask(db::Connection& Connection, const TCustomerCreatedTask& Values);
