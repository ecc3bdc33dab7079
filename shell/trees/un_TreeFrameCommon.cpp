/*
 * Sets up what tree frames have in common: the fonts and rows of the view, its right-click menu,
 * and a set of actions owned by the frame's widget. A frame must create the actions before it adds
 * them to a menu, because the second step uses the pointers and the Copy caption from the first.
 * Later changes of visibility and enabling are made on the actions, and the Copy submenu follows
 * secCopy through a signal.
 */
#include "un_TreeFrameCommon.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

void SetupTreeFrameView(QTreeView& View)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(11);
    View.setFont(font);
    // The cells take the tree's fixed-pitch font; the column titles keep the
    // font every other grid's titles have.
    QFont titles = QApplication::font(View.header());
    // Setting family and size to the values they already have marks them as explicit in the QFont.
    // Without that the header would take them from the view's font set above, since a Qt widget
    // inherits the font attributes nobody set.
    titles.setFamily(titles.family());
    // pointSizeF() is -1 for a font sized in pixels, so the size is set in the unit the font uses.
    if (titles.pointSizeF() > 0)
        titles.setPointSizeF(titles.pointSizeF());
    else
        titles.setPixelSize(titles.pixelSize());
    View.header()->setFont(titles);
    View.header()->setMinimumHeight(19);
    View.setUniformRowHeights(true);
}

void AttachTreeFrameMenu(QTreeView* View, QMenu* Menu)
{
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(View, &QWidget::customContextMenuRequested, Menu,
                     [View, Menu](const QPoint& Pos) { Menu->popup(View->viewport()->mapToGlobal(Pos)); });
}

void AssignShownNullDateTime(INullDateTime& Target, const INullDateTimePtr& Source)
{
    if (!Source) {
        Target.SetIsNull(true);
        return;
    }
    if (!Source->GetIsNull())
        Target.SetDateTime(Source->GetDateTime());
    // Written last, so the flag ends as the source's own whatever SetDateTime did to it.
    Target.SetIsNull(Source->GetIsNull());
}

void TTreeFrameCommands::CreateTreeFrameCommands(QWidget* Owner, const QString& CopyCellsOnlyCaption,
                                                 const QString& AutosizeCaption)
{
    auto secure = [Owner](const char* Name, const QString& Caption) { return TfmBasic::NewSecureAction(Owner, Name, Caption); };
    actRefresh = secure("actRefresh", QStringLiteral("&Refresh"));
    actRefresh->SetHint(QStringLiteral("Refresh details"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With this shortcut context F5 works only while the focus is in a widget that holds the
    // action, or in a child of it. AddTreeFrameCommands leaves Refresh out of the menu, so Owner
    // has to hold it.
    Owner->addAction(actRefresh);
    secaEdit = secure("secaEdit", QStringLiteral("Edit"));
    secCopy = secure("secCopy", QStringLiteral("Copy"));
    secCopyAll = secure("secCopyAll", QStringLiteral("All"));
    secCopySelected = secure("secCopySelected", QStringLiteral("Selected"));
    secCopySelected->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    secaCopyCellsOnly = secure("secaCopyCellsOnly", CopyCellsOnlyCaption);
    secCollapseAll = secure("secCollapseAll", QStringLiteral("Collapse All"));
    secExpandAll = secure("secExpandAll", QStringLiteral("Expand All"));
    secaFullExpandSelected = secure("secaFullExpandSelected", QStringLiteral("Full expand selected"));
    for (TSecureAction* hidden : {secCopy, secCopyAll, secCopySelected, secCollapseAll, secExpandAll, secaFullExpandSelected})
        hidden->SetVisible(false);

    auto lines = [Owner](const char* Name, const QString& Caption) {
        auto* a = new QAction(Caption, Owner);
        a->setObjectName(QString::fromLatin1(Name));
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    actHorLines = lines("actHorLines", QStringLiteral("Horizontal"));
    actVertLines = lines("actVertLines", QStringLiteral("Vertical"));
    actAutosizeColumns = new QAction(AutosizeCaption, Owner);
    actAutosizeColumns->setObjectName(QStringLiteral("actAutosizeColumns"));

    secaWriteToFile = secure("secaWriteToFile", QStringLiteral("Save information to text file..."));
    secaWriteToFile->SetHint(QStringLiteral("Save grid information to a text file"));
}

void TTreeFrameCommands::AddTreeFrameCommands(QMenu* Menu)
{
    Menu->addAction(secaEdit);
    QMenu* copyMenu = Menu->addMenu(secCopy->text());
    // secCopy was hidden before the connection below exists, so no signal reports that first state
    // and the submenu is hidden by hand.
    copyMenu->menuAction()->setVisible(false);
    TSecureAction* copy = secCopy;
    ui::Connect(copy, &QAction::changed, copyMenu, [copy, copyMenu] {
        copyMenu->menuAction()->setVisible(copy->isVisible());
        copyMenu->menuAction()->setEnabled(copy->isEnabled());
    });
    copyMenu->addActions({secCopyAll, secCopySelected, secaCopyCellsOnly});
    Menu->addActions({secCollapseAll, secExpandAll, secaFullExpandSelected});
    QMenu* linesMenu = Menu->addMenu(QStringLiteral("Show Lines"));
    linesMenu->addActions({actHorLines, actVertLines});
}

void TTreeFrameCommands::EnableSelectionCommands(bool AnySelected)
{
    secaFullExpandSelected->SetEnabled(AnySelected);
    secaWriteToFile->SetEnabled(AnySelected);
}

QMenu* InsertSelectSubmenu(QMenu* Popup)
{
    // value(0) is null for an empty popup, and Qt then appends. Otherwise both insertions go
    // before the old first action, which gives submenu, separator, old first action.
    QAction* first = Popup->actions().value(0);
    auto* menu = new QMenu(QStringLiteral("Select.."), Popup);
    menu->setObjectName(QStringLiteral("miSelect"));
    Popup->insertMenu(first, menu);
    Popup->insertSeparator(first);
    return menu;
}
