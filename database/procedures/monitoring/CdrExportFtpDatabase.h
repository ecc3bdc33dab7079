#pragma once
// CDR export FTP destinations of a person or a customer group, with the
// outbound services whose CDRs go to each.
void RegisterCdrExportFtpDatabasePart();

// Parts of it, called by RegisterCdrExportFtpDatabasePart.
void RegisterCdrExportFtpSchema();
void RegisterCdrExportFtpProcedures();
