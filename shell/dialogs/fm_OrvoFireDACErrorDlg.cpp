/*
 * Presents a database error in three read-only tabs. The constructor builds the tabs empty, and
 * DisplayErrors then walks the error's items once, writing each as a grid row and as a memo line,
 * before it sets the command text. ErrorKindName supplies the text of the grid's kind column. Each
 * DisplayErrors call replaces the earlier contents, so one dialog can be filled again.
 */
#include "fm_OrvoFireDACErrorDlg.h"

#include "platform/ui/ui_Layout.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

TfmOrvoFireDACErrorDlg::TfmOrvoFireDACErrorDlg(QWidget* AOwner) : TfmBasic(AOwner)
{
    using namespace ui::layout;
    setWindowTitle(QStringLiteral("Error:"));
    Column{
        Tabs{&pcMain, nullptr,
             Tab{&tsGrid, nullptr, "Grid",
                 Widget{&tvErrors, nullptr}.Setup([](QTreeWidget& Errors) {
                     Errors.setRootIsDecorated(false);
                     Errors.setHeaderLabels({QStringLiteral("Command Text Offset"), QStringLiteral("Error Code"),
                                             QStringLiteral("Kind"), QStringLiteral("Level"), QStringLiteral("Message"),
                                             QStringLiteral("Obj Name"), QStringLiteral("Row Index")});
                 })},
             Tab{&tsMemo, nullptr, "Memo", Memo{&memErrors, nullptr}.ReadOnly()},
             Tab{&tsSQL, nullptr, "SQL", Memo{&memSQL, nullptr}.ReadOnly()}},
        Row{Stretch(), Button{&btnOK, nullptr, "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default()},
    }.AttachTo(this);
    // The messages are what the user sees first, although the grid is the first tab added.
    pcMain->setCurrentWidget(tsMemo);
    resize(560, 320);
}

// Several kinds share one name: Syntax and NotNull both give "ekOther", so a name can't be turned
// back into its kind. The switch has no default, which lets a compiler warn when a new kind is not
// listed.
QString TfmOrvoFireDACErrorDlg::ErrorKindName(db::ErrorKind Kind)
{
    switch (Kind) {
    case db::ErrorKind::ObjectNotFound: return QStringLiteral("ekObjNotExists");
    case db::ErrorKind::ParamMismatch: return QStringLiteral("ekInvalidParams");
    case db::ErrorKind::UniqueKey: return QStringLiteral("ekUKViolated");
    case db::ErrorKind::ForeignKey: return QStringLiteral("ekFKViolated");
    case db::ErrorKind::Busy: return QStringLiteral("ekRecordLocked");
    case db::ErrorKind::ServerGone: return QStringLiteral("ekServerGone");
    case db::ErrorKind::Other:
    case db::ErrorKind::Syntax:
    case db::ErrorKind::Conversion:
    case db::ErrorKind::NotNull:
    case db::ErrorKind::ServerRaised:
        break;
    }
    return QStringLiteral("ekOther");
}

void TfmOrvoFireDACErrorDlg::DisplayErrors(const db::EDatabaseError& e)
{
    // Painting stays off during the refill, so a long list of items is drawn once and not row by
    // row.
    tvErrors->setUpdatesEnabled(false);
    memErrors->setUpdatesEnabled(false);
    tvErrors->clear();
    memErrors->clear();
    for (const db::ErrorItem& item : e.Errors()) {
        // Our errors carry no row of an array execution.
        const int rowIndex = -1;
        // Building the item with the tree as parent appends it and hands it to the tree to free.
        // The strings must keep the order of the header labels set in the constructor.
        new QTreeWidgetItem(tvErrors, {QString::number(item.CommandTextOffset), QString::number(item.Code),
                                       ErrorKindName(item.Kind), QString::number(item.Level), item.Message,
                                       item.ObjectName, QString::number(rowIndex)});
        memErrors->appendPlainText(item.Message);
    }
    // Set with the items, as the original did: empty for an error without items.
    memSQL->setPlainText(e.Errors().empty() ? QString() : e.CommandText());
    tvErrors->setUpdatesEnabled(true);
    memErrors->setUpdatesEnabled(true);
}

void TfmOrvoFireDACErrorDlg::showEvent(QShowEvent* event)
{
    TfmBasic::showEvent(event);
    raise();
    activateWindow();
}
