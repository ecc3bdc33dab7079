#pragma once
// Customers' PABX models and technicians: the two link tables, their view and
// alter procedures, and the technicians of the PABX supplier customers.
// Registered from RegisterPartiesDatabase().
void RegisterCustPabxDatabasePart();

// Parts of it, called by RegisterCustPabxDatabasePart.
void RegisterCustPabxSchema();
void RegisterCustPabxProcedures();
