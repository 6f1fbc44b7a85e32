// SPDX-License-Identifier: GPL-2.0-or-later
// The shell's own folder dialog (IFileOpenDialog picking folders). It is
// modal on this thread, and its message loop serves the program's window
// too, so that the window keeps answering while it is open.
#include <windows.h>
// After windows.h, which it needs.
#include <shobjidl.h>

#include <memory>

#include "platform/host/folder_chooser.h"
#include "platform/host/wide_text_win.h"

namespace vpc::host {
namespace {

struct Release {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using ComPointer = std::unique_ptr<T, Release>;

// COM for this thread while it lives; left as it was when the thread had it
// already (SDL's window may have started it in another mode).
class ComApartment {
 public:
  ComApartment()
      : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

}  // namespace

ChooserAnswer AskForFolder(const std::string& title, const std::filesystem::path& from,
                           const std::function<void()>& /*while_waiting*/) {
  const ComApartment com;
  if (!com.usable()) return {};
  IFileOpenDialog* made = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&made)))) {
    return {};
  }
  const ComPointer<IFileOpenDialog> dialog(made);
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(WideFromUtf8(title).c_str());
  IShellItem* start = nullptr;
  if (SUCCEEDED(
          SHCreateItemFromParsingName(from.wstring().c_str(), nullptr, IID_PPV_ARGS(&start)))) {
    const ComPointer<IShellItem> folder(start);
    dialog->SetFolder(folder.get());
  }
  const HRESULT shown = dialog->Show(nullptr);
  // Cancelled by the player: asked, and no folder; any other failure: the
  // dialog could not be shown, and the caller offers its own.
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {true, std::nullopt};
  if (FAILED(shown)) return {};
  ChooserAnswer answer{true, std::nullopt};
  IShellItem* chosen = nullptr;
  if (FAILED(dialog->GetResult(&chosen))) return answer;
  const ComPointer<IShellItem> item(chosen);
  PWSTR path = nullptr;
  if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    answer.folder = std::filesystem::path(path);
    CoTaskMemFree(path);
  }
  return answer;
}

}  // namespace vpc::host
