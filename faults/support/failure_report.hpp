// failure_report.hpp: reading a failure stop's report, for every test that checks one: its number, the
// place it names, and whether that place really holds a console operation (not just any line).
#pragma once

#include <string>

// Splits "Runtime error NNN at FILE:LINE.\n" into its number and location; false if it is not one.
bool parse_report(const std::string& report, int& number, std::string& file, int& line);

// The text of line `line` of a source file named relative to the source tree, or "" if there is none.
std::string source_line(const std::string& file, int line);

// True when `text` calls one of the console operations a failure stop is reported at.
bool names_a_console_operation(const std::string& text);

// What is wrong with `report` as all that a failure stop for `number` wrote on standard error, or ""
// if nothing: one line "Runtime error NNN at FILE:LINE.", NNN the number, and FILE:LINE a line of the
// sources that holds a console operation. The checks of every failure stop, in-process or not.
std::string failure_report_fault(const std::string& report, int number);
