/*
 * Takes rows of line number, service and status from a file or the clipboard, checks them against
 * the server and stores the statuses of the good ones. Both sources meet in LoadText, which
 * rebuilds the grid and calls ValidateRows; that writes the results into the row and its IDs into
 * a record in FRecs. A failed row loses its checkable flag, which the rest of the form reads as
 * its error mark. Import hands over the records gathered during validation, without asking the
 * server again. FRecs is keyed by the address of the grid's items, so the two must be emptied
 * together.
 */
#include "fm_ImportLineFutureStatus.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const QStringList InstructionLines = {
    QStringLiteral("Please:"),
    QStringLiteral("Prepare a spreadsheet as is the example below for the import. Please note that the headings are not "
                   "important, and may even be left out, but the order is "),
    QStringLiteral("important."),
    QStringLiteral("Only the first three columns will be imported."),
    QStringLiteral("The data may be copied and pasted directly from the spreadsheet, or the spreadsheet can be saved as "
                   "either a CSV (comma seperated ) or as a tab seperated "),
    QStringLiteral("file."),
    QStringLiteral("To load from a file, select the \"Load\" button, and then select the file to load."),
    QStringLiteral("To copy and paste: select all the data in the spreadsheet that contains your data, the paste it into "
                   "the grid on the \"Lines and status\" tab."),
    QStringLiteral("When the data is loaded, it will alos check that all rows are valid data. Valid rows will be checked, "
                   "and invalid rows will be unchecked, with the reason in the last 4 "),
    QStringLiteral("status columns."),
    QStringLiteral("If \"First line contains column headings\" is checked, the first line of data will not be imported. "
                   "Only checked rows will be imported."),
    QStringLiteral("Click \"Import\" to import all the selected rows."),
};

// Lines as the class library splits a text: CR LF, LF or CR; a last line
// break adds no empty line.
QStringList TextLines(const QString& Text)
{
    QString text = Text;
    // The pair must be replaced before the single CR, or each CR LF would turn into two line
    // breaks and give an empty row between every two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty piece, which is dropped. Only one goes, so a
    // text ending in two breaks keeps an empty line; an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Answers the questions in the result columns' headings, so "Yes" is the bad answer.
QString YesNo(bool Failed) { return Failed ? QStringLiteral("Yes") : QStringLiteral("No"); }

} // namespace

TfmImportLineFutureStatus::TfmImportLineFutureStatus(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmImportLineFutureStatus"));
    setWindowTitle(QStringLiteral("Import Line Future Status"));
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    secChooseFileName = NewSecureAction(ActionList1, "secChooseFileName", QStringLiteral("Load"),
                                        QStringLiteral("Load from csv or tab delimited file"), [this] { ChooseFile(); });
    actEditPaste = NewSecureAction(ActionList1, "actEditPaste", QStringLiteral("&Paste"), QStringLiteral("Paste|Inserts Clipboard contents"),
                                   [this] { PasteFromClipboard(); });
    actEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    actImport = NewSecureAction(ActionList1, "actImport", QStringLiteral("Import"), QStringLiteral("Import the selected tariffs"),
                                [this] { Import(); });
    secaClear = NewSecureAction(ActionList1, "secaClear", QStringLiteral("&Clear"), QStringLiteral("Clear the data"), [this] { Clear(); });
    actCancel = NewSecureAction(ActionList1, "actCancel", QStringLiteral("&Close"), QStringLiteral("Cancel the import"), [this] { close(); });

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbMain->setMovable(false);
    for (TSecureAction* action : {secChooseFileName, actEditPaste, actImport, secaClear, actCancel})
        tbMain->addAction(action);
    ControlBarLayout()->addWidget(tbMain);

    using namespace ui::layout;
    Column{Row{Check{&chkFirstLineIsColHeadings, "chkFirstLineIsColHeadings", "First line contains column headings."},
               Label{&lblErrorCount, "lblErrorCount", QString()}, Stretch()},
           Tabs{&pcMain, "pcMain",
                Tab{&tsLinesAndStatus, "tsLinesAndStatus", QStringLiteral("Lines and status"),
                    Widget{&eltData, "eltData"}.Setup([](QTreeWidget& Grid) {
                        Grid.setRootIsDecorated(false);
                        Grid.setHeaderLabels({QStringLiteral("Line No."), QStringLiteral("Inbound Service"), QStringLiteral("Future Status"),
                                              QStringLiteral("Invalid Service?"), QStringLiteral("Line don't exist?"),
                                              QStringLiteral("Invalid Future status?"), QStringLiteral("Duplicate Line No?")});
                        Grid.setContextMenuPolicy(Qt::CustomContextMenu);
                    })},
                Tab{&tsInstructions, "tsInstructions", QStringLiteral("Instructions"),
                    Memo{&memInstructions, "memInstructions"}.ReadOnly(),
                    Widget{&Sheet1, "Sheet1"}.Setup([](QTableWidget& Sheet) {
                        Sheet.setRowCount(4);
                        Sheet.setColumnCount(4);
                        Sheet.setHorizontalHeaderLabels({"A", "B", "C", "D"});
                        const char* cells[4][3] = {{"LineNo", "Inbound Service", "Status"},
                                                   {"021xxxxxxx", "Fixed lines", "Pending Cancellation"},
                                                   {"021xxxxxxx", "Fixed lines", "Pre-Allocated"},
                                                   {"021xxxxxxx", "Fixed lines", ""}};
                        for (int r = 0; r < 4; ++r)
                            for (int c = 0; c < 3; ++c)
                                Sheet.setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
                        // The sheet is only a picture of the expected layout, so it takes no
                        // input.
                        Sheet.setEnabled(false);
                    })}}}
        .AddTo(MainLayout());
    memInstructions->setPlainText(InstructionLines.join(QLatin1Char('\n')));
    pcMain->setCurrentWidget(tsLinesAndStatus);

    pmData = new QMenu(eltData);
    pmData->setObjectName(QStringLiteral("pmData"));
    pmData->addAction(actEditPaste);
    ui::Connect(eltData, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) { pmData->popup(eltData->mapToGlobal(At)); });
    // The box decides whether row 0 is data, which affects duplicates, the hidden row and the
    // error count, so everything is validated again. The signal comes from the user's clicks, not
    // from setting the box in code.
    ui::Connect(chkFirstLineIsColHeadings, &QCheckBox::clicked, this, [this] { ValidateRows(); });
    // Paste depends on the clipboard, which other programs change too, so its state follows the
    // clipboard's own signal.
    ui::Connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

TfmImportLineFutureStatus::~TfmImportLineFutureStatus() = default;

QString TfmImportLineFutureStatus::ReadFileText(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // A byte order mark decides the encoding, so a file starting with EF BB BF is read as UTF-8;
    // without a mark the bytes are taken in the system's local encoding.
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    return QString::fromLocal8Bit(bytes);
}

void TfmImportLineFutureStatus::ChooseFile()
{
    // Asked before the file dialog, so a user who wants to keep the present rows is not made to
    // choose a file first.
    if (!ConfirmReplace())
        return;
    const QString name = ui::GetOpenFileName(this, QStringLiteral("Select Excel (.csv) file to import"), {},
                                             ui::QtFileFilter(QStringLiteral("Comma seperated text files|*.csv|Text files|*.txt|All Files (*.*)|*.*")));
    if (name.isEmpty())
        return;
    QString fileName = name;
    // A name typed without an extension gets the default one, "lines" becoming "lines.csv";
    // "lines.txt" stays. The existence check below must come after this, as it has to test the
    // final name.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    if (!QFile::exists(fileName))
        throw rtl::EFileNotFoundException(QStringLiteral("File \"%1\" does not exist.").arg(fileName));
    // Read before the grid is touched: a file that cannot be read leaves it as it is.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    // Override cursors stack, so the one set above needs exactly one restore, on the failing path
    // as well as on the normal one.
    try {
        text = ReadFileText(fileName);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    LoadText(text, true);
}

bool TfmImportLineFutureStatus::ConfirmReplace()
{
    // An empty grid has nothing to lose, so it counts as confirmed without a question. A hidden
    // heading row still counts as data here.
    return eltData->topLevelItemCount() == 0
           || ui::MessageDlg(QStringLiteral("The current data will be deleted.\r\nContinue?"), ui::MsgDlgType::mtWarning, ui::mbOKCancel)
                  == ui::ModalResult::mrOk;
}

void TfmImportLineFutureStatus::PasteFromClipboard()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty() || !ConfirmReplace())
        return;
    // Cells copied from a spreadsheet come separated by tabs, so a comma in pasted text is part of
    // a value.
    LoadText(text, false);
}

void TfmImportLineFutureStatus::LoadText(const QString& Text, bool FromFile)
{
    QString text = Text;
    // A file's commas always separate values; pasted text keeps them.
    if (FromFile)
        text.replace(QLatin1Char(','), QLatin1Char('\t'));
    // Clearing the grid deletes its items, whose addresses are the keys of FRecs. Old entries must
    // go too, since a new item may get the same address and would then find another row's record.
    eltData->clear();
    FRecs.clear();
    for (const QString& line : TextLines(text)) {
        // Each tab starts a new column. A row may have fewer values than the grid has columns, and
        // the missing ones read as empty text.
        auto* row = new QTreeWidgetItem(eltData, line.split(QLatin1Char('\t')));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(colLineNo, Qt::Checked);
    }
    ValidateRows();
}

// The missing checkable flag is the only mark of a failed row; a row the user merely unchecked
// still has the flag and is not an error.
bool TfmImportLineFutureStatus::RowLocked(const QTreeWidgetItem& Row) { return !(Row.flags() & Qt::ItemIsUserCheckable); }

// Unchecks the row and takes away the flag, so the user cannot check it again. It may run several
// times for one row with the same result, and only the reset in ValidateRows undoes it.
void TfmImportLineFutureStatus::FailRow(QTreeWidgetItem& Row)
{
    Row.setCheckState(colLineNo, Qt::Unchecked);
    Row.setFlags(Row.flags() & ~Qt::ItemIsUserCheckable);
    for (int c = 0; c < ColumnCount; ++c)
        Row.setForeground(c, Qt::red);
}

ILineFutureStatusRecPtr TfmImportLineFutureStatus::RowRec(QTreeWidgetItem* Row)
{
    // Looking up an unknown row inserts an empty slot, which is filled at once. Later validations
    // update the same record instead of making a new one.
    ILineFutureStatusRecPtr& rec = FRecs[Row];
    if (!rec)
        rec = std::make_shared<TLineFutureStatusRec>();
    return rec;
}

// Works in two passes, as the search for duplicates compares the line IDs that the first pass gets
// from the server. Each run makes one server call per row, so a large list costs as many calls
// again whenever the heading box is clicked.
void TfmImportLineFutureStatus::ValidateRows()
{
    const int count = eltData->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem& row = *eltData->topLevelItem(i);
        // Only the line number and the next two values count.
        for (int c = colStatus + 1; c < row.columnCount(); ++c)
            row.setText(c, QString());
        // Every row starts afresh as valid, which lifts earlier failures but also checks rows
        // again that the user had unchecked.
        row.setFlags(row.flags() | Qt::ItemIsUserCheckable);
        row.setCheckState(colLineNo, Qt::Checked);
        for (int c = 0; c < ColumnCount; ++c) {
            row.setForeground(c, Qt::black);
            row.setBackground(c, Qt::white);
        }
        // The heading row is checked as well; its failure does no harm, because it is hidden
        // further down and left out of the error count.
        const TCheckLineFutureStatusImportRec check =
            FDm.CheckLineFutureStatusImport(row.text(colLineNo), row.text(colService), row.text(colStatus));
        const ILineFutureStatusRecPtr rec = RowRec(&row);
        rec->setLineID(check.LineID);
        rec->setLineFutureStatusID(check.LineFutureStatusID);
        // For the service and the line, -1 means not found. For the status, -1 means none was
        // given, which is allowed, and only -2, an unknown name, fails the row.
        const std::pair<int, bool> results[] = {{colInvalidService, check.ServiceID == -1},
                                                {colNoLine, check.LineID == -1},
                                                {colInvalidStatus, check.LineFutureStatusID == -2}};
        for (const auto& [column, failed] : results) {
            row.setText(column, YesNo(failed));
            if (failed)
                FailRow(row);
        }
    }

    // A data row repeating the line of a data row above it is marked; the
    // first of a repeated line stays valid.
    const bool heading = chkFirstLineIsColHeadings->isChecked();
    // With a heading the comparison starts at row 1, so the heading can neither be a duplicate nor
    // cause one.
    const int firstData = heading ? 1 : 0;
    for (int i = firstData; i < count; ++i) {
        QTreeWidgetItem& row = *eltData->topLevelItem(i);
        const int lineID = RowRec(&row)->getLineID();
        QString text;
        // Nothing stands above the first data row, so it gets "No" if its line is known and an
        // empty cell otherwise.
        if (i == firstData) {
            if (lineID > 0)
                text = YesNo(false);
        } else {
            // Compares IDs rather than the typed numbers. With line IDs 5, -1, 5 the second row
            // gets "No" and the third "Yes". The work grows with the square of the rows: 1,000
            // distinct lines take 499,500 comparisons.
            for (int above = firstData; above < i; ++above) {
                const int other = RowRec(eltData->topLevelItem(above))->getLineID();
                // Unknown lines all have -1 and must not count as repeats of each other. If all
                // the rows above are unknown, the cell stays empty.
                if (other == -1)
                    continue;
                text = YesNo(false);
                if (other == lineID) {
                    text = YesNo(true);
                    break;
                }
            }
        }
        row.setText(colDuplicate, text);
        if (text == YesNo(true))
            FailRow(row);
    }
    // Set both ways, because the row may still be hidden from a run with the box checked.
    if (heading && count > 0)
        eltData->topLevelItem(0)->setHidden(true);
    else if (count > 0)
        eltData->topLevelItem(0)->setHidden(false);

    int errors = 0;
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem& row = *eltData->topLevelItem(i);
        // Counts after the heading row was hidden or shown, so only failures the user can see are
        // included.
        if (!row.isHidden() && RowLocked(row))
            ++errors;
    }
    lblErrorCount->setText(QStringLiteral("No of lines with errors: %1").arg(errors));
    // A single failed row is enough to block the import of all rows, through UpdateActions.
    FInError = errors > 0;
    QPalette palette = lblErrorCount->palette();
    palette.setColor(QPalette::WindowText, FInError ? Qt::red : Qt::black);
    lblErrorCount->setPalette(palette);
    UpdateActions();
}

void TfmImportLineFutureStatus::Import()
{
    QList<ILineFutureStatusRecPtr> recs;
    for (int i = 0; i < eltData->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = eltData->topLevelItem(i);
        // Leaves out rows the user unchecked, the hidden heading, which may still be checked, and
        // failed rows.
        if (row->checkState(colLineNo) == Qt::Checked && !row->isHidden() && !RowLocked(*row))
            recs << RowRec(row);
    }
    // If this throws, the form stays open with its rows. With every row unchecked the list is
    // empty, nothing is stored and the form closes.
    FDm.ImportLineFutureStatuses(recs);
    close();
}

void TfmImportLineFutureStatus::Clear()
{
    eltData->clear();
    // Must go together with the grid's items, whose addresses are its keys.
    FRecs.clear();
    lblErrorCount->clear();
    FInError = false;
    UpdateActions();
}

void TfmImportLineFutureStatus::UpdateActions()
{
    // Looks for a visible row, so a grid holding only the hidden heading offers nothing to import.
    bool anyVisible = false;
    for (int i = 0; i < eltData->topLevelItemCount() && !anyVisible; ++i)
        anyVisible = !eltData->topLevelItem(i)->isHidden();
    actImport->SetEnabled(anyVisible && !FInError);
    // Counts hidden rows too, so a lone heading row can still be cleared.
    secaClear->SetEnabled(eltData->topLevelItemCount() > 0);
    actEditPaste->SetEnabled(!QApplication::clipboard()->text().isEmpty());
}
