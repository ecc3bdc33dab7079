#pragma once
// The smaller customer classification lookups: origins, business and volume
// profiles with their precedences, CPA consumer types and company types.
// Registered from RegisterPartiesDatabase().
void RegisterClassificationsDatabasePart();

// Parts of it, called by RegisterClassificationsDatabasePart.
void RegisterClassificationsSchema();
void RegisterClassificationsProcedures();
