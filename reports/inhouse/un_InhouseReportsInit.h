#pragma once
// The in-house call reports' parameter forms and windows, registered by class
// name for the main window, and their report module entries.
void RegisterInhouseReportForms();
// Fills the report module's entries of Find Calls, Call Recon (Service
// Provider), Inbound CDR Recon, View Statistics and the partner's two grids.
void RegisterInhouseReportEntries();
