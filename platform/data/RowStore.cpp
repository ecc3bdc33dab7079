#include "RowStore.h"
#include "Variants.h"
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>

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
    void Put(void* p, std::size_t size)
    {
        if (size > BufferBytes) {
            ::operator delete(p);
            return;
        }
        const std::size_t slot = SlotBytes(size);
        std::lock_guard lock(FMutex);
        SizeList& l = ListOf(slot);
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
    static std::size_t SlotBytes(std::size_t size) { return (std::max<std::size_t>(size, 1) + PageBytes - 1) & ~(PageBytes - 1); }
    SizeList& ListOf(std::size_t slot)
    {
        for (SizeList& l : FFree)
            if (l.Size == slot)
                return l;
        FFree.push_back({slot, {}, {}});
        return FFree.back();
    }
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

void RowStore::BufferFree::operator()(void* p) const
{
    if (!p)
        return;
    Pool().Put(p, Size);
}

RowStore::RowStore(std::vector<ColumnDesc> columns)
    : FColumns(std::make_shared<std::vector<ColumnDesc>>(std::move(columns))), FOwnColumns(true)
{
    Shape();
}

RowStore::RowStore(ColumnList columns) : FColumns(std::move(columns))
{
    Shape();
}

void RowStore::Shape()
{
    FColCount = FColumns ? int(FColumns->size()) : 0;
    FNullWords = std::max(1, (FColCount + 63) / 64);
    FRowWords = FNullWords + FColCount;
    FBlockShift = 0;
    while ((std::size_t(2) << FBlockShift) * std::size_t(FRowWords) <= BlockWords)
        ++FBlockShift;
}

const std::vector<ColumnDesc>& RowStore::NoColumns()
{
    static const std::vector<ColumnDesc> none;
    return none;
}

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
    const std::size_t bytes = (std::size_t(1) << FBlockShift) * std::size_t(FRowWords) * sizeof(std::uint64_t);
    return Block(static_cast<std::uint64_t*>(AllocBuffer(bytes)), BufferFree{bytes});
}

RowStore::RowStore(const RowStore& other) { CopyFrom(other); }

RowStore& RowStore::operator=(const RowStore& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void RowStore::CopyFrom(const RowStore& o)
{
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
    const std::size_t blockBytes = (std::size_t(1) << FBlockShift) * std::size_t(FRowWords) * sizeof(std::uint64_t);
    FBlocks.clear();
    for (const auto& b : o.FBlocks) {
        FBlocks.emplace_back(NewBlock());
        std::memcpy(FBlocks.back().get(), b.get(), blockBytes);
    }
    FChunks.clear();
    for (const Chunk& c : o.FChunks) {
        Chunk n;
        n.Data = std::unique_ptr<char[], BufferFree>(static_cast<char*>(AllocBuffer(c.Size)), BufferFree{c.Size});
        n.Size = c.Size;
        n.Used = c.Used;
        std::memcpy(n.Data.get(), c.Data.get(), c.Used);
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
        FBlocks.emplace_back(NewBlock());
    const int row = FRowCount++;
    std::uint64_t* r = RowPtr(row);
    for (int w = 0; w < FNullWords; ++w)
        r[w] = ~std::uint64_t(0);
    std::memset(r + FNullWords, 0, std::size_t(FColCount) * sizeof(std::uint64_t));
    if (FIdsListed)
        FRowIds.push_back(FNextRowId);
    ++FNextRowId;
    return row;
}

void RowStore::InsertRow(int pos)
{
    ListIds();
    AppendRow();
    const std::uint32_t id = FRowIds.back();
    const std::size_t bytes = std::size_t(FRowWords) * sizeof(std::uint64_t);
    for (int r = FRowCount - 1; r > pos; --r)
        std::memcpy(RowPtr(r), RowPtrC(r - 1), bytes);
    std::uint64_t* r = RowPtr(pos);
    for (int w = 0; w < FNullWords; ++w)
        r[w] = ~std::uint64_t(0);
    std::memset(r + FNullWords, 0, std::size_t(FColCount) * sizeof(std::uint64_t));
    FRowIds.pop_back();
    FRowIds.insert(FRowIds.begin() + pos, id);
}

void RowStore::RemoveRow(int pos)
{
    ListIds();
    const std::size_t bytes = std::size_t(FRowWords) * sizeof(std::uint64_t);
    for (int r = pos; r + 1 < FRowCount; ++r)
        std::memcpy(RowPtr(r), RowPtrC(r + 1), bytes);
    --FRowCount;
    FRowIds.erase(FRowIds.begin() + pos);
    const std::size_t rowsPerBlock = std::size_t(1) << FBlockShift;
    if (FBlocks.size() > (std::size_t(FRowCount) + rowsPerBlock - 1) / rowsPerBlock)
        FBlocks.pop_back();
}

void RowStore::Clear()
{
    FBlocks.clear();
    FRowIds.clear();
    FChunks.clear();
    FRowCount = 0;
    FIdsListed = true;   // ids stay unique over the store's life
}

void RowStore::Squeeze()
{
    // Blocks and chunks are never oversized; only the id list may be.
    if (FIdsListed && FRowIds.capacity() > FRowIds.size() + FRowIds.size() / 2)
        FRowIds.shrink_to_fit();
}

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
    if (FChunks.empty() || FChunks.back().Size - FChunks.back().Used < need) {
        Chunk c;
        c.Size = std::max(need, ChunkBytes);
        c.Data = std::unique_ptr<char[], BufferFree>(static_cast<char*>(AllocBuffer(c.Size)), BufferFree{c.Size});
        FChunks.push_back(std::move(c));
    }
    Chunk& c = FChunks.back();
    char* p = c.Data.get() + c.Used;
    std::memcpy(p, &len, sizeof len);
    if (size > 0)
        std::memcpy(p + sizeof len, data, std::size_t(size));
    SetInt(row, col, std::int64_t((std::uint64_t(FChunks.size() - 1) << 32) | std::uint64_t(c.Used)));
    c.Used += need;
}

QByteArrayView RowStore::Bytes(int row, int col) const
{
    if (IsNull(row, col))
        return {};
    const std::uint64_t cell = std::uint64_t(Int(row, col));
    const char* p = FChunks[std::size_t(cell >> 32)].Data.get() + (cell & 0xffffffffu);
    std::uint32_t len;
    std::memcpy(&len, p, sizeof len);
    return QByteArrayView(p + sizeof len, qsizetype(len));
}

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

std::size_t RowStore::MemoryBytes() const
{
    std::size_t bytes = FBlocks.size() * (std::size_t(1) << FBlockShift) * std::size_t(FRowWords) * sizeof(std::uint64_t)
        + FBlocks.capacity() * sizeof(void*) + FRowIds.capacity() * sizeof(std::uint32_t)
        + FChunks.capacity() * sizeof(Chunk);
    for (const Chunk& c : FChunks)
        bytes += c.Size;
    return bytes;
}

} // namespace db
