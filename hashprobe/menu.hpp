// menu.hpp: hashprobe's screens: the three-item menu, the probe result and the table view.
//
// run_hashprobe is the program body. It collects the words of `lines` and then loops: the menu is drawn,
// the action of the last key read runs ("1" the probe screen, "2" the table view, each clearing the
// screen first), and the next key is read. The last key starts as "3", so the first pass shows the bare
// menu; any other key brings the bare menu back; "3" returns from any screen. A key without a
// character code gives 0 (the bare menu) and then its scan code, which acts like any other code.
// The probe screen refills the table from empty, so it reports the same numbers every time; the table
// view shows what the last fill left (before any fill, only its heading).
#pragma once

#include "console/short_text.hpp"
#include "probe_table.hpp"
#include "words.hpp"

namespace hashprobe {

// The program body: returns when "3" is read.
void run_hashprobe(const SampleLines& lines);

// The program body on its own text, sample_lines, as main() runs it.
void run_hashprobe();

// Menu item 1: fills `table` afresh from `words` and reports the collisions and any overflow.
void show_probes(ProbeTable& table, WordList words);

// Menu item 2: every filled slot in slot order, as "slot - word".
void show_table(const ProbeTable& table);

}  // namespace hashprobe
