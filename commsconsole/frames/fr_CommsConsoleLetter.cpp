/*
 * Gives the communications console a rich-text editor whose document is printed as letters or sent
 * as faxes. Toolbar commands and file drops change one QTextEdit document; on Execute that
 * document is turned into RTF and handed to a fresh report for each recipient. The fax frame
 * reuses the editor and adds its own recipient and subject fields. Opening, saving and closing
 * share the file name, the read-only flag and the document's modified flag, and file errors are
 * thrown as exceptions that Guarded shows to the user.
 */
#include "fr_CommsConsoleLetter.h"
#include "commsconsole/printforms/rpt_CommsConsoleFax.h"
#include "commsconsole/printforms/rpt_CommsConsoleLetter.h"
#include "core/domain/un_Exceptions.h"
#include "core/system/un_Paths.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Rtf.h"

#include "un_CommsConsoleRuler.h"
#include "shell/base/fm_Basic.h"
#include "platform/report/report_PrinterSetup.h"
#include "platform/report/report_Printers.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

// The order matters: the ruler takes the finished editor, and the Update and Show calls at the end
// use the actions, font controls and labels, so these must all exist by then.
TfrCommsConsoleLetter::TfrCommsConsoleLetter(QWidget* AOwner) : TfrCommsConsole(AOwner), FFileName(QString::fromLatin1(UntitledName))
{
    setObjectName(QStringLiteral("frCommsConsoleLetter"));
    tbEditor = new QToolBar(this);
    tbEditor->setObjectName(QStringLiteral("tbEditor"));
    reEditor = new QTextEdit(this);
    reEditor->setObjectName(QStringLiteral("reEditor"));
    reEditor->setFont(QFont(QStringLiteral("Tahoma"), 10));
    reEditor->setAcceptRichText(true);
    rulEditor = new TCommsConsoleRuler(reEditor, this);
    auto command = [this](const QString& Text, const QKeySequence& Key, std::function<void()> Run) {
        QAction* a = tbEditor->addAction(Text);
        a->setShortcut(Key);
        // The letter and fax frames share the console window: each frame's keys work inside it only.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action belongs to the frame as well as the toolbar. Its shortcut works only within
        // the widgets that hold it, and the editor is not inside the toolbar, so without this line
        // the keys would be dead while typing.
        addAction(a);
        ui::Connect(a, &QAction::triggered, this, [Run] { Run(); });
        return a;
    };
    command(QStringLiteral("New"), QKeySequence(QStringLiteral("Ctrl+N")), [this] { FileNew(); });
    command(QStringLiteral("Open..."), QKeySequence(QStringLiteral("Ctrl+O")), [this] { Guarded([this] { FileOpen(); }); });
    command(QStringLiteral("Save"), QKeySequence(QStringLiteral("Ctrl+S")), [this] { Guarded([this] { FileSave(); }); });
    command(QStringLiteral("Save As"), {}, [this] { Guarded([this] { FileSaveAs(); }); });
    actPrint = command(QStringLiteral("Print"), QKeySequence(QStringLiteral("Ctrl+P")), [this] { Guarded([this] { FilePrint(); }); });
    tbEditor->addSeparator();
    actUndo = command(QStringLiteral("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { reEditor->undo(); });
    actCut = command(QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { reEditor->cut(); });
    actCopy = command(QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")), [this] { reEditor->copy(); });
    actPaste = command(QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { reEditor->paste(); });
    tbEditor->addSeparator();
    actFont = command(QStringLiteral("Font..."), {}, [this] { SelectFont(); });
    cbxFontName = new QFontComboBox(tbEditor);
    cbxFontName->setObjectName(QStringLiteral("cbxFontName"));
    cbxFontName->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::NonScalableFonts);
    tbEditor->addWidget(cbxFontName);
    spnFontSize = new QSpinBox(tbEditor);
    spnFontSize->setObjectName(QStringLiteral("spnFontSize"));
    // The lower bound keeps the size above zero, as a font's point size must be.
    spnFontSize->setRange(1, 1638);
    tbEditor->addWidget(spnFontSize);
    tbEditor->addSeparator();
    // The new weight comes from the text, not from the button: anything at or above Bold goes back
    // to Normal, so a Black font also becomes Normal. Merging changes the weight alone and leaves
    // family, size and colour.
    actBold = command(QStringLiteral("Bold"), {}, [this] {
        QTextCharFormat f;
        f.setFontWeight(reEditor->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
        reEditor->mergeCurrentCharFormat(f);
    });
    actItalic = command(QStringLiteral("Italic"), {}, [this] { reEditor->setFontItalic(!reEditor->fontItalic()); });
    actUnderline = command(QStringLiteral("Underline"), {}, [this] { reEditor->setFontUnderline(!reEditor->fontUnderline()); });
    // Checkable so that ShowCharFormat can show the state at the cursor. Its setChecked calls do
    // not emit triggered, so they never run the command.
    for (QAction* a : {actBold, actItalic, actUnderline})
        a->setCheckable(true);
    command(QStringLiteral("Align Left"), {}, [this] { reEditor->setAlignment(Qt::AlignLeft); });
    command(QStringLiteral("Center"), {}, [this] { reEditor->setAlignment(Qt::AlignHCenter); });
    command(QStringLiteral("Align Right"), {}, [this] { reEditor->setAlignment(Qt::AlignRight); });
    // Toggles by the cursor's paragraph: inside a list, that one paragraph leaves it and the other
    // items stay; outside, it becomes an item of a new disc list.
    command(QStringLiteral("Bullets"), {}, [this] {
        QTextCursor c = reEditor->textCursor();
        if (QTextList* list = c.currentList())
            list->remove(c.block());
        else
            c.createList(QTextListFormat::ListDisc);
    });

    using namespace ui::layout;
    // The row and column positions count: the recipients row is item 0 and the toolbar item 1, and
    // the fax frame inserts its own fields at index 1.
    Column{Row{Label{&lblRecipients, "lblRecipients", "Recipients:"}, Edit{&edtRecipients, "edtRecipients"}.Grow(1)}, tbEditor,
           rulEditor, reEditor, Row{Label{&lblPosition, "lblPosition", QString()}, Label{&lblModified, "lblModified", QString()}, Stretch()}}
        .AttachTo(this);
    // A letter takes its recipients from the ticked contacts, so the typed field stays hidden
    // here; the fax frame shows it again.
    lblRecipients->hide();
    edtRecipients->hide();
    ui::Connect(reEditor, &QTextEdit::cursorPositionChanged, this, [this] { UpdateStatus(); });
    ui::Connect(reEditor->document(), &QTextDocument::modificationChanged, this, [this] { UpdateStatus(); });
    ui::Connect(reEditor, &QTextEdit::currentCharFormatChanged, this, [this] { ShowCharFormat(); });
    ui::Connect(reEditor, &QTextEdit::undoAvailable, actUndo, &QAction::setEnabled);
    ui::Connect(reEditor, &QTextEdit::copyAvailable, actCut, &QAction::setEnabled);
    ui::Connect(reEditor, &QTextEdit::copyAvailable, actCopy, &QAction::setEnabled);
    // Another program can fill or empty the clipboard without the editor noticing, so Paste
    // follows the clipboard itself.
    ui::Connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePaste(); });
    // Merges the family only, so a selection with mixed sizes or styles keeps them. The size box
    // below does the same for the point size.
    ui::Connect(cbxFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& Font) {
        QTextCharFormat f;
        f.setFontFamilies({Font.family()});
        reEditor->mergeCurrentCharFormat(f);
    });
    ui::Connect(spnFontSize, &QSpinBox::valueChanged, this, [this](int Size) {
        QTextCharFormat f;
        f.setFontPointSize(Size);
        reEditor->mergeCurrentCharFormat(f);
    });
    // Files dropped anywhere on the frame, the editor included, open as documents.
    setAcceptDrops(true);
    // Drag events over the text arrive at the viewport, not at the QTextEdit, so the filter has to
    // sit there to see files before the editor does.
    reEditor->viewport()->installEventFilter(this);
    // The availability signals come only when something changes, so the starting state, nothing to
    // undo and nothing selected, is set by hand.
    actUndo->setEnabled(false);
    actCut->setEnabled(false);
    actCopy->setEnabled(false);
    UpdatePaste();
    ShowCharFormat();
    UpdateStatus();
    UpdateCaption();
}

// Runs a step and shows any std::exception instead of passing it on. The rest of the step is
// skipped, so a result the step sets through a reference keeps its earlier value, which CanClose
// relies on.
void TfrCommsConsoleLetter::Guarded(const std::function<void()>& Step)
{
    try {
        Step();
    } catch (const std::exception& e) {
        TfmBasic::ShowError(e);
    }
}

void TfrCommsConsoleLetter::UpdatePaste() { actPaste->setEnabled(!reEditor->isReadOnly() && reEditor->canPaste()); }

void TfrCommsConsoleLetter::ShowCharFormat()
{
    // The controls show the typing position's font; showing it must not apply it back.
    const QTextCharFormat f = reEditor->currentCharFormat();
    const QFont font = f.font();
    {
        // Without the blockers, moving the cursor would fire the two change handlers and write the
        // shown family and the rounded size into the text.
        QSignalBlocker a(cbxFontName), b(spnFontSize);
        cbxFontName->setCurrentFont(font);
        // pointSizeF is -1 for a font sized in pixels, in which case the editor's own size is
        // shown. The box holds whole numbers: 10.5 shows as 11 while the text stays at 10.5.
        spnFontSize->setValue(qRound(font.pointSizeF() > 0 ? font.pointSizeF() : reEditor->font().pointSizeF()));
    }
    actBold->setChecked(font.bold());
    actItalic->setChecked(font.italic());
    actUnderline->setChecked(font.underline());
}

void TfrCommsConsoleLetter::SelectFont()
{
    QFontDialog dialog(reEditor->currentCharFormat().font(), this);
    if (ui::ShowModal(dialog) != ui::ModalResult::mrOk)
        return;
    QTextCharFormat f;
    // Copies only the properties explicitly set in the chosen font, so the rest of the text's
    // format is left alone.
    f.setFont(dialog.selectedFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    reEditor->mergeCurrentCharFormat(f);
    ShowCharFormat();
}

void TfrCommsConsoleLetter::FilePrint()
{
    QPrinter printer;
    // Applied before the dialog opens, so the dialog starts from the shared setup and the user's
    // choices there have the last word.
    report::SharedPrinterSetup().ApplyTo(printer);
    QPrintDialog dialog(&printer, this);
    if (ui::ShowModal(dialog) != ui::ModalResult::mrOk)
        return;
    printer.setDocName(FFileName);
    // Output to a PDF file is not the native format; it has no printer to answer, so the method
    // ends after writing the pages.
    const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
    const report::PrintAnswer answer(printer.printerName());
    reEditor->document()->print(&printer);
    if (!toPrinter)
        return;
    answer.Check();
    report::AnnouncePrintTaken(printer.printerName(), 0);   // the pages are laid out on a copy of the document
}

void TfrCommsConsoleLetter::UpdateCaption()
{
    // Shows the name without its folder: "/tmp/offer.rtf" gives "offer.rtf" before the application
    // name.
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(FFileName).fileName(), QGuiApplication::applicationDisplayName()));
}

void TfrCommsConsoleLetter::UpdateStatus()
{
    UpdatePaste();
    const QTextCursor c = reEditor->textCursor();
    lblPosition->setText(QString::asprintf("Line: %3d   Col: %3d", c.blockNumber() + 1, c.positionInBlock() + 1));
    lblModified->setText(reEditor->document()->isModified() ? QStringLiteral("Modified") : QString());
}

QByteArray TfrCommsConsoleLetter::DocumentRtf() const { return ui::DocumentToRtf(*reEditor->document()); }
QString TfrCommsConsoleLetter::PlainText() const { return reEditor->toPlainText(); }

// Answers whether the caller may replace or close the document. Yes passes on the result of
// FileSave, so cancelling the file dialog also stops the caller; No goes on without saving; Cancel
// stops.
bool TfrCommsConsoleLetter::CheckFileSave()
{
    if (!reEditor->document()->isModified())
        return true;
    switch (ui::MessageDlg(QString::fromLatin1(SaveChangesText).arg(FFileName), ui::MsgDlgType::mtConfirmation,
                           {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo, ui::MsgDlgBtn::mbCancel}, 0, this)) {
    case ui::ModalResult::mrYes: return FileSave();
    case ui::ModalResult::mrNo: return true;
    default: return false;
    }
}

bool TfrCommsConsoleLetter::CanClose()
{
    // Starts as false so that a save that throws keeps the frame open with its text.
    bool closing = false;
    Guarded([this, &closing] { closing = CheckFileSave(); });
    return closing;
}

void TfrCommsConsoleLetter::SetDocumentReadOnly(bool Value)
{
    // Remembered apart from the editor's own state because FileSave uses it to choose Save As.
    FDocumentReadOnly = Value;
    reEditor->setReadOnly(Value);
    // A read-only editor refuses drops; dropped files still open.
    reEditor->viewport()->setAcceptDrops(true);
    UpdatePaste();
}

// Takes the first local file of a drag and ignores further ones. False means there was none, and
// the caller passes the event on, so dragged text still gets the normal handling. The path is
// copied into the queued call because the event is gone by the time it runs.
bool TfrCommsConsoleLetter::TakeFileDrag(QDropEvent& Event, bool Dropped)
{
    QString path;
    if (const QMimeData* data = Event.mimeData())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) {
                path = url.toLocalFile();
                break;
            }
    if (path.isEmpty())
        return false;
    // Needed on enter and move too: Qt delivers the drop only where the drag was accepted.
    Event.acceptProposedAction();
    // The question and the loading wait until the drag has ended, so the
    // source is not held up by a modal box.
    if (Dropped)
        ui::InvokeMethod(this, [this, path] { OpenDroppedFile(path); }, Qt::QueuedConnection);
    return true;
}

// True keeps the event from the editor, which would otherwise handle the drop itself. The casts
// hold because the enter and move events derive from QDropEvent.
bool TfrCommsConsoleLetter::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == reEditor->viewport()) {
            switch (Event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                if (TakeFileDrag(*static_cast<QDropEvent*>(Event), false))
                    return true;
                break;
            case QEvent::Drop:
                if (TakeFileDrag(*static_cast<QDropEvent*>(Event), true))
                    return true;
                break;
            default: break;
            }
        }
        return TfrCommsConsole::eventFilter(Watched, Event);
    });
}

// This and the next two handlers cover the parts of the frame outside the text, where the viewport
// filter sees nothing.
void TfrCommsConsoleLetter::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!TakeFileDrag(*Event, false))
        TfrCommsConsole::dragEnterEvent(Event);
}

void TfrCommsConsoleLetter::dragMoveEvent(QDragMoveEvent* Event)
{
    if (!TakeFileDrag(*Event, false))
        TfrCommsConsole::dragMoveEvent(Event);
}

void TfrCommsConsoleLetter::dropEvent(QDropEvent* Event)
{
    if (!TakeFileDrag(*Event, true))
        TfrCommsConsole::dropEvent(Event);
}

void TfrCommsConsoleLetter::OpenDroppedFile(const QString& Path)
{
    Guarded([this, &Path] {
        if (!CheckFileSave())
            return;
        // Loading comes first: if it throws, the read-only state stays as it was. After a
        // successful drop the document is editable, even if the previous one was not.
        LoadFile(Path);
        SetDocumentReadOnly(false);
    });
}

void TfrCommsConsoleLetter::FileNew()
{
    // Going back to the untitled name makes the next Save ask for a file.
    FFileName = QString::fromLatin1(UntitledName);
    SetDocumentReadOnly(false);
    reEditor->clear();
    reEditor->document()->setModified(false);
    UpdateCaption();
}

bool TfrCommsConsoleLetter::FileOpen()
{
    if (!CheckFileSave())
        return false;
    QFileDialog dialog(this, QString(), TOrvoPaths::UserTempFolder(), ui::QtFileFilter(QString::fromLatin1(FileFilter)));
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    // The read-only box lives in the dialog's own layout, which the desktop's dialog does not have.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* readOnly = new QCheckBox(QString::fromLatin1(ReadOnlyBoxText), &dialog);
    readOnly->setObjectName(QStringLiteral("chkReadOnly"));
    // Adds the box in a new row below the dialog's own, across all columns. The cast gives null if
    // the layout is not a grid, and the box then just stays unticked.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    if (ui::ShowModal(dialog) != ui::ModalResult::mrOk || dialog.selectedFiles().isEmpty())
        return false;
    LoadFile(dialog.selectedFiles().constFirst());
    SetDocumentReadOnly(readOnly->isChecked());
    return true;
}

// The content decides, not the extension: RTF in a .txt file opens formatted, and anything else is
// read as UTF-8 text.
void TfrCommsConsoleLetter::LoadFile(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrvoException(QStringLiteral("Cannot open file %1").arg(Path));
    const QByteArray data = f.readAll();
    if (ui::LooksLikeRtf(data)) {
        QString error;
        if (!ui::RtfToDocument(data, *reEditor->document(), &error))
            throw EOrvoException(error);
    } else {
        reEditor->setPlainText(QString::fromUtf8(data));
    }
    // Set only after loading worked, so a failure leaves the old name and a later Save does not go
    // to the file that failed.
    FFileName = Path;
    reEditor->document()->setModified(false);
    UpdateCaption();
}

// Returns false only when the user backs out of Save As; a file that cannot be opened for writing
// throws instead.
bool TfrCommsConsoleLetter::FileSave()
{
    // A file opened read-only is never written over.
    if (FFileName == QLatin1String(UntitledName) || FDocumentReadOnly)
        return FileSaveAs();
    SaveFile(FFileName);
    return true;
}

bool TfrCommsConsoleLetter::FileSaveAs()
{
    const QString path = ui::GetSaveFileName(this, QString(), TOrvoPaths::UserTempFolder(), ui::QtFileFilter(QString::fromLatin1(FileFilter)));
    if (path.isEmpty())
        return false;
    // No and Cancel both give up the save, as does closing the box, and nothing is written.
    if (QFileInfo::exists(path) &&
        ui::MessageDlg(QString::fromLatin1(OverwriteText).arg(path), ui::MsgDlgType::mtConfirmation,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo, ui::MsgDlgBtn::mbCancel}, 0, this) != ui::ModalResult::mrYes)
        return false;
    // Written before the name changes, so if it throws the document keeps its former name.
    SaveFile(path);
    FFileName = path;
    UpdateCaption();
    return true;
}

void TfrCommsConsoleLetter::SaveFile(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrvoException(QStringLiteral("Cannot save file %1").arg(Path));
    // Here the extension decides, in either case: "notes.TXT" is saved as plain UTF-8 without
    // formatting, and every other name gets RTF.
    f.write(Path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? reEditor->toPlainText().toUtf8() : DocumentRtf());
    reEditor->document()->setModified(false);
}

// Prints one letter per ticked contact and reports status once per customer, when the next one
// begins. With two contacts at A and one at B: print A, print A, status A, print B, status B. This
// needs a customer's contacts to come one after another.
bool TfrCommsConsoleLetter::Execute(TOrvoCommsConsoleCustList& List)
{
    // Converted once, before the loop, so all letters carry the same text.
    const QByteArray rtf = DocumentRtf();
    TOrvoCommsConsoleCustItem* last = nullptr;
    ForEachTickedContact(List, [&](TOrvoCommsConsoleCustItem& cust, TOrvoCommsConsoleContactItem& c) {
        if (last && last != &cust)
            Status(last->AcctName);
        last = &cust;
        std::unique_ptr<TrptCommsConsoleLetter> letter(TfmBasic::Create<TrptCommsConsoleLetter>());
        letter->SetLetterRtf(rtf);
        letter->SetCustomerID(cust.CustID);
        letter->SetContactID(c.ContactID);
        letter->Destination = TOrvoReportDestination::rdPrinter;
        letter->Print();
    });
    // Reports the final customer, whom no later one follows; with nothing ticked it stays null and
    // no status is given.
    if (last)
        Status(last->AcctName);
    return true;
}

// ---- fax

TfrCommsConsoleFax::TfrCommsConsoleFax(QWidget* AOwner) : TfrCommsConsoleLetter(AOwner)
{
    setObjectName(QStringLiteral("frCommsConsoleFax"));
    lblRecipients->setText(QStringLiteral("Fax no:"));
    using namespace ui::layout;
    auto* top = new QWidget(this);
    Grid{{Label{&lblRecipientName, "lblRecipientName", "Recipient Name:"}, Edit{&edtRecipientName, "edtRecipientName"}},
         {"Subject:", Edit{&edtSubject, "edtSubject"}}}
        .AttachTo(top);
    // Index 1 puts the fields between the recipients row and the toolbar. insertWidget exists only
    // on box layouts, so the cast relies on the base frame's Column layout.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, top);
    SetManualFieldsVisible(true);
}

// The subject is not in the list because it is used for typed and for filtered faxes alike.
void TfrCommsConsoleFax::SetManualFieldsVisible(bool Value)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblRecipients, edtRecipients, lblRecipientName, edtRecipientName})
        w->setVisible(Value);
}

void TfrCommsConsoleFax::Refresh(TOrvoCommsConsoleCustList& List)
{
    // Cleared first so that recipients from an earlier refresh cannot remain.
    FFaxList.Clear();
    FFaxList.Assign(List);
}

// Builds and sends one fax. The subject is set twice, on the form and in the fax information.
// ContactID is the contact for a filtered fax and the user's ID for a typed number.
void TfrCommsConsoleFax::SendOne(int ContactID, const QString& ToName, const QString& AccountName, const QString& FaxNo)
{
    std::unique_ptr<TrptCommsConsoleFax> fax(TfmBasic::Create<TrptCommsConsoleFax>());
    fax->SetFaxRtf(DocumentRtf());
    fax->SetCustContactID(ContactID);
    fax->SetSubject(edtSubject->text());
    fax->SetFromName(UserFullName);
    fax->SetToName(ToName);
    fax->SetAccountName(AccountName);
    fax->SetFaxNo(FaxNo);
    fax->FaxInfo().Subject = edtSubject->text();
    fax->Destination = TOrvoReportDestination::rdFax;
    fax->Print();
}

bool TfrCommsConsoleFax::Execute(TOrvoCommsConsoleCustList& List)
{
    // A typed fax ignores List and writes neither a status nor a history task.
    if (!IsFiltered) {
        // A typed number has no addressee on file: the form is keyed by the sender.
        SendOne(UserID, edtRecipientName->text(), QString::fromLatin1(UnspecifiedAccount), edtRecipients->text());
        return true;
    }
    // Rebuilt at the moment of sending, so the faxes follow List as it is now and not as it was at
    // the last refresh.
    Refresh(List);
    for (int i = 0; i < FFaxList.Count(); ++i) {
        const TOrvoCommsConsoleFaxItem* item = FFaxList.GetFax(i);
        SendOne(item->ContactID, item->ToList, item->CustomerName, item->FaxNo);
        Status(item->CustomerName);
    }
    const QString note = QStringLiteral("Subject : ") + edtSubject->text() + QStringLiteral("\r\nBody : ") + PlainText();
    // Tasks are written only after the sending loop has finished, so an exception there means none
    // are written. There is one per fax item: a customer with two items gets two tasks, each with
    // its own number after the shared subject and body.
    for (int i = 0; i < FFaxList.Count(); ++i) {
        const TOrvoCommsConsoleFaxItem* item = FFaxList.GetFax(i);
        WriteHistoryTask(item->CustomerID, QString::fromLatin1(TaskSubjectText) + item->CustomerName.trimmed(),
                         note + QStringLiteral("\r\nFax No : ") + item->FaxNo);
    }
    return true;
}
