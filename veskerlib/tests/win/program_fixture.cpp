/*
 * Drives the real application object from test code and supplies the answers a user would give.
 * Start connects registry, prompt and choices before initialising the application; commands then
 * take their answers from the front of lists, and what the program showed is recorded for the test
 * to compare. Queued window messages are handled when Pump runs, so steps that depend on them pump
 * first. Close ends the run, and the destructor calls it if the test did not.
 */
#include "veskerlib/tests/win/program_fixture.h"

#include <cstdio>

#include "platform/winui/window_picture.h"
#include "testhost/veskerlib/sample_veskers.h"

namespace veskerlib {

// The queue is emptied at least once, so Pump(0) handles what is waiting and returns without
// sleeping. The signed difference keeps the end time right when the tick count wraps to zero.
void Pump(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (ms > 0) Sleep(10);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

std::string MakeTempFolder(const std::string& stem) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  static int n = 0;
  char name[MAX_PATH];
  // The temporary path already ends in a backslash. Process id and counter keep folders of
  // parallel runs and of one run apart.
  wsprintfA(name, "%szadure_%s_%lu_%d", temp, stem.c_str(), GetCurrentProcessId(), ++n);
  RemoveFolder(name);  // left by an earlier run of the same process id
  CreateDirectoryA(name, nullptr);
  return name;
}

void RemoveFolder(const std::string& folder) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = fd.cFileName;
      // In a do-while loop, continue still runs FindNextFileA, so the search moves on.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolder(path);
      } else {
        // DeleteFileA refuses read-only files, and one file left would keep the folder from being
        // removed.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &fd));
    // An open search handle would keep the folder in use and block its removal.
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

std::string ReadText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // The marker tells a file that cannot be opened from an empty one, which gives "".
  if (!f) return "<none>";
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

void WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// The popup message makes the frame update the items before their state is read. GetMenuState
// gives -1 for an id the popup does not have, so the search goes on; an id found nowhere counts as
// not grayed.
bool MenuGrayed(Program& p, UINT id) {
  HMENU bar = GetMenu(p.frame().hwnd());
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU sub = GetSubMenu(bar, i);
    p.frame().Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), i);
    const UINT state = GetMenuState(sub, id, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1)) return state & MF_GRAYED;
  }
  return false;
}

bool SavePaintedPicture(HWND window, const std::string& path) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(300);
  RECT r{};
  GetWindowRect(window, &r);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The menu bar lies above the client area, so its height is added back: with the client top at
  // 70 and a menu height of 19, the picture starts at 50. Child windows keep their whole
  // rectangle.
  if (!(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) r.top = origin.y - (GetMenu(window) ? GetSystemMetrics(SM_CYMENU) + 1 : 0);
  return winui::SaveScreenPicture(r, path);
}

std::vector<std::string> WriteSamples(const std::string& folder) {
  CreateDirectoryA(folder.c_str(), nullptr);
  // WriteText creates no folders, so Soft must exist before a sample is written into it.
  CreateDirectoryA((folder + "\\Soft").c_str(), nullptr);
  std::vector<std::string> paths;
  for (const fxhost::zadure::SampleFile& f : fxhost::zadure::SampleVeskerFiles()) {
    paths.push_back(folder + "\\" + f.name);
    WriteText(paths.back(), std::string(f.bytes.begin(), f.bytes.end()));
  }
  return paths;
}

namespace {

// Takes the oldest answer: {"Mine", "Sub"} gives "Mine" and leaves {"Sub"}. With no answer left,
// out stays as it was, and callers rely on that for their cancel result.
template <typename T>
bool Next(std::vector<T>& answers, T& out) {
  if (answers.empty()) return false;
  out = answers.front();
  answers.erase(answers.begin());
  return true;
}

}  // namespace

std::string TestChoices::AddSourceFolder(HWND) {
  ++source_folder_dialogs;
  std::string path;
  Next(source_folders, path);
  return path;
}

bool TestChoices::FolderName(HWND, const std::string& caption, std::string& name) {
  captions.push_back(caption);
  // Recorded before Next overwrites the name with the answer.
  shown_names.push_back(name);
  return Next(folder_names, name);
}

bool TestChoices::HideFolders(HWND, int checks[5]) {
  uint32_t shown = 0, mask = 0;
  // Box 0 is the lowest bit: checks {1, 0, 1, 1, 1} give 1 + 4 + 8 + 16 = 29.
  for (int bit = 0; bit < 5; ++bit) shown |= checks[bit] ? 1u << bit : 0;
  shown_masks.push_back(shown);
  if (!Next(hidden_masks, mask)) return false;
  for (int bit = 0; bit < 5; ++bit) checks[bit] = mask >> bit & 1;
  return true;
}

std::vector<std::string> TestChoices::Veskers(HWND) {
  std::vector<std::string> files;
  Next(vesker_files, files);
  return files;
}

int TestChoices::IconMenu(HMENU menu, POINT, HWND) {
  // Only the latest menu is kept. States are copied now because tests ask for them after the
  // command has run.
  menu_states.clear();
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    menu_states.emplace_back(id, GetMenuState(menu, id, MF_BYCOMMAND));
  }
  int command = 0;
  Next(icon_commands, command);
  return command;
}

UINT TestChoices::MenuState(UINT id) const {
  for (const auto& [item, state] : menu_states) {
    if (item == id) return state;
  }
  return static_cast<UINT>(-1);
}

Program::Program(std::vector<std::string> args, std::string program_folder)
    : folder(program_folder), args_(std::move(args)), own_folder_(program_folder.empty()) {
  // Made here and not in Start, so that tests can put files into the folder before the program
  // runs.
  if (own_folder_) folder = MakeTempFolder("program") + "\\";
}

Program::~Program() {
  if (app_) Close();
  // Comes after Close, since the program may use the folder until it exits. A folder passed in by
  // the caller is left alone.
  if (own_folder_) RemoveFolder(folder.substr(0, folder.size() - 1));
}

bool Program::Start() {
  app_ = std::make_unique<TestApp>();
  app_->SetProgramPath(folder + "Zadure.exe");
  app_->SetArgumentList(args_);
  app_->SetRegistry(&registry);
  app_->SetPrompt(&answers);
  app_->SetChoices(&choices);
  app_->link().SetOwnerProcess(GetCurrentProcessId());
  // Initialising can already open dialogs, so the answers are connected above; choose_file has to
  // wait for the document to exist.
  if (!app_->EnsureInitialised()) return false;
  doc().choose_file = [this](const FileRequest& r) {
    file_requests.push_back(r);
    if (chosen_files.empty()) return std::string();
    std::string next = chosen_files.front();
    chosen_files.erase(chosen_files.begin());
    return next;
  };
  Pump();
  return true;
}

void Program::Close(fx::PromptAnswer answer) {
  if (!app_) return;
  fx::FixedPrompt closing(answer);
  // closing lives only in this function, so the application gets answers back before it returns.
  app_->SetPrompt(&closing);
  if (app_->frame()) app_->frame()->Send(WM_CLOSE);
  Pump();
  // The exit runs only if the frame has gone; app_ is released either way, which makes a second
  // Close do nothing.
  if (!app_->frame()) app_->ExitInstance();
  app_->SetPrompt(&answers);
  app_.reset();
}

void Program::SetFolders(const std::vector<CPageData>& folders) {
  library().Clear();
  for (const CPageData& f : folders) library().folders.push_back(f);
  doc().UpdateAllViews();
  Pump();
}

}  // namespace veskerlib
