#pragma once
// The catalogue of line-allocation exclusions: statuses, each with its
// details, kept in the users' display order.
void RegisterLineAllocationExclusionsDatabasePart();

// Parts of it, called by RegisterLineAllocationExclusionsDatabasePart.
void RegisterLineAllocationExclusionsSchema();
void RegisterLineAllocationExclusionsProcedures();
