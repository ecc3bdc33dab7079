/*
 * Sends one message at a time through the SMTP server of the current user's office. Both Send
 * methods go through Transmit, which composes the whole text before it contacts the server. Failed
 * stores a failure's text and announces it with OnError; success is announced with OnEmail.
 * SendZipped packs its files into a temporary archive and passes that to the plain Send. They
 * share the attachment list in FEmail, so files already listed there go out with the next message.
 */
#include "un_BasicEmail.h"
#include "un_MailText.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_TempFileDeleter.h"
#include "parties/offices/un_Offices.h"
#include "shell/users/un_Users.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsNoRecipient(const std::exception& E)
{
    // The refusal is known only by its text, since CheckMessage throws the same type for its other
    // refusals; changing how that text is raised changes what counts as silent.
    const auto* e = dynamic_cast<const rtl::Exception*>(&E);
    return e && e->Message() == QLatin1String(mailtext::NoRecipientText);
}

// Runs the clean-up when the scope ends, however it ends.
template <class F> class TFinally {
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    ~TFinally() { FF(); }
    // A copy would run the clean-up a second time. The clean-up itself must not throw, because an
    // exception leaving a destructor ends the program.
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FF;
};

} // namespace

TOrvoBasicEmail::TOrvoBasicEmail(QObject* Owner) : QObject(Owner)
{
    auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser());
    if (!user) throw ENullPointerException(QStringLiteral("current user"));
    auto office = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
    office->Load(user->GetOfficeID());
    FSMTP.Host = office->getSMTPURL();
    FSMTP.LoadSettings();
}

TOrvoBasicEmail::~TOrvoBasicEmail() = default;

void TOrvoBasicEmail::Transmit()
{
    // Compose also checks the message, so a refused address or an unreadable attachment ends the
    // call before anything reaches the server.
    const QByteArray data = mailtext::Compose(FEmail, FSMTP.MailAgent);
    FSMTP.Send(mailtext::EnvelopeSender(FEmail), mailtext::EnvelopeRecipients(FEmail), data);
}

void TOrvoBasicEmail::Failed(const QString& Message)
{
    // Set before the signal, because handlers read the text through LastError.
    FLastError = Message;
    Q_EMIT OnError(this);
}

void TOrvoBasicEmail::Send(const QStringList& Attachments)
{
    for (const QString& path : Attachments) {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) break;
        FEmail.Attachments << path;
    }
    FLastError.clear();
    try {
        Transmit();
    } catch (const EMailSendError& e) {
        // Here the exception takes the place of OnError; LastError is still set and the
        // attachments stay in the message.
        if (FRaiseSendExceptions) {
            FLastError = e.Message();
            throw;
        }
        Failed(e.Message());
        FEmail.Attachments.clear();
        return;
    } catch (const std::exception& e) {
        // A message without recipients ends quietly, with neither OnEmail nor OnError.
        if (IsNoRecipient(e)) {
            FEmail.Attachments.clear();
            return;
        }
        Failed(EOrvoException::ExceptionMessage(e));
        throw;
    }
    // Emitted before the list is cleared, so a directly connected handler still sees what was
    // attached.
    Q_EMIT OnEmail(this);
    FEmail.Attachments.clear();
}

void TOrvoBasicEmail::Send()
{
    TFinally clear([this] { FEmail.Attachments.clear(); });
    FLastError.clear();
    try {
        Transmit();
    } catch (const EMailSendError& e) {
        Failed(e.Message());
        return;
    } catch (const std::exception& e) {
        if (IsNoRecipient(e)) return;
        Failed(EOrvoException::ExceptionMessage(e));
        throw;
    }
    Q_EMIT OnEmail(this);
}

QString TOrvoBasicEmail::FreeZipPath(const QString& Folder, const QString& ZipBaseName)
{
    QString base = ZipBaseName;
    for (QChar c : QStringLiteral("\\/:*?\"<>|")) base.replace(c, QLatin1Char('_'));
    QString path = Folder + base + QStringLiteral(".zip");
    // With "a:b" the first choice is "a_b.zip"; if that exists, "a_b_1_.zip" is tried, then
    // "a_b_2_.zip".
    for (int n = 1; QFileInfo::exists(path); ++n) path = Folder + base + QStringLiteral("_%1_.zip").arg(n);
    return path;
}

void TOrvoBasicEmail::SendZipped(const QStringList& Files, const QString& ZipBaseName)
{
    TTempFileDeleter& deleter = GetTempFileDeleter();
    // A caller that paused the deleter itself keeps it paused.
    const bool wasPaused = deleter.GetPauseDelete();
    deleter.SetPauseDelete(true);
    TFinally resume([&] { deleter.SetPauseDelete(wasPaused); });

    QString folder = QFileInfo(QDir::tempPath()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. The slash added next matters
    // because FreeZipPath simply joins folder and name.
    if (folder.isEmpty()) folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

    // Creating the file reserves its name; another process may take one first.
    QString zipPath;
    for (;;) {
        zipPath = FreeZipPath(folder, ZipBaseName);
        QFile reserve(zipPath);
        // NewOnly fails if the file has appeared since FreeZipPath looked; the loop then asks for
        // the next free name.
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        // The open failed although nobody holds the name, so another round would fail the same way
        // and the loop would not end.
        if (!QFileInfo::exists(zipPath)) {
            Failed(QStringLiteral("The zip file \"%1\" cannot be created: %2").arg(zipPath, reserve.errorString()));
            throw EOrvoException(FLastError);
        }
    }
    try {
        OrvoCompressionUtils::zipUpFiles(zipPath, Files);
    } catch (const std::exception& e) {
        // The incomplete archive stays where it is.
        Failed(EOrvoException::ExceptionMessage(e));
        throw;
    }

    TFileLocker& locker = GetFileLocker();
    // Set up before AddFile, so the archive is also removed if that call throws. Being declared
    // later than resume, it runs first, while the deleter is still paused.
    TFinally release([&] {
        locker.RemoveFile(zipPath);
        QFile::remove(zipPath);
    });
    locker.AddFile(zipPath);
    FEmail.Attachments << zipPath;
    Send();
}
