#include "testsupport/missing_tool.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

// The program's last event: with something missing and every test passed (or skipped), status 77
// instead of 0. A failure stays a failure.
class EndWithStatus77 : public testing::EmptyTestEventListener {
public:
    void OnTestProgramEnd(const testing::UnitTest& unit_test) override {
        if (missing.empty() || !unit_test.Passed()) return;
        std::cout << "MISSING, so the run ends with status 77:";
        for (const std::string& what : missing) std::cout << "\n  " << what;
        std::cout << std::endl;
        std::exit(77);
    }

    std::vector<std::string> missing;
};

}  // namespace

void missing_tool(std::string_view what) {
    // Appended at the first call, between two of GoogleTest's events, and owned by it from then on.
    static EndWithStatus77* const listener = [] {
        auto* const made = new EndWithStatus77;
        testing::UnitTest::GetInstance()->listeners().Append(made);
        return made;
    }();
    std::cout << "MISSING: " << what << std::endl;
    if (std::find(listener->missing.begin(), listener->missing.end(), what) == listener->missing.end())
        listener->missing.emplace_back(what);
}

std::string on_path(std::string_view name) {
    const char* const path = std::getenv("PATH");
    if (path == nullptr) return "";
    const std::string_view folders = path;
    for (std::size_t at = 0; at <= folders.size();) {
        std::size_t end = folders.find(':', at);
        if (end == std::string_view::npos) end = folders.size();
        // An empty entry is the working folder, as the shell takes it.
        const std::string folder = end == at ? "." : std::string(folders.substr(at, end - at));
        std::string candidate = folder + "/" + std::string(name);
        struct stat status {};
        if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return "";
}
