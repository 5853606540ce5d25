#include "text_list.hpp"

#include "console/console.hpp"

namespace listmerge {

ListMergeState list_merge_state;

namespace {

// The end of a list being built, so that appending does not walk the list again.
struct ListEnd {
    TextNode** link;  // the link the next node goes into
};

void append_copy(ListEnd& end, const Text& text) {
    TextNode* node = new_node<TextNode>();
    node->text = text;
    *end.link = node;
    end.link = &node->next;
}

// Appends copies of `from` and every element after it.
void append_rest(ListEnd& end, const TextNode* from) {
    for (; from != nullptr; from = from->next) append_copy(end, from->text);
}

}  // namespace

TextList build_list(int n) {
    if (n > sample_count) n = sample_count;
    TextList list = nullptr;
    ListEnd end{&list};
    for (int position = 1; position <= n; ++position) append_copy(end, list_merge_state.sample.text[position]);
    return list;
}

void print_list(TextList list) {
    for (const TextNode* node = list; node != nullptr; node = node->next) {
        write_text(node->text, 4);
        check_io();
    }
}

int count_list(TextList list) {
    int count = 0;
    for (const TextNode* node = list; node != nullptr; node = node->next) ++count;
    return count;
}

void free_list(TextList list) {
    while (list != nullptr) {
        TextNode* next = list->next;
        release_node(list);
        list = next;
    }
}

ListPair split_runs(TextList source, int run_length) {
    if (run_length < 1) run_length = 1;
    ListPair lists;
    ListEnd first_end{&lists.first};
    ListEnd second_end{&lists.second};
    ListEnd* target = &second_end;
    int p = 0;
    for (const TextNode* node = source; node != nullptr; node = node->next) {
        if (p % run_length == 0) target = (target == &first_end) ? &second_end : &first_end;
        append_copy(*target, node->text);
        ++p;
    }
    free_list(source);
    return lists;
}

TextList copy_range(TextList list, int from, int count) {
    TextList copy = nullptr;
    ListEnd end{&copy};
    int position = 1;
    int copied = 0;
    for (const TextNode* node = list; node != nullptr && copied < count; node = node->next, ++position) {
        if (position >= from) {
            append_copy(end, node->text);
            ++copied;
        }
    }
    return copy;
}

TextList merge_lists(TextList a, TextList b) {
    TextList merged = nullptr;
    ListEnd end{&merged};
    while (a != nullptr && b != nullptr) {
        // Only a strictly greater element of `a` lets `b` go first: ties keep the order of a before b.
        if (a->text > b->text) {
            append_copy(end, b->text);
            b = b->next;
        } else {
            append_copy(end, a->text);
            a = a->next;
        }
    }
    append_rest(end, a);
    append_rest(end, b);
    return merged;
}

}  // namespace listmerge
