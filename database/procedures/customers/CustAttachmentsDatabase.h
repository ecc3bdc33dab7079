#pragma once
// Customer attachments: the attachment rows with their content, the
// attachment and compression types, and the procedures that list, read and
// write the content in chunks.
void RegisterCustAttachmentsDatabasePart();

// Parts of it, called by RegisterCustAttachmentsDatabasePart.
void RegisterCustAttachmentsSchema();
void RegisterCustAttachmentsProcedures();
