#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <QFontDatabase>
#include <QStringList>

#include "app/FontWarmUp.h"

namespace kavos {
namespace {

// Keeps the calling thread off processor `busy` (where there is another one to run on). A new
// thread starts beside the thread that made it; left there, the two take turns on one processor
// while others stand idle, and the application's start takes longer than the reading saves.
void AvoidProcessor(int busy) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (busy < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  CPU_CLR(busy, &allowed);
  if (CPU_COUNT(&allowed) > 0) pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
}

}  // namespace

// FcInit loads the default configuration once for the process; Qt's own call later finds it
// loaded. Listing the families fills Qt's font database, which is shared by every thread
// under a lock of its own, as the window's first font would.
FontWarmUp::FontWarmUp()
    : thread_([this, starter = sched_getcpu()] {
        AvoidProcessor(starter);
        FcInit();
        resume_.acquire();
        if (listFonts_) QFontDatabase::families();
      }) {}

}  // namespace kavos
