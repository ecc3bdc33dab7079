/*
 * Applies bulk database changes from spreadsheet rows. Records read from a table fill a combo box,
 * and the combo's index doubles as the index into the record list. Choosing a kind lays out the
 * grid's header, loading a workbook fills the rows beneath it, and column moves shift cell text
 * while the captions stay put. Processing turns the ticked rows into one text, hands it to the
 * record's procedure and sorts the returned result sets into messages and errors. The combo,
 * FShownOption and the grid's captions must agree or processing is refused, and UpdateActions has
 * to follow a change to the state it reads.
 */
#include "fm_OrvoFileImporter.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "shell/trees/un_OrvoElXTreeUtils.h"
#include "shell/base/un_SecureAction.h"
#include "core/system/un_ExcelUtils.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_GenericMatrix.h"
#include "core/controls/un_TempCursor.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

// ---- TImportRec / TImportRecList

TImportRec::TImportRec(int AnId, const QString& ADescr, const QString& AStoredProcName, int ASecurityId,
                       const QStringList& ACols)
    : id(AnId), Descr(ADescr), StoredProcName(AStoredProcName), Cols(ACols),
      FSecureAction(std::make_unique<TSecureAction>(ADescr, nullptr))
{
    // The permission travels on the action, where MakeImportRecs reads it back for its second
    // check.
    FSecureAction->SetSecurityID(ASecurityId);
}

// Defined here because the header only forward-declares TSecureAction, and the unique_ptr needs
// the complete type to delete it.
TImportRec::~TImportRec() = default;

// The returned functor keeps a pointer to this list, so a chain of calls must not outlive the
// list.
TImportRecList::TAddFunc TImportRecList::Add(int AnId, const QString& ADescr, const QStringList& ACols, int ASecurityId,
                                             const QString& AStoredProcName)
{
    // The argument order differs from the constructor's: the procedure name comes last here but
    // third there. Each record sits in its own allocation, so pointers from Items survive later
    // additions.
    FItems.push_back(std::make_unique<TImportRec>(AnId, ADescr, AStoredProcName, ASecurityId, ACols));
    return TAddFunc(*this);
}

// The list keeps ownership: the pointer is valid until that record is deleted or the list is
// cleared.
TImportRec* TImportRecList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

void TImportRecList::Delete(int Index)
{
    // Called only for its range check, so that a bad index raises before erase could be given an
    // invalid iterator.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

// ---- TfmOrvoFileImporter

namespace {

// A text-only button that runs Action; the layout tree gives it its place.
QToolButton* ImporterButton(QAction* Action)
{
    auto* b = new QToolButton;
    // The button takes its text and enabled state from the action, so UpdateActions never has to
    // touch the buttons themselves.
    b->setDefaultAction(Action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A procedure name as the catalogue may give it: [schema.]name, brackets allowed.
bool ImporterPlainProcName(const QString& Name)
{
    // Accepts one or two identifiers: "dbo.Load_1" and "[dbo].[Load_1]" match, while "a.b.c", "My
    // Proc" and an empty name do not. Brackets do not widen the character set, so "[My Proc]"
    // fails too.
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:(?:\[[A-Za-z_][A-Za-z0-9_]*\]|[A-Za-z_][A-Za-z0-9_]*)\.)?(?:\[[A-Za-z_][A-Za-z0-9_]*\]|[A-Za-z_][A-Za-z0-9_]*)$)"));
    return re.match(Name).hasMatch();
}

// A field is quoted only when it holds a quote or the delimiter, with inner quotes doubled. With a
// comma as delimiter, 5" pipe, red becomes "5"" pipe, red", and plain text passes unchanged.
QString ImporterDelimitedField(const QString& Field, QChar Delimiter)
{
    if (!Field.contains(QLatin1Char('"')) && !Field.contains(Delimiter))
        return Field;
    QString quoted = Field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// The actions are created before the layout because the buttons in it are built from them.
// UpdateActions comes last, since it reads the grid and both delimiter controls.
TfmOrvoFileImporter::TfmOrvoFileImporter(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmOrvoFileImporter"));
    setWindowTitle(QStringLiteral("File Importer"));
    resize(900, 600);

    actLoadExcel = NewSecureAction(this, "actLoadExcel", "Load Excel", {},
                                   [this] { RunGuarded([this] { LetUserLoadExcel(); }); });
    // Check has no run of its own: the procedure does the checking when it applies.
    actCheck = NewSecureAction(this, "actCheck", "Check", {}, [this] { (void)CanProcess(); });
    actProcess = NewSecureAction(this, "actProcess", "Process", {}, [this] { RunGuarded([this] { TryProcess(); }); });
    actMoveColDataLeft = NewSecureAction(this, "actMoveColDataLeft", "< Move Data Left", {}, [this] {
        // The remembered column follows the data it just moved, so pressing the command repeatedly
        // carries the same data further left. The move must come first, as it reads the old
        // position.
        MoveColumnData(FLastClickedColumn, FLastClickedColumn - 1);
        SetLastClickedColumn(FLastClickedColumn - 1);
    });
    actMoveColDataRight = NewSecureAction(this, "actMoveColDataRight", "Move Data Right >", {}, [this] {
        MoveColumnData(FLastClickedColumn, FLastClickedColumn + 1);
        SetLastClickedColumn(FLastClickedColumn + 1);
    });
    actGetAsDelimitedText = NewSecureAction(this, "actGetAsDelimitedText", "Get As Delimited Text", {}, [this] {
        memoGetAsDelimitedText->setPlainText(GetExcelDataAsDelimitedText());
    });
    actGetElXTreeTabbedText = new QAction(QStringLiteral("Get ElXTree Tabbed Text"), this);
    actGetElXTreeTabbedText->setObjectName(QStringLiteral("actGetElXTreeTabbedText"));
    ui::Connect(actGetElXTreeTabbedText, &QAction::triggered, this, [this] {
        rtl::TStringList lines;
        ElXTreeToTabbedLines(elxtExcelData, lines, true, false);
        QStringList text;
        for (int i = 0; i < lines.Count(); ++i)
            text << lines.Strings(i);
        memoGetAsDelimitedText->setPlainText(text.join(QLatin1Char('\n')));
    });

    using namespace ui::layout;
    // The update types listed here are replaced when MakeImportRecs refills the combo from the
    // database. The delimiter entries are fixed, and their positions 0, 1 and 2 are relied on by
    // GetExcelDataAsDelimitedText and UpdateActions.
    Column{Tabs{&pcMain, "pcMain",
                Tab{&tsExcelData, nullptr, "Excel Data",
                    Row{"Update type:",
                        Combo{&elcboOption, "elcboOption"}
                            .Items({"Puk 1 update", "MTN Line allocation", "Move MTN SIMs", "Unallocate Lines",
                                    "Change Inventory Items Stock Description",
                                    "Change Inventory Groupings at one account"})
                            .Setup([](QComboBox& Box) {
                                Box.setCurrentIndex(-1);
                                Box.setMinimumContentsLength(30);
                            }),
                        ImporterButton(actLoadExcel), ImporterButton(actCheck), ImporterButton(actProcess), Stretch()},
                    Widget{&elxtExcelData, "elxtExcelData"}.Setup([this](ui::GridTreeControl& Grid) {
                        Grid.SetShowCheckboxes(true);
                        Grid.SetRowSelect(false);
                        // Row order carries meaning: UpdateFixedRows treats the first row as the
                        // possible header line, so sorting would put another row in that role.
                        Grid.SetSortMode(ui::HeaderSortMode::None);
                        Grid.SetReadOnly(true);
                        Grid.header()->setSectionsMovable(true);
                        Grid.SetFixedColumns(1);
                        // The fixed "#" column is drawn by a view of its own, so both viewports
                        // are watched to catch a click in either part.
                        Grid.viewport()->installEventFilter(this);
                        Grid.FixedView()->viewport()->installEventFilter(this);
                    })},
                Tab{&tsGetAsDelimitedText, nullptr, "Get As Delimited Text",
                    Row{"Delimiter:",
                        Combo{&cboDelimiter, "cboDelimiter"}.Items({"Comma", "Tab", "Other"}).Setup([](QComboBox& Box) {
                            Box.setCurrentIndex(1);
                        }),
                        Edit{&edOtherDelimiter, "edOtherDelimiter"}.MaxLength(1).Setup([](QLineEdit& Box) {
                            Box.setMaximumWidth(30);
                            Box.setVisible(false);
                        }),
                        ImporterButton(actGetAsDelimitedText), ImporterButton(actGetElXTreeTabbedText), Stretch()},
                    Memo{&memoGetAsDelimitedText, "memoGetAsDelimitedText"}.Setup(
                        [](QPlainTextEdit& Text) { Text.setLineWrapMode(QPlainTextEdit::NoWrap); })},
                Tab{&tsErrors, nullptr, "Errors", Memo{&memoErrors, "memoErrors"}.ReadOnly()}}}
        .AttachTo(this);
    pcMain->setCurrentIndex(0);

    // Ticking or unticking row 0 changes whether it counts as the header line, so the fixed state
    // is worked out again on a tick.
    elxtExcelData->OnItemChecked = [this](ui::GridRow*) {
        UpdateFixedRows();
        UpdateActions();
    };
    pumExcelData = new QMenu(this);
    pumExcelData->setObjectName(QStringLiteral("pumExcelData"));
    miTree = pumExcelData->addAction(QStringLiteral("Tree"));
    ElXTreeManagePopup = new TElXTreeManagePopup(elxtExcelData, miTree, false);
    pumExcelData->addAction(actMoveColDataLeft);
    pumExcelData->addAction(actMoveColDataRight);
    elxtExcelData->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(elxtExcelData, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        // The column is recorded before the menu opens, so the two move commands are already
        // enabled or disabled for the column under the pointer.
        SetLastClickedColumn(elxtExcelData->columnAt(Pos.x()));
        pumExcelData->popup(elxtExcelData->viewport()->mapToGlobal(Pos));
    });
    // A drag of a header section is undone and turned into a data move, which keeps visual and
    // logical positions equal. Dragging section 3 onto 1 leaves the captions alone, puts the data
    // of column 3 into column 1 and shifts columns 1 and 2 to 2 and 3.
    ui::Connect(elxtExcelData->header(), &QHeaderView::sectionMoved, this,
            [this](int, int OldVisual, int NewVisual) {
                if (FMovingSection)
                    return;
                // The names stay where they are; the data moves under the name of its new place.
                FMovingSection = true;
                // Moving the section back emits sectionMoved again; FMovingSection makes that
                // nested call return at once instead of undoing the undo.
                elxtExcelData->header()->moveSection(NewVisual, OldVisual);
                FMovingSection = false;
                // Position 0 is the "#" column, so a drag from or to it is only reversed and moves
                // no data.
                if (OldVisual >= 1 && NewVisual >= 1)
                    MoveColumnData(OldVisual, NewVisual);
            });
    ui::Connect(cboDelimiter, &QComboBox::currentIndexChanged, this, [this](int Index) {
        edOtherDelimiter->setVisible(Index == 2);
        UpdateActions();
    });
    ui::Connect(edOtherDelimiter, &QLineEdit::textChanged, this, [this] { UpdateActions(); });

    // Connected after the combo was filled and reset to -1, so building the window does not run
    // DoOnOptionChange.
    ui::Connect(elcboOption, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { DoOnOptionChange(); }); });
    UpdateActions();
}

TfmOrvoFileImporter::~TfmOrvoFileImporter()
{
    // The callback captures this window, so it is cut before the window's members are destroyed.
    elxtExcelData->OnItemChecked = nullptr;
}

void TfmOrvoFileImporter::AfterConstruction()
{
    // The base step runs CheckViewPerm, which reads the kinds.
    TfmBasic::AfterConstruction();
    pcMain->setCurrentIndex(0);
}

void TfmOrvoFileImporter::CheckViewPerm()
{
    TfmBasic::CheckViewPerm();
    // Runs after the base check. Each call rebuilds the list and so also leaves no kind chosen.
    MakeImportRecs();
}

void TfmOrvoFileImporter::RunGuarded(const std::function<void()>& Action)
{
    // Errors stop here: Qt's signal delivery must not be unwound.
    try {
        Action();
    } catch (const std::exception& e) {
        TfmBasic::ShowError(e);
    }
}

db::Connection& TfmOrvoFileImporter::MainConnection() const
{
    // The hook is asked on each call and takes precedence when installed: if it returns null, the
    // session connection is not tried and the error below is raised.
    db::Connection* c = ConnectionHook ? ConnectionHook() : db::Connection::FindByName(dbproc::MainConnectionName);
    if (!c)
        throw EOrvoException(QStringLiteral("There is no connection to the database."));
    return *c;
}

void TfmOrvoFileImporter::MakeImportRecs()
{
    // This frees the old records, so a TImportRec pointer obtained earlier must not be used after
    // this point.
    ImportRecList.Clear();
    db::Query q(&MainConnection());
    q.SetSQL(QStringLiteral("select*from dbo.MassUpdate order by [Description]"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int permission = dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ViewPermissionID")));
        if (!fn::HasViewPermission(permission))
            continue;
        // Cols holds the captions in one tab-separated string; their order here becomes the order
        // of the grid's columns and is what Process compares against.
        const QStringList cols = q.FieldByName(QStringLiteral("Cols")).AsString().split(QLatin1Char('\t'));
        ImportRecList.Add(q.FieldByName(QStringLiteral("id")).AsInteger(), q.FieldByName(QStringLiteral("Description")).AsString(),
                          cols, permission, q.FieldByName(QStringLiteral("StoredProcName")).AsString());
    }
    // Walks backwards so that a deletion shifts only records already visited. Records that stay
    // get a callback into this window, which Process uses to fetch the text.
    for (int i = ImportRecList.Count() - 1; i >= 0; --i) {
        TImportRec* rec = ImportRecList.Items(i);
        if (fn::HasViewPermission(rec->SecureAction()->GetSecurityID()))
            rec->FGetExcelDataAsSimpleTabDelimitedTextProc = [this] { return GetExcelDataAsSimpleTabDelimitedText(); };
        else
            ImportRecList.Delete(i);
    }
    {
        // Clearing and filling the combo changes its index, since Qt selects the first item added
        // to an empty combo. The blocker keeps that from reaching DoOnOptionChange and its
        // question about clearing data.
        const QSignalBlocker block(elcboOption);
        elcboOption->setUpdatesEnabled(false);
        elcboOption->clear();
        for (int i = 0; i < ImportRecList.Count(); ++i)
            elcboOption->addItem(ImportRecList.Items(i)->Descr);
        // Undoes that automatic selection, so the user has to pick a kind deliberately.
        elcboOption->setCurrentIndex(-1);
        elcboOption->setUpdatesEnabled(true);
    }
    // The choice is empty now; the grid's header may still be laid out for the old one.
    FShownOption = -1;
    UpdateActions();
}

TImportRec* TfmOrvoFileImporter::ChosenImportRec() const
{
    const int index = elcboOption->currentIndex();
    // The upper bound matters when the list was cleared but the combo still shows its old names,
    // as happens if the query in MakeImportRecs raises.
    return index >= 0 && index < ImportRecList.Count() ? ImportRecList.Items(index) : nullptr;
}

void TfmOrvoFileImporter::DoOnOptionChange()
{
    // Asks only when rows are loaded. By now the combo already shows the new choice, so refusing
    // means putting the old index back, with signals blocked to avoid asking a second time.
    if (elxtExcelData->TopCount() > 0 &&
        ui::MessageDlg(QStringLiteral("This will clear the loaded data!\r\nAre you sure?"), ui::MsgDlgType::mtWarning,
                       ui::mbYesNo, 0, this) != ui::ModalResult::mrYes) {
        // The rows stay laid out for the kind they were loaded for, so that kind
        // stays chosen: they must never reach another kind's procedure.
        const QSignalBlocker block(elcboOption);
        elcboOption->setCurrentIndex(FShownOption);
        UpdateActions();
        return;
    }
    elxtExcelData->DoWithinUpdate([this] {
        elxtExcelData->Clear();
        elxtExcelData->ClearColumns();
        FFixedRows = 0;
        if (TImportRec* rec = ChosenImportRec()) {
            // The row number takes column 0, so the name at Cols[i] stands over column i + 1.
            // Loops over data columns therefore start at 1.
            elxtExcelData->AddColumn(QStringLiteral("#"));
            for (const QString& name : rec->Cols)
                elxtExcelData->AddColumn(name);
            for (int i = 0; i < elxtExcelData->ColumnCount(); ++i)
                elxtExcelData->SetColumnVisible(i, true);
        }
    });
    // Recorded only once the header has been rebuilt; if that raised, the mismatch with the combo
    // would make Process refuse.
    FShownOption = elcboOption->currentIndex();
    memoErrors->clear();
    UpdateActions();
}

void TfmOrvoFileImporter::LetUserLoadExcel()
{
    const QString name =
        ui::GetOpenFileName(this, QStringLiteral("Open"), {}, QStringLiteral("Excel Workbook (*.xlsx *.xls)"));
    // An empty name means the dialog was cancelled, and the loaded rows stay.
    if (!name.isEmpty())
        Load(name);
}

bool TfmOrvoFileImporter::Load(const QString& AXLSFile)
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    TGenericMatrix<QString> sheet;
    try {
        // The whole sheet goes into a separate matrix first, so the grid is not touched until
        // reading has succeeded and the sheet is known to hold rows.
        ExcelUtils::LoadToMatrix(sheet, AXLSFile);
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("The file \"%1\" cannot be read as an Excel workbook (%2). Nothing was loaded.")
                           .arg(QFileInfo(AXLSFile).fileName(), EOrvoException::ExceptionMessage(e)),
                       ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK, 0, this);
        return false;
    }
    if (sheet.RowCount() == 0) {
        ui::MessageDlg(QStringLiteral("The first sheet of \"%1\" holds no data. Nothing was loaded.")
                           .arg(QFileInfo(AXLSFile).fileName()),
                       ui::MsgDlgType::mtInformation, ui::MsgDlgBtn::mbOK, 0, this);
        return false;
    }
    const int cols = int(sheet.ColCount());
    elxtExcelData->DoWithinUpdate([&] {
        elxtExcelData->Clear();
        // Covers a call made while no kind has laid out the header: the "#" column is still
        // needed, because the cells below are written from column 1 on.
        if (elxtExcelData->ColumnCount() == 0)
            elxtExcelData->AddColumn(QStringLiteral("#"));
        // A sheet wider than the header gets extra columns without captions. With 3 names the grid
        // has 4 columns; a sheet of 5 needs 6, so two are added. A narrower sheet leaves the named
        // columns in place.
        while (elxtExcelData->ColumnCount() < cols + 1)
            elxtExcelData->AddColumn(QString());
        for (int i = 0; i < elxtExcelData->ColumnCount(); ++i)
            elxtExcelData->SetColumnVisible(i, true);
        for (int r = 0; r < int(sheet.RowCount()); ++r) {
            ui::GridRow* row = elxtExcelData->AddRow();
            row->SetShowCheckBox(true);
            row->SetCheckBoxEnabled(true);
            // Numbering starts at 0, so the sheet's first line shows 0 and the line after it shows
            // 1.
            row->SetCellText(0, QString::number(r));
            bool any = false;
            for (int c = 0; c < cols; ++c) {
                const QString text = sheet.Matrix[r][c];
                row->SetCellText(c + 1, text);
                any = any || !text.isEmpty();
            }
            // The first line is taken to be the sheet's own header and blank lines are skipped, so
            // a header, a filled and an empty line come out unticked, ticked and unticked. The
            // user can change the ticks afterwards.
            row->SetChecked(r > 0 && any);
        }
    });
    elxtExcelData->AutoSizeColumns();
    UpdateFixedRows();
    memoErrors->clear();
    UpdateActions();
    return true;
}

QStringList TfmOrvoFileImporter::LoadedColumnNames() const
{
    QStringList names;
    for (int c = 1; c < elxtExcelData->ColumnCount(); ++c)
        names << elxtExcelData->ColumnCaption(c);
    return names;
}

QString TfmOrvoFileImporter::GetExcelDataAsSimpleTabDelimitedText() const
{
    // The delimiter chosen on the text tab has no influence here; it affects
    // GetExcelDataAsDelimitedText only.
    return CheckedRowsText(&ElXTreeDelimitedLine);
}

QString TfmOrvoFileImporter::CheckedRowsText(const std::function<QString(const QStringList&)>& Line) const
{
    const int last = elxtExcelData->ColumnCount() - 1;
    // The first line comes from the grid's captions, not from sheet row 0; if row 0 is ticked it
    // follows as ordinary data. Captions A and B over one ticked row x, y give two lines, "A B"
    // and "x y" in delimited form, with CRLF between them and none at the end. With nothing ticked
    // only the caption line remains.
    QString text = Line(LoadedColumnNames());
    for (int i = 0; i < elxtExcelData->TopCount(); ++i) {
        const ui::GridRow* row = elxtExcelData->TopRow(i);
        if (!row->Checked())
            continue;
        QStringList fields;
        for (int c = 1; c <= last; ++c)
            fields << row->CellText(c);
        text += QStringLiteral("\r\n") + Line(fields);
    }
    return text;
}

QString TfmOrvoFileImporter::GetExcelDataAsDelimitedText() const
{
    QChar delimiter = QLatin1Char('\t');
    switch (cboDelimiter->currentIndex()) {
    case 0:
        delimiter = QLatin1Char(',');
        break;
    case 2:
        // UpdateActions disables the command while this box is blank, but the method is public, so
        // an empty box falls back to a space. Index 1, and no selection at all, keep the tab set
        // above.
        delimiter = edOtherDelimiter->text().isEmpty() ? QLatin1Char(' ') : edOtherDelimiter->text().at(0);
        break;
    default:
        break;
    }
    auto line = [delimiter](const QStringList& Fields) {
        QStringList out;
        for (const QString& f : Fields)
            out << ImporterDelimitedField(f, delimiter);
        return out.join(delimiter);
    };
    return CheckedRowsText(line);
}

bool TfmOrvoFileImporter::CanProcess() const
{
    return ChosenImportRec() != nullptr && elxtExcelData->TopCount() > 0;
}

void TfmOrvoFileImporter::TryProcess()
{
    // Tested again because this method can be called without going through the action; it also
    // guarantees that the pointer dereferenced below is not null.
    if (!CanProcess())
        return;
    Process(*ChosenImportRec());
}

void TfmOrvoFileImporter::Process(TImportRec& Rec)
{
    // The rows must be laid out for this kind: its names, in order, under sections 1...
    const QStringList loaded = LoadedColumnNames();
    // Only the leading captions are compared, so unnamed extra columns from a wide sheet are
    // accepted: for names A, B the captions A, B, "" pass, while B, A or a lone A are refused.
    if (elcboOption->currentIndex() != FShownOption || loaded.mid(0, Rec.Cols.size()) != Rec.Cols)
        throw EOrvoException(QStringLiteral("The loaded rows are laid out for another update type than \"%1\". "
                                            "Choose \"%1\" again and load the workbook; nothing was sent.")
                                 .arg(Rec.Descr));
    db::Connection& connection = MainConnection();
    // Only a procedure of the database runs, and the text goes to it as a value.
    const QString notAProcedure =
        QStringLiteral("The update type \"%1\" names \"%2\", which is not a mass-update procedure of the database; "
                       "nothing was sent.")
            .arg(Rec.Descr, Rec.StoredProcName);
    // The name itself cannot be bound as a value, so its form is checked before it is given to the
    // connection.
    if (!ImporterPlainProcName(Rec.StoredProcName))
        throw EOrvoException(notAProcedure);
    std::vector<db::ProcParamDesc> params;
    try {
        // A database error while describing the procedure is reported as the same refusal; other
        // exceptions pass through to the caller.
        params = connection.DescribeProc(Rec.StoredProcName);
    } catch (const db::EDatabaseError&) {
        throw EOrvoException(notAProcedure);
    }
    auto hasParam = [&params](const QString& Name) {
        for (const db::ProcParamDesc& p : params)
            if (p.Name.compare(Name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Taking this parameter is what marks a procedure as a mass-update one here, so others are
    // turned away before anything is executed. Described names carry the "@", while the arguments
    // built below are named without it.
    if (!hasParam(QStringLiteral("@TabDelimitedText")))
        throw EOrvoException(notAProcedure);

    const QString text = Rec.FGetExcelDataAsSimpleTabDelimitedTextProc ? Rec.FGetExcelDataAsSimpleTabDelimitedTextProc()
                                                                      : GetExcelDataAsSimpleTabDelimitedText();
    std::vector<db::CommandParam> args;
    args.push_back({QStringLiteral("TabDelimitedText"), db::FieldType::Memo, db::ParamDirection::Input, 0, text});
    // Passed only to procedures that declare it, so those without the parameter can be called as
    // well.
    if (hasParam(QStringLiteral("@CheckOnly")))
        args.push_back({QStringLiteral("CheckOnly"), db::FieldType::String, db::ParamDirection::Input, 5,
                        QStringLiteral("FALSE")});
    db::CommandResult result;
    {
        // The inner block ends the wait cursor's lifetime before the message box further down is
        // shown.
        const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
        connection.ExecProc(Rec.StoredProcName, args, result);
    }

    // Reached only when the call succeeded; if it raised, the results of the previous run are
    // still held.
    FLastResultText.clear();
    FLastErrors.clear();
    for (const db::RowStore& set : result.ResultSets) {
        // A result set may have either column, both or neither, and nulls are skipped. Message
        // values are appended without a separator, while each Error value becomes a line of its
        // own on the Errors tab.
        const int message = set.ColumnIndex(QStringLiteral("Message"));
        const int error = set.ColumnIndex(QStringLiteral("Error"));
        for (int r = 0; r < set.RowCount(); ++r) {
            if (message >= 0 && !set.IsNull(r, message))
                FLastResultText += set.Value(r, message).toString();
            if (error >= 0 && !set.IsNull(r, error))
                FLastErrors << set.Value(r, error).toString();
        }
    }
    memoErrors->setPlainText(FLastErrors.join(QLatin1Char('\n')));
    // The tab is switched before the message box opens, because that box blocks the window until
    // it is closed.
    if (!FLastErrors.isEmpty())
        pcMain->setCurrentWidget(tsErrors);
    if (!FLastResultText.isEmpty())
        ui::MessageDlg(FLastResultText, FLastErrors.isEmpty() ? ui::MsgDlgType::mtInformation : ui::MsgDlgType::mtWarning,
                       ui::MsgDlgBtn::mbOK, 0, this);
}

void TfmOrvoFileImporter::SetLastClickedColumn(int Column)
{
    FLastClickedColumn = Column;
    UpdateActions();
}

void TfmOrvoFileImporter::MoveColumnData(int From, int To)
{
    const int count = elxtExcelData->ColumnCount();
    // Column 0 holds the row number and is never a source or target. The range check also makes a
    // stale or -1 clicked column harmless.
    if (From < 1 || To < 1 || From >= count || To >= count || From == To)
        return;
    elxtExcelData->DoWithinUpdate([&] {
        for (ui::GridRow* row : elxtExcelData->AllRows()) {
            // Saved first because the shifting loop overwrites this cell. Moving 1 to 3 turns a,
            // b, c into b, c, a; moving 3 to 1 gives c, a, b. Ticked and unticked rows shift
            // alike, so they stay lined up.
            const QString moved = row->CellText(From);
            if (From < To)
                for (int c = From; c < To; ++c)
                    row->SetCellText(c, row->CellText(c + 1));
            else
                for (int c = From; c > To; --c)
                    row->SetCellText(c, row->CellText(c - 1));
            row->SetCellText(To, moved);
        }
    });
    // The focus goes to the target column, so it stays with the moved data.
    if (ui::GridRow* focused = elxtExcelData->ItemFocused())
        elxtExcelData->SetItemFocused(focused, To);
}

void TfmOrvoFileImporter::UpdateFixedRows()
{
    ui::GridRow* row = elxtExcelData->TopCount() > 0 ? elxtExcelData->TopRow(0) : nullptr;
    // Gives 0 for an empty grid as well, in which case there is no row to style.
    FFixedRows = row && !row->Checked() ? 1 : 0;
    if (row) {
        // A fixed first row reads as the sheet's own header line.
        row->SetParentColors(FFixedRows == 0);
        // Both properties are set in either direction, so ticking row 0 again removes the header
        // look; the grey background is only set while the row is fixed.
        row->SetBold(FFixedRows == 1);
        if (FFixedRows == 1)
            row->SetBkColor(QColor(0xF0, 0xF0, 0xF0));
    }
}

void TfmOrvoFileImporter::UpdateActions()
{
    const bool chosen = ChosenImportRec() != nullptr;
    const bool canProcess = CanProcess();
    actLoadExcel->SetEnabled(chosen);
    actProcess->SetEnabled(canProcess);
    actCheck->SetEnabled(canProcess);
    const int c = FLastClickedColumn;
    const int sections = elxtExcelData->ColumnCount();
    // Column 1 is the leftmost data column and sections - 1 the last. With 4 sections, column 1
    // can go only right, 2 both ways and 3 only left; -1 and the "#" column disable both commands.
    actMoveColDataLeft->SetEnabled(c >= 2 && c < sections);
    actMoveColDataRight->SetEnabled(c >= 1 && c < sections - 1);
    // "Other" also needs a visible character in its box; a lone space is trimmed away and keeps
    // the command disabled.
    actGetAsDelimitedText->SetEnabled(cboDelimiter->currentIndex() >= 0 &&
                                      (cboDelimiter->currentIndex() != 2 || !edOtherDelimiter->text().trimmed().isEmpty()));
}

bool TfmOrvoFileImporter::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::MouseButtonPress) {
            const int x = static_cast<QMouseEvent*>(Event)->position().toPoint().x();
            // Each viewport has its own x coordinates, so the column must be looked up in the view
            // that received the press.
            if (Watched == elxtExcelData->viewport())
                SetLastClickedColumn(elxtExcelData->columnAt(x));
            else if (Watched == elxtExcelData->FixedView()->viewport())
                SetLastClickedColumn(elxtExcelData->FixedView()->columnAt(x));
        }
        // The press is only noted and then passed on to the base class, so the filter itself does
        // not consume it.
        return TfmBasic::eventFilter(Watched, Event);
    });
}
