/*
 * Turns a delimited text file into rows of a check-box tree and gives callers row objects through
 * which they read, correct and mark those rows. A change of file name or delimiter, or the load
 * button, runs the load action. LoadFile then reads the lines, splits each with the current
 * delimiter, widens the header where needed and rebuilds the tree. Tree column 0 is kept for
 * messages, so the header needs one section more than the longest line has fields. Tree items
 * belong to the tree and are replaced on each load, so row objects watch a life token instead of
 * owning them.
 */
#include "fr_FileImport.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "core/controls/un_TempCursor.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QToolButton>
#include <QTreeWidgetItem>

TFileImportElTreeItem::TFileImportElTreeItem()
{
    SetParentColors(false);
    SetColor(Qt::black);
    SetBkColor(Qt::white);
    SetRowBkColor(Qt::white);
    SetUseBkColor(true);
}

// The flag is what HasError reads; the colour is only its display. False goes back to the black
// set in the constructor, so a cleared row looks like a new one.
void TFileImportElTreeItem::SetError(bool Value)
{
    FError = Value;
    SetColor(Value ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

namespace {

// The row interface over a tree item; it notices when the item is gone.
class TFileImportRowData : public TfrFileImport::IRowData {
public:
    // The token is held weakly, so a row object kept by a caller does not keep the item alive and
    // can outlive it.
    explicit TFileImportRowData(TFileImportElTreeItem* Item) : FEli(Item), FAlive(Item->LifeToken()) {}

    bool Checked() const override { return Item().Checked(); }
    int Count() const override { return Item().ColumnTextCount(); }
    QString GetItem(int Index) const override
    {
        CheckIndex(Index);
        return Item().ColumnText(Index);
    }
    // Replaces an existing field only: an Index equal to Count() raises, so a short row cannot be
    // lengthened here.
    void SetItem(int Index, const QString& Value) override
    {
        CheckIndex(Index);
        Item().SetColumnText(Index, Value);
    }
    // The message reads whole: its column widens to it, and it is the row's tip.
    void SetError(const QString& Message) override
    {
        TFileImportElTreeItem& item = Item();
        item.SetError(true);
        item.SetText(Message);
        item.SetHint(Message);
        // An item that is in no tree has no column to widen. The width only grows, and ClearError
        // leaves it as it is.
        if (QTreeWidget* tree = item.treeWidget()) {
            // QTreeView redeclares sizeHintForColumn as protected, while it is public in
            // QAbstractItemView; the cast makes the call possible.
            const int need = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0);
            if (tree->columnWidth(0) < need)
                tree->setColumnWidth(0, need);
        }
    }
    void ClearError() override
    {
        Item().SetError(false);
        Item().SetText(QString());
        Item().SetHint(QString());
    }
    bool HasError() const override { return Item().GetError(); }
    bool Hidden() const override { return Item().Hidden(); }

private:
    // Each method reaches the item through here, so the token is tested before the raw pointer is
    // used.
    TFileImportElTreeItem& Item() const
    {
        if (FAlive.expired())
            throw rtl::EListError(QStringLiteral("The import row no longer exists."));
        return *FEli;
    }
    // The bound is this row's own field count, not the number of header sections, so a caller has
    // to ask Count() for each row.
    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= Item().ColumnTextCount())
            throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
    TFileImportElTreeItem* FEli;
    std::weak_ptr<void> FAlive;
};

} // namespace

TfrFileImport::TfrFileImport(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    // The combo box is filled in this order and CurrentDelimiter uses its index in this list, so
    // the list must be filled before the combo box and keep its order afterwards.
    FDelimiters = {
        {QStringLiteral("Semi-colon ;"), QLatin1Char(';'), false},
        {QStringLiteral("Comma ,"), QLatin1Char(','), false},
        {QStringLiteral("Tab"), QLatin1Char('\t'), false},
        {QStringLiteral("Pipe |"), QLatin1Char('|'), false},
        {QStringLiteral("Other"), QLatin1Char(','), true},
    };

    // ItemAt and HasError cast the tree's items to this type without a check, so the factory must
    // be in place before the first row is added.
    AnElTree->ItemFactory = [] { return new TFileImportElTreeItem; };
    AnElTree->SetShowCheckboxes(true);
    // Without sorting, the rows stay in file order. ApplyFirstRowHeaders depends on it, as it
    // takes item 0 for the first line.
    AnElTree->SetSortMode(ui::HeaderSortMode::None);
    AnElTree->header()->setSectionsClickable(false);

    secaLoadFile = TfmBasic::NewSecureAction(this, "secaLoadFile", QStringLiteral("Load"), {}, [this] { LoadFile(); });

    // The base frame laid the tree out alone in a column; the top panel goes
    // above it. Row() is this frame's own accessor: the factory is named in full.
    using namespace ui::layout;
    ui::layout::Row{Label{&lblDelimiter, nullptr, "Delimiter:"}.Buddy(&cboDelimiter),
                    Combo{&cboDelimiter, "cboDelimiter"}.Setup([this](QComboBox& Box) {
                        for (const TDelimiter& d : FDelimiters)
                            Box.addItem(d.Caption);
                        Box.setCurrentIndex(0);
                    }),
                    Edit{&edOtherDelimiter, "edOtherDelimiter"}.Setup([](QLineEdit& Box) {
                        Box.setText(QStringLiteral(","));
                        Box.setMaximumWidth(40);
                        Box.setVisible(false);
                    }),
                    Space(12),
                    Label{&Label1, nullptr, "File name?"}.Buddy(&JvFilenameEdit),
                    Edit{&JvFilenameEdit, "JvFilenameEdit"}.Grow(1),
                    ToolButton{&btnBrowse, nullptr, "...", [this] { BrowseForFile(); }}.Hint("Browse"),
                    // The command's own caption is "Load"; the button says "Reload".
                    Widget{&spbLoad, "spbLoad"}.Setup([this](QToolButton& Button) {
                        Button.setDefaultAction(secaLoadFile);
                        Button.setText(QStringLiteral("Reload"));
                        Button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                    }),
                    Check{&chkFirstRowHeaders, "chkFirstRowHeaders", "Headers is first row?"}.Checked(),
                    Space(12),
                    Button{&bbtOK, "bbtOK", "OK"},
                    Button{&bbtnClose, "bbtnClose", "Close"}}
        .AddTo(static_cast<QBoxLayout*>(layout()), 0);

    // The handlers are connected after the controls have their first values, so setting those
    // values starts no load.
    ui::Connect(cboDelimiter, &QComboBox::currentIndexChanged, this, [this] { DelimiterChanged(); });
    // textEdited is sent for typing but not for setText, so writing the filtered text back does
    // not call this again. Typing " ;" leaves ";". The rows stay as they were split until the next
    // load.
    ui::Connect(edOtherDelimiter, &QLineEdit::textEdited, this, [this](const QString& Text) {
        // Blanks and control characters cannot be delimiters.
        QString kept;
        for (QChar c : Text)
            if (c > QLatin1Char(' '))
                kept += c;
        if (kept != Text)
            edOtherDelimiter->setText(kept);
        UpdateLoadEnabled();
    });
    // textChanged also comes from setText, which is how a name picked in BrowseForFile gets
    // loaded. The action's state is brought up to date before it is executed, and errors are shown
    // here instead of leaving a Qt signal handler.
    ui::Connect(JvFilenameEdit, &QLineEdit::textChanged, this, [this] {
        UpdateLoadEnabled();
        try {
            ExecuteAction(secaLoadFile);
        } catch (const std::exception& e) {
            TfmBasic::ShowError(e);
        }
    });
    ui::Connect(chkFirstRowHeaders, &QCheckBox::toggled, this, [this] { ApplyFirstRowHeaders(); });
    UpdateLoadEnabled();
}

TfrFileImport::~TfrFileImport() = default;

void TfrFileImport::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    if (ResourceHelper::ResourceExists(QStringLiteral("Open"), QStringLiteral("BMP")))
        ResourceHelper::AddActionImages(ImageList)(secaLoadFile, QStringLiteral("Open"));
    // A QToolButton copies the text of its default action again when that action changes, so the
    // caption is set after the image.
    spbLoad->setText(QStringLiteral("Reload"));
}

// An index outside the list, such as -1 for no selection, falls back to the first delimiter.
QChar TfrFileImport::CurrentDelimiter() const
{
    const int index = cboDelimiter->currentIndex();
    if (index < 0 || index >= int(FDelimiters.size()))
        return FDelimiters.front().Character;
    const TDelimiter& d = FDelimiters[std::size_t(index)];
    if (!d.Manual)
        return d.Character;
    const QString typed = edOtherDelimiter->text();
    // This compares strings, and an empty text sorts before a blank, so an empty box gives '*'. A
    // typed ";x" gives ';', as only the first character counts.
    return typed > QStringLiteral(" ") ? typed.at(0) : QLatin1Char('*');
}

// Rows are split while loading, so another delimiter takes effect by loading the file again.
void TfrFileImport::DelimiterChanged()
{
    const int index = cboDelimiter->currentIndex();
    edOtherDelimiter->setVisible(index >= 0 && index < int(FDelimiters.size()) && FDelimiters[std::size_t(index)].Manual);
    UpdateLoadEnabled();
    try {
        ExecuteAction(secaLoadFile);
    } catch (const std::exception& e) {
        TfmBasic::ShowError(e);
    }
}

void TfrFileImport::UpdateLoadEnabled()
{
    const QChar d = CurrentDelimiter();
    // Tab has to be named because its code, 9, lies below the blank's 32 and would fail the second
    // test. An empty name or a folder is not a file and disables the action.
    secaLoadFile->SetEnabled(QFileInfo(JvFilenameEdit->text()).isFile() && (d == QLatin1Char('\t') || d > QLatin1Char(' ')));
}

void TfrFileImport::BrowseForFile()
{
    const QString name = ui::GetOpenFileName(this, QStringLiteral("Browse"), QFileInfo(JvFilenameEdit->text()).path(),
                                             ui::QtFileFilter(QStringLiteral(
                                                 "Comma seperated text files|*.csv|Text files|*.txt|All Files (*.*)|*.*")));
    // A cancelled dialog gives an empty name, and the current one stays.
    if (!name.isEmpty())
        JvFilenameEdit->setText(name);
}

// The expected column i gets section i + 1: two names make three sections, the first without a
// title.
void TfrFileImport::SetColumns(const QStringList& Cols)
{
    FExpectedColumns = Cols;
    QStringList sections{QString()};
    sections += Cols;
    AnElTree->SetSections(sections);
    for (int i = 0; i < AnElTree->SectionCount(); ++i)
        AnElTree->SetSectionVisible(i, true);
}

int TfrFileImport::RowCount() const { return AnElTree->ItemCount(); }

// Index counts top-level items, including a hidden first row.
TFileImportElTreeItem* TfrFileImport::ItemAt(int Index) const
{
    if (Index < 0 || Index >= AnElTree->TopCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return static_cast<TFileImportElTreeItem*>(AnElTree->TopItem(Index));
}

// Each call makes a new object, but the state lives in the item, so two objects for the same row
// agree.
TfrFileImport::IRowDataPtr TfrFileImport::Row(int Index) const
{
    return std::make_shared<TFileImportRowData>(ItemAt(Index));
}

// Hidden rows count too: an error on the hidden header row also gives true.
bool TfrFileImport::HasError() const
{
    for (int i = 0; i < AnElTree->TopCount(); ++i)
        if (static_cast<TFileImportElTreeItem*>(AnElTree->TopItem(i))->GetError())
            return true;
    return false;
}

QStringList TfrFileImport::SplitLine(const QString& Line, QChar Delimiter)
{
    QStringList fields;
    if (Line.isEmpty())
        return fields;
    const qsizetype n = Line.size();
    qsizetype i = 0;
    const QChar quote = QLatin1Char('"');
    while (true) {
        QString field;
        // A quote opens quoting only as the first character of a field; in 5" pipe it is plain
        // text. If the delimiter is itself the quote, quoting is off.
        if (i < n && Line.at(i) == quote && Delimiter != quote) {
            ++i;
            while (i < n) {
                if (Line.at(i) == quote) {
                    // With ';', the field "a""b;c" becomes a"b;c: the pair adds one quote and the
                    // next single quote ends the quoted part. Without a closing quote the field
                    // takes the rest of the line.
                    if (i + 1 < n && Line.at(i + 1) == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += Line.at(i++);
            }
        }
        // Whatever follows a closing quote up to the delimiter stays part of the field.
        while (i < n && Line.at(i) != Delimiter)
            field += Line.at(i++);
        fields << field;
        if (i >= n)
            break;
        ++i;   // the delimiter; one at the very end gives a last, empty field
        if (i == n) {
            fields << QString();
            break;
        }
    }
    return fields;
}

// Lines are cut without regard to quotes, so a quoted field ends with its line at the latest.
QStringList TfrFileImport::ReadTextLines(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        // The workstation's ANSI code page of the original: Windows-1252.
        QStringDecoder decoder("windows-1252");
        // Qt may have no converter for this code page; Latin-1 then stands in, which differs from
        // it only for the bytes 0x80 to 0x9F.
        text = decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
    }
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR, LF and CR LF each end one line. "a\r\n\r\nb" gives "a", "" and "b"; without the
        // skip, each pair would add an empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A line break at the very end adds no empty last line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

void TfrFileImport::LoadFile()
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    // Reading and splitting come before the tree is touched, so a file that cannot be read raises
    // while the previous rows are still there.
    const QStringList lines = ReadTextLines(JvFilenameEdit->text());
    const QChar delimiter = CurrentDelimiter();
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(lines.size()));
    qsizetype widest = 0;
    for (const QString& line : lines) {
        rows.push_back(SplitLine(line, delimiter));
        widest = std::max(widest, rows.back().size());
    }
    AnElTree->BeginUpdate();
    try {
        AnElTree->Clear();
        // The header is laid out again on every change of a section or its
        // caption: the sections the longest line needs come in one change.
        if (AnElTree->SectionCount() < widest + 1) {
            if (AnElTree->SectionCount() <= 1)
                AnElTree->SetSections({QString()}); // a fresh tree's own section is the message column
            // The clone belongs to no tree, so adding columns to it changes nothing on screen, and
            // it keeps the titles from SetColumns. With 3 sections and a longest line of 5 fields
            // it gains columns 3 to 5, making 6.
            QTreeWidgetItem* header = AnElTree->headerItem()->clone();
            for (int i = AnElTree->SectionCount(); i < widest + 1; ++i)
                header->setText(i, QString());
            AnElTree->setHeaderItem(header);
        }
        for (const QStringList& fields : rows) {
            // An empty line gets a row too, one without fields, so the row index equals the line
            // index. Each row starts checked; earlier ticks and corrections are lost.
            ui::TreeItem* item = AnElTree->AddItem();
            item->SetShowCheckBox(true);
            item->SetChecked(true);
            item->SetColumnTexts(fields);
        }
    } catch (...) {
        // BeginUpdate needs its EndUpdate on the failing path as well, before the error goes on to
        // the caller.
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
    ApplyFirstRowHeaders();
}

// The row is hidden but not removed, so toggling needs no reload, and callers have to test
// Hidden() to skip it.
void TfrFileImport::ApplyFirstRowHeaders()
{
    if (AnElTree->TopCount() > 0)
        AnElTree->TopItem(0)->SetHidden(chkFirstRowHeaders->isChecked());
}
