// A test-only LD_PRELOAD shim that makes the N-th request for memory fail. Set by the environment:
//   FAULT_MALLOC_FAIL=N   the N-th call of malloc returns no memory (counted from 1, from the program's
//                         start: the C++ runtime's own first requests count too)
//   FAULT_HIT=PATH        created when the N-th request is reached
#include <errno.h>
#include <stddef.h>

#include "fault_settings.hpp"

// The C library's own allocator, under its own name.
extern "C" void* __libc_malloc(size_t size);  // NOLINT(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

FaultSetting fail_at{"FAULT_MALLOC_FAIL", 0};
long requests_seen = 0;

}  // namespace

extern "C" void* malloc(size_t size) {
    if (++requests_seen == value_of(fail_at)) {
        note_hit();
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
