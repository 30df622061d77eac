#include "veskerlib/tests/win/program_fixture.h"

#include <cstdio>

namespace veskerlib {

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
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolder(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

std::string ReadText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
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

Program::Program(std::vector<std::string> args, std::string program_folder)
    : folder(program_folder), args_(std::move(args)), own_folder_(program_folder.empty()) {
  if (own_folder_) folder = MakeTempFolder("program") + "\\";
}

Program::~Program() {
  if (app_) Close();
  if (own_folder_) RemoveFolder(folder.substr(0, folder.size() - 1));
}

bool Program::Start() {
  app_ = std::make_unique<TestApp>();
  app_->SetProgramPath(folder + "Zadure.exe");
  app_->SetArgumentList(args_);
  app_->SetRegistry(&registry);
  app_->SetPrompt(&answers);
  app_->link().SetOwnerProcess(GetCurrentProcessId());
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
  app_->SetPrompt(&closing);
  if (app_->frame()) app_->frame()->Send(WM_CLOSE);
  Pump();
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
