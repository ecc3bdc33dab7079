#pragma once
// Server profiles: which database server and web services this run talks to.
#include <QString>
#include <QVector>
#include <functional>

struct TDbSrv {
    QString Server;
    QString Database;
    QString RestLoginURL;
    QString RecaptchaLoginURL;
    QString ForgotPasswordURL;
    bool IsLive = false;
    QString CmdLineParam;
    QString ReportingMainURL;
    QString AttachmentUploadURL;
    QString AttachmentDownloadURL;

    void Clear() { *this = TDbSrv(); }
    bool IsEmbedded() const;   // the server value "embedded"
    bool operator==(const TDbSrv&) const = default;
};

// The built-in profiles in their fixed order: production, quality assurance, test.
QVector<TDbSrv> BuiltInDbSrvs();
// The profile of this run, worked out afresh from "FireDAC.cfg" and the switches.
TDbSrv GetDbSrv();
// Empty for a live profile, else "[server short name].[database]".
QString GetDbSrvCaption(const TDbSrv& srv);

// Splits at '.' outside "[...]".
QStringList SplitDbSrvName(const QString& text);

// Called with the message when the switches name an incomplete server and
// database; the default shows the message and ends the program.
extern std::function<void(const QString&)> OnDbSrvCommandLineError;
