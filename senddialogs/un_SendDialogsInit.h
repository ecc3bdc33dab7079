#pragma once
// Start-up registration of the send dialogs.

// The forms the developer bench inspects.
void RegisterSendDialogsBenchClasses();
