// A stand-in for the speech library with the same ten entry points. It
// records what it is given into "stub-log.txt" in the model folder and
// answers from "script.txt" there, one step a line, taken in order:
//   final <bytes> <json>   after <bytes> fed since the last final result,
//                          report a final result with that JSON
//   error <bytes>          then fail the accept call
//   stall <bytes> <ms>     then block the accept call for <ms> once
// "stub-state.txt" holds the running totals: fed bytes and resets.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Model
{
    std::string folder;
};

struct Recognizer
{
    Model* model = nullptr;
    long long fedTotal = 0;
    long long fedSinceFinal = 0;
    int resets = 0;
    size_t step = 0;
    std::string result;
};

std::mutex lock;

void logLine(const Model* model, const std::string& line)
{
    std::ofstream(model->folder + "/stub-log.txt", std::ios::app) << line << "\n";
}

void writeState(const Recognizer* r)
{
    std::ofstream(r->model->folder + "/stub-state.txt", std::ios::trunc)
        << "fed=" << r->fedTotal << " resets=" << r->resets << "\n";
}

std::vector<std::string> script(const Model* model)
{
    std::vector<std::string> lines;
    std::ifstream in(model->folder + "/script.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void vosk_set_log_level(int) {}

__attribute__((visibility("default"))) void* vosk_model_new(const char* path)
{
    auto* model = new Model{path};
    logLine(model, std::string("model ") + path);
    return model;
}

__attribute__((visibility("default"))) void vosk_model_free(void* model)
{
    delete static_cast<Model*>(model);
}

__attribute__((visibility("default"))) void* vosk_recognizer_new_grm(void* model, float rate, const char* grammar)
{
    auto* r = new Recognizer;
    r->model = static_cast<Model*>(model);
    std::ostringstream line;
    line << "recognizer rate=" << int(rate) << " grammar=" << grammar;
    logLine(r->model, line.str());
    writeState(r);
    return r;
}

__attribute__((visibility("default"))) void vosk_recognizer_set_max_alternatives(void* r, int n)
{
    logLine(static_cast<Recognizer*>(r)->model, "alternatives " + std::to_string(n));
}

__attribute__((visibility("default"))) void vosk_recognizer_set_words(void* r, int words)
{
    logLine(static_cast<Recognizer*>(r)->model, "words " + std::to_string(words));
}

__attribute__((visibility("default"))) int vosk_recognizer_accept_waveform(void* handle, const char*, int length)
{
    auto* r = static_cast<Recognizer*>(handle);
    std::unique_lock<std::mutex> guard(lock);
    r->fedTotal += length;
    r->fedSinceFinal += length;
    writeState(r);
    const std::vector<std::string> steps = script(r->model);
    if (r->step >= steps.size())
        return 0;
    std::istringstream in(steps[r->step]);
    std::string kind;
    long long bytes = 0;
    in >> kind >> bytes;
    if (r->fedSinceFinal < bytes)
        return 0;
    ++r->step;
    if (kind == "error")
        return -1;
    if (kind == "stall") {
        int ms = 0;
        in >> ms;
        logLine(r->model, "stalling");
        guard.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return 0;
    }
    std::string json;
    std::getline(in, json);
    r->result = json.substr(json.find_first_not_of(' '));
    r->fedSinceFinal = 0;
    return 1;
}

__attribute__((visibility("default"))) const char* vosk_recognizer_result(void* handle)
{
    return static_cast<Recognizer*>(handle)->result.c_str();
}

__attribute__((visibility("default"))) void vosk_recognizer_reset(void* handle)
{
    auto* r = static_cast<Recognizer*>(handle);
    std::lock_guard<std::mutex> guard(lock);
    ++r->resets;
    r->fedSinceFinal = 0;
    writeState(r);
}

__attribute__((visibility("default"))) void vosk_recognizer_free(void* handle)
{
    auto* r = static_cast<Recognizer*>(handle);
    logLine(r->model, "recognizer freed");
    delete r;
}

}  // extern "C"
