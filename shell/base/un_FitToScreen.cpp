#include "un_FitToScreen.h"
#include "platform/ui/ui_WindowFrame.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

const char* const FittedProperty = "orvoFittedIntoRoom";

// How much wider the window must be for each of its shown grids and trees
// to show all its columns side by side, each at least as wide as its title
// (0 when it is wide enough).
// A widget the window shows once the pages it is on are chosen.
bool ShownWithItsPage(const QWidget& W, const QWidget& Window)
{
    for (const QWidget* w = &W; w && w != &Window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

int TitlesWidthShortfall(QWidget& Window)
{
    if (QLayout* l = Window.layout())
        l->activate();
    // The pages not shown yet are laid out at the size of the page shown.
    for (QStackedWidget* stack : Window.findChildren<QStackedWidget*>()) {
        QWidget* shown = stack->currentWidget();
        if (!shown || !stack->isVisibleTo(&Window))
            continue;
        for (int p = 0; p < stack->count(); ++p)
            if (QWidget* page = stack->widget(p); page != shown) {
                page->resize(shown->size());
                if (QLayout* l = page->layout())
                    l->activate();
            }
    }
    int shortfall = 0;
    for (QAbstractItemView* v : Window.findChildren<QAbstractItemView*>()) {
        QHeaderView* h = nullptr;
        int side = 0;
        if (auto* tree = qobject_cast<QTreeView*>(v))
            h = tree->header();
        else if (auto* table = qobject_cast<QTableView*>(v)) {
            h = table->horizontalHeader();
            side = table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0;
        }
        if (!h || h->isHidden() || !ShownWithItsPage(*v, Window))
            continue;
        // Each column as wide as it is, and at least as its title.
        int columns = 0;
        for (int s = 0; s < h->count(); ++s)
            if (!h->isSectionHidden(s))
                columns += std::max(h->sectionSize(s), h->sectionSizeHint(s));
        const int room = v->width() - 2 * v->frameWidth() - side;
        shortfall = std::max(shortfall, columns - room);
    }
    return shortfall;
}

// How much wider the window must be for each of its shown tab rows to show
// every tab whole without scrolling (0 when it is wide enough).
int TabRowsShortfall(QWidget& Window)
{
    int shortfall = 0;
    for (QTabWidget* tabs : Window.findChildren<QTabWidget*>()) {
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isVisibleTo(&Window) || bar->isHidden() || (tabs->tabPosition() != QTabWidget::North && tabs->tabPosition() != QTabWidget::South))
            continue;
        shortfall = std::max(shortfall, bar->sizeHint().width() - tabs->width());
    }
    return shortfall;
}

} // namespace

bool FitWindowIntoRoom(QWidget& Window, const QSize& Room)
{
    if (Window.property(FittedProperty).isValid() || !Room.isValid() || Room.isEmpty())
        return false;
    QLayout* content = Window.layout();
    if (!content)
        return false;
    const QSize need = content->totalMinimumSize();
    // A window manager frames a top-level window after it is placed: its
    // title bar and borders are kept out of the room from the start.
    const QSize frame = Window.isWindow() ? ui::WindowFrameAllowance(Window) : QSize(0, 0);
    const QSize room = Room - frame;
    if (need.width() <= room.width() && need.height() <= room.height()) {
        // A size set in code (or a minimum below the layout's) may cut the
        // fields, the title or run past the room: the window takes at least
        // what its layout and its title bar need and at most the room.
        const int title = Window.isWindow() ? ui::TitleBarWidthNeed(Window) : 0;
        // As wide as its grids' column titles and its tab rows need, as far as the room goes.
        const int titles = Window.width() + std::max(TitlesWidthShortfall(Window), TabRowsShortfall(Window));
        const QSize fitted = Window.size().expandedTo(need).expandedTo(QSize(std::max(title, titles), 0)).boundedTo(room);
        if (fitted != Window.size())
            Window.resize(fitted);
        return false;
    }
    Window.setProperty(FittedProperty, true);

    // Setting the layout on another widget takes it, with its widgets, from the window.
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("scrolledContent"));
    inner->setLayout(content);
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrollContent"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto* outer = new QVBoxLayout(&Window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    // Children added to a window already shown stay hidden until shown.
    if (Window.isVisible())
        area->show();

    const int bar = Window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Window.setMinimumSize(0, 0);
    Window.resize(std::min(need.width() + bar, room.width()), std::min(need.height() + bar, room.height()));
    return true;
}

bool FitWindowToScreen(QWidget& Window)
{
    QScreen* screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
    return screen && FitWindowIntoRoom(Window, screen->availableGeometry().size());
}

void FillScreen(QWidget& Window)
{
    QScreen* screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        Window.setGeometry(screen->availableGeometry());
}
