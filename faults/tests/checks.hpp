// checks.hpp: the checks every fault case ends with.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fault_run.hpp"

// The program stopped with the failure stop for `number`: that exit status, one report on standard
// error naming a line of the sources that holds a console operation, and the terminal put back.
inline void expect_failure_stop(const Outcome& outcome, int number, const std::string& label) {
    EXPECT_TRUE(outcome.finished) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.signal, 0) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.exit_status, number) << label << ": " << describe(outcome);
    int reported = -1;
    std::string file;
    int line = 0;
    ASSERT_TRUE(parse_report(outcome.error, reported, file, line)) << label << ": stderr \"" << outcome.error << "\"";
    EXPECT_EQ(reported, number) << label;
    const std::string text = source_line(file, line);
    const bool names_an_operation = text.find("check_io") != std::string::npos ||
                                    text.find("wait_enter") != std::string::npos ||
                                    text.find("read_key") != std::string::npos ||
                                    text.find("end_program") != std::string::npos ||
                                    text.find("new_node") != std::string::npos;
    EXPECT_TRUE(names_an_operation) << label << ": " << file << ":" << line << " is \"" << text << "\"";
    if (outcome.has_terminal) {
        EXPECT_TRUE(same_settings(outcome.before, outcome.after)) << label << ": terminal not restored";
    }
}

// The program ended normally and left the terminal as it found it.
inline void expect_normal_end(const Outcome& outcome, const std::string& label) {
    EXPECT_TRUE(outcome.finished) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.signal, 0) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.exit_status, 0) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.error, "") << label;
    if (outcome.has_terminal) {
        EXPECT_TRUE(same_settings(outcome.before, outcome.after)) << label << ": terminal not restored";
    }
}
