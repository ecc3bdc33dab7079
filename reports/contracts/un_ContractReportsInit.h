#pragma once
// The contract reports' start-up: their report module entries (parameter form
// and run) by action name, the usage summary's among them.
void RegisterContractReportHooks();
