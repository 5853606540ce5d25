// fault_settings.hpp: what the failure injection shims share: a number read once from the environment,
// and the note that the injected fault was reached.
//
// Nothing here may allocate: the shims run inside malloc and before the program's own start.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

struct FaultSetting {
    const char* name;
    long fallback;
    bool read = false;
    long value = 0;
};

inline long value_of(FaultSetting& setting) {
    if (!setting.read) {
        const char* text = getenv(setting.name);
        setting.value = text == nullptr ? setting.fallback : strtol(text, nullptr, 10);
        setting.read = true;
    }
    return setting.value;
}

// Creates the file FAULT_HIT names, if any.
inline void note_hit() {
    const char* path = getenv("FAULT_HIT");
    if (path == nullptr) return;
    const long fd = syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) syscall(SYS_close, fd);
}
