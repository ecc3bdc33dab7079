#include "ui_ItemViews.h"
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionViewItem>

namespace ui {

QString JoinLinesCrLf(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

void CopyLinesToClipboard(const QStringList& lines)
{
    QApplication::clipboard()->setText(JoinLinesCrLf(lines));
}

QString HeaderCaptionForDisplay(const QString& caption)
{
    if (!caption.contains(QLatin1Char('<')))
        return caption;
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString s = caption;
    s.replace(br, QStringLiteral("\n"));
    s.remove(tag);
    return s;
}

Qt::CheckState ParentCheckState(int unchecked, int checked, int grayed)
{
    if (grayed > 0 || (unchecked > 0 && checked > 0))
        return Qt::PartiallyChecked;
    return unchecked == 0 ? Qt::Checked : Qt::Unchecked;
}

int CompareItemTexts(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    if (okA && okB)
        return da < db ? -1 : (da > db ? 1 : 0);
    return a.compare(b, Qt::CaseInsensitive);
}

void PaintCellLines(QPainter* painter, const QStyleOptionViewItem& option, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical)
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect r = option.rect;
    if (horizontal)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (vertical)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

} // namespace ui
