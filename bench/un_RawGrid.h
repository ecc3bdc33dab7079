#pragma once
#include "bench/un_RawDatabase.h"
#include <QAbstractTableModel>
#include <QTableView>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

// The raw side of a search to its first screen: a prepared statement's rows
// read into a bare table model and shown in a bare Qt table view, the way a
// plain Qt client refreshes one (model reset, rows read, screen painted).
class RawGrid : public QAbstractTableModel {
public:
    explicit RawGrid(int Width = 1024, int Height = 768)
    {
        View.setModel(this);
        View.resize(Width, Height);
        View.show();
    }

    // Runs St (bound, not yet stepped) to its end in place of the rows shown
    // and paints the first screen; St is reset, not finalised. The number of rows.
    int Refresh(sqlite3_stmt* St)
    {
        beginResetModel();
        Cells.clear();
        Text.clear();
        Columns = sqlite3_column_count(St);
        while (RawStep(St) == SQLITE_ROW)
            for (int c = 0; c < Columns; ++c)
                Cells.push_back(Read(St, c));
        sqlite3_reset(St);
        endResetModel();
        View.viewport()->repaint();
        return rowCount();
    }

    int rowCount(const QModelIndex& = {}) const override { return Columns ? int(Cells.size()) / Columns : 0; }
    int columnCount(const QModelIndex& = {}) const override { return Columns; }
    // Text is made for the cells painted only.
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Cell& c = Cells[std::size_t(i.row()) * std::size_t(Columns) + std::size_t(i.column())];
        switch (c.Type) {
        case SQLITE_INTEGER: return QVariant(qint64(c.Integer));
        case SQLITE_FLOAT: return QVariant(c.Real);
        case SQLITE_NULL: return {};
        default: return QVariant(QString::fromUtf8(Text.data() + c.Offset, qsizetype(c.Bytes)));
        }
    }

    QTableView View;

private:
    // A value as read: a number, or where its bytes lie in Text.
    struct Cell {
        int Type;
        std::uint32_t Bytes;
        std::size_t Offset;
        std::int64_t Integer;
        double Real;
    };

    Cell Read(sqlite3_stmt* St, int c)
    {
        Cell cell{sqlite3_column_type(St, c), 0, 0, 0, 0};
        if (cell.Type == SQLITE_INTEGER) {
            cell.Integer = sqlite3_column_int64(St, c);
        } else if (cell.Type == SQLITE_FLOAT) {
            cell.Real = sqlite3_column_double(St, c);
        } else if (cell.Type != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(St, c));
            cell.Bytes = std::uint32_t(sqlite3_column_bytes(St, c));
            cell.Offset = Text.size();
            Text.append(text, cell.Bytes);
        }
        return cell;
    }

    std::vector<Cell> Cells;
    std::string Text;
    int Columns = 0;
};
