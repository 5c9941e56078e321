#include "ui/TaskbarProgressWindows.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kavos {
namespace {

constexpr ULONGLONG kSteps = 1000;  // the bar's resolution: a tenth of a per cent

class ButtonProgress : public TaskbarProgress {
 public:
  // `list` is held (AddRef) for the object's life.
  ButtonProgress(ITaskbarList3* list, std::function<HWND()> window)
      : list_(list), window_(std::move(window)) {
    if (list_ != nullptr) list_->AddRef();
  }
  ~ButtonProgress() override {
    if (list_ != nullptr) list_->Release();
  }
  ButtonProgress(const ButtonProgress&) = delete;
  ButtonProgress& operator=(const ButtonProgress&) = delete;

  void Show(double share) override {
    SetState(TBPF_NORMAL);
    SetValue(static_cast<ULONGLONG>(std::lround(std::clamp(share, 0.0, 1.0) * kSteps)));
  }
  // A full red bar: the run as a whole failed, whatever it had done; the same for a run by
  // hand and an automatic one.
  void Failed(bool /*unattended*/) override {
    SetValue(kSteps);
    SetState(TBPF_ERROR);
  }
  void Clear() override {
    SetState(TBPF_NOPROGRESS);
    value_.reset();  // TBPF_NOPROGRESS forgets the value
  }

 private:
  void SetState(TBPFLAG state) {
    if (list_ == nullptr || state_ == state) return;
    if (SUCCEEDED(list_->SetProgressState(window_(), state))) state_ = state;
  }
  void SetValue(ULONGLONG value) {
    if (list_ == nullptr || value_ == value) return;
    if (SUCCEEDED(list_->SetProgressValue(window_(), value, kSteps))) value_ = value;
  }

  ITaskbarList3* list_;
  std::function<HWND()> window_;
  TBPFLAG state_ = TBPF_NOPROGRESS;
  std::optional<ULONGLONG> value_;
};

// The system's taskbar list; none where it is not to be had (no COM on this thread, no shell).
ITaskbarList3* SystemTaskbarList() {
  ITaskbarList3* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&list)))) {
    return nullptr;
  }
  if (FAILED(list->HrInit())) {
    list->Release();
    return nullptr;
  }
  return list;
}

}  // namespace

std::unique_ptr<TaskbarProgress> MakeTaskbarProgress(QWidget* window) {
  ITaskbarList3* list = SystemTaskbarList();
  auto progress = std::make_unique<ButtonProgress>(
      list, [window] { return reinterpret_cast<HWND>(window->winId()); });
  if (list != nullptr) list->Release();  // the progress holds its own reference
  return progress;
}

std::unique_ptr<TaskbarProgress> TaskbarProgressThroughForTests(ITaskbarList3& list,
                                                                std::function<HWND()> window) {
  return std::make_unique<ButtonProgress>(&list, std::move(window));
}

}  // namespace kavos
