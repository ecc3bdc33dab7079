#pragma once
// Registration of the settings editor, the common-tables editor and the task
// sub-category windows with the main window, and of their domain classes
// with the domain object factory. The start-up calls both once.
void RegisterSettingsEditorForms();
void RegisterSettingsEditorDomainClasses();
