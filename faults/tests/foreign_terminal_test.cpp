// A program on a terminal that is not its controlling terminal, in tmux: a new session on the same
// terminal (`setsid -w`), or the terminal of another session. Ctrl+C is then the program's own stop and
// reaches no other process.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "fault_processes.hpp"
#include "recorded.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using namespace std::chrono_literals;

// The name of the terminal a session's pane runs on ("/dev/pts/N").
std::string pane_terminal(const TmuxSession& session) {
    Launch launch;
    launch.program = "tmux";
    launch.arguments = {"-S", session.socket, "display-message", "-p", "#{pane_tty}"};
    launch.input = Stream::null;
    std::string name = run_program(launch).output;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// A folder for one case's files, removed with it.
struct CaseFolder {
    std::string path = make_directory();
    CaseFolder() = default;
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;
    ~CaseFolder() { remove_directory(path); }
};

class ForeignTerminalOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, ForeignTerminalOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(ForeignTerminalOfEachProgram, CtrlCOnATerminalThatIsNotTheProgramsOwnIsItsOwnCtrlCStop) {
    const ProgramCase& program = GetParam();
    // A new session on the same terminal: the terminal's signals would go to the launcher.
    const Recorded recorded = start_recorded(Start{program.name, "", false, {}, "setsid -w"});
    if (program.reads_line) {
        send_keys(recorded.session, "ab", true);
        EXPECT_TRUE(wait_for_text(recorded.session, "ab", 10s)) << program.name;
    }
    send_keys(recorded.session, "C-c");
    expect_end(recorded, "exit 255", std::string(program.name) + " under setsid");
    EXPECT_TRUE(wait_for_text(recorded.session, program.reads_line ? "ab^C" : "^C", 10s)) << program.name;
}

TEST_P(ForeignTerminalOfEachProgram, CtrlCOnATerminalOfAnotherSessionReachesOnlyTheProgram) {
    const ProgramCase& program = GetParam();
    // The keyboard and screen: a pane whose own session runs a program that Ctrl+C would end, were the
    // terminal to signal its foreground group.
    TmuxSession other = start_tmux("exec sleep 100000");
    SessionGuard other_guard{other};
    const std::string terminal = pane_terminal(other);
    ASSERT_FALSE(terminal.empty());
    const std::string before = terminal_settings(other);
    const CaseFolder folder;
    const std::string& directory = folder.path;
    TmuxSession launcher = start_tmux("'" + built_program(program.name) + "' <" + terminal + " >" + terminal +
                                      " 2>&1; echo $? > " + directory + "/status.partial; mv " + directory +
                                      "/status.partial " + directory + "/status; exec sleep 100000");
    SessionGuard launcher_guard{launcher};
    ASSERT_TRUE(poll_until(
        10s, [&] { return terminal_settings(other) != before; }, 10ms))
        << program.name << ": the program never set its mode";
    send_keys(other, "C-c");
    const std::string status = directory + "/status";
    // The shell makes the file before it writes the status into it.
    poll_until(
        10s, [&] { return file_exists(status) && read_whole_file(status).ends_with('\n'); }, 10ms);
    EXPECT_EQ(read_whole_file(status), "255\n") << program.name;
    EXPECT_TRUE(wait_for_text(other, "^C", 10s)) << program.name;
    EXPECT_FALSE(wait_for_exit(other, std::chrono::seconds(0)).has_value())
        << program.name << ": the other session's program got a signal";
    EXPECT_EQ(terminal_settings(other), before) << program.name << ": terminal not restored";
}
