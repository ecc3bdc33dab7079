/*
 * Gives each report test its own database, folders and current user, and diverts printing and PDF
 * opening into lists the test can check. SetUp and TearDown drop cached singletons around the
 * change of database and path root, because values cached by one test would otherwise show up in
 * the next. NewReport creates a report with a chosen number of rows, and PrintToFile prints one
 * and returns the bytes.
 */
#pragma once
// A fresh database whose current user (Ann, 10) sends through a recording
// SMTP server; temporary and data folders below the test's own folder.
#include "platform/report/report_Printers.h"
#include "ReportFixture.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/SmtpRecorder.h"
#include "testing/ui/ModalResponder.h"
#include <QBuffer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rpttest {

// Returns standard output only and waits at most 30 seconds. A program that cannot be started
// gives an empty string, so callers see no difference between that and a tool that printed
// nothing.
inline QString RunTool(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints the report to its file in that format; the file's bytes. With
// ORVO_WRITE_GOLDEN set they are written to GoldenPath first (when given).
template <class T> QByteArray PrintToFile(T& Report, TOrvoReportFileFormat Format, const QString& GoldenPath = {})
{
    // Destination and format have to be set before Print. FileName is read only afterwards, so it
    // is the name in force once printing is done.
    Report.Destination = TOrvoReportDestination::rdFile;
    Report.fileFormat = Format;
    Report.Print();
    const QByteArray bytes = ReadAll(Report.FileName);
    // Even when the golden file is rewritten, the returned bytes are those just printed.
    if (!GoldenPath.isEmpty() && qEnvironmentVariableIsSet("ORVO_WRITE_GOLDEN")) {
        QFile f(GoldenPath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    return bytes;
}

class ReportTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCustomersDomainClasses();
    }
    // Hands out numbered names below the test's folder: the first print goes to printed-1.pdf, the
    // second to printed-2.pdf. Printed keeps them in that order.
    orvotest::ScopedHook<decltype(TrptBasic::PrintToFileHook)> FPrintToFile{TrptBasic::PrintToFileHook, [this](const QString&) {
        Printed << Root.filePath(QStringLiteral("printed-%1.pdf").arg(Printed.size() + 1));
        return Printed.back();
    }};
    // Records the path and answers true in place of opening a viewer.
    orvotest::ScopedHook<decltype(TrptBasic::OpenPdfHook)> FOpenPdf{TrptBasic::OpenPdfHook, [this](const QString& Pdf) {
        Opened << Pdf;
        return true;
    }};
    // These three hooks keep their present value and put it back when the test object goes, so a
    // test may replace them freely.
    orvotest::ScopedHook<decltype(report::PrinterNamesSource)> FKeptPrinterNamesSource{report::PrinterNamesSource};
    orvotest::ScopedHook<decltype(TrptBasic::SendDialogHook)> FKeptSendDialogHook{TrptBasic::SendDialogHook};
    orvotest::ScopedHook<decltype(FaxServerMaker)> FKeptFaxServerMaker{FaxServerMaker};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Defaults read once per run (the closed-off month, say) belong to the last test's database.
        FinalizeDefaultsUnit();
        FRootToken = TOrvoPaths::SetRootForTests(Root.path());
        // The registry is dropped after the new root is set, so nothing read under the old one is
        // used by the mail setup that follows.
        TOrvoRegistry::FreeInstance();
        smtptest::SendThroughLoopback(Db(), 25);
        // Dropped once more, so the registry is built anew after the mail setup has worked on the
        // database.
        TOrvoRegistry::FreeInstance();
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
    }
    void TearDown() override
    {
        // Globals and registry go first, while the database and the path root they were used with
        // still exist.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    // Deletes before inserting, so a key has one row however often it is set. Dropping the
    // registry makes the next read see the new value.
    void SetSetting(const QString& Key, const QString& Value)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = :k"), {Key});
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values (:k, :v)"), {Key, Value});
        TOrvoRegistry::FreeInstance();
    }
    template <class T = TrptFixture> std::unique_ptr<T> NewReport(int Rows)
    {
        std::unique_ptr<T> r(TfmBasic::Create<T>());
        // Set before anything is loaded, since the module passes Rows to its query at load time. T
        // needs a Dm() whose module has that field.
        r->Dm().Rows = Rows;
        return r;
    }
    // Audit rows as "type|entity|description", oldest first.
    QStringList Audits()
    {
        QStringList out;
        auto q = Open(QStringLiteral("select AuditTypeID, EntityName, Description from dbo.Audit order by AuditID"));
        for (q->First(); !q->Eof(); q->Next())
            out << QStringLiteral("%1|%2|%3").arg(q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsString());
        return out;
    }
    QTemporaryDir Root;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    QStringList Printed, Opened;
};

} // namespace rpttest
