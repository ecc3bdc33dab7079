#pragma once
// Groupings inside a customer and the moves of contracts and inventory items
// into them.
void RegisterGroupingsDatabasePart();

// Parts of it, called by RegisterGroupingsDatabasePart.
void RegisterGroupingsSchema();
void RegisterGroupingsProcedures();
