// hashprobe: the words of a built-in text in a hash table with quadratic probing, behind a menu.
#include "console/console.hpp"
#include "menu.hpp"

int main() {
    start_console();
    hashprobe::run_menu(hashprobe::sample_lines);
    end_program(0);
}
