/*
 * Wraps the operations' std::string word builders as QStrings for the window, passing each the
 * same DeviceWords to decode bytes that came from the device.
 */
#include "app/StatusTexts.h"

#include "operations/StatusWords.h"
#include "ui/Text.h"

namespace kavos {

namespace {

// toStdString yields UTF-8, which fromStdString below expects; raw device bytes would be misread
// there.
std::string DeviceWords(std::string_view bytes) { return FromDevice(bytes).toStdString(); }

}  // namespace

QString StatusText(const Status& status) {
  return QString::fromStdString(StatusWords(status, DeviceWords));
}

QString ReasonText(const Outcome& outcome, const FailurePlace& place) {
  return QString::fromStdString(ReasonWords(outcome, place, DeviceWords));
}

QString SetAsideText(const std::vector<FileResult>& setAside, const FailurePlace& place) {
  return QString::fromStdString(SetAsideWords(setAside, place, DeviceWords));
}

}  // namespace kavos
