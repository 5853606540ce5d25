// start_stack PROGRAM MAIN_ADDRESS: what a program's start needs of the stack and of the processor
// before its stack guard is set up. Runs PROGRAM (standard input and output /dev/null, the caller's
// environment) one instruction at a time under ptrace, from its first instruction to its first own
// system call, sigaltstack (the stack guard's first), and prints one line:
//
//   above C_RUNTIME_STACK C_RUNTIME_INSTRUCTIONS OWN_STACK OWN_INSTRUCTIONS MAPPED_AT_START AT_MAIN AT_GUARD
//
// above: the bytes of the stack above the first instruction's stack pointer (arguments, environment,
// the kernel's auxiliary vector); C_RUNTIME_*: the deepest the stack went below that pointer, and the
// instructions executed, before the program's main (at MAIN_ADDRESS, from nm); OWN_*: the deepest it
// went below that pointer from main to the guard's first call, and the instructions executed there;
// MAPPED_*: the size of the stack's mapping at the first instruction, at main and at the guard's
// first call (a stack pointer moved down does not grow it: only a touch does, and a buffer handed to
// the kernel that it cannot write is an error of that call, not a fault). Linux on x86-64 only; a benchmark's tool, not
// a test.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Mapping {
    std::uint64_t low = 0;
    std::uint64_t top = 0;
};

// The process's stack mapping, from /proc/PID/maps: it reaches as far down as the stack was touched.
Mapping stack_mapping(pid_t child) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/maps", static_cast<int>(child));
    FILE* maps = std::fopen(path, "r");
    if (maps == nullptr) return {};
    char line[512];
    Mapping mapping;
    while (std::fgets(line, sizeof line, maps) != nullptr)
        if (std::strstr(line, "[stack]") != nullptr)
            std::sscanf(line, "%" SCNx64 "-%" SCNx64, &mapping.low, &mapping.top);
    std::fclose(maps);
    return mapping;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: start_stack PROGRAM MAIN_ADDRESS\n");
        return 2;
    }
    const std::uint64_t main_address = std::strtoull(argv[2], nullptr, 16);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);  // at the first instruction
    user_regs_struct registers{};
    ptrace(PTRACE_GETREGS, child, nullptr, &registers);
    const std::uint64_t first_pointer = registers.rsp;
    const Mapping at_start = stack_mapping(child);
    const std::uint64_t above = at_start.top - first_pointer;
    Mapping at_main;
    std::uint64_t lowest = first_pointer;
    std::uint64_t runtime_stack = 0;
    std::uint64_t runtime_instructions = 0;
    std::uint64_t instructions = 0;
    bool in_main = false;
    for (;;) {
        ptrace(PTRACE_GETREGS, child, nullptr, &registers);
        if (!in_main && registers.rip == main_address) {
            in_main = true;
            at_main = stack_mapping(child);
            runtime_stack = first_pointer - lowest;
            runtime_instructions = instructions;
            lowest = registers.rsp;
            instructions = 0;
        }
        if (registers.rsp < lowest) lowest = registers.rsp;
        // A system call instruction (0f 05) about to run sigaltstack: the guard's first call.
        const long word = ptrace(PTRACE_PEEKTEXT, child, reinterpret_cast<void*>(registers.rip), nullptr);
        if (in_main && (word & 0xFFFF) == 0x050F && registers.rax == SYS_sigaltstack) break;
        if (ptrace(PTRACE_SINGLESTEP, child, nullptr, nullptr) != 0) break;
        if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) {
            std::fprintf(stderr, "start_stack: the program ended before its guard\n");
            return 1;
        }
        ++instructions;
    }
    const std::uint64_t own_stack = first_pointer - lowest;
    const Mapping at_guard = stack_mapping(child);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    std::printf("%" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
                above, runtime_stack, runtime_instructions, own_stack, instructions, at_start.top - at_start.low,
                at_main.top - at_main.low, at_guard.top - at_guard.low);
    return 0;
}
