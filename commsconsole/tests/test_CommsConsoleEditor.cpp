// The letter editor's own commands: the undo and clipboard states, the font
// controls and dialog, the ruler's indents (kept through RTF), printing under
// the document's name, the caption, opening read-only and opening dropped files.
#include "console_fixture.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/frames/un_CommsConsoleRuler.h"
#include "platform/ui/ui_Rtf.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <QFontComboBox>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include "core/system/un_Paths.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray EditorFileBytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An RTF file written through the project's converter.
void WriteEditorRtf(const QString& Path, const QString& Text)
{
    // The text goes through a plain QTextDocument, so the file holds unformatted paragraphs and
    // reads back as exactly Text.
    QTextDocument doc;
    doc.setPlainText(Text);
    QFile f(Path);
    // A failed ASSERT leaves only this helper; the calling test goes on and then fails where it
    // reads the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile destructor flushes and closes on return, so the caller can open the file right
    // away.
    f.write(ui::DocumentToRtf(doc));
}

// Answers the open dialog with a file and the read-only box as given.
void ExpectOpenDialog(uitest::ModalResponder& Modal, const QString& Path, bool ReadOnly)
{
    // Only registers the answer: the lambda runs later, when the frame opens its dialog inside
    // FileOpen. Path and ReadOnly are therefore captured by value, since this function has
    // returned by then.
    Modal.ExpectDialog<QFileDialog>([Path, ReadOnly](QFileDialog& d) {
        EXPECT_EQ(d.nameFilters(), QStringList({QStringLiteral("Rich Text Files (*.RTF)"), QStringLiteral("Text Files (*.TXT)")}));
        // canonicalPath resolves symbolic links on both sides, so a temp folder reached through a
        // link still compares equal.
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(TOrvoPaths::UserTempFolder()).canonicalPath());
        auto* box = d.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"));
        // The box is looked up by object name, so renaming chkReadOnly in the dialog breaks this
        // helper. The ASSERT leaves the lambda before the null pointer is used.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Open as read-only"));
        EXPECT_FALSE(box->isChecked());
        box->setChecked(ReadOnly);
        d.selectFile(Path);
        // QFileDialog::accept is protected, so it is called by name through the meta-object. The
        // direct connection runs it at once, while the dialog is still on the stack.
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection); // the Open button
    });
}

// The PDF's text (pdftotext) or its document information (pdfinfo).
QString EditorPdfInfo(const QString& Tool, const QString& Pdf)
{
    QProcess p;
    // The trailing "-" makes pdftotext write to standard output instead of a .txt file beside the
    // PDF; pdfinfo writes there anyway.
    p.start(Tool, Tool == QLatin1String("pdftotext") ? QStringList{Pdf, QStringLiteral("-")} : QStringList{Pdf});
    // Waits at most 30 seconds. If the tool cannot start, the result is an empty string, and the
    // callers' contains checks fail on it.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test a fresh, shown letter frame and an empty clipboard. Teardown runs in the reverse
// order of setup: the frame goes first, while the base fixture it was created under is still up.
class LetterEditorTest : public consoletest::ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // The clipboard is shared by the whole process, so text left by an earlier test would
        // switch Paste on and break the first state check of the next one.
        QGuiApplication::clipboard()->clear();
        Fr.reset(TfrBasic::Create<TfrCommsConsoleLetter>());
        Fr->resize(800, 600);
        Fr->show();
    }
    void TearDown() override
    {
        Fr.reset();
        QGuiApplication::clipboard()->clear();
        ConsoleTest::TearDown();
    }
    QTextEdit& Editor() { return *Fr->reEditor; }
    void SelectAll()
    {
        // textCursor returns a copy; the selection reaches the editor only through setTextCursor.
        QTextCursor c = Editor().textCursor();
        c.select(QTextCursor::Document);
        Editor().setTextCursor(c);
    }
    std::unique_ptr<TfrCommsConsoleLetter> Fr;
};

TEST_F(LetterEditorTest, UndoCutCopyAndPasteAreEnabledOnlyWhenTheyCanWork)
{
    // Puts the four enabled flags into one string, so a failure shows them all at once. A bool
    // prints as 0 or 1: after typing with nothing selected it reads "undo 1 cut 0 copy 0 paste 0".
    auto states = [this] {
        return QStringLiteral("undo %1 cut %2 copy %3 paste %4")
            .arg(Fr->actUndo->isEnabled())
            .arg(Fr->actCut->isEnabled())
            .arg(Fr->actCopy->isEnabled())
            .arg(Fr->actPaste->isEnabled());
    };
    EXPECT_EQ(states(), QStringLiteral("undo 0 cut 0 copy 0 paste 0"));
    // Typing gives something to undo but selects nothing, so Cut and Copy stay off.
    QTest::keyClicks(&Editor(), QStringLiteral("Dear Sir"));
    EXPECT_EQ(states(), QStringLiteral("undo 1 cut 0 copy 0 paste 0"));
    SelectAll();
    EXPECT_EQ(states(), QStringLiteral("undo 1 cut 1 copy 1 paste 0"));
    Fr->actCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Dear Sir"));
    EXPECT_TRUE(Fr->actPaste->isEnabled()) << "the clipboard holds text";
    // Cutting removes the selection along with the text, which turns Cut and Copy off again. The
    // deletion itself can be undone, so Undo stays on, and the clipboard still holds the text for
    // Paste.
    Fr->actCut->trigger();
    EXPECT_EQ(Editor().toPlainText(), QString());
    EXPECT_EQ(states(), QStringLiteral("undo 1 cut 0 copy 0 paste 1"));
    // Each paste is an undo step of its own: two pastes give "Dear SirDear Sir", and one undo
    // takes back only the second.
    Fr->actPaste->trigger();
    Fr->actPaste->trigger();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Dear SirDear Sir"));
    Fr->actUndo->trigger();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Dear Sir"));
    // Nothing is called on the frame here, so Paste has to follow the clipboard by itself.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Fr->actPaste->isEnabled());
    // A new document also drops the undo history; otherwise Undo would still be on and could bring
    // back the old text.
    Fr->FileNew();
    EXPECT_EQ(states(), QStringLiteral("undo 0 cut 0 copy 0 paste 0"));
}

TEST_F(LetterEditorTest, TheFontControlsAndTheFontDialogSetTheSelectionsFontAndFollowTheCaret)
{
    EXPECT_EQ(Fr->spnFontSize->value(), 10);
    EXPECT_EQ(Fr->cbxFontName->count() > 0, true) << "the screen fonts";
    Editor().setPlainText(QStringLiteral("one two"));
    QTextCursor c = Editor().textCursor();
    // Anchor at 0 and caret at 3 select "one" and leave " two" alone, so the later checks can tell
    // the selection from the rest.
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    Editor().setTextCursor(c);
    Fr->spnFontSize->setValue(14);
    EXPECT_EQ(Editor().textCursor().charFormat().fontPointSize(), 14);
    {
        // The responder has to be in place before the action is triggered, because trigger does
        // not return until the modal dialog is closed.
        uitest::ModalResponder modal;
        modal.ExpectDialog<QFontDialog>([](QFontDialog& d) {
            EXPECT_EQ(d.currentFont().pointSize(), 14) << "the dialog starts from the selection's font";
            QFont f = d.currentFont();
            f.setPointSize(18);
            d.setCurrentFont(f);
            uitest::Press(d, "OK");
        });
        Fr->actFont->trigger();
    }
    // Reads the format through a cursor of its own, so the editor's selection is not disturbed.
    // charFormat describes the character before the position: in "one two", 2 gives the "n" and 6
    // gives the "w".
    auto formatAt = [this](int Position) {
        QTextCursor at(Editor().document());
        at.setPosition(Position);
        return at.charFormat();
    };
    EXPECT_EQ(formatAt(2).fontPointSize(), 18);
    EXPECT_NE(formatAt(6).fontPointSize(), 18) << "only the selection";
    // "one" is still selected after the dialog, so both actions apply to that word.
    Fr->actBold->trigger();
    Fr->actItalic->trigger();
    EXPECT_TRUE(formatAt(2).font().bold());
    EXPECT_TRUE(formatAt(2).font().italic());
    // The caret in the plain word shows its font again.
    c.setPosition(6);
    // setPosition without KeepAnchor drops the selection. The controls must now follow the caret:
    // 10 and not bold inside "two", then 18, bold and italic inside "one".
    Editor().setTextCursor(c);
    EXPECT_EQ(Fr->spnFontSize->value(), 10);
    EXPECT_FALSE(Fr->actBold->isChecked());
    c.setPosition(2);
    Editor().setTextCursor(c);
    EXPECT_EQ(Fr->spnFontSize->value(), 18);
    EXPECT_TRUE(Fr->actBold->isChecked());
    EXPECT_TRUE(Fr->actItalic->isChecked());
    {
        uitest::ModalResponder modal;
        // The caret stands in "one" with its 18 points; after the cancel that size must still be
        // there.
        modal.RejectDialog();
        Fr->actFont->trigger();
    }
    EXPECT_EQ(formatAt(2).fontPointSize(), 18) << "a cancelled dialog changes nothing";
}

TEST_F(LetterEditorTest, DraggingTheRulerMarkersSetsWholePointIndentsThatRtfKeeps)
{
    // setPlainText leaves the caret at the start, so the drags below act on the first paragraph
    // only.
    Editor().setPlainText(QStringLiteral("first paragraph\nsecond"));
    TCommsConsoleRuler& ruler = *Fr->rulEditor;
    using M = TCommsConsoleRuler::Marker;
    const int left = ruler.MarkerX(M::LeftIndent);
    // Without indents both left markers stand at the same x. The drags rely on this, and tell the
    // two apart by height alone.
    ASSERT_EQ(ruler.MarkerX(M::FirstIndent), left);
    const int right = ruler.MarkerX(M::RightIndent);
    // The drags move the left marker 100 pixels right and the right marker 60 pixels left. With
    // more than 200 between them at the start, over 40 remain, so the markers cannot meet.
    ASSERT_GT(right, left + 200);
    // Plays a whole drag: press, one move, release. The move event is built by hand so that it
    // carries the left button as held down.
    auto drag = [&ruler](int From, int To, int Y) {
        QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(From, Y));
        QMouseEvent move(QEvent::MouseMove, QPointF(To, Y), ruler.mapToGlobal(QPointF(To, Y)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&ruler, &move);
        QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(To, Y));
    };
    // Near the bottom edge a press takes the left indent marker, and at y 1 the first line marker,
    // even though both start at the same x.
    const int bottom = ruler.height() - 2;
    // The left indent to 100 pixels: 75 points; the first line stays where it was.
    drag(left, left + 100, bottom);
    // Moving only the left indent means the first line's own indent has to make up for it:
    // leftMargin becomes 100 and textIndent -100, which add up to 0.
    QTextBlockFormat f = Editor().textCursor().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 100.0);
    EXPECT_DOUBLE_EQ(f.leftMargin() + f.textIndent(), 0.0);
    // The first line to 41 pixels: 31 points, which is 41.33 pixels.
    drag(ruler.MarkerX(M::FirstIndent), left + 41, 1);
    f = Editor().textCursor().blockFormat();
    // 41 pixels are 30.75 points, rounded to 31, and 31 * 4 / 3 gives 41.33 pixels. The left
    // margin keeps its 100, so textIndent is about -58.67.
    EXPECT_NEAR(f.leftMargin() + f.textIndent(), 31 * 4.0 / 3.0, 1e-9);
    // The right indent is measured inwards from the right marker's starting place. 60 pixels are
    // exactly 45 points, so rounding to whole points changes nothing here.
    drag(right, right - 60, bottom);
    EXPECT_DOUBLE_EQ(Editor().textCursor().blockFormat().rightMargin(), 60.0);
    EXPECT_EQ(ruler.MarkerX(M::RightIndent), right - 60);
    EXPECT_EQ(Editor().document()->lastBlock().blockFormat().leftMargin(), 0.0) << "only the caret's paragraph";

    QTextDocument back;
    // Takes the indents through RTF and back. RTF counts them in twips, a twentieth of a point or
    // a fifteenth of a pixel, so the checks below allow 0.1 instead of exact equality.
    ASSERT_TRUE(ui::RtfToDocument(Fr->DocumentRtf(), back));
    const QTextBlockFormat g = back.firstBlock().blockFormat();
    EXPECT_NEAR(g.leftMargin(), 100.0, 0.1);
    EXPECT_NEAR(g.leftMargin() + g.textIndent(), 31 * 4.0 / 3.0, 0.1);
    EXPECT_NEAR(g.rightMargin(), 60.0, 0.1);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("first paragraph\nsecond"));
}

TEST_F(LetterEditorTest, PrintGoesThroughThePrintDialogUnderTheDocumentsNameAndTheCaptionNamesTheFile)
{
    EXPECT_EQ(Fr->windowTitle(), QStringLiteral("Untitled - ") + QGuiApplication::applicationDisplayName());
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("offer.rtf"));
    // The text is set before saving, so the saved file and the printout hold the same sentence.
    Editor().setPlainText(QStringLiteral("Prices change in May."));
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(rtf);
        EXPECT_TRUE(Fr->FileSaveAs());
    }
    // The caption shows the bare file name, without its folder.
    EXPECT_EQ(Fr->windowTitle(), QStringLiteral("offer.rtf - ") + QGuiApplication::applicationDisplayName());
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<QPrintDialog>([](QPrintDialog& d) { d.done(QDialog::Rejected); });
        Fr->actPrint->trigger();
    }
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled print dialog prints nothing";
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<QPrintDialog>([&pdf](QPrintDialog& d) {
            // An output file name ending in .pdf makes QPrinter write a PDF. It is set on the
            // dialog's own printer, the one the frame prints with after the dialog is accepted.
            d.printer()->setOutputFileName(pdf);
            d.done(QDialog::Accepted);
        });
        Fr->actPrint->trigger();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(EditorPdfInfo(QStringLiteral("pdftotext"), pdf).contains(QStringLiteral("Prices change in May.")))
        << EditorPdfInfo(QStringLiteral("pdftotext"), pdf).toStdString();
    // The document title is the full path, unlike the caption. The path is escaped because its
    // dots would otherwise match any character, and " +" takes up the padding pdfinfo puts after
    // the label.
    EXPECT_TRUE(EditorPdfInfo(QStringLiteral("pdfinfo"), pdf).contains(QRegularExpression(QStringLiteral("Title: +") + QRegularExpression::escape(rtf))))
        << EditorPdfInfo(QStringLiteral("pdfinfo"), pdf).toStdString();
}

TEST_F(LetterEditorTest, TheOpenDialogsReadOnlyBoxKeepsTheFileFromTypingAndFromBeingSavedOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("offer.rtf"));
    WriteEditorRtf(path, QStringLiteral("Prices change in May."));
    const QByteArray original = EditorFileBytes(path);
    // After is the text expected once "Dear Sir, " has been typed at the start: unchanged when
    // read-only, with the words in front when editable.
    struct Case {
        bool ReadOnly;
        QString After;
    };
    // The read-only case must come first. The editable case saves over offer.rtf, and both cases
    // expect to open it with its original text.
    for (const Case& c : {Case{true, QStringLiteral("Prices change in May.")}, Case{false, QStringLiteral("Dear Sir, Prices change in May.")}}) {
        SCOPED_TRACE(c.ReadOnly ? "read-only" : "editable");
        Fr->FileNew();
        {
            uitest::ModalResponder modal;
            ExpectOpenDialog(modal, path, c.ReadOnly);
            EXPECT_TRUE(Fr->FileOpen());
        }
        EXPECT_EQ(Fr->FileName(), path);
        EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Prices change in May."));
        EXPECT_EQ(Fr->IsDocumentReadOnly(), c.ReadOnly);
        // The frame's own flag and the editor widget's flag must agree: the first steers saving,
        // the second stops the typing.
        EXPECT_EQ(Editor().isReadOnly(), c.ReadOnly);
        QTextCursor start = Editor().textCursor();
        // Puts the caret at the start, so that typed text lands in front of the sentence as After
        // expects.
        start.setPosition(0);
        Editor().setTextCursor(start);
        QTest::keyClicks(&Editor(), QStringLiteral("Dear Sir, "));
        EXPECT_EQ(Editor().toPlainText(), c.After);
        const QString copy = dir.filePath(QStringLiteral("copy.rtf"));
        {
            uitest::ModalResponder modal;
            // Saving a read-only document asks for another file, so an answer is prepared only for
            // that case. The editable document is saved to its own path without a dialog.
            if (c.ReadOnly)
                modal.ExpectFile(copy);
            EXPECT_TRUE(Fr->FileSave());
        }
        if (c.ReadOnly) {
            EXPECT_EQ(EditorFileBytes(path), original) << "the file opened read-only is left as it was";
            // The frame goes on under the name of the copy, so it no longer points at the file
            // opened read-only.
            EXPECT_EQ(Fr->FileName(), copy);
            QTextDocument back;
            ASSERT_TRUE(ui::RtfToDocument(EditorFileBytes(copy), back));
            EXPECT_EQ(back.toPlainText(), QStringLiteral("Prices change in May."));
        } else {
            QTextDocument back;
            ASSERT_TRUE(ui::RtfToDocument(EditorFileBytes(path), back));
            EXPECT_EQ(back.toPlainText(), c.After);
        }
    }
    Fr->FileNew();
    EXPECT_FALSE(Editor().isReadOnly()) << "a new document is editable again";
}

TEST_F(LetterEditorTest, OpenAsksTheSaveChangesQuestionFirstAndCancelKeepsTheText)
{
    QTest::keyClicks(&Editor(), QStringLiteral("draft"));
    {
        uitest::ModalResponder modal;
        // Cancel ends FileOpen before any file dialog appears, which is why no second answer is
        // prepared.
        modal.ExpectMessage(QStringLiteral("Save changes to Untitled?"), ui::ModalResult::mrCancel);
        EXPECT_FALSE(Fr->FileOpen());
    }
    {
        uitest::ModalResponder modal;
        // No goes on to the file dialog, which is then cancelled. The draft has to survive this
        // too: the old text may be replaced only once a file has been chosen.
        modal.ExpectMessage(QStringLiteral("Save changes to Untitled?"), ui::ModalResult::mrNo);
        modal.RejectDialog();
        EXPECT_FALSE(Fr->FileOpen());
    }
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("draft"));
    EXPECT_EQ(Fr->FileName(), QStringLiteral("Untitled"));
}

TEST_F(LetterEditorTest, AFileDroppedOnTheEditorOrTheFrameOpensAfterTheSaveChangesQuestion)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("terms.rtf"));
    WriteEditorRtf(rtf, QStringLiteral("Terms apply."));
    const QString txt = dir.filePath(QStringLiteral("note.txt"));
    {
        // The block closes the file, so its bytes are on disk before the editor opens it.
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Call us.");
    }
    // A QTextEdit receives drag and drop events on its viewport, so that is the target for a drop
    // on the editor.
    QWidget* viewport = Editor().viewport();
    // One drop: the widget it lands on, the file dropped first, the answer to the save question
    // and the text expected afterwards.
    struct Case {
        QWidget* Target;
        QString File;
        ui::ModalResult Answer;
        QString Text;
    };
    const Case cases[] = {
        {viewport, rtf, ui::ModalResult::mrCancel, QStringLiteral("draft")},
        {viewport, rtf, ui::ModalResult::mrNo, QStringLiteral("Terms apply.")},
        {Fr.get(), txt, ui::ModalResult::mrNo, QStringLiteral("Call us.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        // Clears what the previous case left, so that typing "draft" again gives a modified,
        // untitled document and the question appears each time.
        Fr->FileNew();
        QTest::keyClicks(&Editor(), QStringLiteral("draft"));
        QMimeData data;
        // Only the first file of a drop opens.
        data.setUrls({QUrl::fromLocalFile(c.File), QUrl::fromLocalFile(txt == c.File ? rtf : txt)});
        // No real drag takes place. The enter and drop events are sent straight to the target, and
        // the frame must accept the enter event for a drop to be possible.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(c.Target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        {
            uitest::ModalResponder modal;
            modal.ExpectMessage(QStringLiteral("Save changes to Untitled?"), c.Answer);
            // The drop handler only accepts the event and leaves the opening for later, so the
            // text is still "draft" when sendEvent returns.
            QApplication::sendEvent(c.Target, &drop);
            EXPECT_TRUE(drop.isAccepted());
            EXPECT_EQ(Editor().toPlainText(), QStringLiteral("draft")) << "nothing opens while the drag lasts";
            // Delivers the events posted to the frame, which brings up the question and opens the
            // file. Drops on the viewport arrive here too. The responder must still be alive at
            // this point.
            QCoreApplication::sendPostedEvents(Fr.get());
        }
        EXPECT_EQ(Editor().toPlainText(), c.Text);
        // Cancel leaves the draft untitled and modified; No loads the file, takes its path as the
        // name and starts unmodified.
        EXPECT_EQ(Fr->FileName(), c.Answer == ui::ModalResult::mrNo ? c.File : QStringLiteral("Untitled"));
        EXPECT_EQ(Editor().document()->isModified(), c.Answer != ui::ModalResult::mrNo);
    }
    // A drag without files is not taken for a file.
    QMimeData text;
    // The data holds text but no URLs, so the frame must refuse the drag.
    text.setText(QStringLiteral("pasted"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(Fr.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
