#include "search/transtable.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

TransTable transTable;

namespace {

inline TransEntry* Bucket(const TransTable* t, uint64_t key) {
    // The mask is entryCount - 4, so the index is a multiple of 4: with 65536 entries, low key
    // bits 0x1237 select entry 0x1234. This needs entryCount to be a power of two.
    return t->entries + (key & static_cast<uint64_t>(static_cast<uint32_t>(t->mask)));
}

// Table memory aligned to 2 MB and, where the system offers it, backed by huge
// pages: probes land anywhere in the table, and huge pages spare most of the
// address-translation misses. Zeroed: an all-zero entry is empty.
void* AllocateTableMemory(size_t bytes) {
    constexpr size_t alignment = 2 * 1024 * 1024;
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects, so 1 MB
    // takes 2 MB.
    void* memory = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (!memory) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    // Clearing follows the advice because these writes are the first touch, which is when the
    // pages get their memory.
    std::memset(memory, 0, bytes);
    return memory;
}

}  // namespace

int32_t TransTableMegabytes(int32_t requested) {
    if (requested > 1024) requested = 1024;
    int32_t p = 1;
    while (p * 2 <= requested) p *= 2;
    return p;
}

void AllocateTransTable(TransTable* t, int32_t megabytes) {
    int32_t p = TransTableMegabytes(megabytes);
    TransEntry* fresh = nullptr;
    for (; p >= 1; p /= 2) {
        const size_t bytes = static_cast<size_t>(p) * 65536 * sizeof(TransEntry);
        fresh = static_cast<TransEntry*>(AllocateTableMemory(bytes));
        if (fresh) break;
    }
    if (!fresh) {  // keep the old table rather than none
        if (t->entries) ClearTransTable(t);
        return;
    }
    // The old array is released once the new one is in hand, so both exist together for a moment.
    std::free(t->entries);
    t->entries = fresh;
    t->entryCount = p * 65536;
    t->mask = t->entryCount - 4;
    t->date = 0;
}

void ClearTransTable(TransTable* t) {
    t->date = 0;
    std::memset(t->entries, 0, static_cast<size_t>(t->entryCount) * sizeof(TransEntry));
}

uint32_t AdvanceTransDate(TransTable* t) {
    t->date = (t->date + 1) & 255;
    return t->date;
}

void GetTransMove(const TransTable* t, uint64_t key, Move* move) {
    *move = NoMove;
    const TransEntry* e = Bucket(t, key);
    for (int32_t i = 0; i < 4; ++i)
        if (e[i].key == key) {
            *move = e[i].move;
            return;
        }
}

int32_t RefineEvalFromTransTable(const TransTable* t, uint64_t key, int32_t eval) {
    const TransEntry* e = Bucket(t, key);
    for (int32_t i = 0; i < 4; ++i) {
        if (e[i].key != key) continue;
        const int32_t s = e[i].score;
        // On purpose an upper bound raises and a lower bound lowers: node counts rest on it (TransTable.ProbeAndStore).
        if (e[i].bound & BoundUpper) return eval > s ? eval : s;
        if (e[i].bound & BoundLower) return eval < s ? eval : s;
        return eval;
    }
    return eval;
}
