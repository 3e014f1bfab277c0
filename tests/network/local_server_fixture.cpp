// A program that stands where the local server or the driver setup is
// expected, to script what the real programs do not: it never answers
// HTTP, and it ends on a stop request in the way TESSARA_FIXTURE_MODE says:
//   "silent"    ends at once (the default),
//   "slow-stop" takes 300 ms, then writes TESSARA_FIXTURE_MARKER and ends,
//   "stubborn"  ignores the request and must be killed.
// When TESSARA_FIXTURE_RECORD names a file, it first writes its working
// folder and arguments there, one a line. It ends by itself after 60 s, so
// a test that dies cannot leave it behind for long.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;

void onStop(int)
{
    g_stopRequested = 1;
}

bool writeFile(const char* path, const std::string& text)
{
    const std::string temporary = std::string(path) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return std::rename(temporary.c_str(), path) == 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const char* mode = std::getenv("TESSARA_FIXTURE_MODE");
    const std::string how = mode ? mode : "silent";

    if (how == "stubborn")
        std::signal(SIGTERM, SIG_IGN);
    else
        std::signal(SIGTERM, onStop);

    if (const char* record = std::getenv("TESSARA_FIXTURE_RECORD")) {
        char cwd[4096] = {};
        std::string text = ::getcwd(cwd, sizeof cwd) ? cwd : "";
        text += '\n';
        for (int i = 1; i < argc; ++i)
            text += std::string(argv[i]) + '\n';
        writeFile(record, text);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!g_stopRequested && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    if (g_stopRequested && how == "slow-stop") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (const char* marker = std::getenv("TESSARA_FIXTURE_MARKER"))
            writeFile(marker, "closed\n");
    }
    return 0;
}
