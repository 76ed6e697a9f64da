/* A failing disk, for a program started with LD_PRELOAD naming this library: the n-th of the
 * calls that write a file, flush it or give it a name fails with the error given, and nothing
 * of it is done. The environment says which:
 *
 *   KALENDICI_FAIL_CALL=n       the call to fail, counting from 1 (none when unset)
 *   KALENDICI_FAIL_ERROR=EIO    or ENOSPC (EIO when unset)
 *   KALENDICI_FAIL_ONWARD=1     every counted call from the n-th on fails, as a disk that has
 *                               gone bad does; otherwise only the n-th, as a passing fault
 *   KALENDICI_FAIL_WRITES=1     only writes are counted, and fail; the rest goes through, as
 *                               on a file system whose writes of data fail and the rest not
 *
 * Counted: write, pwrite and pwrite64 to a regular file (not to a pipe or a terminal); and
 * unless only writes are, fsync, fdatasync, ftruncate and ftruncate64 of anything, rename,
 * renameat, renameat2, link and linkat. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long counted_calls;

static int set(const char* name) {
    const char* value = getenv(name);
    return value != NULL && strcmp(value, "1") == 0;
}

/* Whether the call now made is to fail; counts it. */
static int fails_now(void) {
    const char* call = getenv("KALENDICI_FAIL_CALL");
    if (call == NULL) return 0;
    const long failing = strtol(call, NULL, 10);
    ++counted_calls;
    return set("KALENDICI_FAIL_ONWARD") ? counted_calls >= failing : counted_calls == failing;
}

/* The same for a call that is not a write. */
static int other_fails_now(void) { return !set("KALENDICI_FAIL_WRITES") && fails_now(); }

static int failure(void) {
    const char* error = getenv("KALENDICI_FAIL_ERROR");
    errno = error != NULL && strcmp(error, "ENOSPC") == 0 ? ENOSPC : EIO;
    return -1;
}

static int regular_file(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* data, size_t size) {
    if (regular_file(fd) && fails_now()) return failure();
    return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (regular_file(fd) && fails_now()) return failure();
    return NEXT(pwrite)(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    if (regular_file(fd) && fails_now()) return failure();
    return NEXT(pwrite64)(fd, data, size, offset);
}

int fsync(int fd) { return other_fails_now() ? failure() : NEXT(fsync)(fd); }

int fdatasync(int fd) { return other_fails_now() ? failure() : NEXT(fdatasync)(fd); }

int ftruncate(int fd, off_t size) { return other_fails_now() ? failure() : NEXT(ftruncate)(fd, size); }

int ftruncate64(int fd, off64_t size) { return other_fails_now() ? failure() : NEXT(ftruncate64)(fd, size); }

int rename(const char* from, const char* to) { return other_fails_now() ? failure() : NEXT(rename)(from, to); }

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    return other_fails_now() ? failure() : NEXT(renameat)(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    return other_fails_now() ? failure() : NEXT(renameat2)(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) { return other_fails_now() ? failure() : NEXT(link)(from, to); }

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    return other_fails_now() ? failure() : NEXT(linkat)(from_dir, from, to_dir, to, flags);
}
