#pragma once
// The import windows the main menu opens ("Mass Updates").
void RegisterImportForms();
