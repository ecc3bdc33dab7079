#pragma once
// Links of inbound services to outbound services, and of services to the
// tariff types they may use: one call adds or removes a pair (the editors
// save their edits as such calls).
void RegisterServiceLinksDatabasePart();

// Parts of it, called by RegisterServiceLinksDatabasePart.
void RegisterServiceLinksSchema();
void RegisterServiceLinksProcedures();
