/*
 * Spawns a child on three pipes, serves them from one poll loop until both output pipes are
 * closed, then reaps the child and returns its status with the collected text. The helpers prepare
 * what the spawn needs: the pipes, the merged environment and the null-ended pointer arrays. The
 * SIGPIPE disposition is process-wide state, changed for the loop and put back after it.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace kalendici::testing {

namespace {

// Owns both ends; -1 marks a closed one, so a second close does nothing and the destructor closes
// whatever an exception left open.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec leaves the child only its dup2 copies; with an inherited write end of its
        // own standard input it would never see the end.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
        read_end = fds[0];
        write_end = fds[1];
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    void close_read() {
        if (read_end >= 0) ::close(read_end);
        read_end = -1;
    }
    void close_write() {
        if (write_end >= 0) ::close(write_end);
        write_end = -1;
    }
};

// Entries are keyed by the text before the first '=', and a later one replaces an earlier: A=1
// from environ, then A=2 from the overrides, leaves A=2.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> variables;
    const auto put = [&](const std::string& entry) {
        const std::size_t equals = entry.find('=');
        variables[entry.substr(0, equals)] = entry;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) put(*entry);
    for (const std::string& entry : overrides) put(entry);
    std::vector<std::string> merged;
    for (const auto& [name, entry] : variables) merged.push_back(entry);
    return merged;
}

// The pointers lead into the strings' own buffers, so `texts` must outlive them unchanged.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& input) {
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read_end, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write_end, STDERR_FILENO);
    std::vector<std::string> argv_texts{program};
    argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_texts = merged_environment(environment);
    std::vector<char*> argv = pointers_to(argv_texts);
    std::vector<char*> envp = pointers_to(env_texts);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) throw std::runtime_error(program + ": " + std::strerror(spawned));
    // While the parent held a write end of out or err, reading it would never reach the end.
    in.close_read();
    out.close_write();
    err.close_write();

    // Standard input is written as the program reads it, so that a large input never blocks
    // both sides; a program that stops reading early only ends the writing.
    const auto ignored = std::signal(SIGPIPE, SIG_IGN);
    ProgramRun run;
    std::size_t written = 0;
    if (input.empty()) in.close_write();
    while (out.read_end >= 0 || err.read_end >= 0) {
        // poll ignores a negative descriptor and sets its revents to 0, so closed streams drop
        // out.
        pollfd fds[3] = {{out.read_end, POLLIN, 0}, {err.read_end, POLLIN, 0}, {in.write_end, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int stream = 0; stream < 2; ++stream) {
            // A hang-up without data counts too: the read then returns 0 and closes the stream.
            if (fds[stream].revents == 0) continue;
            Pipe& pipe = stream == 0 ? out : err;
            char buffer[65536];
            const ssize_t n = ::read(pipe.read_end, buffer, sizeof buffer);
            if (n > 0)
                (stream == 0 ? run.output : run.errors).append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                pipe.close_read();
        }
        if (fds[2].revents != 0) {
            const ssize_t n = ::write(in.write_end, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 || written == input.size()) in.close_write();
        }
    }
    // Input may be left over here; closing before waitpid gives a child still reading its end of
    // input.
    in.close_write();
    std::signal(SIGPIPE, ignored);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace kalendici::testing
