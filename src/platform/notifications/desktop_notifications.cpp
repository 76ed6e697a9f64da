/*
 * Shows notifications through the session bus and waits for what becomes of them. The constructor
 * connects, registers the signal handlers and then asks for the server's capabilities, which
 * decide whether show escapes the body. show returns the number the server gave, and
 * wait_for_default_action processes bus messages until a handler marks that number as ended.
 * Handlers and waiting loop share their state through Watch.
 */
#include "platform/notifications/desktop_notifications.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/base/messages.h"

namespace kalendici::platform {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The key of the action that a click on the notification itself takes.
constexpr const char* kDefaultAction = "default";
// The server's own choice of how long the notification stays.
constexpr std::int32_t kServersTimeout = -1;
constexpr std::uint8_t kNormalUrgency = 1;
// The server went away: its name lost its owner.
constexpr const char* kServerGone =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.freedesktop.Notifications',arg2=''";

struct Error {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&error); }
    // The bus's own words, else the system's.
    std::string text(int status) const {
        // sd-bus reports a failure as a negative errno, hence the change of sign.
        return error.message != nullptr ? std::string(error.message) : std::string(std::strerror(-status));
    }
};

// Releases the message on each way out, a throw included; sd-bus accepts null, so a message never
// filled in needs no check.
struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
};

// Releasing the slot removes its match, so sd-bus no longer calls the handler with the Watch's
// address.
struct SlotRef {
    sd_bus_slot* slot = nullptr;
    ~SlotRef() { sd_bus_slot_unref(slot); }
};

// Goes over the text once, so an ampersand it has written is not escaped again; other bytes, UTF-8
// ones included, pass unchanged.
std::string escaped_markup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// sd-bus holds this object's address as the handlers' data, so it must stay in place while the
// slots live.
struct NotificationServer::Watch {
    std::uint32_t id = 0;  // the notification waited for; 0 none
    bool ended = false;
    bool action = false;
    SlotRef action_taken;
    SlotRef closed;
    SlotRef server_gone;

    static Watch& of(void* data) { return *static_cast<Watch*>(data); }

    static int on_action(sd_bus_message* message, void* data, sd_bus_error*) {
        Watch& watch = of(data);
        std::uint32_t id = 0;
        const char* key = nullptr;
        // The signal may concern another notification, so the number must match; an action with
        // another key does not end the wait.
        if (sd_bus_message_read(message, "us", &id, &key) >= 0 && id == watch.id &&
            std::strcmp(key, kDefaultAction) == 0) {
            watch.ended = true;
            watch.action = true;
        }
        return 0;
    }
    static int on_closed(sd_bus_message* message, void* data, sd_bus_error*) {
        Watch& watch = of(data);
        std::uint32_t id = 0;
        // Only the number is read, so each reason for closing counts alike, and action stays as it
        // was.
        if (sd_bus_message_read(message, "u", &id) >= 0 && id == watch.id) watch.ended = true;
        return 0;
    }
    static int on_server_gone(sd_bus_message*, void* data, sd_bus_error*) {
        // The match lets through only a change that leaves the name without an owner, so the
        // message needs no reading.
        of(data).ended = true;
        return 0;
    }

    // Throws NotificationError when the bus takes none of them.
    void listen(sd_bus* bus) {
        // Each registration runs only if the one before succeeded, so status keeps the first
        // failure.
        int status =
            sd_bus_match_signal(bus, &action_taken.slot, nullptr, kPath, kInterface, "ActionInvoked", on_action, this);
        if (status >= 0)
            status = sd_bus_match_signal(bus, &closed.slot, nullptr, kPath, kInterface, "NotificationClosed", on_closed,
                                         this);
        if (status >= 0) status = sd_bus_add_match(bus, &server_gone.slot, kServerGone, on_server_gone, this);
        if (status < 0) throw NotificationError(message(Message::notification_wait_failed, {std::strerror(-status)}));
    }
};

// Flushes first, so that messages still queued are sent before the connection closes.
void NotificationServer::BusDeleter::operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }

NotificationServer::NotificationServer() {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    if (opened < 0) throw NotificationError(message(Message::no_session_bus, {std::strerror(-opened)}));
    // Owned from here on, so that the throws below also close the connection.
    bus_.reset(bus);

    watch_ = std::make_unique<Watch>();
    watch_->listen(bus);
    Error error;
    MessageRef reply;
    const int asked =
        sd_bus_call_method(bus, kService, kPath, kInterface, "GetCapabilities", &error.error, &reply.message, "");
    if (asked < 0) throw NotificationError(message(Message::no_notification_server, {error.text(asked)}));
    // A reply of another shape leaves both flags false: no actions, and a body sent unescaped.
    if (sd_bus_message_enter_container(reply.message, 'a', "s") < 0) return;
    // The read gives 0 at the end of the array and a negative number on failure; either ends the
    // loop.
    for (const char* capability = nullptr; sd_bus_message_read(reply.message, "s", &capability) > 0;) {
        const std::string_view name(capability);
        if (name == "actions") takes_actions_ = true;
        if (name == "body-markup") reads_markup_ = true;
    }
}

NotificationServer::~NotificationServer() = default;

std::uint32_t NotificationServer::show(const Notification& notification) {
    MessageRef call;
    int status = sd_bus_message_new_method_call(bus_.get(), &call.message, kService, kPath, kInterface, "Notify");
    const std::string body = reads_markup_ ? escaped_markup(notification.body) : notification.body;
    // The arguments must follow the method's order: application, number of a notification to
    // replace (0 for a new one), icon, summary, body.
    if (status >= 0)
        status = sd_bus_message_append(call.message, "susss", notification.application.c_str(), std::uint32_t{0},
                                       notification.icon.c_str(), notification.summary.c_str(), body.c_str());
    // The array is opened and closed even without an action, because the call's signature requires
    // it; an action is a pair of key and label.
    if (status >= 0) status = sd_bus_message_open_container(call.message, 'a', "s");
    if (status >= 0 && !notification.default_action.empty())
        status = sd_bus_message_append(call.message, "ss", kDefaultAction, notification.default_action.c_str());
    if (status >= 0) status = sd_bus_message_close_container(call.message);
    // The 2 counts the dictionary's entries, each given as key, type and value, so another hint
    // means raising it; the timeout comes last.
    if (status >= 0)
        status =
            sd_bus_message_append(call.message, "a{sv}i", 2, "desktop-entry", "s", notification.desktop_entry.c_str(),
                                  "urgency", "y", kNormalUrgency, kServersTimeout);
    if (status < 0) throw NotificationError(message(Message::notification_not_shown, {std::strerror(-status)}));

    Error error;
    MessageRef reply;
    // The 0 takes sd-bus's default time limit. Signals that arrive during the call are queued, for
    // the later wait to process.
    status = sd_bus_call(bus_.get(), call.message, 0, &error.error, &reply.message);
    std::uint32_t id = 0;
    if (status >= 0) status = sd_bus_message_read(reply.message, "u", &id);
    if (status < 0) throw NotificationError(message(Message::notification_not_shown, {error.text(status)}));
    return id;
}

bool NotificationServer::wait_for_default_action(std::uint32_t id) {
    Watch& watch = *watch_;
    // The Watch serves one wait after another, so the previous result is cleared before any
    // message is processed.
    watch.id = id;
    watch.ended = false;
    watch.action = false;
    int status = 0;
    while (status >= 0 && !watch.ended) {
        // A positive status means that something was processed, so ended is tested again; only 0,
        // nothing left to do, lets the loop sleep, with no time limit.
        status = sd_bus_process(bus_.get(), nullptr);
        if (status == 0) status = sd_bus_wait(bus_.get(), UINT64_MAX);
        // A system signal that interrupts the wait is no failure: the loop goes on.
        if (status == -EINTR) status = 0;
    }
    // The bus closed (the session ended): nothing will come.
    if (status == -ECONNRESET || status == -ENOTCONN) return false;
    if (status < 0) throw NotificationError(message(Message::notification_wait_failed, {std::strerror(-status)}));
    return watch.action;
}

}  // namespace kalendici::platform
