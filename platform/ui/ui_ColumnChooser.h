#pragma once
// A popup with one tick per column of an item view's header: ticking shows or
// hides the column, and the popup opens again where it was so that several
// columns can be switched in a row. Works on the header of any QTreeView or
// QTableView (the tree, the grid-tree and the data grid).
#include <QObject>
#include <QPoint>
#include <QSet>
#include <functional>

class QHeaderView;
class QMenu;

namespace ui {

class ColumnChooser : public QObject {
    Q_OBJECT
public:
    explicit ColumnChooser(QHeaderView* header, QObject* parent = nullptr);
    ~ColumnChooser() override;

    QHeaderView* Header() const { return FHeader; }
    QMenu* Menu() const { return FMenu; }

    // Columns (logical indexes) the list does not offer.
    QSet<int> ExcludedColumns;
    // Caption of a column's entry; default the header text with line breaks as blanks.
    std::function<QString(int column)> CaptionFor;
    // Entries before and after the column entries (a title, "Restore Columns", ...).
    std::function<void(QMenu&)> OnMenuHeader;
    std::function<void(QMenu&)> OnMenuFooter;
    // After a column was shown or hidden through the list.
    std::function<void(int column, bool visible)> OnColumnToggled;
    bool ReopenAfterToggle = true;

    // Rebuilds the list and opens it at a global position, which is remembered.
    void Popup(const QPoint& globalPos);
    QPoint PopupPos() const { return FPos; }
    // Builds the entries without showing the menu.
    void Rebuild();
    // The header's context menu opens the list.
    void InstallOnHeader();

    // Shows or hides a column as its entry does (runs OnColumnToggled).
    void SetColumnVisible(int column, bool visible);

private:
    QHeaderView* FHeader;
    QMenu* FMenu;
    QPoint FPos;
};

} // namespace ui
