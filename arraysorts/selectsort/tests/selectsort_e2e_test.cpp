// selectsort in a real terminal: the whole screen while it waits for Enter, then its exit status.
#include <gtest/gtest.h>

#include "testsupport/tmux_session.hpp"

TEST(SelectsortInTerminal, ShowsTheTraceAndEndsAfterEnter) {
    // The unsorted row, the heading, seven steps of two lines and three closing lines make 19.
    const std::vector<std::string> expected = {
        "   п   и   р   о   ж   н   ы   е",
        "                         Пошаговая сортировка",
        "Номера эл. сортировки  \"1\" и \"8\"; Элемент \" п \" меняем местами с эл.\" е \"",
        "   е   и   р   о   ж   н   ы   п",
        "Номера эл. сортировки  \"2\" и \"5\"; Элемент \" и \" меняем местами с эл.\" ж \"",
        "   е   ж   р   о   и   н   ы   п",
        "Номера эл. сортировки  \"3\" и \"5\"; Элемент \" р \" меняем местами с эл.\" и \"",
        "   е   ж   и   о   р   н   ы   п",
        "Номера эл. сортировки  \"4\" и \"6\"; Элемент \" о \" меняем местами с эл.\" н \"",
        "   е   ж   и   н   р   о   ы   п",
        "Номера эл. сортировки  \"5\" и \"6\"; Элемент \" р \" меняем местами с эл.\" о \"",
        "   е   ж   и   н   о   р   ы   п",
        "Номера эл. сортировки  \"6\" и \"8\"; Элемент \" р \" меняем местами с эл.\" п \"",
        "   е   ж   и   н   о   п   ы   р",
        "Номера эл. сортировки  \"7\" и \"8\"; Элемент \" ы \" меняем местами с эл.\" р \"",
        "   е   ж   и   н   о   п   р   ы",
        "",
        "       Отсортированный массив",
        "   е   ж   и   н   о   п   р   ы",
    };
    TmuxSession session = start_tmux(program_path("selectsort"));
    // ASSERT_TRUE below returns from the test when it fails; a local guard is destroyed on that
    // path too.
    SessionGuard guard{session};
    EXPECT_EQ(wait_for_screen(session, expected), padded(expected));
    EXPECT_EQ(cursor_position(session), std::make_pair(1, 20));
    send_keys(session, "ok", true);
    // Typed keys reach the screen with a delay, so the text is awaited before the cursor is read.
    ASSERT_TRUE(wait_for_text(session, "ok"));
    // Two letters move the cursor from column 1 to 3, and the program still waits for Enter.
    EXPECT_EQ(cursor_position(session), std::make_pair(3, 20));
    send_keys(session, "Enter");
    // A missing status compares unequal to 0, so a program that does not end fails here.
    EXPECT_EQ(wait_for_exit(session), 0);
}
