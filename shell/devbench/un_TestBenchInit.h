#pragma once
// Registers the developer test bench with the main window ("TfmTestWindow")
// and the shell's and core's windows and data modules with the bench's class
// list. The start-up calls it once.
void RegisterTestBenchForms();
// Only the bench's class list (the tests use it without a main window).
void RegisterTestBenchClasses();
