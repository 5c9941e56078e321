// A download's progress on the window's taskbar button on Windows: the calls made to the
// shell's ITaskbarList3, recorded by a list of the test's own in its place.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "ui/TaskbarProgressWindows.h"

namespace kavos {
namespace {

// Records SetProgressValue and SetProgressState in words; every other method does nothing.
class RecordingTaskbarList : public ITaskbarList3 {
 public:
  QStringList calls;
  HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

  HRESULT STDMETHODCALLTYPE SetProgressValue(HWND hwnd, ULONGLONG done, ULONGLONG total) override {
    calls.append(QStringLiteral("value %1/%2%3")
                     .arg(done)
                     .arg(total)
                     .arg(hwnd == window ? QString() : QStringLiteral(" (another window)")));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetProgressState(HWND hwnd, TBPFLAG state) override {
    const char* name = state == TBPF_NOPROGRESS ? "none"
                       : state == TBPF_NORMAL   ? "normal"
                       : state == TBPF_ERROR    ? "error"
                       : state == TBPF_PAUSED   ? "paused"
                                                : "indeterminate";
    calls.append(QStringLiteral("state %1%2").arg(name, hwnd == window ? "" : " (another window)"));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  ULONG References() const { return references_; }
  HRESULT STDMETHODCALLTYPE HrInit() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }

 private:
  ULONG references_ = 1;
};

// The share done as a green bar, changed only when it changes; a failed run as a full red bar
// until the next run; the bar gone at the end of a run that did not fail.
TEST(TaskbarButtonProgress, CallsTheTaskbarListOnlyForWhatChanges) {
  RecordingTaskbarList list;
  {
    auto progress = TaskbarProgressThroughForTests(list, [&list] { return list.window; });
    progress->Clear();  // nothing shown yet: nothing to do
    progress->Show(0);
    progress->Show(0.25);
    progress->Show(0.25);
    progress->Show(1);
    progress->Clear();
    progress->Show(0.5);
    progress->Failed(true);
    progress->Failed(false);
    progress->Show(0);  // the next run
    EXPECT_EQ(list.calls,
              QStringList({"state normal", "value 0/1000", "value 250/1000", "value 1000/1000",
                           "state none", "state normal", "value 500/1000", "value 1000/1000",
                           "state error", "state normal", "value 0/1000"}));
    EXPECT_EQ(list.References(), 2u);  // held while the progress lives
  }
  EXPECT_EQ(list.References(), 1u);
}

}  // namespace
}  // namespace kavos
