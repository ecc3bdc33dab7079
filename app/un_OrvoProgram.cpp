#include "un_OrvoProgram.h"
#include "database/BackOfficeDatabase.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/domain/un_Exceptions.h"
#include "database/engine/EmbeddedDriver.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "services/un_LoginPages.h"
#include "platform/data/odbc/OdbcDriver.h"
#include "services/un_AttachmentStandIn.h"
#include "services/un_LoginStandIn.h"
#include "services/un_SmsServiceStandIn.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "billing/un_BillingInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "customers/un_CustomersInit.h"
#include "inventory/un_InventoryInit.h"
#include "monitoring/un_MonitoringInit.h"
#include "parties/un_PartiesInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "shell/startup/un_Application.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

void AddProgramUnits(TUnitLifecycle& AUnits)
{
    AUnits.Add(QStringLiteral("drivers and database"), [] {
        db::odbc::RegisterOdbcDriver();
        dbengine::RegisterEmbeddedDriver();
        RegisterLoginStandInSchema();
        RegisterBackOfficeDatabase();
    });
    AddShellUnits(AUnits, &AddPartiesUnits);
    // The later subsystems' classes and windows, once the shell's are in.
    AUnits.Add(QStringLiteral("subsystem classes"), &RegisterSubsystemClasses);
}

void RegisterSubsystemClasses()
{
    RegisterPartiesDomainClasses();
    RegisterPartiesForms();
    RegisterCatalogueDomainClasses();
    RegisterCatalogueForms();
    RegisterTasksCommsDomainClasses();
    RegisterTasksCommsForms();
    RegisterBillingDomainClasses();
    RegisterBillingForms();
    RegisterInventoryDomainClasses();
    RegisterCustomersDomainClasses();
    RegisterContractsDomainClasses();
    RegisterContractsForms();
    RegisterMonitoringDomainClasses();
}

TEmbeddedLoginService::TEmbeddedLoginService() = default;

TEmbeddedLoginService::~TEmbeddedLoginService() { Stop(); }

bool TEmbeddedLoginService::StartIfEmbedded()
{
    if (!GetDbSrv().IsEmbedded())
        return false;
    FService = std::make_unique<TLoginStandIn>();
    // The web-page log-in shows the stand-in's own page: the profile's
    // address is a server that does not exist here.
    TLoginPages::Install(*FService);
    FService->Start(0);
    TfmLogin::ServiceOptions.BaseURL = FService->BaseURL();
    TfmRecaptchaLogin::LoginPageURL = TLoginPages::LoginPageURL(*FService);
    TLoginStandIn* service = FService.get();
    TfmFirstAdministrator::PasswordStore = [service](const QString& name, int contactID, const QString& password) {
        service->SetPassword(name, contactID, password);
    };
    FAttachments = std::make_unique<TAttachmentStandIn>(*FService);
    FAttachments->Start(0);
    TAttachmentREST::ServerProfile = [upload = FAttachments->UploadURL(), download = FAttachments->DownloadURL()] {
        TDbSrv profile = GetDbSrv();
        profile.AttachmentUploadURL = upload;
        profile.AttachmentDownloadURL = download;
        return profile;
    };
    // The outside SMS service's e-mail-in-use check answers from here too.
    FSmsService = std::make_unique<TSmsServiceStandIn>();
    FSmsService->Start(0);
    TZavSmsHelper::ServiceBaseURL = [url = FSmsService->BaseURL()] { return url; };
    return true;
}

void TEmbeddedLoginService::Stop()
{
    if (FSmsService) {
        TZavSmsHelper::ServiceBaseURL = nullptr;
        FSmsService.reset();
    }
    if (FAttachments) {
        TAttachmentREST::ServerProfile = nullptr;
        FAttachments.reset();
    }
    if (!FService)
        return;
    TfmFirstAdministrator::PasswordStore = nullptr;
    TfmLogin::ServiceOptions.BaseURL.clear();
    TfmRecaptchaLogin::LoginPageURL.clear();
    FService.reset();
}

int CreateAdminFromCommandLine(const QString& ALoginName, const QString& APassword)
{
    try {
        if (!TfmFirstAdministrator::IsNeeded()) {
            std::fprintf(stderr, "The database already has a user.\n");
            return 1;
        }
        // One line of input: nothing to confirm it against but itself.
        const int id = TfmFirstAdministrator::CreateAdministrator(ALoginName, APassword, APassword);
        std::fprintf(stderr, "Administrator %s created (contact ID %d).\n", ALoginName.toLocal8Bit().constData(), id);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }
}

QString ReadPasswordLine(std::istream& AInput)
{
    std::string line;
    std::getline(AInput, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

namespace {
// The value after "--create-admin", or nullopt when the option is absent.
std::optional<QString> programCreateAdminName(const QStringList& args, bool& missingValue)
{
    missingValue = false;
    const qsizetype at = args.indexOf(QStringLiteral("--create-admin"));
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args.size()) {
        missingValue = true;
        return QString();
    }
    return args.at(at + 1);
}
} // namespace

int OrvoMain(int argc, char** argv)
{
    TOrvoApplication app(argc, argv);
    TOrvoApplication::setApplicationName(QStringLiteral("orvo"));

    TUnitLifecycle units;
    AddProgramUnits(units);
    try {
        units.Initialize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }

    int exitCode = 0;
    {
        TEmbeddedLoginService loginService;
        try {
            loginService.StartIfEmbedded();
            bool missingValue = false;
            const QStringList args = TOrvoApplication::arguments().mid(1);
            if (const auto name = programCreateAdminName(args, missingValue)) {
                if (missingValue) {
                    std::fprintf(stderr, "--create-admin needs the log-in name.\n");
                    exitCode = 2;
                } else {
                    exitCode = CreateAdminFromCommandLine(*name, ReadPasswordLine(std::cin));
                }
            } else {
                TOrvoStartup startup;
                exitCode = startup.Run();
            }
        } catch (...) {
            TOrvoApplication::HandleCurrentException();
            exitCode = 1;
        }
    }
    try {
        units.Finalize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
    }
    return exitCode;
}
