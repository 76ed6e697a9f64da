// A desktop session of the test's own: a session bus started by dbus-run-session (with no
// services to activate, so that nothing answers but what the test starts) and, where asked,
// the notification server dunst on the test's own Xvfb, its settings the test's: every
// notification stays until it is closed. Ended with the object.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/eventually.h"
#include "support/peer_programs.h"
#include "support/xvfb_server.h"

namespace kalendici::testing {

class NotificationSession {
public:
    enum class Server { dunst, none };

    explicit NotificationSession(Server server) {
        const std::filesystem::path bus_settings = place_ / "session.conf";
        std::ofstream(bus_settings)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>\n"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        std::ofstream(place_ / "dunstrc") << "[global]\n    markup = full\n"
                                             "[urgency_low]\n    timeout = 0\n"
                                             "[urgency_normal]\n    timeout = 0\n"
                                             "[urgency_critical]\n    timeout = 0\n";
        if (server == Server::dunst) {
            display_ = std::make_unique<XvfbServer>();
            if (display_->display().empty()) return;
        }
        // The session's first program writes the bus's address and its own number, then
        // becomes the server (or a stand-in that keeps the session open); the session ends
        // when it does.
        const std::string session_program = server == Server::dunst ? "dunst -config \"$1/dunstrc\"" : "sleep 600";
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string script =
                "printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > \"$1/address.new\" && "
                "mv \"$1/address.new\" \"$1/address\" && echo $$ > \"$1/server\" && exec " +
                session_program + " > \"$1/server.log\" 2>&1";
            // The bus's own notices (a root's fd limit) go to the log, not among the test's.
            const int log = ::open((place_ / "bus.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(log, STDERR_FILENO);
            if (display_) ::setenv("DISPLAY", display_->display().c_str(), 1);
            // dunst reads no settings of the user's.
            ::setenv("XDG_CONFIG_HOME", place_.c_str(), 1);
            ::execlp("dbus-run-session", "dbus-run-session", "--config-file", bus_settings.c_str(), "--", "sh", "-c",
                     script.c_str(), "sh", place_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (!eventually([&] { return std::filesystem::exists(place_ / "address"); })) return;
        address_ = text_of(place_ / "address");
        if (server == Server::dunst)
            ready_ = eventually([&] { return dunstctl("is-paused").status == 0; });
        else
            ready_ = true;
    }
    ~NotificationSession() {
        stop_server();
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        std::error_code ignored;
        std::filesystem::remove_all(place_, ignored);
    }
    NotificationSession(const NotificationSession&) = delete;
    NotificationSession& operator=(const NotificationSession&) = delete;

    // Whether the bus (and the server) came up; what went wrong, where they did not.
    bool ready() const { return ready_; }
    std::string fault() const {
        return "the session did not start; the bus wrote: " + text_of(place_ / "bus.log") +
               "; its server: " + text_of(place_ / "server.log");
    }
    // "DBUS_SESSION_BUS_ADDRESS=...", for the environment of the programs of the session.
    std::string bus_variable() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

    // dunstctl on the session's bus.
    CommandResult dunstctl(const std::string& arguments) const {
        return run_command("env DBUS_SESSION_BUS_ADDRESS='" + address_ + "' dunstctl " + arguments);
    }
    // The number dunst counts of its notifications "displayed" or in its "history".
    int count(const std::string& which) const {
        const CommandResult counted = dunstctl("count " + which);
        return counted.status == 0 ? std::stoi(counted.output) : -1;
    }

    // What dunst keeps of the closed notifications, the newest first.
    struct Shown {
        std::string application;
        std::string summary;
        std::string body;  // as it was sent
    };
    std::vector<Shown> history() const {
        const CommandResult history = run_command("env DBUS_SESSION_BUS_ADDRESS='" + address_ +
                                                  "' dunstctl history | python3 -c 'import json, sys\n"
                                                  "for shown in json.load(sys.stdin)[\"data\"][0]:\n"
                                                  "    for field in (\"appname\", \"summary\", \"body\"):\n"
                                                  "        sys.stdout.write(shown[field][\"data\"] + \"\\0\")'");
        EXPECT_EQ(history.status, 0) << history.output;
        std::vector<Shown> shown;
        std::vector<std::string> fields;
        std::string field;
        for (const char c : history.output) {
            if (c != '\0') {
                field += c;
                continue;
            }
            fields.push_back(field);
            field.clear();
            if (fields.size() == 3) {
                shown.push_back({fields[0], fields[1], fields[2]});
                fields.clear();
            }
        }
        return shown;
    }

    // Ends the server (the session's first program), and with it the session.
    void stop_server() {
        const std::filesystem::path server = place_ / "server";
        if (!std::filesystem::exists(server)) return;
        ::kill(std::stoi(text_of(server)), SIGTERM);
        std::filesystem::remove(server);
    }

private:
    static std::string text_of(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The session's own folder: its settings, the bus's address, the server's number and log.
    static std::filesystem::path made_place() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalendici-session-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    const std::filesystem::path place_ = made_place();
    std::unique_ptr<XvfbServer> display_;
    pid_t pid_ = -1;
    std::string address_;
    bool ready_ = false;
};

}  // namespace kalendici::testing
