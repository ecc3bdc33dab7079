#pragma once
// The renewal and activation lists' start-up: the window the main menu opens
// by class name ("TfmRenewalActivationReport").
void RegisterRenewalReportForms();
