// key_tables.hpp: which key each form names, as data: the scan codes of the keys without a character,
// the keyboard's layouts, and which key a control sequence's final byte or number is. The key decoder
// (keys.cpp) and the Windows console's key events (windows/key_events.cpp) both look keys up here, so
// a key is named once whatever sends it, and a new terminal's key is a row of a table, not a branch.
//
// Pure: no input or output. The key codes are those of keys.hpp.
#pragma once

namespace console_internal {

// ---- Scan codes -------------------------------------------------------------------------------------
// What read_key gives after a 0 for a key without a character code.

inline constexpr unsigned char scan_up = 72, scan_down = 80, scan_left = 75, scan_right = 77;
inline constexpr unsigned char scan_home = 71, scan_end = 79, scan_page_up = 73, scan_page_down = 81;
inline constexpr unsigned char scan_insert = 82, scan_delete = 83, scan_shift_tab = 15, scan_ctrl_at = 3;
inline constexpr unsigned char scan_f1 = 59, scan_f11 = 133, scan_f12 = 134;  // F2..F10 follow F1
inline constexpr unsigned char scan_alt_backspace = 14, scan_alt_enter = 28;

inline constexpr unsigned char escape_code = 27;

// ---- Layouts ----------------------------------------------------------------------------------------

// The scan code Alt with the key of this US sign gives (Alt+Q 16, Alt+! 120), or 0 for a byte on no key.
unsigned char alt_scan_code(unsigned char sign);

// The US sign of the key a character is typed with on the US or the Russian layout (ж gives ;), or 0.
unsigned char layout_key(int code);

// The character Shift gives with a key's own character: a letter's capital, a US sign's shifted one.
int shifted_character(int code);

// True for a Latin or Cyrillic letter, capital or small.
bool is_letter(int code);

// A letter of the other case: Latin, or Cyrillic (Ё and ё stand apart from the rest).
int other_case(int code);

// How far `bytes` go into the UTF-8 of a character on a key of the Russian layout: what mlterm's Alt
// may spell out byte by byte.
enum class KeyCharacterMatch { none, begun, whole };
KeyCharacterMatch match_key_character(const unsigned char* bytes, int count);

// ---- Control sequences ------------------------------------------------------------------------------

// The sequences a final byte ends as its key, as bits.
inline constexpr unsigned char csi_plain = 1;     // CSI with no number or 1 first: ESC [ A, ESC [ 1 ; 5 A
inline constexpr unsigned char csi_bare = 2;      // CSI with no parameters at all: rxvt's ESC [ a
inline constexpr unsigned char csi_any = 4;       // CSI whatever its parameters: ESC [ Z
inline constexpr unsigned char csi_numbered = 8;  // CSI whose first number is the key (numbered_key): ESC [ 5 ~
inline constexpr unsigned char ss3_any = 16;      // SS3 whatever its parameters (old xterm's modifiers): ESC O A

struct FinalByteKey {
    unsigned char final_byte;
    unsigned char forms;      // the bits above
    unsigned char scan;       // the key's scan code; 0 for a key with a character:
    unsigned char character;  // the application keypad's key, which types this
};

// The key a final byte names, or null for one that names none.
const FinalByteKey* final_byte_key(unsigned char final_byte);

// The scan code of the key a CSI ... ~ sequence's number names (5 PgUp, 15 F5), or 0.
unsigned char numbered_key(int number);

}  // namespace console_internal
