// A program as process 1 of a PID namespace, as in a container (`unshare --pid --fork`), in tmux: the
// kernel ignores there a signal whose default would end the program, so the program's own handler
// ends it, with the terminal's settings given back. The namespace is made without privilege, in a user
// namespace of its own (`--map-root-user`), which a system may forbid.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "fault_processes.hpp"
#include "process_watch.hpp"
#include "recorded.hpp"
#include "testsupport/missing_tool.hpp"

namespace {

constexpr const char* wrapper = "unshare --map-root-user --pid --fork";

// Why the namespace cannot be made here, or "" when it can: unshare is missing, or the system refuses
// a user namespace to this user (kernel.unprivileged_userns_clone, AppArmor's restriction, a container
// without the capability).
std::string why_no_namespace() {
    if (on_path("unshare").empty()) return "unshare (util-linux) is not on PATH";
    Launch launch;
    launch.program = "unshare";
    launch.arguments = {"--map-root-user", "--pid", "--fork", "true"};
    const Outcome outcome = run_program(launch);
    if (outcome.finished && outcome.exit_status == 0) return "";
    const std::string said = outcome.error.substr(0, outcome.error.find('\n'));
    return std::string("unprivileged user namespaces: `") + wrapper +
           " true` fails here: " + (said.empty() ? describe(outcome) : said);
}

}  // namespace

TEST(PidNamespace, AsProcessOneSignalsStillEndTheProgram) {
    if (const std::string why = why_no_namespace(); !why.empty()) return missing_tool(why);
    // The kernel ignores a default-action signal that process 1 sends itself: the program then ends
    // with the status a shell shows for that signal.
    for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
        const Recorded recorded = start_recorded(Start{"heapsort", "", false, {}, wrapper});
        const pid_t program = child_of(recorded.pid);
        ASSERT_GT(program, 0);
        kill(program, signal_number);
        const std::string label = "process 1, signal " + std::to_string(signal_number);
        expect_end(recorded, "exit " + std::to_string(128 + signal_number), label);
    }
}
