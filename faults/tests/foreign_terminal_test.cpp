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
    // The launcher's shell notes the status as the recorder would: whole, by a rename.
    Recorded launcher;
    const std::string& directory = launcher.directory;
    std::string command = "'";  // appended: g++ 12 warns falsely (-Wrestrict) of a literal + a string
    command += built_program(program.name) + "' <" + terminal + " >" + terminal + " 2>&1; echo $? > " + directory +
               "/status.partial; mv " + directory + "/status.partial " + directory + "/status; exec sleep 100000";
    launcher.session = start_tmux(command);
    ASSERT_TRUE(poll_until(
        10s, [&] { return terminal_settings(other) != before; }, 10ms))
        << program.name << ": the program never set its mode";
    send_keys(other, "C-c");
    EXPECT_EQ(wait_for_note(launcher, "status").value_or("none"), "255\n") << program.name;
    EXPECT_TRUE(wait_for_text(other, "^C", 10s)) << program.name;
    EXPECT_FALSE(wait_for_exit(other, std::chrono::seconds(0)).has_value())
        << program.name << ": the other session's program got a signal";
    EXPECT_EQ(terminal_settings(other), before) << program.name << ": terminal not restored";
}
