// fault_recorder DIR [OPTION...] PROGRAM [ARGUMENTS...]: runs PROGRAM in the terminal it was started in
// and notes, in files of DIR, what a test cannot see from outside the terminal:
//   before   the terminal's settings (`stty -g`) just before PROGRAM starts
//   pid      PROGRAM's process id, as soon as it runs
//   after    the settings once PROGRAM has ended
//   status   "exit N" or "signal N", written last
// Like a shell running a command, it ignores Ctrl+C and Ctrl+\ while PROGRAM runs; PROGRAM starts with
// every signal at its default and writes no core file. The options set up what PROGRAM inherits:
//   --ignore N        signal N ignored, as `trap '' N` or nohup leave it (also by the recorder)
//   --block N         signal N blocked
//   --stty SETTINGS   the terminal set so first (`stty SETTINGS`, one word)
//   --file-size N     a file-size limit of N bytes (`ulimit -f`)
//   --descriptors N   at most N open descriptors (`ulimit -n`)
//   --output FILE     standard output to FILE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

struct Inherited {
    std::vector<int> ignored;
    std::vector<int> blocked;
    std::string stty;
    long file_size = -1;
    long descriptors = -1;
    std::string output;
};

void set_limit(int resource, long value) {
    if (value < 0) return;
    const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    setrlimit(resource, &limit);
}

// In the child, just before PROGRAM starts.
void arrange(const Inherited& inherited) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    for (const int signal_number : inherited.ignored) signal(signal_number, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal_number : inherited.blocked) sigaddset(&blocked, signal_number);
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    if (!inherited.output.empty()) {
        const int fd = open(inherited.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
        close(fd);
    }
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    set_limit(RLIMIT_FSIZE, inherited.file_size);
    set_limit(RLIMIT_NOFILE, inherited.descriptors);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string directory = argv[1];
    Inherited inherited;
    int at = 2;
    for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
        const std::string option = argv[at];
        const char* value = argv[at + 1];
        if (option == "--ignore")
            inherited.ignored.push_back(std::atoi(value));
        else if (option == "--block")
            inherited.blocked.push_back(std::atoi(value));
        else if (option == "--stty")
            inherited.stty = value;
        else if (option == "--file-size")
            inherited.file_size = std::atol(value);
        else if (option == "--descriptors")
            inherited.descriptors = std::atol(value);
        else if (option == "--output")
            inherited.output = value;
        else
            return 2;
    }
    if (at >= argc) return 2;
    if (!inherited.stty.empty() && std::system(("stty " + inherited.stty).c_str()) != 0) return 2;
    note(directory, "before", terminal_settings());
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    // The recorder is the launcher that ignores them: a stop ignored by the program alone would stop
    // the recorder, and the test would see the launcher's stop instead of the program's.
    for (const int signal_number : inherited.ignored)
        if (signal_number != SIGINT && signal_number != SIGQUIT) signal(signal_number, SIG_IGN);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        arrange(inherited);
        execvp(argv[at], argv + at);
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
