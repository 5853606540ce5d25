// The line editor against a plain model of the line, fed key codes as read_key gives them (each input
// byte one code). After every code the kept text and whether Enter ended it must match the model, a
// change may show only a printable byte, take back only what is shown, and end the line once, and the
// changes so far, shown on a line, must show exactly the kept text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/line_editor.hpp"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// The plain model: a string of at most 126 printable bytes.
struct ModelLine {
    std::string text;
    bool scan_code_next = false;
    bool done = false;
};

void model_key(ModelLine& line, unsigned char code) {
    if (line.done) return;
    if (line.scan_code_next) {
        line.scan_code_next = false;
        return;
    }
    if (code == 0)
        line.scan_code_next = true;
    else if (code == 13 || code == 10)
        line.done = true;
    else if (code == 8) {
        if (!line.text.empty()) line.text.pop_back();
    } else if (code == 27)
        line.text.clear();
    else if (code >= 32 && code != 127 && line.text.size() < 126)
        line.text += static_cast<char>(code);
}

// A line of cells the echo is shown on; the console never lets the cursor left of the line's start.
struct ShownLine {
    std::vector<unsigned char> cells;
    std::size_t cursor = 0;
    bool ended = false;
};

void show(ShownLine& line, const LineChange& change) {
    if (change.kind == LineChangeKind::nothing) return;
    check(!line.ended);
    switch (change.kind) {
    case LineChangeKind::nothing: break;
    case LineChangeKind::erased:
        check(change.erased > 0);
        for (int i = 0; i < change.erased; ++i) {
            check(line.cursor > 0);
            line.cells[--line.cursor] = ' ';
        }
        break;
    case LineChangeKind::finished: line.ended = true; break;
    case LineChangeKind::shown:
        check(change.character >= 32 && change.character != 127);
        if (line.cursor == line.cells.size())
            line.cells.push_back(change.character);
        else
            line.cells[line.cursor] = change.character;
        ++line.cursor;
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LineEditor editor;
    ModelLine model;
    ShownLine shown;
    for (std::size_t i = 0; i < size; ++i) {
        const bool was_done = editor.done;
        const LineChange change = edit_line(editor, data[i]);
        model_key(model, data[i]);
        check(editor.done == model.done);
        check(editor.length >= 0 && editor.length <= line_max);
        check(std::string(reinterpret_cast<const char*>(editor.text), static_cast<std::size_t>(editor.length)) ==
              model.text);
        if (was_done) check(change.kind == LineChangeKind::nothing);
        show(shown, change);
        // The cursor stands after the text and everything beyond it is blank.
        check(shown.cursor == model.text.size());
        for (std::size_t c = 0; c < shown.cells.size(); ++c)
            check(c < model.text.size() ? shown.cells[c] == static_cast<unsigned char>(model.text[c])
                                        : shown.cells[c] == ' ');
    }
    return 0;
}
