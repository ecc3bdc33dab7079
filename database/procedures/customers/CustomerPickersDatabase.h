#pragma once
// SVA statuses and the account selector's procedures.
void RegisterCustomerPickersDatabasePart();
void RegisterCustomerPickersSchema();
void RegisterCustomerPickersProcedures();
