/*
 * Registers the attachment schema, then its procedures, once per process through a static flag.
 */
#include "CustAttachmentsDatabase.h"

void RegisterCustAttachmentsDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCustAttachmentsSchema();
    RegisterCustAttachmentsProcedures();
}
