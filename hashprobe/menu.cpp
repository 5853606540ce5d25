#include "menu.hpp"

#include "console/console.hpp"

namespace hashprobe {

namespace {

// Everything the screens share, for the whole run.
struct HashProgram {
    Words words;                   // collected once, before the menu is first drawn
    ProbeTable table;              // empty at the start, refilled by every probe screen
    unsigned char choice = "3"_c;  // the last key code read
};

// Program-wide, so the word list stays reachable until the program ends.
HashProgram program;

constexpr unsigned char line_feed = 10;
constexpr unsigned char carriage_return = 13;
constexpr int title_indent = 9;

// The title and the last item end with line feed then carriage return, and the screens' headings with
// carriage return then line feed; with the line end after them each leaves one empty line.
void show_menu() {
    constexpr auto title = "СТРОИМ ХЭШ-ТАБЛИЦУ."_t;
    write_text(title, title_indent + title.length);
    write_char(line_feed, 0);
    write_char(carriage_return, 0);
    end_line();
    check_io();
    write_text("1. квадратичные пробы"_t, 0);
    end_line();
    check_io();
    write_text("2. показать хэш-таблицу"_t, 0);
    end_line();
    check_io();
    write_text("3. выход"_t, 0);
    write_char(line_feed, 0);
    write_char(carriage_return, 0);
    end_line();
    check_io();
}

// Clears the screen and writes a heading and an empty line.
template <int Capacity>
void start_screen(const ShortText<Capacity>& heading) {
    clear_screen();
    write_text(heading, 0);
    write_char(carriage_return, 0);
    write_char(line_feed, 0);
    end_line();
    check_io();
}

}  // namespace

void show_probes(ProbeTable& table, WordList words) {
    start_screen("Квадратичные пробы."_t);
    empty_table(table);
    FillResults results;
    fill_table(table, words, results);
    write_text("Количество коллизий :"_t, 0);
    write_char(' ', 0);
    write_int(results.collisions, 0);
    end_line();
    check_io();
    if (results.overflow) {
        write_text("Было переполнение."_t, 0);
        end_line();
        check_io();
    }
}

void show_table(const ProbeTable& table) {
    start_screen("Просмотр хэш-таблицы."_t);
    for (int i = 0; i < table_size; ++i) {
        if (table.slot[i].length == 0) continue;
        write_int(i, 0);
        write_text(" - "_t, 0);
        write_text(table.slot[i], 0);
        end_line();
        check_io();
    }
}

void run_hashprobe(const SampleLines& lines) {
    // Each run starts as the program does: fresh words, an empty table, no action yet.
    collect_words(program.words, lines);
    empty_table(program.table);
    program.choice = "3"_c;
    for (;;) {
        clear_screen();
        show_menu();
        if (program.choice == "1"_c) show_probes(program.table, program.words.list);
        if (program.choice == "2"_c) show_table(program.table);
        program.choice = read_key();
        if (program.choice == "3"_c) return;
    }
}

void run_hashprobe() { run_hashprobe(sample_lines); }

}  // namespace hashprobe
