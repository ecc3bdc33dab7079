#include "ui_HeaderTitles.h"
#include "ui_Boundary.h"
#include <QGuiApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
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

QVariantList UserSized(const QHeaderView& Header) { return Header.property(UserSizedProperty).toList(); }

// Widens the sections from First to Last that cut their titles.
void FitTitles(QHeaderView& Header, int First, int Last)
{
    // Resizing a section reports back here.
    if (Header.property("ui_titlesFitting").toBool())
        return;
    Header.setProperty("ui_titlesFitting", true);
    for (int s = std::max(0, First); s <= Last && s < Header.count(); ++s) {
        if (Header.isSectionHidden(s))
            continue;
        if (WrapsTitle(Header, s)) {
            // A wrapping title keeps its width; the header grows to its lines.
            const int need = WrappedTitleHeight(Header, s);
            if (Header.minimumHeight() < need)
                Header.setMinimumHeight(need);
            continue;
        }
        // Sections the header sizes itself keep its sizing, those the user sized his.
        if (Header.sectionResizeMode(s) != QHeaderView::Interactive || UserSized(Header).contains(s))
            continue;
        const int need = Header.sectionSizeHint(s);
        if (Header.sectionSize(s) < need)
            Header.resizeSection(s, need);
    }
    Header.setProperty("ui_titlesFitting", false);
}

} // namespace

void KeepTitlesWhole(QHeaderView& header)
{
    QHeaderView* h = &header;
    const auto all = [h] { FitTitles(*h, 0, h->count() - 1); };
    all();
    // Followed once per header: its view may have seen to it before its window does.
    if (h->property("ui_titlesWhole").toBool())
        return;
    h->setProperty("ui_titlesWhole", true);
    ui::Connect(h, &QHeaderView::sectionResized, h, [h](int section, int, int size) {
        // A drag of the user's narrows as he likes, also after a refresh.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            QVariantList sized = UserSized(*h);
            if (!sized.contains(section))
                h->setProperty(UserSizedProperty, sized << section);
        } else if (size > 0) {
            FitTitles(*h, section, section);
        }
    });
    ui::Connect(h, &QHeaderView::sectionCountChanged, h, all);
    if (QAbstractItemModel* m = h->model()) {
        ui::Connect(m, &QAbstractItemModel::headerDataChanged, h, [h](Qt::Orientation o, int first, int last) {
            if (o == h->orientation())
                FitTitles(*h, first, last);
        });
        ui::Connect(m, &QAbstractItemModel::modelReset, h, all);
        ui::Connect(m, &QAbstractItemModel::layoutChanged, h, all);
    }
}

void KeepTitlesWholeIn(QWidget& widget)
{
    for (QHeaderView* header : widget.findChildren<QHeaderView*>())
        if (header->orientation() == Qt::Horizontal)
            KeepTitlesWhole(*header);
}

} // namespace ui
