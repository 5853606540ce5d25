// A test-only LD_PRELOAD shim that makes the N-th read of standard input fail, as a dying terminal or
// device would. Set by the environment:
//   FAULT_READ_FAIL=N    the N-th read of standard input fails (counted from 1)
//   FAULT_READ_ERRNO=E   with error number E (default 5, input/output error)
//   FAULT_HIT=PATH       created when the N-th read is reached
#include <errno.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "fault_settings.hpp"

namespace {

FaultSetting fail_at{"FAULT_READ_FAIL", 0};
FaultSetting fail_errno{"FAULT_READ_ERRNO", EIO};
long reads_seen = 0;

}  // namespace

extern "C" ssize_t read(int fd, void* data, size_t count) {
    if (fd == STDIN_FILENO && ++reads_seen == value_of(fail_at)) {
        note_hit();
        errno = static_cast<int>(value_of(fail_errno));
        return -1;
    }
    return syscall(SYS_read, fd, data, count);
}
