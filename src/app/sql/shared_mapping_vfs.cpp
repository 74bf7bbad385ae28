/*
 * Puts a thin SQLite VFS in front of the system's default one. After name() has registered it,
 * xOpen builds a File with the system layer's handle behind it and, for a main database, attaches
 * a mapping found in the registry or newly made. SQLite asks xFetch for a page and gets a pointer
 * into that mapping, or null, and then falls back to xRead. The registry holds weak references
 * only, so an open File keeps its mapping alive and xClose gives it up.
 */
#include "sql/shared_mapping_vfs.h"

#include "util/release_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kName[] = "lq-shared-mapping";
// Address space only: pages count once read.
constexpr sqlite3_int64 kLeastReserved = sqlite3_int64(1) << 32;

// One read-only mapping of a file for every connection of this program that opens it here.
// It reaches beyond the file's end, to leave room to grow; a page is handed out only once the
// file holds it.
class SharedMapping
{
public:
    static std::shared_ptr<SharedMapping> of(const char *path);
    ~SharedMapping();

    // Where the bytes from offset on are, or null when they are to be read by a call.
    void *fetch(sqlite3_int64 offset, int amount);
    void releasePages();

private:
    SharedMapping(int fd, char *base, sqlite3_int64 reserved, sqlite3_int64 size);
    bool holds(sqlite3_int64 end);

    int m_fd;
    char *m_base;
    sqlite3_int64 m_reserved;
    std::atomic<sqlite3_int64> m_size;
};

using FileKey = std::pair<dev_t, ino_t>;

struct Registry {
    std::mutex lock;
    // Keyed by device and inode, so two paths to one file, such as a link and its target, give one
    // mapping.
    std::map<FileKey, std::weak_ptr<SharedMapping>> mappings;
};

Registry &registry()
{
    // Never freed, so it can still be used while static objects are destroyed at exit.
    static Registry *r = new Registry();
    return *r;
}

std::shared_ptr<SharedMapping> SharedMapping::of(const char *path)
{
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0)
        return nullptr;
    Registry &r = registry();
    // Held to the end, so two threads opening the same file at once cannot each make a mapping.
    const std::lock_guard guard(r.lock);
    std::erase_if(r.mappings, [](const auto &entry) { return entry.second.expired(); });
    const FileKey key{status.st_dev, status.st_ino};
    // The lookup adds an empty entry for a new key. If a later step fails, that entry counts as
    // expired and the next call's sweep removes it.
    if (std::shared_ptr<SharedMapping> live = r.mappings[key].lock())
        return live;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat opened {};
    // The path may have passed to another file between stat and open; mapping that one under this
    // key would serve the wrong pages.
    if (::fstat(fd, &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
        ::close(fd);
        return nullptr;
    }
    // At least 4 GiB, or twice the file's size if that is more: a 1 GiB file reserves 4 GiB, a 3
    // GiB file 6 GiB. Growth past this is read by calls.
    const sqlite3_int64 reserved = std::max<sqlite3_int64>(kLeastReserved, sqlite3_int64(opened.st_size) * 2);
    void *base = ::mmap(nullptr, size_t(reserved), PROT_READ, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<SharedMapping> made(new SharedMapping(fd, static_cast<char *>(base), reserved, opened.st_size));
    r.mappings[key] = made;
    return made;
}

SharedMapping::SharedMapping(int fd, char *base, sqlite3_int64 reserved, sqlite3_int64 size)
    : m_fd(fd), m_base(base), m_reserved(reserved), m_size(size)
{
}

SharedMapping::~SharedMapping()
{
    ::munmap(m_base, size_t(m_reserved));
    ::close(m_fd);
}

bool SharedMapping::holds(sqlite3_int64 end)
{
    if (end <= m_size.load(std::memory_order_relaxed))
        return true;
    // The file may have grown since; a page past its end must not be touched.
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        return false;
    m_size.store(status.st_size, std::memory_order_relaxed);
    return end <= status.st_size;
}

void *SharedMapping::fetch(sqlite3_int64 offset, int amount)
{
    const sqlite3_int64 end = offset + amount;
    // In a file of 8192 bytes, 4096 bytes at offset 4096 end at 8192 and are handed out. At offset
    // 8192 they would end at 12288, so holds() asks for the size again and, if it is unchanged,
    // the answer is null.
    if (offset < 0 || end > m_reserved || !holds(end))
        return nullptr;
    return m_base + offset;
}

void SharedMapping::releasePages()
{
    // A shared mapping of a file loses nothing: a page touched again is mapped again.
    ::madvise(m_base, size_t(std::min(m_reserved, m_size.load(std::memory_order_relaxed))), MADV_DONTNEED);
}

// The file handle SQLite holds: ours, with the system layer's own right after it.
struct File {
    // Must stay first: SQLite passes a pointer to this member, and the casts back to File rely on
    // both having the same address.
    sqlite3_file base;
    sqlite3_file *inner;
    // A pointer, because SQLite supplies raw memory and no constructor or destructor of File runs:
    // xOpen creates the shared_ptr and xClose deletes it.
    std::shared_ptr<SharedMapping> *mapping; // main database files only
};

sqlite3_vfs *innerVfs()
{
    static sqlite3_vfs *inner = sqlite3_vfs_find(nullptr);
    return inner;
}

sqlite3_file *innerOf(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->inner;
}

int xClose(sqlite3_file *file)
{
    File *f = reinterpret_cast<File *>(file);
    const int rc = f->inner->pMethods ? f->inner->pMethods->xClose(f->inner) : SQLITE_OK;
    // Gives up this connection's share; the last one to go unmaps the file. For files other than
    // main databases the pointer is null and delete does nothing.
    delete f->mapping;
    f->mapping = nullptr;
    return rc;
}

int xRead(sqlite3_file *file, void *out, int amount, sqlite3_int64 offset)
{
    return innerOf(file)->pMethods->xRead(innerOf(file), out, amount, offset);
}

int xWrite(sqlite3_file *file, const void *in, int amount, sqlite3_int64 offset)
{
    return innerOf(file)->pMethods->xWrite(innerOf(file), in, amount, offset);
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return innerOf(file)->pMethods->xTruncate(innerOf(file), size);
}

int xSync(sqlite3_file *file, int flags)
{
    return innerOf(file)->pMethods->xSync(innerOf(file), flags);
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return innerOf(file)->pMethods->xFileSize(innerOf(file), size);
}

int xLock(sqlite3_file *file, int level)
{
    return innerOf(file)->pMethods->xLock(innerOf(file), level);
}

int xUnlock(sqlite3_file *file, int level)
{
    return innerOf(file)->pMethods->xUnlock(innerOf(file), level);
}

int xCheckReservedLock(sqlite3_file *file, int *out)
{
    return innerOf(file)->pMethods->xCheckReservedLock(innerOf(file), out);
}

int xFileControl(sqlite3_file *file, int op, void *arg)
{
    // The mapping is ours: the system layer must not make one of its own.
    if (op == SQLITE_FCNTL_MMAP_SIZE)
        return SQLITE_OK;
    return innerOf(file)->pMethods->xFileControl(innerOf(file), op, arg);
}

int xSectorSize(sqlite3_file *file)
{
    return innerOf(file)->pMethods->xSectorSize(innerOf(file));
}

int xDeviceCharacteristics(sqlite3_file *file)
{
    return innerOf(file)->pMethods->xDeviceCharacteristics(innerOf(file));
}

int xShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    return innerOf(file)->pMethods->xShmMap(innerOf(file), region, size, extend, out);
}

int xShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return innerOf(file)->pMethods->xShmLock(innerOf(file), offset, n, flags);
}

void xShmBarrier(sqlite3_file *file)
{
    innerOf(file)->pMethods->xShmBarrier(innerOf(file));
}

int xShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return innerOf(file)->pMethods->xShmUnmap(innerOf(file), deleteFlag);
}

int xFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **out)
{
    // Null with SQLITE_OK is no error: SQLite then reads the page through xRead. The second test
    // covers a main database whose mapping could not be made.
    File *f = reinterpret_cast<File *>(file);
    *out = f->mapping && *f->mapping ? (*f->mapping)->fetch(offset, amount) : nullptr;
    return SQLITE_OK;
}

int xUnfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

// Version 3 of the method table is the one with xFetch and xUnfetch; with a lower number SQLite
// would not call them.
const sqlite3_io_methods kMethods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    File *f = reinterpret_cast<File *>(file);
    // SQLite allocates szOsFile bytes, which is room for both handles in one block. On a 64-bit
    // system File takes 24 bytes, so the inner handle starts at byte 24.
    f->inner = reinterpret_cast<sqlite3_file *>(f + 1);
    f->mapping = nullptr;
    const int rc = innerVfs()->xOpen(innerVfs(), name, f->inner, flags, outFlags);
    // SQLite closes what has methods, even after a failure.
    f->base.pMethods = f->inner->pMethods ? &kMethods : nullptr;
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB))
        f->mapping = new std::shared_ptr<SharedMapping>(SharedMapping::of(name));
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // The system layer is handed its own VFS object, here and in the calls below, not ours.
    return innerVfs()->xDelete(innerVfs(), name, syncDir);
}

int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return innerVfs()->xAccess(innerVfs(), name, flags, out);
}

int xFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return innerVfs()->xFullPathname(innerVfs(), name, size, out);
}

void *xDlOpen(sqlite3_vfs *, const char *name)
{
    return innerVfs()->xDlOpen(innerVfs(), name);
}

void xDlError(sqlite3_vfs *, int size, char *out)
{
    innerVfs()->xDlError(innerVfs(), size, out);
}

void (*xDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return innerVfs()->xDlSym(innerVfs(), handle, symbol);
}

void xDlClose(sqlite3_vfs *, void *handle)
{
    innerVfs()->xDlClose(innerVfs(), handle);
}

int xRandomness(sqlite3_vfs *, int size, char *out)
{
    return innerVfs()->xRandomness(innerVfs(), size, out);
}

int xSleep(sqlite3_vfs *, int microseconds)
{
    return innerVfs()->xSleep(innerVfs(), microseconds);
}

int xCurrentTime(sqlite3_vfs *, double *out)
{
    return innerVfs()->xCurrentTime(innerVfs(), out);
}

int xGetLastError(sqlite3_vfs *, int size, char *out)
{
    return innerVfs()->xGetLastError(innerVfs(), size, out);
}

int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return innerVfs()->xCurrentTimeInt64(innerVfs(), out);
}

bool registerOnce()
{
    // The initialiser runs once even when threads race, and a failure is remembered too: name()
    // then keeps returning null.
    static const bool registered = [] {
        sqlite3_vfs *inner = innerVfs();
        // Version 2 is the one that added xCurrentTimeInt64, which is forwarded below.
        if (inner == nullptr || inner->iVersion < 2)
            return false;
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(File)) + inner->szOsFile;
        vfs.mxPathname = inner->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // Zero leaves the system layer as the default, so only connections that ask for this name
        // use ours.
        if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
            return false;
        alsoOnMemoryRelease(&SharedMappingVfs::releaseMappedPages);
        return true;
    }();
    return registered;
}

} // namespace

const char *SharedMappingVfs::name()
{
    return registerOnce() ? kName : nullptr;
}

void SharedMappingVfs::releaseMappedPages()
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    for (auto &[key, weak] : r.mappings) {
        // The reference keeps the mapping from being unmapped during the call, should its last
        // connection close meanwhile.
        if (std::shared_ptr<SharedMapping> live = weak.lock())
            live->releasePages();
    }
}
