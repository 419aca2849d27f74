// Host layer, files that survive a kill.
#include "platform/plat_safe_file.h"

#include "platform/plat.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static constexpr char kLeftoverSuffix[] = ".tmp";

// Temporary files of this process are told apart by a number of their own.
static std::atomic<uint32_t> s_TemporaryCount{0};

// "<path>.tmp-<process>-<n>": no two replaces, of this process or of another, share one. False
// when it does not fit.
static bool TemporaryPath(const char* path, char* temporary, size_t size) {
    int n = std::snprintf(temporary, size, "%s%s-%ld-%u", path, kLeftoverSuffix, static_cast<long>(getpid()),
                          s_TemporaryCount.fetch_add(1, std::memory_order_relaxed));
    return n > 0 && static_cast<size_t>(n) < size;
}

// A name that a replace of the file named base left: "<base>.tmp" (as earlier builds named it) or
// "<base>.tmp-<process>-<n>" of a process that has ended (or of this one, which has no replace of
// that file under way while it looks).
static bool IsLeftoverOf(const char* name, const char* base) {
    size_t n = std::strlen(base);
    if (std::strncmp(name, base, n) != 0 || std::strncmp(name + n, kLeftoverSuffix, sizeof kLeftoverSuffix - 1) != 0)
        return false;
    const char* rest = name + n + sizeof kLeftoverSuffix - 1;
    if (*rest == '\0') return true;
    char* end = nullptr;
    long process = *rest == '-' ? std::strtol(rest + 1, &end, 10) : 0;
    if (process <= 0 || end == nullptr || *end != '-' || end[1] == '\0') return false;
    for (const char* c = end + 1; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return process == static_cast<long>(getpid()) || (kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH);
}

// The folder a path names its file in (PATH_MAX characters); its base name, or nullptr when the
// folder does not fit.
static const char* SplitPath(const char* path, char* folder) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(folder, ".");
        return path;
    }
    if (slash == path) {
        std::strcpy(folder, "/");
        return slash + 1;
    }
    size_t n = static_cast<size_t>(slash - path);
    if (n >= PATH_MAX) return nullptr;
    std::memcpy(folder, path, n);
    folder[n] = '\0';
    return slash + 1;
}

// The folder's entry of the renamed file is on the disk only once the folder is flushed too.
static void FlushFolderOf(const char* path) {
    char folder[PATH_MAX];
    if (SplitPath(path, folder) == nullptr) return;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

int PlatSafe_Replace(const char* path, const uint8_t* bytes, uint32_t size) {
    if (path == nullptr || path[0] == '\0' || (bytes == nullptr && size > 0)) return -1;
    char target[PATH_MAX];
    struct stat old {};
    bool exists = lstat(path, &old) == 0;
    // Through a symbolic link the file it points at is replaced, and the link stays.
    if (exists && S_ISLNK(old.st_mode) && realpath(path, target) != nullptr) {
        exists = stat(target, &old) == 0;
    } else if (std::snprintf(target, sizeof target, "%s", path) >= static_cast<int>(sizeof target)) {
        return -1;
    }
    if (exists && (!S_ISREG(old.st_mode) || faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)) return -1;
    char temporary[PATH_MAX];
    if (!TemporaryPath(target, temporary, sizeof temporary)) return -1;
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (exists) {
        fchmod(fd, old.st_mode & 07777);
        // Root replacing another user's file gives it back to that user; others cannot, and need not.
        int owned = fchown(fd, old.st_uid, old.st_gid);
        (void)owned;
    }
    bool written = Plat_WriteAll(fd, bytes, size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary, target) != 0) {
        unlink(temporary);
        return -1;
    }
    FlushFolderOf(target);
    return 0;
}

int PlatSafe_DropLeftover(const char* path) {
    if (path == nullptr || path[0] == '\0') return 0;
    // A replace through a link leaves its temporary file beside the link's target.
    char target[PATH_MAX];
    struct stat link {};
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode) || realpath(path, target) == nullptr) {
        if (std::snprintf(target, sizeof target, "%s", path) >= static_cast<int>(sizeof target)) return 0;
    }
    char folder[PATH_MAX];
    const char* base = SplitPath(target, folder);
    DIR* listing = base != nullptr ? opendir(folder) : nullptr;
    if (listing == nullptr) return 0;
    int result = 0;
    char leftover[PATH_MAX];
    for (struct dirent* entry = readdir(listing); entry != nullptr; entry = readdir(listing)) {
        if (!IsLeftoverOf(entry->d_name, base)) continue;
        int n = std::snprintf(leftover, sizeof leftover, "%s/%s", folder, entry->d_name);
        if (n > 0 && static_cast<size_t>(n) < sizeof leftover && PlatSafe_Remove(leftover) != 0) result = -1;
    }
    closedir(listing);
    return result;
}

int PlatSafe_Remove(const char* path) {
    if (path == nullptr || path[0] == '\0') return 0;
    struct stat entry {};
    if (lstat(path, &entry) != 0) return errno == ENOENT ? 0 : -1;
    // Only a file (or a link) can be ours: a folder or a pipe of that name is the user's.
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) return -1;
    return unlink(path) == 0 || errno == ENOENT ? 0 : -1;
}

// A file opened for reading only when it is a file: never waiting on a pipe or a device.
static int OpenFileForReading(const char* path, struct stat* info) {
    if (path == nullptr || path[0] == '\0') return -1;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

int32_t PlatSafe_ReadAt(const char* path, uint32_t offset, uint8_t* bytes, uint32_t n) {
    if ((bytes == nullptr && n > 0) || n > static_cast<uint32_t>(INT32_MAX)) return -1;
    struct stat info {};
    int fd = OpenFileForReading(path, &info);
    if (fd < 0) return -1;
    int32_t got = n == 0 ? 0 : Plat_HeldReadAt(fd, offset, bytes, n);
    close(fd);
    return got;
}

PlatFile* PlatSafe_OpenForReading(const char* path) {
    struct stat info {};
    int fd = OpenFileForReading(path, &info);
    if (fd < 0) return nullptr;
    int flags = fcntl(fd, F_GETFL);
    std::FILE* stream = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "r") : nullptr;
    if (stream == nullptr) {
        close(fd);
        return nullptr;
    }
    // The host layer's file handle is the C stream itself.
    return reinterpret_cast<PlatFile*>(stream);
}
