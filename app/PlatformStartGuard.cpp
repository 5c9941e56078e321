#include "app/PlatformStartGuard.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/ExitCodes.h"

namespace kavos {
namespace {

// The guard's state: there is one application object, so at most one guard.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};
std::string guardProgram;
std::vector<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

bool IsPlatformCategory(const char* category) {
  return category != nullptr && std::strncmp(category, "qt.qpa", 6) == 0;
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(std::string program) {
  guardProgram = std::move(program);
  heldMessages.clear();
  previousHandler = qInstallMessageHandler(&PlatformStartGuard::Handle);
}

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(previousHandler);
  // Passed on as they came, under their own categories.
  for (const HeldMessage& held : heldMessages) {
    const QByteArray category = held.category.toUtf8();
    QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(held.type, context, held.text);
  }
  heldMessages.clear();
}

void PlatformStartGuard::Handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
  if (type == QtFatalMsg) {
    // The platform's own first message names the cause (a display that cannot
    // be reached, a plugin that is missing); Qt's closing text does not.
    QString reason =
        heldMessages.empty() ? message.section(QLatin1Char('\n'), 0, 0) : heldMessages.front().text;
    std::fprintf(stderr, "%s: cannot open the window: %s\n", guardProgram.c_str(),
                 reason.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(kExitNoWindow);
  }
  if (IsPlatformCategory(context.category)) {
    heldMessages.push_back({type, QString::fromUtf8(context.category), message});
    return;
  }
  previousHandler(type, context, message);  // Qt hands back its default handler when none was set
}

}  // namespace kavos
