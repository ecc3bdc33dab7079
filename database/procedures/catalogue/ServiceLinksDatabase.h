#pragma once
// Links of inbound services to outbound services, and of services to the
// tariff types they may use: one call adds or removes a pair (the editors
// save their edits as such calls).
#include <QString>

void RegisterServiceLinksDatabasePart();

// "InServiceColumn in (...)": a line's (inbound) service in InServiceColumn is
// one linked to the outbound service bound as the condition's one parameter.
QString InServiceOfOutService(const QString& InServiceColumn);

// Parts of it, called by RegisterServiceLinksDatabasePart.
void RegisterServiceLinksSchema();
void RegisterServiceLinksProcedures();
