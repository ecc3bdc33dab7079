/*
 * Keeps the rows of a result in compact buffers. A row is a run of 64-bit words, first the null
 * bits and then one cell per column; rows lie in blocks of a power-of-two row count. Text and
 * bytes go into append-only chunks, and their cell holds the chunk number and offset. Buffers come
 * from a pool shared by all stores. When a store created with a spill limit reaches it, a Pager
 * starts moving blocks and chunks to a temporary file, and access then goes through PagedBlock and
 * PagedChunk, which bring them back.
 */
#include "RowStore.h"
#include "Variants.h"
#include "DatabaseError.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace db {

namespace {

constexpr std::size_t BufferBytes = 64 * 1024;
constexpr std::size_t BlockWords = BufferBytes / sizeof(std::uint64_t);
constexpr std::size_t ChunkBytes = BufferBytes;
constexpr std::size_t PageBytes = 4096;
constexpr std::size_t RegionBytes = 2 * 1024 * 1024;
constexpr std::size_t PoolMaxBytes = 32 * 1024 * 1024;

// Blocks and standard chunks (up to BufferBytes, rounded up to whole pages) are
// cut from 2 MB regions aligned to their size and marked for huge pages: a large
// fetch into fresh memory then faults a few huge pages in instead of a page per
// 4 KB, which on a virtual machine costs more than reading the rows. Freed
// buffers are kept by size for the next store; past PoolMaxBytes their pages go
// back to the system and only the address range is kept. Larger buffers (one
// long value) come from the allocator.
class BufferPool {
public:
    // Buffers whose pages are still in memory are preferred to released ones, which must fault in
    // again; only when neither is left is new space carved. The contents are whatever the last
    // user left, so callers must not expect zeros.
    void* Get(std::size_t size)
    {
        if (size > BufferBytes)
            return ::operator new(size);
        const std::size_t slot = SlotBytes(size);
        std::lock_guard lock(FMutex);
        for (SizeList& l : FFree) {
            if (l.Size != slot)
                continue;
            if (!l.Resident.empty()) {
                void* p = l.Resident.back();
                l.Resident.pop_back();
                FResidentBytes -= slot;
                return p;
            }
            if (!l.Released.empty()) {
                void* p = l.Released.back();
                l.Released.pop_back();
                return p;
            }
            break;
        }
        return Carve(slot);
    }
    // The size must be the one given to Get: it decides between the allocator and the pool, and
    // which list the buffer joins.
    void Put(void* p, std::size_t size)
    {
        if (size > BufferBytes) {
            ::operator delete(p);
            return;
        }
        const std::size_t slot = SlotBytes(size);
        std::lock_guard lock(FMutex);
        SizeList& l = ListOf(slot);
        // FResidentBytes counts only free buffers that still hold memory, over all sizes together,
        // not those in use by stores.
        if (FResidentBytes + slot <= PoolMaxBytes) {
            l.Resident.push_back(p);
            FResidentBytes += slot;
            return;
        }
        ::madvise(p, slot, MADV_DONTNEED);
        l.Released.push_back(p);
    }

private:
    struct SizeList {
        std::size_t Size;
        std::vector<void*> Resident;
        std::vector<void*> Released;   // pages given back; they fault in again on use
    };
    // Rounds up to whole pages, at least one: 5000 becomes 8192, and 0 becomes 4096.
    static std::size_t SlotBytes(std::size_t size) { return (std::max<std::size_t>(size, 1) + PageBytes - 1) & ~(PageBytes - 1); }
    SizeList& ListOf(std::size_t slot)
    {
        for (SizeList& l : FFree)
            if (l.Size == slot)
                return l;
        FFree.push_back({slot, {}, {}});
        return FFree.back();
    }
    // Called with the lock held. A slot is at most BufferBytes, so a new 2 MB region always has
    // room for it; it holds 32 buffers of 64 KB.
    void* Carve(std::size_t slot)
    {
        if (FLeft < slot)
            NewRegion();
        void* p = FNext;
        FNext += slot;
        FLeft -= slot;
        return p;
    }
    void NewRegion()
    {
        // Twice the size, then the unaligned ends unmapped.
        void* m = ::mmap(nullptr, 2 * RegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(m);
        // Mapping 4 MB guarantees a whole aligned 2 MB inside. If the mapping starts 1.5 MB past a
        // boundary, the first 0.5 MB is unmapped, the next 2 MB kept and the last 1.5 MB unmapped.
        const std::uintptr_t aligned = (start + RegionBytes - 1) & ~std::uintptr_t(RegionBytes - 1);
        if (aligned > start)
            ::munmap(m, aligned - start);
        const std::uintptr_t end = start + 2 * RegionBytes;
        if (end > aligned + RegionBytes)
            ::munmap(reinterpret_cast<void*>(aligned + RegionBytes), end - aligned - RegionBytes);
#ifdef MADV_HUGEPAGE
        ::madvise(reinterpret_cast<void*>(aligned), RegionBytes, MADV_HUGEPAGE);
#endif
        // The rest of the previous region (less than one buffer) stays unused.
        FNext = reinterpret_cast<char*>(aligned);
        FLeft = RegionBytes;
    }

    std::mutex FMutex;
    std::size_t FResidentBytes = 0;
    std::vector<SizeList> FFree;      // a few sizes: the text chunk and one block size per row width
    char* FNext = nullptr;
    std::size_t FLeft = 0;
};

BufferPool& Pool()
{
    static BufferPool* pool = new BufferPool;   // never destroyed: stores may outlive static destruction
    return *pool;
}

void* AllocBuffer(std::size_t size) { return Pool().Get(size); }

} // namespace

// The size travels with the pointer, so a buffer moved from one owner to another still returns to
// the right list.
void RowStore::BufferFree::operator()(void* p) const
{
    if (!p)
        return;
    Pool().Put(p, Size);
}

RowStore::RowStore(std::vector<ColumnDesc> columns)
    : FColumns(std::make_shared<std::vector<ColumnDesc>>(std::move(columns))), FOwnColumns(true), FSpillLimit(ThreadSpillLimit())
{
    Shape();
}

RowStore::RowStore(ColumnList columns) : FColumns(std::move(columns)), FSpillLimit(ThreadSpillLimit())
{
    Shape();
}

// Works out the row layout from the column count. There is one null bit per column, so 64 columns
// need one word and 65 need two; a store without columns still has one.
void RowStore::Shape()
{
    FColCount = FColumns ? int(FColumns->size()) : 0;
    FNullWords = std::max(1, (FColCount + 63) / 64);
    FRowWords = FNullWords + FColCount;
    FBlockShift = 0;
    // Finds the largest power of two of rows that fits in 8192 words, so a row number splits into
    // block and position by shift and mask. Ten columns make 11 words a row: 512 rows take 5632
    // words, 1024 would take 11264, so the shift is 9. Rows too wide for two to fit get a block
    // each.
    while ((std::size_t(2) << FBlockShift) * std::size_t(FRowWords) <= BlockWords)
        ++FBlockShift;
}

const std::vector<ColumnDesc>& RowStore::NoColumns()
{
    static const std::vector<ColumnDesc> none;
    return none;
}

// Copy on write: a list that came from outside, or is shared with another store, is duplicated
// before it is changed. Shape is not run again here, so the row layout stays that of the column
// count at construction.
std::vector<ColumnDesc>& RowStore::EditColumns()
{
    if (!FOwnColumns || FColumns.use_count() > 1) {
        FColumns = FColumns ? std::make_shared<std::vector<ColumnDesc>>(*FColumns) : std::make_shared<std::vector<ColumnDesc>>();
        FOwnColumns = true;
    }
    // Made non-const above, by this store.
    return const_cast<std::vector<ColumnDesc>&>(*FColumns);
}

RowStore::Block RowStore::NewBlock() const
{
    const std::size_t bytes = BlockBytes();
    return Block(static_cast<std::uint64_t*>(AllocBuffer(bytes)), BufferFree{bytes});
}

RowStore::RowStore(const RowStore& other) { CopyFrom(other); }

RowStore& RowStore::operator=(const RowStore& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Makes a deep copy of blocks and chunks; only the column list is shared. The limit is set to 0,
// so the copy stays wholly in memory even when the source is spilled. The layout fields must be
// copied before the first NewBlock, which takes its size from them.
void RowStore::CopyFrom(const RowStore& o)
{
    ResetPaging();
    FSpillLimit = 0;
    FColumns = o.FColumns;
    FOwnColumns = o.FOwnColumns;
    FColCount = o.FColCount;
    FNullWords = o.FNullWords;
    FRowWords = o.FRowWords;
    FBlockShift = o.FBlockShift;
    FRowCount = o.FRowCount;
    FRowIds = o.FRowIds;
    FIdsListed = o.FIdsListed;
    FNextRowId = o.FNextRowId;
    FBlocks.clear();
    for (std::size_t b = 0; b < o.FBlocks.size(); ++b) {
        FBlocks.emplace_back(NewBlock());
        // Copied at once, because a paged source may move this block out again as later ones are
        // loaded.
        std::memcpy(FBlocks.back().get(), o.FPager ? o.PagedBlock(b, false) : o.FBlocks[b].get(), BlockBytes());
    }
    FChunks.clear();
    for (std::size_t i = 0; i < o.FChunks.size(); ++i) {
        const Chunk& c = o.FChunks[i];
        Chunk n;
        n.Data = std::unique_ptr<char[], BufferFree>(static_cast<char*>(AllocBuffer(c.Size)), BufferFree{c.Size});
        n.Size = c.Size;
        n.Used = c.Used;
        std::memcpy(n.Data.get(), o.FPager ? o.PagedChunk(i, false) : c.Data.get(), c.Used);
        FChunks.push_back(std::move(n));
    }
}

int RowStore::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < FColCount; ++i)
        if (Column(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowStore::Reserve(int rows)
{
    if (FIdsListed)
        FRowIds.reserve(std::size_t(rows));
}

// Until the list exists, the id of row r is simply r + 1, which saves the memory for a plain
// fetch. InsertRow and RemoveRow call this first, as they break that link between position and id.
void RowStore::ListIds()
{
    if (FIdsListed)
        return;
    FRowIds.resize(std::size_t(FRowCount));
    for (int r = 0; r < FRowCount; ++r)
        FRowIds[std::size_t(r)] = std::uint32_t(r) + 1;
    FIdsListed = true;
}

int RowStore::AppendRow()
{
    const std::size_t rowsPerBlock = std::size_t(1) << FBlockShift;
    if (std::size_t(FRowCount) == FBlocks.size() * rowsPerBlock)
        AddBlock();
    const int row = FRowCount++;
    std::uint64_t* r = RowPtr(row);
    // A set bit means NULL, so a new row starts with every column NULL. Bits and cells must both
    // be written, since the buffer may hold old data.
    for (int w = 0; w < FNullWords; ++w)
        r[w] = ~std::uint64_t(0);
    std::memset(r + FNullWords, 0, std::size_t(FColCount) * sizeof(std::uint64_t));
    if (FIdsListed)
        FRowIds.push_back(FNextRowId);
    // Counted even while ids are not listed, so that the list can be started later without giving
    // out an id twice.
    ++FNextRowId;
    return row;
}

// Appends a row to get the space, then shifts the rows from pos on up by one, starting at the end
// so that none is overwritten before it is copied. With 5 rows and pos 2, row 4 goes to 5, 3 to 4
// and 2 to 3. Only cells move; text stays where it is in the chunks. With pos equal to the row
// count this is a plain append.
void RowStore::InsertRow(int pos)
{
    ListIds();
    AppendRow();
    const std::uint32_t id = FRowIds.back();
    const std::size_t bytes = std::size_t(FRowWords) * sizeof(std::uint64_t);
    // The two rows may lie in different blocks. In a paged store, loading the second cannot move
    // out the first, because MakeRoom spares the last block handed out.
    for (int r = FRowCount - 1; r > pos; --r)
        std::memcpy(RowPtr(r), RowPtrC(r - 1), bytes);
    std::uint64_t* r = RowPtr(pos);
    for (int w = 0; w < FNullWords; ++w)
        r[w] = ~std::uint64_t(0);
    std::memset(r + FNullWords, 0, std::size_t(FColCount) * sizeof(std::uint64_t));
    // AppendRow put the new id at the end; it belongs at pos, which moves the later ids along with
    // their rows.
    FRowIds.pop_back();
    FRowIds.insert(FRowIds.begin() + pos, id);
}

// Closes the gap by moving each later row down one, so the cost grows with the rows behind pos.
// The text of the removed row stays in its chunk until Clear.
void RowStore::RemoveRow(int pos)
{
    ListIds();
    const std::size_t bytes = std::size_t(FRowWords) * sizeof(std::uint64_t);
    for (int r = pos; r + 1 < FRowCount; ++r)
        std::memcpy(RowPtr(r), RowPtrC(r + 1), bytes);
    --FRowCount;
    FRowIds.erase(FRowIds.begin() + pos);
    const std::size_t rowsPerBlock = std::size_t(1) << FBlockShift;
    // Drops the last block once it holds no row: at 512 rows a block, going from 513 to 512 rows
    // leaves one block needed of two.
    if (FBlocks.size() > (std::size_t(FRowCount) + rowsPerBlock - 1) / rowsPerBlock)
        DropLastBlock();
}

void RowStore::Clear()
{
    ResetPaging();
    FBlocks.clear();
    FRowIds.clear();
    FChunks.clear();
    FRowCount = 0;
    // The id counter is not reset, so position and id no longer agree: after three rows and a
    // Clear, the next row is row 0 with id 4. Ids must therefore be listed from here on.
    FIdsListed = true;   // ids stay unique over the store's life
}

// A list of 1000 ids is trimmed only when its capacity exceeds 1500, so slight slack does not cost
// a reallocation.
void RowStore::Squeeze()
{
    // Blocks and chunks are never oversized; only the id list may be.
    if (FIdsListed && FRowIds.capacity() > FRowIds.size() + FRowIds.size() / 2)
        FRowIds.shrink_to_fit();
}

// Returns the row's position or -1. Without a list the id gives the position directly; with one,
// the hint is tried first, as a miss means searching from the start.
int RowStore::FindRowId(std::uint32_t id, int hint) const
{
    const int n = RowCount();
    if (!FIdsListed)
        return id >= 1 && id <= std::uint32_t(n) ? int(id) - 1 : -1;
    if (hint >= 0 && hint < n && FRowIds[std::size_t(hint)] == id)
        return hint;
    for (int i = 0; i < n; ++i)
        if (FRowIds[std::size_t(i)] == id)
            return i;
    return -1;
}

// Doubles use the same 64-bit cell as integers; copying the bits keeps the value exact, where a
// cast would cut off the fraction.
void RowStore::SetDouble(int row, int col, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    SetInt(row, col, std::int64_t(bits));
}

double RowStore::Double(int row, int col) const
{
    const std::uint64_t bits = std::uint64_t(Int(row, col));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void RowStore::SetBytes(int row, int col, const char* data, qsizetype size)
{
    // Each value: a 4-byte length, then the bytes. Overwritten values stay in
    // the arena until the store is cleared; edits are few next to fetched rows.
    const std::uint32_t len = std::uint32_t(size);
    const std::size_t need = sizeof len + std::size_t(size);
    // Only the last chunk is tried, so space left in earlier ones is not used again. A value that
    // with its length exceeds 64 KB gets a chunk of exactly its size, and the next value opens
    // another.
    if (FChunks.empty() || FChunks.back().Size - FChunks.back().Used < need)
        AddChunk(std::max(need, ChunkBytes));
    Chunk& c = FChunks.back();
    char* p = (FPager ? const_cast<char*>(PagedChunk(FChunks.size() - 1, true)) : c.Data.get()) + c.Used;
    std::memcpy(p, &len, sizeof len);
    if (size > 0)
        std::memcpy(p + sizeof len, data, std::size_t(size));
    // Chunk number in the upper 32 bits, offset in the lower: chunk 2 at offset 100 gives
    // 8589934692. Writing the cell may load a block and move pieces out, but MakeRoom spares the
    // last chunk; otherwise it would be saved by its old Used, without the new bytes.
    SetInt(row, col, std::int64_t((std::uint64_t(FChunks.size() - 1) << 32) | std::uint64_t(c.Used)));
    c.Used += need;
}

// The view points into the chunk, without a copy. In a paged store it holds only while that chunk
// is in memory; loading one more chunk spares it, later loads may not. NULL and an empty value
// both have size 0, so IsNull must tell them apart.
QByteArrayView RowStore::Bytes(int row, int col) const
{
    if (IsNull(row, col))
        return {};
    const std::uint64_t cell = std::uint64_t(Int(row, col));
    const std::size_t chunk = std::size_t(cell >> 32);
    const char* p = (FPager ? PagedChunk(chunk, false) : FChunks[chunk].Data.get()) + (cell & 0xffffffffu);
    std::uint32_t len;
    std::memcpy(&len, p, sizeof len);
    return QByteArrayView(p + sizeof len, qsizetype(len));
}

// Converts to the column's type, not the variant's own. Whole numbers, booleans and the raw
// currency value go into the cell as integers, floats and dates as double bits, the rest into the
// chunks.
void RowStore::SetValue(int row, int col, const QVariant& v)
{
    if (VarIsNull(v)) {
        SetNull(row, col);
        return;
    }
    switch (Column(col).Type) {
    case FieldType::Integer:
    case FieldType::LargeInt: SetInt(row, col, VarToInt64(v)); break;
    case FieldType::Boolean: SetInt(row, col, VarToBool(v) ? 1 : 0); break;
    case FieldType::Currency: SetInt(row, col, VarToCurrency(v).Raw()); break;
    case FieldType::Float: SetDouble(row, col, VarToDouble(v)); break;
    case FieldType::DateTime: SetDouble(row, col, VarToDateTime(v).Value); break;
    case FieldType::Blob: {
        const QByteArray b = VarToBytes(v);
        SetBytes(row, col, b.constData(), b.size());
        break;
    }
    case FieldType::Unknown:
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo: SetText(row, col, VarToString(v)); break;
    }
}

// The reverse of SetValue, chosen by the same column type; the two switches must agree on how each
// type is stored. Text is read as UTF-8 and copied, so the result does not depend on the chunk
// staying in memory.
QVariant RowStore::Value(int row, int col) const
{
    if (IsNull(row, col))
        return {};
    switch (Column(col).Type) {
    case FieldType::Integer: return QVariant(int(Int(row, col)));
    case FieldType::LargeInt: return QVariant(qint64(Int(row, col)));
    case FieldType::Boolean: return QVariant(Int(row, col) != 0);
    case FieldType::Currency: return QVariant::fromValue(rtl::Currency::FromRaw(Int(row, col)));
    case FieldType::Float: return QVariant(Double(row, col));
    case FieldType::DateTime: return QVariant::fromValue(rtl::TDateTime(Double(row, col)));
    case FieldType::Blob: return QVariant(Bytes(row, col).toByteArray());
    case FieldType::Unknown:
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo: {
        const QByteArrayView b = Bytes(row, col);
        return QVariant(QString::fromUtf8(b.data(), b.size()));
    }
    }
    return {};
}

std::vector<QVariant> RowStore::RowValues(int row) const
{
    std::vector<QVariant> r;
    r.reserve(std::size_t(FColCount));
    for (int c = 0; c < FColCount; ++c)
        r.push_back(Value(row, c));
    return r;
}

// Blocks and chunks that were moved out count only by their list entry, so the figure falls when a
// store spills. The Pager's own lists are not included.
std::size_t RowStore::MemoryBytes() const
{
    std::size_t bytes = FBlocks.capacity() * sizeof(void*) + FRowIds.capacity() * sizeof(std::uint32_t) + FChunks.capacity() * sizeof(Chunk);
    for (const Block& b : FBlocks)
        bytes += b ? BlockBytes() : 0;
    for (const Chunk& c : FChunks)
        bytes += c.Data ? c.Size : 0;
    return bytes;
}

// ---- spilling to a temporary file

namespace {
constexpr std::size_t NoPiece = std::size_t(-1);
}

// Zero means no spilling. The constructors that take columns read it once, so a later change does
// not affect existing stores, and other threads have their own value.
std::size_t& RowStore::ThreadSpillLimit()
{
    thread_local std::size_t limit = 0;
    return limit;
}

// The old limit is saved before the new one is set and comes back at the end of the scope, so
// scopes may be nested.
RowStore::SpillScope::SpillScope(std::size_t limitBytes) : FSaved(ThreadSpillLimit()) { ThreadSpillLimit() = limitBytes; }
RowStore::SpillScope::~SpillScope() { ThreadSpillLimit() = FSaved; }

// What of a spilled store is where: each block and standard chunk has a place
// in the file once it was moved out; those in memory are listed oldest first.
// A text value longer than a chunk keeps its own chunk in memory.
struct RowStore::Pager {
    // Index is a position in FChunks or FBlocks, as IsChunk says.
    struct Piece {
        bool IsChunk;
        std::size_t Index;
    };
    std::FILE* File = nullptr;
    std::uint64_t End = 0;
    // These lists run parallel to FBlocks and FChunks, so each added or dropped buffer needs its
    // entry here too.
    std::vector<std::int64_t> BlockAt, ChunkAt;   // -1: not in the file yet
    std::vector<std::uint8_t> BlockDirty, ChunkDirty;
    std::deque<Piece> Resident;
    std::size_t MaxResident = 4;
    // The last block and chunk handed out stay: a caller may hold two rows at once.
    std::size_t LastBlock = NoPiece, LastChunk = NoPiece;

    // A file from tmpfile is deleted by the system when closed, so nothing is left to clean up.
    ~Pager()
    {
        if (File)
            std::fclose(File);
    }
    // A piece gets its place at the end of the file on its first write and keeps it afterwards.
    // The whole room is reserved even when fewer bytes are written: a chunk with 40000 bytes used
    // still takes 65536.
    void Write(const void* data, std::size_t size, std::size_t room, std::int64_t& at)
    {
        if (at < 0) {
            at = std::int64_t(End);
            End += room;
        }
        const char* p = static_cast<const char*>(data);
        // pwrite may take only part of the data, so the rest is offered again from where it
        // stopped.
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(fileno(File), p + done, size - done, off_t(at) + off_t(done));
            if (n <= 0)
                throw EDataSetError(QStringLiteral("Cannot write the temporary file of a large result"));
            done += std::size_t(n);
        }
    }
    void Read(void* data, std::size_t size, std::int64_t at) const
    {
        char* p = static_cast<char*>(data);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pread(fileno(File), p + done, size - done, off_t(at) + off_t(done));
            // Reaching the end of the file counts as failure too, as a piece is read back only
            // with the size it was written with.
            if (n <= 0)
                throw EDataSetError(QStringLiteral("Cannot read the temporary file of a large result"));
            done += std::size_t(n);
        }
    }
};

// These are defined here rather than in the class because destroying the Pager needs its full
// type, known only from this point.
RowStore::RowStore() = default;
RowStore::RowStore(RowStore&&) noexcept = default;
RowStore& RowStore::operator=(RowStore&&) noexcept = default;
RowStore::~RowStore() = default;

// Longer chunks are left out, since they are never moved to the file. The limit check takes each
// piece as 64 KB: with a limit of 1 MB, paging starts when 16 pieces exist and another is wanted.
std::size_t RowStore::StandardPieces() const
{
    std::size_t n = FBlocks.size();
    for (const Chunk& c : FChunks)
        n += c.Size == ChunkBytes ? 1 : 0;
    return n;
}

void RowStore::StartPaging()
{
    std::FILE* f = std::tmpfile();
    if (!f) {
        // With the limit at 0, the attempt is not repeated for each further block.
        FSpillLimit = 0;   // no file to be had: the store stays in memory
        return;
    }
    auto pg = std::make_unique<Pager>();
    pg->File = f;
    pg->MaxResident = std::max<std::size_t>(4, FSpillLimit / BufferBytes);
    pg->BlockAt.assign(FBlocks.size(), -1);
    // Nothing is in the file yet, so everything starts dirty and is written when first moved out.
    // This method itself writes nothing.
    pg->BlockDirty.assign(FBlocks.size(), 1);
    pg->ChunkAt.assign(FChunks.size(), -1);
    pg->ChunkDirty.assign(FChunks.size(), 1);
    for (std::size_t b = 0; b < FBlocks.size(); ++b)
        pg->Resident.push_back({false, b});
    for (std::size_t i = 0; i < FChunks.size(); ++i)
        if (FChunks[i].Size == ChunkBytes)
            pg->Resident.push_back({true, i});
    FPager = std::move(pg);
}

// Closes the file, and with it goes the content of every piece that was moved out. Callers must
// drop all blocks and chunks next, as Clear and CopyFrom do.
void RowStore::ResetPaging() { FPager.reset(); }

// Moves pieces out, oldest first, until one more fits under MaxResident. A freed buffer of the
// wanted kind is handed to the caller instead of going through the pool. Age counts from loading,
// not from last use. Being const, it also runs on reads, so threads sharing a paged store need a
// lock even to read it.
void RowStore::MakeRoom(Block* reuseBlock, ChunkData* reuseChunk) const
{
    Pager& pg = *FPager;
    const std::size_t tail = FChunks.empty() ? NoPiece : FChunks.size() - 1;
    for (auto it = pg.Resident.begin(); pg.Resident.size() >= pg.MaxResident && it != pg.Resident.end();) {
        const Pager::Piece p = *it;
        // At most three pieces are spared: the last block, the last chunk handed out and the chunk
        // still being filled. MaxResident is at least 4, so a full list always has one that can
        // go.
        if (p.IsChunk ? p.Index == pg.LastChunk || p.Index == tail : p.Index == pg.LastBlock) {
            ++it;
            continue;
        }
        it = pg.Resident.erase(it);
        if (p.IsChunk) {
            Chunk& c = FChunks[p.Index];
            // A clean piece matches its copy in the file and can be dropped unwritten. A dirty one
            // must be saved before its buffer is reused or freed.
            if (pg.ChunkDirty[p.Index]) {
                pg.Write(c.Data.get(), c.Used, c.Size, pg.ChunkAt[p.Index]);
                pg.ChunkDirty[p.Index] = 0;
            }
            if (reuseChunk && !*reuseChunk)
                *reuseChunk = std::move(c.Data);
            else
                c.Data.reset();
        } else {
            Block& b = FBlocks[p.Index];
            if (pg.BlockDirty[p.Index]) {
                pg.Write(b.get(), BlockBytes(), BlockBytes(), pg.BlockAt[p.Index]);
                pg.BlockDirty[p.Index] = 0;
            }
            if (reuseBlock && !*reuseBlock)
                *reuseBlock = std::move(b);
            else
                b.reset();
        }
    }
}

void RowStore::AddBlock()
{
    if (!FPager && FSpillLimit > 0 && StandardPieces() * BufferBytes >= FSpillLimit)
        StartPaging();
    // The size 0 goes with a null pointer only; a buffer moved in brings its own size along.
    Block b(nullptr, BufferFree{0});
    if (FPager)
        MakeRoom(&b, nullptr);
    FBlocks.emplace_back(b ? std::move(b) : NewBlock());
    if (FPager) {
        FPager->BlockAt.push_back(-1);
        FPager->BlockDirty.push_back(1);
        FPager->Resident.push_back({false, FBlocks.size() - 1});
    }
}

// A chunk longer than the standard neither starts paging nor takes a place among the resident
// pieces.
void RowStore::AddChunk(std::size_t size)
{
    const bool standard = size == ChunkBytes;
    if (standard && !FPager && FSpillLimit > 0 && StandardPieces() * BufferBytes >= FSpillLimit)
        StartPaging();
    Chunk c;
    c.Size = size;
    // Runs before the new chunk is added, so the previous last chunk is still spared here and can
    // move out only at a later call.
    if (FPager && standard)
        MakeRoom(nullptr, &c.Data);
    if (!c.Data)
        c.Data = ChunkData(static_cast<char*>(AllocBuffer(size)), BufferFree{size});
    FChunks.push_back(std::move(c));
    if (FPager) {
        FPager->ChunkAt.push_back(-1);
        FPager->ChunkDirty.push_back(1);
        if (standard)
            FPager->Resident.push_back({true, FChunks.size() - 1});
    }
}

void RowStore::DropLastBlock()
{
    const std::size_t last = FBlocks.size() - 1;
    if (FPager) {
        Pager& pg = *FPager;
        // The entry must go with the block: its index will be used again by the next AddBlock, and
        // MakeRoom would otherwise work on a block that is gone.
        std::erase_if(pg.Resident, [&](const Pager::Piece& p) { return !p.IsChunk && p.Index == last; });
        pg.BlockAt.pop_back();
        pg.BlockDirty.pop_back();
        if (pg.LastBlock == last)
            pg.LastBlock = NoPiece;
    }
    FBlocks.pop_back();
}

// Returns the block, loading it if it was moved out. The pointer survives the loading of one other
// block, not of two. A caller that changes the data must pass write, or the change is lost when
// the block is next moved out.
std::uint64_t* RowStore::PagedBlock(std::size_t block, bool write) const
{
    Pager& pg = *FPager;
    if (!FBlocks[block]) {
        Block b(nullptr, BufferFree{0});
        MakeRoom(&b, nullptr);
        if (!b)
            b = NewBlock();
        // Read into a local buffer first: if this throws, the block still counts as moved out and
        // the next call tries again.
        pg.Read(b.get(), BlockBytes(), pg.BlockAt[block]);
        FBlocks[block] = std::move(b);
        pg.Resident.push_back({false, block});
    }
    pg.LastBlock = block;
    if (write)
        pg.BlockDirty[block] = 1;
    return FBlocks[block].get();
}

// Works like PagedBlock, but reads back only the used part of the chunk, which is all that was
// written.
const char* RowStore::PagedChunk(std::size_t chunk, bool write) const
{
    Pager& pg = *FPager;
    Chunk& c = FChunks[chunk];
    if (!c.Data) {
        ChunkData d(nullptr, BufferFree{0});
        MakeRoom(nullptr, &d);
        if (!d)
            d = ChunkData(static_cast<char*>(AllocBuffer(c.Size)), BufferFree{c.Size});
        pg.Read(d.get(), c.Used, pg.ChunkAt[chunk]);
        c.Data = std::move(d);
        pg.Resident.push_back({true, chunk});
    }
    // Longer chunks always stay in memory and need no sparing; noting one here would give up the
    // protection of the last standard chunk.
    if (c.Size == ChunkBytes)
        pg.LastChunk = chunk;
    if (write)
        pg.ChunkDirty[chunk] = 1;
    return c.Data.get();
}

} // namespace db
