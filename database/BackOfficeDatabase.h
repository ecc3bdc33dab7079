#pragma once
// Every subsystem's tables, seed rows and procedures, in subsystem order.
// The program and the tests call this once before the first connection opens.
void RegisterBackOfficeDatabase();
