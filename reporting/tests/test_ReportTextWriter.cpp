// The buffered writer of report text outputs: the bytes of the whole text
// encoded at once, whatever the size, and its refusal of a file it cannot make.
#include "reporting/text/un_ReportText.h"
#include "reporting/text/un_ReportTextWriter.h"
#include "platform/rtl/Exception.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ReportTextWriter, WritesTheBytesOfTheWholeTextEncodedAtOnce)
{
    // Lines with characters of the code page, one outside it and the euro
    // sign (a byte of its own), in files smaller and far larger than a piece.
    QTemporaryDir dir;
    const QString line = QStringLiteral("Caf\u00e9 \u20ac 12,50 \u0141\u00f3d\u017a");
    for (int lines : {0, 1, 3, 20000}) {
        QStringList all;
        QString whole;
        for (int i = 0; i < lines; ++i) {
            all << line + QString::number(i);
            whole += all.back() + QStringLiteral("\r\n");
        }
        const QString name = dir.filePath(QStringLiteral("t%1.txt").arg(lines));
        TReportTextWriter out(name);
        out.WriteLines(all.mid(0, lines / 2));
        for (const QString& l : all.mid(lines / 2))
            out.WriteLine(l);
        out.Close();
        EXPECT_EQ(FileBytes(name), AnsiBytes(whole)) << lines;
    }
}

TEST(ReportTextWriter, AFileThatCannotBeMadeIsRefusedByName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("missing/t.txt"));
    try {
        TReportTextWriter out(name);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EStreamError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(name))) << e.Message().toStdString();
    }
}
