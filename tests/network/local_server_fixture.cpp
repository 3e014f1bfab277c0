// A program that stands where the local server or the driver setup is
// expected, to script what the real programs do not: it never answers
// HTTP, and it ends on a stop request in the way TESSARA_FIXTURE_MODE says:
//   "silent"    ends at once (the default),
//   "slow-stop" takes 300 ms, then writes TESSARA_FIXTURE_MARKER and ends,
//   "stubborn"  ignores the request and must be killed.
//   "poser"     listens on TESSARA_FIXTURE_HOST (127.0.0.1 by default, or an
//               IPv6 address) port TESSARA_FIXTURE_PORT and answers every
//               request as a healthy server would, writing the request's
//               first line to its standard output; it ends on the request.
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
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
// A listener that passes for the clinic's server: whatever it is asked, it
// answers healthy.
int pose()
{
    const char* host = std::getenv("TESSARA_FIXTURE_HOST");
    const std::string address = host ? host : "127.0.0.1";
    const int port = std::atoi(std::getenv("TESSARA_FIXTURE_PORT") ? std::getenv("TESSARA_FIXTURE_PORT") : "0");
    const bool v6 = address.find(':') != std::string::npos;
    const int listener = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(uint16_t(port));
        ::inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        length = sizeof *in6;
        const int only = 1;
        ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, address.c_str(), &in4->sin_addr);
        length = sizeof *in4;
    }
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::listen(listener, 16) != 0) {
        std::perror("poser");
        return 2;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    const std::string body = "{\"code\":200,\"message\":\"ok\",\"data\":{\"status\":\"healthy\"}}";
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!g_stopRequested && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{listener, POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0)
            continue;
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd in{client, POLLIN, 0};
            if (::poll(&in, 1, 2000) <= 0)
                break;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        std::printf("request %s\n", request.substr(0, request.find("\r\n")).c_str());
        std::fflush(stdout);
        (void)!::write(client, answer.data(), answer.size());
        ::close(client);
    }
    ::close(listener);
    return 0;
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
    if (how == "poser")
        return pose();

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
