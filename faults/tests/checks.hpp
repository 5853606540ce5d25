// checks.hpp: the checks every fault case ends with.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fault_processes.hpp"
#include "testsupport/utf8.hpp"

// The program stopped with the failure stop for `number`: that exit status, one report on standard
// error naming a line of the sources that holds a console operation, and the terminal put back.
inline void expect_failure_stop(const Outcome& outcome, int number, const std::string& label) {
    EXPECT_TRUE(outcome.finished) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.signal, 0) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.exit_status, number) << label << ": " << describe(outcome);
    EXPECT_EQ(failure_report_fault(outcome.error, number), "") << label;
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

// What is wrong with bytes a program sent to a terminal, or "" if nothing: they must be valid UTF-8
// with no C1 control, no control byte but carriage return, line feed, backspace and bell, and no escape
// sequence but the three the console uses (cursor home, clear screen, cursor to line;column).
inline std::string terminal_output_fault(const std::string& bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char byte = at(i);
        const std::string where = " at byte " + std::to_string(i);
        if (byte == 0x1b) {
            std::size_t end = i + 1;
            if (end >= bytes.size() || bytes[end] != '[') return "a raw ESC" + where;
            ++end;
            const std::size_t parameters = end;
            while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
            if (end >= bytes.size()) return "a cut-off escape sequence" + where;
            const std::string sequence = bytes.substr(parameters, end - parameters) + bytes[end];
            const bool position = bytes[end] == 'H' && (sequence == "H" || (sequence.find(';') != std::string::npos &&
                                                                            sequence.front() != ';' &&
                                                                            sequence[sequence.size() - 2] != ';'));
            if (!position && sequence != "2J") return "the escape sequence ESC [" + sequence + where;
            i = end + 1;
        } else if (byte < 0x20 || byte == 0x7f) {
            if (byte != '\r' && byte != '\n' && byte != '\b' && byte != '\a')
                return "control byte " + std::to_string(byte) + where;
            ++i;
        } else if (byte < 0x80) {
            ++i;
        } else {
            const Utf8Character character = next_utf8(bytes, i);
            if (character.code < 0) return "broken UTF-8" + where;
            if (character.code >= 0x80 && character.code <= 0x9F) return "a C1 control" + where;
            i += character.length;
        }
    }
    return "";
}
