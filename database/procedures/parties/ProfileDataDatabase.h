#pragma once
// Profile data types, their base types and list items.
void RegisterProfileDataDatabasePart();
