#pragma once
// Registers the user administration windows with the main window's
// show-form operation and hooks the access-right navigation. Idempotent;
// the start-up calls it once before the main window opens.
void RegisterShellUserWindows();
