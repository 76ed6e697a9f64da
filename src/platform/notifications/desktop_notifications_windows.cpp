// Windows has no session bus: the server is never found, and notify says so as it does on a
// desktop without one.
#include "platform/base/messages.h"
#include "platform/notifications/desktop_notifications.h"

namespace kalendici::platform {

struct NotificationServer::Watch {};

void NotificationServer::BusDeleter::operator()(sd_bus*) const {}

NotificationServer::NotificationServer() {
    throw NotificationError(message(Message::no_session_bus, {"Windows je nema"}));
}

NotificationServer::~NotificationServer() = default;

std::uint32_t NotificationServer::show(const Notification&) { return 0; }

bool NotificationServer::wait_for_default_action(std::uint32_t) { return false; }

}  // namespace kalendici::platform
