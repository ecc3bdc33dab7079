#include "ui_HeaderTitles.h"
#include "ui_Boundary.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTreeView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QVariant>
#include <algorithm>

namespace ui {

namespace {

bool WrapsTitle(const QHeaderView& Header, int Section)
{
    const QVariant own = Header.model() ? Header.model()->headerData(Section, Header.orientation(), Qt::TextAlignmentRole) : QVariant();
    const int alignment = own.isValid() ? own.toInt() : int(Header.defaultAlignment());
    return alignment & Qt::TextWordWrap;
}

// The height of a wrapping title's lines at its section's width, drawn bold.
int WrappedTitleHeight(const QHeaderView& Header, int Section)
{
    if (!Header.model())
        return 0;
    QFont font = Header.font();
    font.setBold(true);
    const int margin = Header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &Header);
    const QString title = Header.model()->headerData(Section, Header.orientation(), Qt::DisplayRole).toString();
    const QRect room(0, 0, std::max(1, Header.sectionSize(Section) - 2 * margin), 10000);
    return QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, title).height() + 2 * margin;
}

const char* const UserSizedProperty = "ui_userSizedSections";
const char* const FittingProperty = "ui_titlesFitting";
const char* const ValuesDueProperty = "ui_valuesFitDue";
const char* const ProportionalProperty = "ui_proportionalColumns";
const char* const PressedProperty = "ui_headerPressed";

QVariantList UserSized(const QHeaderView& Header) { return Header.property(UserSizedProperty).toList(); }

QAbstractItemView* ViewOf(const QHeaderView& Header)
{
    auto* view = qobject_cast<QAbstractItemView*>(Header.parentWidget());
    return view && view->model() == Header.model() ? view : nullptr;
}

// Widens the sections from First to Last that cut their titles, and with
// Values those that cut their view's values.
void Fit(QHeaderView& Header, int First, int Last, bool Values)
{
    // Resizing a section reports back here.
    if (Header.property(FittingProperty).toBool())
        return;
    QAbstractItemView* view = Values && !Header.property(ProportionalProperty).toBool() ? ViewOf(Header) : nullptr;
    // Only the rows a user sees are measured; a view shown later is fitted then.
    if (view && !view->isVisible())
        view = nullptr;
    const int limit = view ? ValueWidthLimit(*view) : 0;
    Header.setProperty(FittingProperty, true);
    for (int s = std::max(0, First); s <= Last && s < Header.count(); ++s) {
        if (Header.isSectionHidden(s))
            continue;
        const bool wraps = WrapsTitle(Header, s);
        if (wraps) {
            // A wrapping title keeps its width; the header grows to its lines.
            const int need = WrappedTitleHeight(Header, s);
            if (Header.minimumHeight() < need)
                Header.setMinimumHeight(need);
        }
        // Sections the header sizes itself keep its sizing, those the user sized his.
        if (Header.sectionResizeMode(s) != QHeaderView::Interactive || UserSized(Header).contains(s))
            continue;
        int need = wraps ? 0 : Header.sectionSizeHint(s);
        if (view)
            need = std::max(need, std::min(view->sizeHintForColumn(s), limit));
        if (Header.sectionSize(s) < need)
            Header.resizeSection(s, need);
    }
    Header.setProperty(FittingProperty, false);
}

// The values are fitted once the burst of changes that made them is over.
void FitValuesSoon(QHeaderView& Header)
{
    if (Header.property(ValuesDueProperty).toBool())
        return;
    Header.setProperty(ValuesDueProperty, true);
    QPointer<QHeaderView> h(&Header);
    ui::SingleShot(0, &Header, [h] {
        if (!h)
            return;
        h->setProperty(ValuesDueProperty, false);
        Fit(*h, 0, h->count() - 1, true);
    });
}

// Tells the user's own drags of the header from the window's resizes, and
// shows an elided value whole as its cell's tip. The objects it watches are
// told apart by address only: events reach it while they are destroyed.
class TitleKeeper : public QObject {
public:
    TitleKeeper(QHeaderView& Header) : QObject(&Header), FHeader(&Header), FHeaderViewport(Header.viewport())
    {
        Header.viewport()->installEventFilter(this);
        if (QAbstractItemView* view = ViewOf(Header)) {
            FView = view;
            FViewport = view->viewport();
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
            // Rows a tree opens show values of their own.
            if (auto* tree = qobject_cast<QTreeView*>(view))
                ui::Connect(tree, &QTreeView::expanded, this, [this] { FitValuesSoon(*FHeader); });
        }
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            const QObject* header = FHeader;
            if (Watched == FHeaderViewport) {
                // A resize between a press on the header and its release is the user's.
                if ((Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) &&
                    static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
                    const_cast<QObject*>(header)->setProperty(PressedProperty, true);
                else if (Event->type() == QEvent::MouseButtonRelease)
                    const_cast<QObject*>(header)->setProperty(PressedProperty, false);
            } else if (Watched == FView && Event->type() == QEvent::Show) {
                FitValuesSoon(*FHeader);
            } else if (Watched == FViewport && Event->type() == QEvent::ToolTip) {
                if (auto* view = qobject_cast<QAbstractItemView*>(FView))
                    return ShowElided(*view, *static_cast<QHelpEvent*>(Event));
            }
            return false;
        });
    }

private:
    // The whole text of a value its cell cuts, where the cell has no tip of its own.
    static bool ShowElided(QAbstractItemView& View, QHelpEvent& Event)
    {
        const QModelIndex index = View.indexAt(Event.pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        QAbstractItemDelegate* delegate = View.itemDelegateForIndex(index);
        if (text.isEmpty() || !delegate)
            return false;
        QStyleOptionViewItem option;
        option.initFrom(View.viewport());
        option.font = View.font();
        option.fontMetrics = View.fontMetrics();
        const QRect cell = View.visualRect(index);
        option.rect = cell;
        if (delegate->sizeHint(option, index).width() <= cell.width())
            return false;
        QToolTip::showText(Event.globalPos(), text, View.viewport(), cell);
        return true;
    }

    // The header is the keeper's parent: it outlives it.
    QHeaderView* FHeader;
    const QObject* FHeaderViewport;
    QObject* FView = nullptr;
    const QObject* FViewport = nullptr;
};

} // namespace

int ValueWidthLimit(const QWidget& view)
{
    return 50 * view.fontMetrics().averageCharWidth();
}

void SetProportionalColumns(QHeaderView& header, bool proportional)
{
    header.setProperty(ProportionalProperty, proportional);
}

void KeepTitlesWhole(QHeaderView& header)
{
    QHeaderView* h = &header;
    const auto all = [h] {
        Fit(*h, 0, h->count() - 1, false);
        FitValuesSoon(*h);
    };
    all();
    // Followed once per header: its view may have seen to it before its window does.
    if (h->property("ui_titlesWhole").toBool())
        return;
    h->setProperty("ui_titlesWhole", true);
    new TitleKeeper(*h);
    ui::Connect(h, &QHeaderView::sectionResized, h, [h](int section, int, int size) {
        // A drag of the user's narrows as he likes, also after a refresh.
        if (h->property(PressedProperty).toBool() && QGuiApplication::mouseButtons() != Qt::NoButton) {
            QVariantList sized = UserSized(*h);
            if (!sized.contains(section))
                h->setProperty(UserSizedProperty, sized << section);
        } else if (size > 0) {
            Fit(*h, section, section, false);
            FitValuesSoon(*h);
        }
    });
    ui::Connect(h, &QHeaderView::sectionCountChanged, h, all);
    if (QAbstractItemModel* m = h->model()) {
        ui::Connect(m, &QAbstractItemModel::headerDataChanged, h, [h](Qt::Orientation o, int first, int last) {
            if (o == h->orientation())
                Fit(*h, first, last, false);
        });
        ui::Connect(m, &QAbstractItemModel::modelReset, h, all);
        ui::Connect(m, &QAbstractItemModel::layoutChanged, h, all);
        ui::Connect(m, &QAbstractItemModel::rowsInserted, h, [h] { FitValuesSoon(*h); });
        ui::Connect(m, &QAbstractItemModel::dataChanged, h, [h] { FitValuesSoon(*h); });
    }
}

void KeepTitlesWholeIn(QWidget& widget)
{
    for (QHeaderView* header : widget.findChildren<QHeaderView*>())
        if (header->orientation() == Qt::Horizontal)
            KeepTitlesWhole(*header);
}

} // namespace ui
