// Logging: line formatting, the level threshold and the one lock for all threads.
#include "ofLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Each log object tests its level against the shared threshold once, when constructed, gathers
// text in its own stream and writes the finished line from its destructor. Threads share just the
// atomic threshold and, for the final write, one mutex, so building a line needs no lock.
std::atomic<int> threshold{OF_LOG_NOTICE};

// Never destroyed, so that lines logged from atexit handlers or from static
// destructors still find a working lock.
std::mutex& outputLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

} // namespace

void ofSetLogLevel(ofLogLevel level) { threshold.store(level); }

ofLogLevel ofGetLogLevel() { return static_cast<ofLogLevel>(threshold.load()); }

// Every name is seven characters wide, so the text after the bracket lines up across levels.
const char* ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice ";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return " error ";
    case OF_LOG_FATAL_ERROR: return " fatal ";
    case OF_LOG_SILENT: return "silent ";
    }
    return "unknown";
}

ofLog::ofLog() : ofLog(OF_LOG_NOTICE, std::string(), false) {}

ofLog::ofLog(ofLogLevel level) : ofLog(level, std::string(), false) {}

ofLog::ofLog(ofLogLevel level, const std::string& message) : ofLog(level, std::string(), false) {
    setMessage(message);
}

// The silent level is ruled out by itself: with the threshold also at OF_LOG_SILENT, the
// comparison 5 >= 5 would let such a line through.
ofLog::ofLog(ofLogLevel level, const std::string& module, bool hasModule)
    : level(level),
      module(hasModule ? module : std::string()),
      enabled(level != OF_LOG_SILENT && level >= threshold.load()) {}

void ofLog::setMessage(const std::string& message) {
    if (enabled) stream << message;
}

ofLog::~ofLog() {
    if (!enabled) return;
    std::string line;
    line.reserve(16 + module.size() + 64);
    line += '[';
    line += ofGetLogLevelName(level);
    line += "] ";
    if (!module.empty()) {
        line += module;
        line += ": ";
    }
    line += stream.str();
    line += '\n';

    FILE* out = level >= OF_LOG_ERROR ? stderr : stdout;
    // The flush stays under the lock too, so lines leave in the order they were written.
    std::lock_guard<std::mutex> guard(outputLock());
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}
