// A test-only LD_PRELOAD shim that makes writes to standard output misbehave, as a full disk, a failing
// device, a slow pipe or a signal would. Set by the environment:
//   FAULT_WRITE_FAIL=N       the N-th write to standard output fails (counted from 1)
//   FAULT_WRITE_ERRNO=E      with error number E (default 28, no space on device)
//   FAULT_WRITE_SHORT=1      every write to standard output takes at most one byte
//   FAULT_WRITE_EINTR=1      every write to standard output is first interrupted, then goes through
//   FAULT_HIT=PATH           created when the N-th write is reached, so a sweep knows when to stop
// Everything else goes straight to the system call.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "fault_settings.hpp"

namespace {

FaultSetting fail_at{"FAULT_WRITE_FAIL", 0};
FaultSetting fail_errno{"FAULT_WRITE_ERRNO", ENOSPC};
FaultSetting short_writes{"FAULT_WRITE_SHORT", 0};
FaultSetting interrupted{"FAULT_WRITE_EINTR", 0};
long writes_seen = 0;
bool interrupt_next = true;

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t count) {
    if (fd == STDOUT_FILENO) {
        ++writes_seen;
        if (writes_seen == value_of(fail_at)) {
            note_hit();
            errno = static_cast<int>(value_of(fail_errno));
            return -1;
        }
        if (value_of(interrupted) != 0 && count > 0) {
            interrupt_next = !interrupt_next;
            if (!interrupt_next) {
                errno = EINTR;
                return -1;
            }
        }
        if (value_of(short_writes) != 0 && count > 1) count = 1;
    }
    return syscall(SYS_write, fd, data, count);
}
