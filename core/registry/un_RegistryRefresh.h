#pragma once
// Every cached lookup list of the registry is read again on its next use:
// called after a save that may have changed a lookup, so that a form opened
// next shows it without a restart.
void MarkRegistryListsRefreshDue();
