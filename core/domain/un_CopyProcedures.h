#pragma once
// Interface copy procedures: for each domain interface one stateless function
// that copies every settable property from Source to Destination through the
// interface. The per-interface procedures live beside their interfaces
// (CopyOrvoPersistentObject in un_OrvoID.h, CopyOrvoAuditEntry in
// un_AuditEntries.h; later subsystems add theirs the same way); this unit
// gathers them and adds the list and tree copies, which copy contents.
#include "un_AuditEntries.h"
#include "un_IDStrings.h"
#include "un_Identity.h"
#include "un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"

// Checked, Description, ID.
void CopyIdentityDescriptionCheckable(const IIdentityDescriptionCheckable& Source, IIdentityDescriptionCheckable& Destination);
// Clears Destination, then one new item per Source item (in enumeration order).
void CopyIdentityDescriptionCheckableList(const IOwnedItemListPtr& Source, const IOwnedItemListPtr& Destination);
// ID and description (not the checked flag), then the sub-items, recursively.
void CopyIDStringWithSubItems(IIDStringWithSubItems& Source, IIDStringWithSubItems& Destination);
// Clears Destination, then one new item per Source item, each copied as a tree.
void CopyIDStringWithSubItemsList(const IOwnedItemListPtr& Source, const IOwnedItemListPtr& Destination);
