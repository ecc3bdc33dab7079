#pragma once
// The frame that reads a delimited text file into a check-box tree (one row
// per line, one column per field) and hands the rows to its caller, which
// checks them and marks the bad ones row by row.
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A row of the import tree; an erroneous row is drawn in red.
class TFileImportElTreeItem : public ui::TreeItem {
public:
    TFileImportElTreeItem();
    bool GetError() const { return FError; }
    void SetError(bool Value);

private:
    bool FError = false;
};

class TfrFileImport : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    struct TDelimiter {
        QString Caption;
        QChar Character;
        bool Manual = false;   // the character is typed by the user
    };

    // One row of the tree as the caller sees it. Using it after the next load
    // (which frees the rows) raises rtl::EListError.
    class IRowData {
    public:
        static inline const QUuid IID{QStringLiteral("{110879C5-6532-47E8-AE23-F4A8A7BBF3D2}")};
        virtual ~IRowData() = default;
        virtual bool Checked() const = 0;
        virtual int Count() const = 0;
        virtual QString GetItem(int Index) const = 0;
        virtual void SetItem(int Index, const QString& Value) = 0;
        // Marks the row and shows Message in its first column, in red.
        virtual void SetError(const QString& Message) = 0;
        virtual void ClearError() = 0;
        virtual bool HasError() const = 0;
        virtual bool Hidden() const = 0;
    };
    using IRowDataPtr = std::shared_ptr<IRowData>;

    explicit TfrFileImport(QWidget* AOwner = nullptr);
    ~TfrFileImport() override;

    QLabel* lblDelimiter = nullptr;
    QComboBox* cboDelimiter = nullptr;
    QLineEdit* edOtherDelimiter = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* JvFilenameEdit = nullptr;
    QToolButton* btnBrowse = nullptr;
    QToolButton* spbLoad = nullptr;
    QPushButton* bbtOK = nullptr;
    QPushButton* bbtnClose = nullptr;
    QCheckBox* chkFirstRowHeaders = nullptr;
    TSecureAction* secaLoadFile = nullptr;

    const std::vector<TDelimiter>& Delimiters() const { return FDelimiters; }
    // The chosen delimiter's character; for "Other" the typed one, "*" when none.
    QChar CurrentDelimiter() const;

    // Header sections: the message column, then one per expected column.
    void SetColumns(const QStringList& Cols);
    // The expected columns as last given to SetColumns.
    const QStringList& ExpectedColumns() const { return FExpectedColumns; }
    int RowCount() const;                // hidden rows included
    IRowDataPtr Row(int Index) const;    // rtl::EListError outside 0..RowCount-1
    bool HasError() const;

    // Reads the named file into the tree (secaLoadFile).
    void LoadFile();
    // One line split at Delimiter: only the delimiter separates; a field that
    // starts with a double quote runs to the matching quote ("" inside stands
    // for one); a trailing delimiter gives a last empty field; an empty line
    // gives no fields.
    static QStringList SplitLine(const QString& Line, QChar Delimiter);
    // The text lines of a file: a byte-order mark picks the encoding, else the
    // workstation's ANSI code page. An unreadable file raises rtl::Exception.
    static QStringList ReadTextLines(const QString& FileName);

protected:
    void DoAfterConstruction() override;

private:
    void DelimiterChanged();
    void UpdateLoadEnabled();
    void ApplyFirstRowHeaders();
    void BrowseForFile();
    TFileImportElTreeItem* ItemAt(int Index) const;

    std::vector<TDelimiter> FDelimiters;
    QStringList FExpectedColumns;
};
