/*
 * Builds the about text from the version resource and date of a program file and shows it centred
 * in a small tool window; the text builder is static and needs no window.
 */
#include "fm_AboutOrvo.h"

#include "core/system/VersionInfo.h"
#include "platform/ui/ui_Layout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QTextEdit>

TfmAboutOrvo::TfmAboutOrvo(QWidget* AOwner) : TfmBasic(AOwner)
{
    using namespace ui::layout;
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("About Orvo"));
    Column{Widget{&reAbout, nullptr}.Setup([](QTextEdit& About) { About.setReadOnly(true); }),
           Row{Stretch(), Button{&btnOK, nullptr, "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default(),
               Stretch()}}
        .AttachTo(this);
    resize(320, 160);

    QString html;
    // Each text line becomes a paragraph of its own, escaped so that a < or & in it is not read as
    // markup by setHtml.
    for (const QString& line : AboutText(QCoreApplication::applicationFilePath()).split(u'\n'))
        html += QStringLiteral("<p align=\"center\">%1</p>").arg(line.toHtmlEscaped());
    reAbout->setHtml(html);
}

QString TfmAboutOrvo::AboutText(const QString& ProgramFile)
{
    // The version packs four 16-bit fields, highest first: 0x0001000200030004 gives "1.2.3", and
    // the lowest field, 4, is left out.
    const auto v = std::uint64_t(TVersionInfo(ProgramFile).FileVersion());
    QString text = QStringLiteral("Orvo Version: %1.%2.%3")
                       .arg((v >> 48) & 0xFFFF)
                       .arg((v >> 32) & 0xFFFF)
                       .arg((v >> 16) & 0xFFFF);
    // An unreadable file date only leaves its line out.
    const QFileInfo info(ProgramFile);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (modified.isValid())
        text += QStringLiteral("\nFile Date & Time: ") + modified.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return text;
}
