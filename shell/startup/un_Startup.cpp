#include "un_Startup.h"
#include "core/data/dm_DataBaseManager.h"
#include "core/data/dm_Orvo.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_Default.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_EmailUtils.h"
#include "core/session/un_Global.h"
#include "core/system/un_Paths.h"
#include "core/registry/un_Registry.h"
#include "core/system/un_TempFileDeleter.h"
#include "core/functions/un_functions.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/preview/fm_BasicPreview.h"
#include "fm_FirstAdministrator.h"
#include "fm_Prerequisites.h"
#include "shell/dialogs/fm_InputMemo.h"
#include "fm_Login.h"
#include "fm_Main.h"
#include "shell/lookups/fm_LookupMembers.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "platform/rtl/Format.h"
#include "un_Application.h"
#include "un_GlobalPrinterSetup.h"
#include "shell/base/un_FitToScreen.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ServerMarkers.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/users/un_ShellUserWindowsInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "shell/dialogs/fm_DatePrompt.h"
#include "shell/import/un_ImportInit.h"
#include "shell/lookups/un_SettingsEditorInit.h"
#include "shell/devbench/un_TestBenchInit.h"
#include "un_UnitLifecycle.h"
#include "un_RefusedValues.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "shell/users/un_ViewPermissions.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <QGuiApplication>

void AddShellUnits(TUnitLifecycle& AUnits, const std::function<void(TUnitLifecycle&)>& AAddPartiesUnits)
{
    // The modules in their start-up order; modules that only free what they
    // made on first use sit where their shutdown belongs.
    AUnits.Add(QStringLiteral("un_SecureAction"), &InitializeSecureActions, &FinalizeSecureActions);
    // The shell's classes and hooks (the permission check needs the list);
    // nothing here touches the database.
    AUnits.Add(QStringLiteral("shell classes"), [] {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterViewPermissionDomainClasses();
        RegisterLookupDomainClasses();
        RegisterSettingsEditorDomainClasses();
        InitializePermissionSet();
        InstallGlobalPrinterSetup();
        TdmUserGroupPermissions::IsForceUpdateMessage = &HasForceUpdateMarker;
        RegisterSmallDialogHooks();
        RegisterWriteToFileForm();
        RegisterShellUserWindows();
        RegisterLookupForms();
        RegisterTestBenchForms();
        RegisterSettingsEditorForms();
        RegisterImportForms();
        InstallShellExceptionDialogs();
    }, [] {
        UninstallShellExceptionDialogs();
        UninstallGlobalPrinterSetup();
    });
    AUnits.Add(QStringLiteral("un_TempFileDeleter"), {}, [] { GetTempFileDeleter().Terminate(); });
    AUnits.Add(QStringLiteral("un_EmailUtils"), {}, &ResetOrvoEmailPattern);
    AUnits.Add(QStringLiteral("dm_Orvo"), &InitializeDmOrvoUnit, &FinalizeDmOrvoUnit);
    AUnits.Add(QStringLiteral("un_Global"), &InitializeGlobalUnit, &FinalizeGlobalUnit);
    AUnits.Add(QStringLiteral("un_Registry"), {}, &TOrvoRegistry::FreeInstance);
    if (AAddPartiesUnits)
        AAddPartiesUnits(AUnits);
    AUnits.Add(QStringLiteral("un_DomainObjectFactory"), {}, &TOrvoDomainObjectFactory::FreeInstance);
    AUnits.Add(QStringLiteral("un_Default"), &InitializeDefaultsUnit, &FinalizeDefaultsUnit);
    AUnits.Add(QStringLiteral("fm_BasicPreview"), &InitializeBasicPreviewUnit, &FinalizeBasicPreviewUnit);
    AUnits.Add(QStringLiteral("fm_RecaptchaLogin"), &InitializeRecaptchaLoginUnit, &FinalizeRecaptchaLoginUnit);
}

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_LEAK_CHECKER 1
#endif
#endif
#ifndef ORVO_LEAK_CHECKER
#define ORVO_LEAK_CHECKER 0
#endif
#if ORVO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

// ---- prerequisites and the log-in window

TDatabaseAccessNotice::TDatabaseAccessNotice()
{
    FWindow = std::make_unique<QWidget>(nullptr, Qt::Dialog);
    FWindow->setObjectName(QStringLiteral("dlgAccessingDatabase"));
    FWindow->setWindowTitle(Caption);
    auto* column = new QVBoxLayout(FWindow.get());
    column->addWidget(new QLabel(Caption, FWindow.get()));
    FWindow->show();
    // Painted before the connection blocks the thread.
    QApplication::processEvents();
    if (OnShown)
        OnShown(*FWindow);
}

TDatabaseAccessNotice::~TDatabaseAccessNotice() = default;

TLoginFormKind TOrvoStartup::ChooseLoginForm()
{
    if (TCommandLine::FindCmdLineSwitch(QStringLiteral("RecaptchaLogin")) ||
        TCommandLine::FindCmdLineSwitch(QStringLiteral("RecaptchaLoginDebug")))
        return TLoginFormKind::RecaptchaLogin;
    const std::optional<QString> style = TCommandLine::SwitchValueOrSuffix(QStringLiteral("LogInStyle"));
    if (style && style->compare(QLatin1String("Recaptcha"), Qt::CaseInsensitive) == 0)
        return TLoginFormKind::RecaptchaLogin;
    return TLoginFormKind::PasswordDialog;
}

bool TOrvoStartup::CheckOdbcDriver()
{
    // The embedded database is reached without any ODBC driver.
    if (GetDbSrv().IsEmbedded() || TdmDataBaseManager::IsOdbcDriverInstalled())
        return true;
    TfmSqlDriversPrerequisites dlg;
    return dlg.ShowModal() == ui::ModalResult::mrOk;
}

void TOrvoStartup::InstallCommandLineErrorMessage(std::function<void()> AEnd)
{
    OnDbSrvCommandLineError = [end = std::move(AEnd)](const QString& AMessage) {
        ui::MessageDlg(AMessage, ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
        if (end)
            end();
    };
}

bool TOrvoStartup::LeakCheckerBuilt()
{
    return ORVO_LEAK_CHECKER != 0;
}

QString TOrvoStartup::ApplyLeakReportSwitch()
{
    if (!TCommandLine::FindCmdLineSwitch(QStringLiteral("ReportMemoryLeaksOnShutdown")))
        return {};
#if ORVO_LEAK_CHECKER
    // The leak checker reports what is still held once the program is done.
    std::atexit([] { __lsan_do_recoverable_leak_check(); });
    return QStringLiteral("ReportMemoryLeaksOnShutdown: the leaks are reported at exit.");
#else
    return QStringLiteral("ReportMemoryLeaksOnShutdown has no effect: this build has no leak checker.");
#endif
}

TEdgeInstResult TOrvoStartup::CheckEdgeRuntime()
{
    if (EdgeRuntimeCheck)
        return EdgeRuntimeCheck();
    // Nobody installed the browser check: go on as with noedgeinstall; the
    // browser windows say themselves when they cannot show pages.
    return TEdgeInstResult::Ignored;
}

bool TOrvoStartup::LoginWith(TLoginFormKind AKind)
{
    if (AKind == TLoginFormKind::RecaptchaLogin && ShowRecaptchaLogin)
        return PrepareLogin(nullptr) && ShowRecaptchaLogin() == ui::ModalResult::mrOk;
    TfmLogin login;
    login.WhenOnScreen = [this](TfmLogin& ALogin) { return PrepareLogin(&ALogin); };
    return login.ShowModal() == ui::ModalResult::mrOk;
}

bool TOrvoStartup::PrepareLogin(TfmLogin* ALogin)
{
    Step("services");
    if (StartServices)
        StartServices();
    // Opens the first session: after the log-in painted, the user does not wait for it.
    Step("first administrator");
    bool needed = false;
    {
        TDatabaseAccessNotice notice;
        needed = TfmFirstAdministrator::IsNeeded();
    }
    if (!needed)
        return true;
    TfmFirstAdministrator dlg(ALogin);
    if (dlg.ShowModal() != ui::ModalResult::mrOk)
        return false;
    if (ALogin) {
        ALogin->edtUserName->setText(TfmLogin::RememberedUserName());
        ALogin->edtPassword->setFocus();
    }
    return true;
}

// ---- the sequence

void TOrvoStartup::Step(const char* AName)
{
    if (OnStep)
        OnStep(QString::fromLatin1(AName));
}

void TOrvoStartup::ReportStoredRefusals()
{
    if (!GetDbSrv().IsEmbedded() || !OrvoGlobals().HasDBOrvo())
        return;
    try {
        TOrvo& orvo = OrvoGlobals().DBOrvo();
        ReportRefusedValues(orvo.DatabaseConnection(), orvo.getCurrentUser()->GetID());
    } catch (const db::EDatabaseError& e) {
        // A report that cannot be made does not stop the start.
        std::fprintf(stderr, "The stored values the rules refuse could not be counted: %s\n", e.Message().toLocal8Bit().constData());
    }
}

bool TOrvoStartup::Start()
{
    Step("title");
    QGuiApplication::setApplicationDisplayName(QStringLiteral("The ORVO"));
    Step("browser profile");
    qputenv("WEBVIEW2_USER_DATA_FOLDER", QDir::homePath().toLocal8Bit());
    Step("odbc");
    if (!CheckOdbcDriver())
        return false;
    if (!TCommandLine::FindCmdLineSwitch(QStringLiteral("noedgeinstall"))) {
        Step("browser runtime");
        if (CheckEdgeRuntime() == TEdgeInstResult::Cancelled)
            return false;
    }
    Step("leak report");
    if (const QString said = ApplyLeakReportSwitch(); !said.isEmpty())
        std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
    Step("temp folder");
    TOrvoPaths::UserTempFolder();
    Step("date format");
    rtl::FormatSettings().DateSeparator = QLatin1Char('/');
    rtl::FormatSettings().ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    CopyProcessFormatSettingsToDatePrompt();
    Step("application");
    fn::InstallIdleWatcher();
    TfmLogin::ShowRecaptchaLogin = ShowRecaptchaLogin;
    Step("login");
    if (!LoginWith(ChooseLoginForm()))
        return false;
    Step("refused values");
    ReportStoredRefusals();
    Step("instance temp folder");
    fn::GetOrvoInstanceManagedTempFolderName();
    Step("decimal separator");
    rtl::FormatSettings().DecimalSeparator = QLatin1Char('.');
    Step("main window");
    FMainWindow = new TfmMain;
    FMainWindow->setAttribute(Qt::WA_DeleteOnClose);
    if (CreateCustomerServices)
        CreateCustomerServices(*FMainWindow);
    Step("show");
    FillScreen(*FMainWindow);
    FMainWindow->showMaximized();
    FMainWindow->raise();
    FMainWindow->activateWindow();
    Step("temp file deleter");
    GetTempFileDeleter().start();
    FMainWindow->setWindowTitle(QStringLiteral("The ORVO"));
    return true;
}

int TOrvoStartup::Run()
{
    if (!Start())
        return 0;
    Step("message loop");
    QGuiApplication::exec();
    return 0;
}
