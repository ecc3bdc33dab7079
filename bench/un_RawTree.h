#pragma once
#include "bench/un_RawDatabase.h"
#include <QTreeWidget>
#include <sqlite3.h>

#include <vector>

// The raw side of a first screen: the rows of Sql shown in a bare Qt tree
// the way a plain Qt client fills one (items made off the tree, added in
// one call, then painted). The first GroupColumns columns group the rows,
// in the order Sql gives them: a group item per run of equal keys, with the
// row count below it; the remaining columns are a leaf's texts. The tree is
// cleared first; the number of rows.
inline int FillRawTree(sqlite3* h, const char* Sql, QTreeWidget& Tree, int GroupColumns = 0)
{
    Tree.clear();
    sqlite3_stmt* st = RawPrepare(h, Sql);
    const int columns = sqlite3_column_count(st);
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> groups(std::size_t(GroupColumns), nullptr);
    std::vector<QString> keys(static_cast<std::size_t>(GroupColumns));
    std::vector<int> counts(std::size_t(GroupColumns), 0);
    const auto text = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    const auto closeFrom = [&](int level) {
        for (int g = GroupColumns - 1; g >= level; --g)
            if (groups[std::size_t(g)]) {
                groups[std::size_t(g)]->setText(1, QString::number(counts[std::size_t(g)]));
                groups[std::size_t(g)] = nullptr;
            }
    };
    int rows = 0;
    while (RawStep(h, st) == SQLITE_ROW) {
        int changed = GroupColumns;
        for (int g = 0; g < GroupColumns; ++g)
            if (!groups[std::size_t(g)] || text(g) != keys[std::size_t(g)]) {
                changed = g;
                break;
            }
        closeFrom(changed);
        for (int g = changed; g < GroupColumns; ++g) {
            keys[std::size_t(g)] = text(g);
            auto* item = new QTreeWidgetItem(QStringList{keys[std::size_t(g)]});
            if (g == 0)
                top << item;
            else
                groups[std::size_t(g - 1)]->addChild(item);
            groups[std::size_t(g)] = item;
            counts[std::size_t(g)] = 0;
        }
        QStringList cells;
        cells.reserve(columns - GroupColumns);
        for (int c = GroupColumns; c < columns; ++c)
            cells << text(c);
        auto* leaf = new QTreeWidgetItem(cells);
        leaf->setCheckState(0, Qt::Unchecked);
        if (GroupColumns == 0)
            top << leaf;
        else
            groups[std::size_t(GroupColumns - 1)]->addChild(leaf);
        for (int& n : counts)
            ++n;
        ++rows;
    }
    closeFrom(0);
    sqlite3_finalize(st);
    Tree.addTopLevelItems(top);
    return rows;
}

// Every item of a tree, groups and leaves, at every level.
inline int RawItemCount(const QTreeWidget& Tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&Tree)); *it; ++it)
        ++n;
    return n;
}
