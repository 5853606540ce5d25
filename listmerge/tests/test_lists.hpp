// test_lists.hpp: text lists written as readable UTF-8 words, built and read without the list module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/cp866.hpp"
#include "testsupport/utf8.hpp"
#include "text_list.hpp"

namespace listmerge {

// One word of UTF-8 as a text of code page 866 bytes.
inline Text text_of(std::string_view utf8) {
    Text text;
    for (std::size_t at = 0; at < utf8.size();) {
        int length = 0;
        const auto code = cp866::decode_utf8(utf8, at, length);
        append(text, static_cast<unsigned char>(cp866::byte_of(code)));
        at += static_cast<std::size_t>(length);
    }
    return text;
}

// Texts separated by single blanks: "К О Т".
inline std::vector<Text> texts_of(std::string_view words) {
    std::vector<Text> texts;
    while (!words.empty()) {
        const auto blank = words.find(' ');
        texts.push_back(text_of(words.substr(0, blank)));
        words = blank == std::string_view::npos ? std::string_view{} : words.substr(blank + 1);
    }
    return texts;
}

inline TextList list_of(const std::vector<Text>& texts) {
    TextList list = nullptr;
    TextNode** end = &list;
    for (const Text& text : texts) {
        TextNode* node = new_node<TextNode>();
        node->text = text;
        *end = node;
        end = &node->next;
    }
    return list;
}

inline TextList list_of(std::string_view words) { return list_of(texts_of(words)); }

inline std::vector<Text> texts_in(TextList list) {
    std::vector<Text> texts;
    for (const TextNode* node = list; node != nullptr; node = node->next) texts.push_back(node->text);
    return texts;
}

// The list as "К О Т", for readable comparisons.
inline std::string words_in(TextList list) {
    std::string out;
    for (const Text& text : texts_in(list)) {
        if (!out.empty()) out += ' ';
        out += utf8_of(text);
    }
    return out;
}

// The nodes of a list, to see that an operation left it as it was.
inline std::vector<const TextNode*> nodes_in(TextList list) {
    std::vector<const TextNode*> nodes;
    for (const TextNode* node = list; node != nullptr; node = node->next) nodes.push_back(node);
    return nodes;
}

inline void release_list(TextList list) {
    while (list != nullptr) {
        TextNode* next = list->next;
        release_node(list);
        list = next;
    }
}

}  // namespace listmerge
