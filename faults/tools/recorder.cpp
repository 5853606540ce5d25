// fault_recorder DIR PROGRAM [ARGUMENTS...]: runs PROGRAM in the terminal it was started in and notes,
// in files of DIR, what a test cannot see from outside the terminal:
//   before   the terminal's settings (`stty -g`) just before PROGRAM starts
//   pid      PROGRAM's process id, as soon as it runs
//   after    the settings once PROGRAM has ended
//   status   "exit N" or "signal N", written last
// Like a shell running a command, it ignores Ctrl+C and Ctrl+\ while PROGRAM runs; PROGRAM starts with
// every signal at its default and writes no core file.
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Writes `text` to DIR/NAME in one step (a reader never sees half of it).
void note(const std::string& directory, const char* name, const std::string& text) {
    const std::string path = directory + "/" + name;
    const std::string partial = path + ".partial";
    FILE* file = fopen(partial.c_str(), "w");
    if (file == nullptr) return;
    fputs(text.c_str(), file);
    fclose(file);
    rename(partial.c_str(), path.c_str());
}

std::string terminal_settings() {
    std::string settings;
    FILE* stty = popen("stty -g", "r");
    if (stty == nullptr) return settings;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, stty) != nullptr) settings += buffer;
    pclose(stty);
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string directory = argv[1];
    note(directory, "before", terminal_settings());
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    note(directory, "pid", std::to_string(child));
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    note(directory, "after", terminal_settings());
    if (WIFSIGNALED(status))
        note(directory, "status", "signal " + std::to_string(WTERMSIG(status)));
    else
        note(directory, "status", "exit " + std::to_string(WEXITSTATUS(status)));
    return 0;
}
