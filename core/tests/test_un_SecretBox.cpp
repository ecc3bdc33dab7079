/*
 * Seals secrets into marked base64 text and opens them again, with a key kept in the
 * installation's settings file. Each test gets its own temporary root folder before its body runs,
 * so keys are not shared between tests. Open tells sealed from clear values by the marker:
 * unmarked text comes back as it is, while a marked value that cannot be read raises
 * EOrvoException.
 */
#include "core/domain/un_Exceptions.h"
#include "core/security/un_SecretBox.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class SecretBoxTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    void SetUp() override { FRootToken = TOrvoPaths::SetRootForTests(dir.path()); }
    void TearDown() override { FRootToken.Release(); }

    // Turns both outcomes into text, so that one comparison shows either the error message or that
    // the value opened after all. Other exception types are not caught and fail the test.
    static QString OpenError(const QString& stored)
    {
        try {
            TSecretBox::Open(stored);
        } catch (const EOrvoException& e) {
            return e.Message();
        }
        return QStringLiteral("(opened)");
    }
};
} // namespace

TEST_F(SecretBoxTest, SealedSecretsOpenToTheTextSealedAndNeverShowIt)
{
    // Covers plain ASCII, characters that take several bytes in UTF-8, and a text of 300
    // characters.
    for (const QString& clear : {QStringLiteral("ftp-Pa55"), QStringLiteral("pässwörd €"), QString(300, QChar('x'))}) {
        const QString sealed = TSecretBox::Seal(clear);
        EXPECT_TRUE(TSecretBox::IsSealed(sealed));
        EXPECT_FALSE(sealed.contains(clear));
        EXPECT_EQ(TSecretBox::Open(sealed), clear);
    }
}

TEST_F(SecretBoxTest, TheSameSecretSealsDifferentlyEachTime)
{
    EXPECT_NE(TSecretBox::Seal("same"), TSecretBox::Seal("same"));
}

TEST_F(SecretBoxTest, EmptyStaysEmptyAndOldClearValuesReadAsTheyAre)
{
    EXPECT_EQ(TSecretBox::Seal(""), QString());
    EXPECT_EQ(TSecretBox::Open(""), QString());
    EXPECT_EQ(TSecretBox::Open("typed-before-sealing"), "typed-before-sealing");
    EXPECT_FALSE(TSecretBox::IsSealed("typed-before-sealing"));
}

TEST_F(SecretBoxTest, AnAlteredOrForeignValueIsRefused)
{
    const QString sealed = TSecretBox::Seal("secret");
    // One bit of the cipher text flipped (the base64 text's padding bits would not count).
    QByteArray bytes = QByteArray::fromBase64(sealed.mid(int(qstrlen(TSecretBox::Marker))).toLatin1());
    bytes[20] = char(bytes[20] ^ 0x01);
    const QString altered = QString(TSecretBox::Marker) + QString::fromLatin1(bytes.toBase64());
    EXPECT_EQ(OpenError(altered), "A stored secret could not be read.");
    EXPECT_EQ(OpenError(QString(TSecretBox::Marker) + "not base64!"), "A stored secret could not be read.");
    // "AAAA" is valid base64 but decodes to just three bytes, so it tests a value that is too
    // short rather than one that cannot be decoded.
    EXPECT_EQ(OpenError(QString(TSecretBox::Marker) + "AAAA"), "A stored secret could not be read.");

    // Another installation has another key.
    QTemporaryDir other;
    // Declared after its folder, so it is destroyed before the folder is removed.
    const rtl::TSeamToken otherRoot = TOrvoPaths::SetRootForTests(other.path());
    EXPECT_EQ(OpenError(sealed), "A stored secret could not be read.");
}

TEST_F(SecretBoxTest, TheKeyIsKeptInTheOwnerOnlySettingsFile)
{
    const QString sealed = TSecretBox::Seal("secret");
    // The root folder is fresh, so Seal has to run before a key can be found here.
    EXPECT_FALSE(TInstallConfig::Value("Secrets/Key").isEmpty());
    EXPECT_EQ(QFile::permissions(TInstallConfig::FilePath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(TSecretBox::Open(sealed), "secret");
}
