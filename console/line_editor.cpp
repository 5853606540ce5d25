/*
 * Applies each key code to the stored line and returns the matching screen change, with the editor
 * carrying the state between calls.
 */
#include "console/line_editor.hpp"

namespace {

LineChange erase(LineEditor& editor, int count) {
    if (count == 0) return {};
    editor.length -= count;
    return {LineChangeKind::erased, 0, count};
}

}  // namespace

LineChange edit_line(LineEditor& editor, unsigned char code) {
    if (editor.done) return {};
    // Tested before the switch, or the second code of Left (0, 75) would be typed as K.
    if (editor.scan_code_next) {  // cursor and function keys add nothing
        editor.scan_code_next = false;
        return {};
    }
    switch (code) {
    case 0: editor.scan_code_next = true; return {};
    case 13:
    case 10: editor.done = true; return {LineChangeKind::finished, 0, 0};
    case 8: return erase(editor, editor.length > 0 ? 1 : 0);
    case 27: return erase(editor, editor.length);
    default:
        // Bytes 128 to 255 pass, so Cyrillic letters in code page 866 are kept.
        if (code < 32 || code == 127 || editor.length == line_max) return {};
        editor.text[editor.length++] = code;
        return {LineChangeKind::shown, code, 0};
    }
}
