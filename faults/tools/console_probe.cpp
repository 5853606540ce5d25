// fault_probe: a test-only program on the console library, for the faults no demonstration program can
// be made to show on its own. The one argument picks what it does:
//   stack    writes a line, then recurses without end: the stack runs out (error 202)
//   stack-signal ROOM   recurses until ROOM bytes of stack are left, then is sent SIGTERM: the signal's
//            handler runs out of stack (error 202), or has room and ends the program by the signal
//   memory   takes nodes until none can be had (error 203; run it under a low address-space limit)
//   starved  first takes every byte the heap will give, then asks for one node (error 203)
//   bytes    writes all 256 byte values, sixteen to a line, then ends
//   keys     writes the code of every key read, one to a line, until the end of input
//   flood    writes numbered lines without end, until Ctrl+C or a failed write stops it
// stack-signal is POSIX's alone; the rest is built for Windows too, for the tests under wine.
#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.hpp"

namespace {

struct ProbeNode {
    ProbeNode* next;
    unsigned char payload[4000];
};

struct Block {
    Block* next;
};

// The nodes and blocks taken so far, kept reachable until the program ends.
struct ProbeState {
    ProbeNode* nodes = nullptr;
    long node_count = 0;
    Block* blocks = nullptr;
};

ProbeState probe;

volatile int depth_limit = -1;  // never reached: the stack runs out first

int descend(int depth) {
    if (depth == depth_limit) return 0;
    volatile unsigned char frame[256];
    frame[depth % 256] = static_cast<unsigned char>(depth);
    return descend(depth + 1) + frame[depth % 256];
}

#if !defined(_WIN32)
// The lowest address the stack may grow down to: the top of its mapping less the limit.
std::uintptr_t stack_floor() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return 0;
    char line[512];
    unsigned long low = 0;
    unsigned long high = 0;
    while (std::fgets(line, sizeof line, maps) != nullptr)
        if (std::strstr(line, "[stack]") != nullptr) std::sscanf(line, "%lx-%lx", &low, &high);
    std::fclose(maps);
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    return high - limit.rlim_cur;
}

int descend_then_signal(std::uintptr_t until, int depth) {
    volatile unsigned char frame[256];
    frame[depth % 256] = static_cast<unsigned char>(depth);
    if (reinterpret_cast<std::uintptr_t>(&frame[0]) < until) {
        raise(SIGTERM);
        return descend(0);  // the handler had room: it ended the program, and this is never reached
    }
    return descend_then_signal(until, depth + 1) + frame[depth % 256];
}
#endif

void take_nodes() {
    // Ends by itself if no limit was set, rather than taking the whole machine.
    while (probe.node_count < 1000000) {
        ProbeNode* node = new_node<ProbeNode>();
        std::memset(node->payload, 1, sizeof node->payload);
        node->next = probe.nodes;
        probe.nodes = node;
        ++probe.node_count;
    }
}

// Leaves the heap with nothing to give, down to its smallest pieces, so that nothing at all can be
// allocated once the node is refused.
void starve() {
    for (std::size_t size = 1 << 16; size >= sizeof(Block); size /= 2) {
        long taken = 0;
        while (taken < 1000000) {
            auto* block = static_cast<Block*>(std::malloc(size));
            if (block == nullptr) break;
            block->next = probe.blocks;
            probe.blocks = block;
            ++taken;
        }
    }
    probe.nodes = new_node<ProbeNode>();
}

void write_all_bytes() {
    clear_screen();
    check_io();
    for (int byte = 0; byte < 256; ++byte) {
        write_char(static_cast<unsigned char>(byte), 0);
        if (byte % 16 == 15) end_line();
        check_io();
    }
}

void write_key_codes() {
    clear_screen();
    check_io();
    for (;;) {
        write_int(read_key(), 0);
        end_line();
        check_io();
    }
}

void flood() {
    clear_screen();
    check_io();
    for (long line = 1;; ++line) {
        write_field("строка"_t.view(), 0);
        write_int(line, 7);
        end_line();
        check_io();
    }
}

}  // namespace

int main(int argc, char** argv) {
    start_console();
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "stack") == 0) {
        write_field("глубже"_t.view(), 0);  // still in the buffer when the stack runs out
        check_io();
        descend(0);
    }
#if !defined(_WIN32)
    else if (std::strcmp(mode, "stack-signal") == 0 && argc > 2) {
        write_field("глубже"_t.view(), 0);
        check_io();
        descend_then_signal(stack_floor() + std::strtoul(argv[2], nullptr, 10), 0);
    }
#endif
    else if (std::strcmp(mode, "memory") == 0)
        take_nodes();
    else if (std::strcmp(mode, "starved") == 0)
        starve();
    else if (std::strcmp(mode, "bytes") == 0)
        write_all_bytes();
    else if (std::strcmp(mode, "keys") == 0)
        write_key_codes();
    else if (std::strcmp(mode, "flood") == 0)
        flood();
    else
        end_program(2);
    end_program(0);
}
