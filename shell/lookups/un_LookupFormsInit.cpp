/*
 * Ties the names of four lookup list windows to functions that create them and hands both to the
 * main window class; registering alone does not create a window.
 */
#include "fm_LookupMembers.h"
#include "shell/startup/fm_Main.h"

void RegisterLookupForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewJobTitles"), [] { return TfmBasic::Create<TfmViewJobTitles>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewPersonTitles"), [] { return TfmBasic::Create<TfmViewPersonTitles>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewPriorities"), [] { return TfmBasic::Create<TfmViewPriorities>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewTaskCategories"), [] { return TfmBasic::Create<TfmViewTaskCategories>(); });
}
