// Desktop notifications: the org.freedesktop.Notifications interface of the session bus
// (sd-bus), as notification servers (dunst, GNOME Shell, Plasma, xfce4-notifyd...) offer it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

struct sd_bus;

namespace kalendici::platform {

// No session bus, no server that answers, or a server that refuses: the message says which.
class NotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Notification {
    std::string application;    // the program's name, as the server lists it
    std::string icon;           // a name of the icon theme
    std::string desktop_entry;  // the desktop entry's name without ".desktop"
    std::string summary;        // UTF-8, plain text
    std::string body;           // UTF-8, plain text, one line a '\n'
    // The label of the action that a click on the notification takes; none when empty.
    std::string default_action;
};

class NotificationServer {
public:
    // Connects to the session bus and asks the server what it can do. Throws NotificationError
    // when there is no bus or no server answers.
    NotificationServer();
    ~NotificationServer();
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // Whether the server offers actions at all.
    bool takes_actions() const { return takes_actions_; }

    // Shows the notification and answers its number. The body goes as plain text: where the
    // server reads markup in it, its &, < and > are escaped, so that no name becomes markup.
    std::uint32_t show(const Notification& notification);

    // Waits until the notification `id` is closed or its default action is taken; true for
    // the action. A server or a bus that goes away closes it.
    bool wait_for_default_action(std::uint32_t id);

private:
    struct BusDeleter {
        void operator()(sd_bus* bus) const;
    };
    std::unique_ptr<sd_bus, BusDeleter> bus_;
    // What the server says of the notifications, heard from before the first is shown, so
    // that an answer as quick as can be is not missed.
    struct Watch;
    std::unique_ptr<Watch> watch_;
    bool takes_actions_ = false;
    bool reads_markup_ = false;
};

}  // namespace kalendici::platform
