/*
 * Registers three settings windows with the main window class under their class names, and two
 * domain classes with the domain object factory under their interfaces. Only creating functions
 * are handed over for the windows, so none of them is built during registration.
 */
#include "un_SettingsEditorInit.h"
#include "fm_DBTableGenericEditor.h"
#include "fm_Defaults.h"
#include "shell/startup/fm_Main.h"
#include "fm_TaskSubCategories.h"
#include "core/domain/un_DomainObjectFactory.h"

void RegisterSettingsEditorForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewDefaults"), [] { return TfmBasic::Create<TfmViewDefaults>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewTaskSubCategories"), [] { return TfmBasic::Create<TfmViewTaskSubCategories>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmDBTableGenericEditor"), [] { return TfmBasic::Create<TfmDBTableGenericEditor>(); });
}

void RegisterSettingsEditorDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoDefault, TOrvoDefault>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTaskSubcategory, TOrvoTasksubCategory>();
}
