#pragma once
// The in-house call reports' parameter forms and windows, registered by class
// name for the report module's catalogue and the main window.
void RegisterInhouseReportForms();
