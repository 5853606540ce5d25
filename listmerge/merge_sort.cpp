#include "merge_sort.hpp"

#include <algorithm>

#include "console/console.hpp"

namespace listmerge {

namespace {

void show_lists(const ListPair& lists) {
    print_list(lists.first);
    end_line();
    check_io();
    print_list(lists.second);
    end_line();
    check_io();
    end_line();
    check_io();
}

// Links `run` onto the end of `list`; the list takes over the run's nodes.
void append_run(TextList& list, TextList run) {
    TextNode** end = &list;
    while (*end != nullptr) end = &(*end)->next;
    *end = run;
}

// The merge of the runs at position `pos` of both lists; empty when both runs are.
TextList merge_run_pair(const ListPair& lists, int pos, int len) {
    TextList a = copy_range(lists.first, pos, len);
    TextList b = copy_range(lists.second, pos, len);
    TextList merged = merge_lists(a, b);
    free_list(a);
    free_list(b);
    return merged;
}

// One pass with run length `len`: consumes `old` and returns the lists of merged runs.
ListPair merge_pass(ListPair old, int len) {
    ListPair merged;
    // The pass must reach the last run of the longer list. Bounded by half the element count instead,
    // it leaves the runs beyond that unmerged, and so lost, whenever the first list is longer (with 5
    // elements the first list holds 3 and the fifth element would vanish). For 14 elements both
    // bounds give the same run pairs.
    const int bound = std::max(count_list(old.first), count_list(old.second));
    int pos = 1;
    while (pos <= bound) {
        TextList to_first = merge_run_pair(old, pos, len);
        pos += len;
        TextList to_second = merge_run_pair(old, pos, len);
        append_run(merged.first, to_first);
        append_run(merged.second, to_second);
        pos += len;
    }
    free_list(old.first);
    free_list(old.second);
    return merged;
}

// The last working lists stay allocated until the program ends; a pair kept by an earlier sort in
// the same process is of no use any more.
void keep_until_end(const ListPair& lists) {
    free_list(list_merge_state.kept.first);
    free_list(list_merge_state.kept.second);
    list_merge_state.kept = lists;
}

}  // namespace

TextList merge_sort(TextList source) {
    const int n = count_list(source);
    ListPair lists = split_runs(source, 1);
    show_lists(lists);
    for (int len = 1; 2 * len <= n; len *= 2) {
        lists = merge_pass(lists, len);
        show_lists(lists);
    }
    TextList result = merge_lists(lists.first, lists.second);
    keep_until_end(lists);
    return result;
}

void run_listmerge(const SampleTexts& sample) {
    list_merge_state.sample = sample;
    clear_screen();
    check_io();

    TextList source = build_list(sample_count);
    print_list(source);
    end_line();
    check_io();
    end_line();
    check_io();

    TextList result = merge_sort(source);
    // No line end: the line typed for Enter echoes right after the last element.
    print_list(result);
    wait_enter();
    free_list(result);
}

void run_listmerge() { run_listmerge(builtin_sample); }

}  // namespace listmerge
