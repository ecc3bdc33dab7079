/*
 * Registers, by name, a factory that creates the file importer window.
 */
#include "un_ImportInit.h"
#include "shell/startup/fm_Main.h"
#include "fm_OrvoFileImporter.h"

void RegisterImportForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmOrvoFileImporter"), [] { return TfmBasic::Create<TfmOrvoFileImporter>(); });
}
