#pragma once

// quillora-cli started as a process of its own with pipes on its standard input and
// output, for commands that keep running (watch): the test writes control lines, waits
// (bounded) for the lines it expects, and ends the process with a signal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace quillora::testing {

class CliProcess {
  public:
    // `arguments` as separate words; stderr goes to `errFile`.
    CliProcess(const std::vector<std::string>& arguments, const std::string& errFile) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0)
                ::dup2(err, STDERR_FILENO);
            std::vector<char*> argv;
            std::string program = QUILLORA_CLI;
            argv.push_back(program.data());
            std::vector<std::string> copies = arguments;
            for (std::string& a : copies)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~CliProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        CloseInput();
        if (output_ >= 0)
            ::close(output_);
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    void Write(const std::string& line) {
        const std::string text = line + "\n";
        if (input_ >= 0)
            (void)!::write(input_, text.data(), text.size());
    }
    void CloseInput() {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }

    // Waits until a line containing `text` has been printed after the lines already
    // taken; true when it came within `bound`. Lines before it are taken too.
    bool WaitForLine(const std::string& text,
                     std::chrono::milliseconds bound = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        for (;;) {
            while (taken_ < lines_.size()) {
                if (lines_[taken_++].find(text) != std::string::npos)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return false;
        }
    }

    // Every line printed so far.
    const std::vector<std::string>& Lines() const { return lines_; }

    // Sends `signal` and waits for the exit; the exit code, or -1.
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, signal);
        return Wait();
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        while (ReadSome(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    bool ReadSome(int timeoutMs) {
        pollfd fd{output_, POLLIN, 0};
        if (output_ < 0 || ::poll(&fd, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        partial_.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int input_ = -1;
    int output_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t taken_ = 0;
};

}  // namespace quillora::testing
