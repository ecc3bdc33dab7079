/*
 * Registers the CDR export FTP schema first, then its procedures.
 */
#include "CdrExportFtpDatabase.h"

void RegisterCdrExportFtpDatabasePart()
{
    RegisterCdrExportFtpSchema();
    RegisterCdrExportFtpProcedures();
}
