#include "probe_table.hpp"

namespace hashprobe {

void empty_table(ProbeTable& table) {
    for (WordText& slot : table.slot) slot.length = 0;
}

void insert_word(ProbeTable& table, const WordNode& node, FillResults& results) {
    int slot = node.number % table_size;
    int step = 1;
    for (;;) {
        WordText& probed = table.slot[slot];
        if (probed == node.text) return;
        if (probed.length == 0) {
            probed = node.text;
            return;
        }
        ++results.collisions;
        // Steps 1 to 23 have been taken: the 13 probes have seen every slot the word can reach.
        if (step >= table_size) {
            results.overflow = true;
            return;
        }
        // slot and step are both below 24 here, so one subtraction wraps.
        slot += step;
        if (slot >= table_size) slot -= table_size;
        step += 2;
    }
}

void fill_table(ProbeTable& table, WordList words, FillResults& results) {
    results = FillResults{};
    for (const WordNode* node = words; node != nullptr && !results.overflow; node = node->next)
        insert_word(table, *node, results);
}

}  // namespace hashprobe
