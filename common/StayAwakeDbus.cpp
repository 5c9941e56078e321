#include "common/StayAwake.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace kavos {
namespace {

// How long a window's thread may wait for logind's answer: it answers at once, and a bus that
// does not answer must not hold up the download.
constexpr std::uint64_t kAnswerWithinMicroseconds = 1'000'000;

// Asks logind for an idle inhibitor; its file descriptor, or -1.
int InhibitIdle(const std::string& who, const std::string& why) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) return -1;
  sd_bus_message* request = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  int descriptor = -1;
  int handed = -1;
  if (sd_bus_message_new_method_call(bus, &request, "org.freedesktop.login1",
                                     "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                     "Inhibit") >= 0 &&
      sd_bus_message_append(request, "ssss", "idle", who.c_str(), why.c_str(), "block") >= 0 &&
      sd_bus_call(bus, request, kAnswerWithinMicroseconds, &error, &reply) >= 0 &&
      sd_bus_message_read(reply, "h", &handed) >= 0) {
    // The reply owns the descriptor it carries: ours is a copy that outlives it.
    descriptor = fcntl(handed, F_DUPFD_CLOEXEC, 3);
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(request);
  // The lock is the descriptor's, not the connection's.
  sd_bus_flush_close_unref(bus);
  return descriptor;
}

}  // namespace

StayAwake::StayAwake(const std::string& who, const std::string& why)
    : descriptor_(InhibitIdle(who, why)) {
  held_ = descriptor_ >= 0;
}

StayAwake::~StayAwake() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace kavos
