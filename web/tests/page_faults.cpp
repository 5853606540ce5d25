// page_faults.cpp: a test-only module for the page, for the failures no program of the suite can be
// made to show. Its programs, by name:
//   stack   writes a line, then recurses without end: the stack runs out (error 202)
//   memory  takes nodes until the module's fixed memory has none to give (error 203)
//   trap    writes a line, then traps: a fault of the module that the console never sees
#include <emscripten/emscripten.h>

#include <string_view>

#include "console/console.hpp"
#include "console/web/program_name.hpp"

namespace {

volatile int depth_limit = -1;  // never reached: the stack runs out first

int descend(int depth) {
    if (depth == depth_limit) return 0;
    volatile unsigned char frame[256];
    frame[depth % 256] = static_cast<unsigned char>(depth);
    return descend(depth + 1) + frame[(depth * 7) % 256];
}

struct ProbeNode {
    ProbeNode* next;
    unsigned char payload[4000];
};

// Kept reachable, so that no node is given back before the end.
ProbeNode* taken = nullptr;

void take_nodes() {
    for (;;) {
        ProbeNode* node = new_node<ProbeNode>();
        node->next = taken;
        taken = node;
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int run_program(const char* name) {
    const std::string_view mode(name);
    set_web_program_name("page_faults");
    start_console();
    if (mode == "stack") {
        write_field("глубже"_t.view(), 0);  // still in the buffer when the stack runs out
        check_io();
        descend(0);
    } else if (mode == "memory") {
        take_nodes();
    } else if (mode == "trap") {
        write_field("ловушка"_t.view(), 0);
        end_line();
        check_io();
        read_key();  // sends the line first
        __builtin_trap();
    }
    end_program(2);
}
