#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <string_view>

#include "app/FontWarmUp.h"

namespace kavos {
namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Qt takes the X11 plugin where the environment names it or leaves it no other choice.
bool DisplayIsX11() {
  const std::string_view platform = Environment("QT_QPA_PLATFORM");
  if (!platform.empty()) return platform == "xcb";
  return !Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty() &&
         Environment("XDG_SESSION_TYPE") != "wayland";
}

// Loads the display plugin that the application object is about to load, with the libraries it
// rests on, while this is the only thread. Loading a library maps and protects memory, which
// costs much more while a second thread of the process runs on another processor (each change
// stops that processor too); done here, the application object finds them loaded.
void LoadDisplayPluginAlone() {
  if (!DisplayIsX11()) return;
  const QString plugin =
      QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
  dlopen(plugin.toLocal8Bit().constData(), RTLD_LAZY);  // kept: Qt loads it for good anyway
}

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

int LoadAloneThenThisProcessor() {
  LoadDisplayPluginAlone();
  return sched_getcpu();
}

}  // namespace

// FcInit loads the default configuration once for the process; Qt's own call later finds it
// loaded. Listing the families fills Qt's font database, which is shared by every thread
// under a lock of its own, as the window's first font would.
FontWarmUp::FontWarmUp()
    : thread_([this, starter = LoadAloneThenThisProcessor()] {
        AvoidProcessor(starter);
        FcInit();
        resume_.acquire();
        if (listFonts_) QFontDatabase::families();
      }) {}

}  // namespace kavos
