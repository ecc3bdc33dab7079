#pragma once
// The console's letter and fax: a rich-text editor whose document (kept as
// RTF) is printed as one letter per ticked contact, or faxed once per
// distinct fax number (filtered) or to the typed number.
#include "fr_CommsConsole.h"
#include <QByteArray>
#include <functional>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TCommsConsoleRuler;
class QTextEdit;
class QToolBar;

class TfrCommsConsoleLetter : public TfrCommsConsole {
    Q_OBJECT
public:
    static constexpr const char* UntitledName = "Untitled";
    static constexpr const char* SaveChangesText = "Save changes to %1?";
    static constexpr const char* OverwriteText = "OK to overwrite %1";
    static constexpr const char* FileFilter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";
    static constexpr const char* ReadOnlyBoxText = "Open as read-only";

    explicit TfrCommsConsoleLetter(QWidget* AOwner = nullptr);

    bool Execute(TOrvoCommsConsoleCustList& List) override;
    void Refresh(TOrvoCommsConsoleCustList&) override {}

    // The editor's document as RTF.
    QByteArray DocumentRtf() const;
    QString PlainText() const;
    QString FileName() const { return FFileName; }

    // Editor commands; false when the user cancelled.
    void FileNew();
    bool FileOpen();
    bool FileSave();
    bool FileSaveAs();
    // Yes saves, No goes on, Cancel stops (false).
    bool CheckFileSave();
    // Before the window holding the frame closes: the save-changes question;
    // false (the window stays) on Cancel or when saving fails.
    bool CanClose();
    // The file a drop brings (the first local file), after the save-changes question.
    void OpenDroppedFile(const QString& Path);
    // Opened through the open dialog's read-only box: the editor takes no
    // typing and Save asks for another name.
    bool IsDocumentReadOnly() const { return FDocumentReadOnly; }
    // The print dialog, then the document to the chosen printer under its name.
    void FilePrint();
    // The font dialog on the selection's (or the typing position's) font.
    void SelectFont();
    void LoadFile(const QString& Path);
    void SaveFile(const QString& Path);

    QTextEdit* reEditor = nullptr;
    QToolBar* tbEditor = nullptr;
    TCommsConsoleRuler* rulEditor = nullptr;
    QFontComboBox* cbxFontName = nullptr;
    QSpinBox* spnFontSize = nullptr;
    QAction* actPrint = nullptr;
    QAction* actUndo = nullptr;
    QAction* actCut = nullptr;
    QAction* actCopy = nullptr;
    QAction* actPaste = nullptr;
    QAction* actFont = nullptr;
    QAction* actBold = nullptr;
    QAction* actItalic = nullptr;
    QAction* actUnderline = nullptr;
    QLabel* lblRecipients = nullptr;
    QLineEdit* edtRecipients = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* lblModified = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void UpdateStatus();
    // "<file name> - <application title>".
    void UpdateCaption();

private:
    // A command's error goes to the error display, as the window's buttons do.
    static void Guarded(const std::function<void()>& Step);
    void UpdatePaste();
    // The font controls and style buttons follow the typing position.
    void ShowCharFormat();
    void SetDocumentReadOnly(bool Value);
    // True when the drag carries a local file; a drop then opens it.
    bool TakeFileDrag(QDropEvent& Event, bool Dropped);
    QString FFileName;
    bool FDocumentReadOnly = false;
};

class TfrCommsConsoleFax : public TfrCommsConsoleLetter {
    Q_OBJECT
public:
    static constexpr const char* TaskSubjectText = "Fax('s) Sent To :";
    static constexpr const char* UnspecifiedAccount = "Unspecified";

    explicit TfrCommsConsoleFax(QWidget* AOwner = nullptr);

    bool Execute(TOrvoCommsConsoleCustList& List) override;
    void Refresh(TOrvoCommsConsoleCustList& List) override;
    bool Preview(TOrvoCommsConsoleCustList&) { return true; }
    // The typed number and addressee, shown while not filtered.
    void SetManualFieldsVisible(bool Value);
    TOrvoCommsConsoleFaxList& FaxList() { return FFaxList; }

    QLabel* lblRecipientName = nullptr;
    QLineEdit* edtRecipientName = nullptr;
    QLineEdit* edtSubject = nullptr;

private:
    void SendOne(int ContactID, const QString& ToName, const QString& AccountName, const QString& FaxNo);
    TOrvoCommsConsoleFaxList FFaxList;
};
