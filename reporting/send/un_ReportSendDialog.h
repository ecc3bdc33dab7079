#pragma once
// The send dialog of a report's preview: e-mail or fax, filled from the
// report, with its answers put into the report's message or fax job.
#include "reporting/base/rpt_Basic.h"

// Shows the dialog modally; false when the user cancels. On OK the report's
// message (subject, body, To/Cc/Bcc) or fax job (recipients, delivery time,
// high resolution) holds what was entered, and Batch is off.
bool RunReportSendDialog(TrptBasic& Report, TOrvoReportDestination Destination);
// Installs RunReportSendDialog as TrptBasic::SendDialogHook.
void InstallReportSendDialog();
