#pragma once
// Logging: stream objects that print one whole line when they go out of scope.
//
//     ofLogNotice("MediaServer") << "Loaded " << path;   // [notice ] MediaServer: Loaded ...
//     ofLogError() << "no module";                       // [ error ] no module
//
// Verbose, notice and warning lines go to standard output, error and fatal
// lines to standard error. Each line is written with one call and flushed, under
// a lock, so lines from different threads never interleave; a line feed inside
// the message is printed as it stands. The threshold is read when the line is
// made. Logging stays usable while `exit()` runs (from atexit handlers and
// static destructors). A fatal line does not end the process.

#include <sstream>
#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE = 0,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

/// Sets the lowest level that is printed (the default is OF_LOG_NOTICE). Any thread.
void ofSetLogLevel(ofLogLevel level);
/// The lowest level that is printed.
ofLogLevel ofGetLogLevel();
/// The bracketed text of a level: "verbose", "notice ", "warning", " error ", " fatal ".
const char* ofGetLogLevelName(ofLogLevel level);

/// One log line: collects what is streamed into it and prints it on destruction.
class ofLog {
public:
    /// A line at notice level without a module.
    ofLog();
    /// A line at `level` without a module.
    explicit ofLog(ofLogLevel level);
    /// A complete line at `level` without a module, printed on destruction.
    ofLog(ofLogLevel level, const std::string& message);
    virtual ~ofLog();

    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;

    /// Appends anything a std::ostream can print.
    template <typename T>
    ofLog& operator<<(const T& value) {
        if (enabled) stream << value;
        return *this;
    }
    /// Accepts stream manipulators such as std::fixed or std::endl.
    ofLog& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
        if (enabled) manipulator(stream);
        return *this;
    }

protected:
    ofLog(ofLogLevel level, const std::string& module, bool hasModule);
    void setMessage(const std::string& message);

private:
    ofLogLevel level;
    std::string module;
    bool enabled;
    std::ostringstream stream;
};

/// A line at verbose level, with an optional module name and message.
class ofLogVerbose : public ofLog {
public:
    ofLogVerbose() : ofLog(OF_LOG_VERBOSE, std::string(), false) {}
    explicit ofLogVerbose(const std::string& module) : ofLog(OF_LOG_VERBOSE, module, true) {}
    ofLogVerbose(const std::string& module, const std::string& message) : ofLog(OF_LOG_VERBOSE, module, true) { setMessage(message); }
};

/// A line at notice level, with an optional module name and message.
class ofLogNotice : public ofLog {
public:
    ofLogNotice() : ofLog(OF_LOG_NOTICE, std::string(), false) {}
    explicit ofLogNotice(const std::string& module) : ofLog(OF_LOG_NOTICE, module, true) {}
    ofLogNotice(const std::string& module, const std::string& message) : ofLog(OF_LOG_NOTICE, module, true) { setMessage(message); }
};

/// A line at warning level, with an optional module name and message.
class ofLogWarning : public ofLog {
public:
    ofLogWarning() : ofLog(OF_LOG_WARNING, std::string(), false) {}
    explicit ofLogWarning(const std::string& module) : ofLog(OF_LOG_WARNING, module, true) {}
    ofLogWarning(const std::string& module, const std::string& message) : ofLog(OF_LOG_WARNING, module, true) { setMessage(message); }
};

/// A line at error level (standard error), with an optional module name and message.
class ofLogError : public ofLog {
public:
    ofLogError() : ofLog(OF_LOG_ERROR, std::string(), false) {}
    explicit ofLogError(const std::string& module) : ofLog(OF_LOG_ERROR, module, true) {}
    ofLogError(const std::string& module, const std::string& message) : ofLog(OF_LOG_ERROR, module, true) { setMessage(message); }
};

/// A line at fatal level (standard error); it does not end the process.
class ofLogFatalError : public ofLog {
public:
    ofLogFatalError() : ofLog(OF_LOG_FATAL_ERROR, std::string(), false) {}
    explicit ofLogFatalError(const std::string& module) : ofLog(OF_LOG_FATAL_ERROR, module, true) {}
    ofLogFatalError(const std::string& module, const std::string& message) : ofLog(OF_LOG_FATAL_ERROR, module, true) { setMessage(message); }
};
