// text_list.hpp: singly linked lists of texts and the operations the two-list merge sort is made of.
//
// A TextList is a link to its first TextNode (nullptr for the empty list) and owns its nodes. Nodes
// come one at a time from new_node() (out of memory stops the program with error 203) and go back
// with release_node(). Every operation that produces a list builds fresh nodes holding copies; only
// free_list() and split_runs() consume the list they are given. Positions count from 1.
// Order is ShortText's: bytes compared as unsigned values, a proper prefix first.
#pragma once

#include "console/short_text.hpp"

namespace listmerge {

inline constexpr int sample_count = 14;

using Text = ShortText<255>;

// The values a program run builds its list from.
struct SampleTexts {
    Text text[sample_count + 1];  // text[1..14]; text[0] is unused
};

// The built-in sample: one capital letter each, some of them repeated.
inline constexpr SampleTexts builtin_sample = {{
    Text{},
    "С"_t,
    "О"_t,
    "Р"_t,
    "Т"_t,
    "И"_t,
    "Р"_t,
    "У"_t,
    "Е"_t,
    "М"_t,
    "С"_t,
    "П"_t,
    "И"_t,
    "С"_t,
    "О"_t,
}};

struct TextNode {
    Text text;                 // the element
    TextNode* next = nullptr;  // the following element, or nullptr at the end
};

using TextList = TextNode*;

// The two lists split_runs() deals onto.
struct ListPair {
    TextList first = nullptr;
    TextList second = nullptr;
};

// Everything the program keeps for the whole run.
struct ListMergeState {
    SampleTexts sample = builtin_sample;  // what build_list() copies from: the sample of the current run
    ListPair kept;  // the last working lists of the latest sort, kept (reachable) until the program ends
};

extern ListMergeState list_merge_state;

// ---- Building, writing, counting, releasing ---------------------------------------------------------

// A list of sample texts 1 to n, in that order (n is taken as at most sample_count; below 1 gives the
// empty list).
TextList build_list(int n);

// Writes every element right-aligned in four columns, each write its own output statement; no line end.
void print_list(TextList list);

// The number of nodes; 0 for the empty list.
int count_list(TextList list);

// Releases every node.
void free_list(TextList list);

// ---- The sort's operations --------------------------------------------------------------------------

// Deals copies of the elements onto two lists run by run: run 1 to the first list, run 2 to the second,
// run 3 to the first and so on (run length 1: elements 1, 3, 5 ... and 2, 4, 6 ...), then releases every
// node of `source`. Meant for a source longer than one run; a shorter one still loses nothing: all its
// elements go to the first list and the second comes out empty (both empty for an empty source). A run
// length below 1 is taken as 1.
ListPair split_runs(TextList source, int run_length);

// A copy of the elements at positions from .. from+count-1, or up to the end of a shorter list; the
// empty list when the list has fewer than `from` elements or count is below 1.
//   copy_range([К О Т], 2, 5) => [О Т]      copy_range([К О Т], 4, 1) => []
TextList copy_range(TextList list, int from, int count);

// A new ascending list of copies of every element of two ascending lists, which are left as they are.
// Stable: of two equal elements the one from `a` comes first.
TextList merge_lists(TextList a, TextList b);

}  // namespace listmerge
