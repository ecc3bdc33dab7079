#pragma once
// Compact row storage of a result set: one 64-bit cell per value (row-major),
// a null bit per value, and one byte arena for text (UTF-8) and BLOBs.
// Drivers fill it directly; datasets read it without per-value allocations.
// A store made under a SpillScope keeps only so much in memory and the rest
// in a temporary file (see SpillScope).
#include "DataTypes.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace db {

struct ColumnDesc {
    QString Name;
    FieldType Type = FieldType::Unknown;
    int Size = 0;               // characters or bytes; 0 = unlimited / not applicable
    int Precision = 0;
    int Scale = 0;
    // Where the column came from; empty origin = computed, unless OriginKnown is false.
    bool OriginKnown = false;
    QString OriginTable;        // table name without schema
    QString OriginColumn;
    bool InKey = false;         // part of the origin table's primary key
    bool AutoInc = false;       // identity column
    bool Nullable = true;
};

class RowStore {
public:
    using ColumnList = std::shared_ptr<const std::vector<ColumnDesc>>;

    RowStore();
    explicit RowStore(std::vector<ColumnDesc> columns);
    // Shares the descriptors: a driver hands every result of a statement the same list.
    explicit RowStore(ColumnList columns);
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore& other);
    RowStore(RowStore&&) noexcept;
    RowStore& operator=(RowStore&&) noexcept;
    ~RowStore();

    // While one is alive, a store made on this thread holds at most about
    // `limitBytes` of rows and text in memory: past that its oldest pieces go
    // to an unnamed temporary file and come back, a piece at a time, as rows
    // are visited. For the large results that are read from first to last
    // (a report's rows): memory stays flat whatever the row count. Reading
    // such a store changes which pieces it holds, so one thread reads it at a
    // time. A copy holds everything in memory.
    class SpillScope {
    public:
        explicit SpillScope(std::size_t limitBytes);
        ~SpillScope();
        SpillScope(const SpillScope&) = delete;
        SpillScope& operator=(const SpillScope&) = delete;

    private:
        std::size_t FSaved;
    };
    // Whether part of the store is in its temporary file.
    bool Spilled() const { return FPager != nullptr; }

    int ColumnCount() const { return FColCount; }
    const ColumnDesc& Column(int col) const { return (*FColumns)[std::size_t(col)]; }
    const std::vector<ColumnDesc>& Columns() const { return FColumns ? *FColumns : NoColumns(); }
    // The store's own list, for changes (a shared one is copied first).
    std::vector<ColumnDesc>& EditColumns();
    int ColumnIndex(const QString& name) const;   // case-insensitive, -1 when missing
    int RowCount() const { return FRowCount; }

    void Reserve(int rows);
    int AppendRow();                  // all values NULL
    void InsertRow(int pos);          // all values NULL
    void RemoveRow(int pos);
    void Clear();
    void Squeeze();                   // drop spare capacity after a fetch
    std::uint32_t RowId(int row) const { return FIdsListed ? FRowIds[std::size_t(row)] : std::uint32_t(row) + 1; }
    int FindRowId(std::uint32_t id, int hint = -1) const;

    void SetNull(int row, int col) { RowPtr(row)[col >> 6] |= NullBit(col); }
    void SetInt(int row, int col, std::int64_t v)
    {
        std::uint64_t* r = RowPtr(row);
        r[FNullWords + col] = std::uint64_t(v);
        r[col >> 6] &= ~NullBit(col);
    }
    void SetDouble(int row, int col, double v);
    void SetBytes(int row, int col, const char* data, qsizetype size);
    void SetText(int row, int col, const QString& s) { const QByteArray u = s.toUtf8(); SetBytes(row, col, u.constData(), u.size()); }
    // Converts by the column's type; raises rtl::EConvertError when it cannot.
    void SetValue(int row, int col, const QVariant& v);

    bool IsNull(int row, int col) const { return (RowPtrC(row)[col >> 6] & NullBit(col)) != 0; }
    std::int64_t Int(int row, int col) const { return std::int64_t(RowPtrC(row)[FNullWords + col]); }
    double Double(int row, int col) const;
    // Valid until the next read or change of the store.
    QByteArrayView Bytes(int row, int col) const;
    // Typed value: int, qint64, double, rtl::Currency, bool, QString, rtl::TDateTime, QByteArray; invalid = NULL.
    QVariant Value(int row, int col) const;
    std::vector<QVariant> RowValues(int row) const;

    // Heap bytes held (cells, null bits, ids, arena; of a spilled store what is in memory).
    std::size_t MemoryBytes() const;

private:
    // Rows live in fixed-size blocks (null words, then one cell per column) and
    // text in fixed-size chunks: a growing store never copies what it holds.
    ColumnList FColumns;
    bool FOwnColumns = false;         // made by this store: EditColumns() may change it while unshared
    int FColCount = 0;
    int FNullWords = 1;
    int FRowWords = 1;
    int FBlockShift = 0;              // rows per block = 1 << FBlockShift
    int FRowCount = 0;
    // Blocks and standard chunks come from a small process-wide pool of freed
    // buffers, so reopening a large view does not fault fresh pages in again.
    struct BufferFree { std::size_t Size; void operator()(void* p) const; };
    using Block = std::unique_ptr<std::uint64_t[], BufferFree>;
    mutable std::vector<Block> FBlocks;   // null while in the temporary file
    std::vector<std::uint32_t> FRowIds;   // listed once rows were inserted, removed or cleared; else id = row + 1
    bool FIdsListed = false;
    void ListIds();
    using ChunkData = std::unique_ptr<char[], BufferFree>;
    struct Chunk { ChunkData Data{nullptr, BufferFree{0}}; std::size_t Size = 0; std::size_t Used = 0; };
    mutable std::vector<Chunk> FChunks;   // a text cell holds chunk index << 32 | offset
    // Spilling: the limit in force when the store was made,
    // and the file with what of the store is out of memory once it spills.
    std::size_t FSpillLimit = 0;
    struct Pager;
    std::unique_ptr<Pager> FPager;
    std::uint64_t* PagedBlock(std::size_t block, bool write) const;
    const char* PagedChunk(std::size_t chunk, bool write) const;
    static std::size_t& ThreadSpillLimit();
    // A new last block or chunk; past the limit the store starts spilling or
    // moves its oldest piece out first.
    void AddBlock();
    void AddChunk(std::size_t size);
    void DropLastBlock();
    void StartPaging();
    void ResetPaging();
    std::size_t StandardPieces() const;
    // Moves out the oldest pieces until one more fits, handing back a freed
    // buffer of the kind asked for when there is one.
    void MakeRoom(Block* reuseBlock, ChunkData* reuseChunk) const;
    std::uint32_t FNextRowId = 1;

    std::uint64_t* RowPtr(int row)
    {
        const std::size_t b = std::size_t(row) >> FBlockShift;
        return (FPager ? PagedBlock(b, true) : FBlocks[b].get())
            + (std::size_t(row) & ((std::size_t(1) << FBlockShift) - 1)) * std::size_t(FRowWords);
    }
    const std::uint64_t* RowPtrC(int row) const
    {
        const std::size_t b = std::size_t(row) >> FBlockShift;
        return (FPager ? PagedBlock(b, false) : FBlocks[b].get())
            + (std::size_t(row) & ((std::size_t(1) << FBlockShift) - 1)) * std::size_t(FRowWords);
    }
    static std::uint64_t NullBit(int col) { return std::uint64_t(1) << (col & 63); }
    void CopyFrom(const RowStore& other);
    void Shape();
    static const std::vector<ColumnDesc>& NoColumns();
    std::size_t BlockBytes() const { return (std::size_t(1) << FBlockShift) * std::size_t(FRowWords) * sizeof(std::uint64_t); }
    Block NewBlock() const;
};

} // namespace db
