#pragma once
// The back-office database's hand-over of a person's customers: every
// customer role the person holds (owner, servicer, operations person, debt
// collector) moves to the person chosen for it; -1 leaves that role as it is.
void RegisterMoveCustContactCustomersDatabasePart();
