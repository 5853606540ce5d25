// edition_cases.hpp: the cases an edition built for another machine is tried with beside the native
// programs, whose output and reports it must equal (the Windows edition under wine, e2e/
// windows_edition_e2e_test.cpp; the ARM editions under qemu-user, e2e/qemu_edition_e2e_test.cpp).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/process.hpp"
#include "testsupport/programs.hpp"

// The value of the environment variable `name`, which the edition's tests are given by CTest (the
// folders of the native programs and of the edition's probe, the emulator); throws naming it when it is
// not set, so that a test run outside CTest fails saying so.
inline std::string edition_setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == 0)
        throw std::runtime_error(std::string(name) + " is not set: run this test by CTest in the edition's build");
    return value;
}

// A standard input under which a program writes its plain output: none at all, or keys from a pipe
// that take it through its screens.
struct PlainInput {
    const char* name;
    Stream stream;
    std::string keys;
};

inline std::vector<PlainInput> plain_inputs(const ProgramCase& program) {
    return {
        {"no keyboard", Stream::null, ""},
        {"keys from a pipe", Stream::pipe, program.reads_line ? std::string("ok\r") : std::string("12")},
    };
}

// A standard output that cannot be written, and the status (the C library's error number) of the stop.
struct FailedWrite {
    const char* name;
    Stream output;
    int status;
};

inline const FailedWrite failed_writes[] = {
    {"a full device", Stream::full, 28},
    {"a closed output", Stream::closed, 9},
    {"a pipe whose reader has gone", Stream::broken_pipe, 32},
};

// A status as a failure report writes it, in three digits.
inline std::string three_digits(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}
