/*
 * Builds the command line that starts the library program, checks the records it sends back and
 * keeps the state of one started program. LinkSession reaches the system through LinkSystem alone,
 * and OnCopyData acts on a record after ReadRecord has accepted it. A start sets started_, but
 * window_ stays 0 until a record of code 4 or 3 names the window. current_ follows previews and
 * applies, while saved_ keeps the path to go back to when the program is left without changes.
 */
#include "mapfx/editor/link/link_core.h"

#include <cstring>

namespace fxlink {

namespace {

// `arg` in double quotes by the splitting rules.
std::string Quoted(std::string_view arg) {
  // Backslashes are counted and held back because their number depends on what follows: n stay n
  // before an ordinary character, become 2n+1 before a quote and 2n at the end. One backslash
  // before a quote thus comes out as three.
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out.push_back(c);
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

}  // namespace

bool PathCanBePassed(std::string_view path) {
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (u == '"' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

std::string QuoteArgument(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arg);
  return Quoted(arg);
}

std::string VeskerArgument(std::string_view path) { return "/vesker" + Quoted(path); }

std::optional<std::string> CommandLine(std::string_view program, std::string_view path) {
  if (!PathCanBePassed(path) || !PathCanBePassed(program)) return std::nullopt;
  return QuoteArgument(program) + " /exitp " + VeskerArgument(path);
}

std::string ProgramInFolder(const std::string& folder) {
  return folder.empty() ? std::string() : folder + "\\" + kProgramFileName;
}

std::optional<Record> ReadRecord(uint64_t code, uint32_t cbData, const void* data) {
  // The switch takes all 64 bits, so 0x100000001 is an unknown code and does not pass as code 1 by
  // being cut to 32 bits.
  switch (code) {
    case kCodeClosing:
    case kCodeLeft:
    case kCodeStarted:
      return Record{static_cast<uint32_t>(code), {}};
    case kCodePreview:
    case kCodeApply: {
      if (!data || cbData > kMaxPathData) return std::nullopt;
      const auto* bytes = static_cast<const char*>(data);
      const void* nul = std::memchr(bytes, 0, cbData);  // none in an empty record
      if (!nul) return std::nullopt;
      return Record{static_cast<uint32_t>(code), std::string(bytes, static_cast<const char*>(nul))};
    }
    default:
      return std::nullopt;
  }
}

int LinkSession::StartLibrary(const std::vector<std::string>& programs, const std::string& path) {
  // Goes first: with started_ still true for an ended process, the call would return 1 with no
  // program running.
  if (started_ && system_.ProcessEnded()) ToIdle();
  if (started_) {
    if (system_.IsProcessWindow(window_)) system_.ShowNormal(window_);
    return 1;
  }
  std::string program;
  for (const std::string& p : programs) {
    if (!p.empty() && system_.FileFound(p)) {
      program = p;
      break;
    }
  }
  // Taken before anything can fail, so the path is the current one even when the call returns 0.
  current_ = path;
  if (program.empty()) return 0;
  const std::optional<std::string> line = CommandLine(program, current_);
  if (!line || !system_.StartProcess(program, *line)) return 0;
  started_ = true;
  if (running_) running_(true);
  return 1;
}

bool LinkSession::OnCopyData(WindowId sender, uint64_t code, uint32_t cbData, const void* data) {
  if (!started_) return false;
  // The program sends code 0 as it exits, after its main window is gone,
  // with no window: heard only once the window it reported is gone.
  const bool closing_without_window =
      sender == 0 && code == kCodeClosing && window_ != 0 && !system_.IsProcessWindow(window_);
  if (!closing_without_window && !system_.IsProcessWindow(sender)) return false;
  const std::optional<Record> r = ReadRecord(code, cbData, data);
  if (!r) return false;
  const bool found = !r->path.empty() && system_.FileFound(r->path);
  switch (r->code) {
    case kCodeStarted:
      window_ = sender;
      saved_ = current_;
      break;
    case kCodePreview:
      if (found) {
        current_ = r->path;
        Notify(kNoticePreview);
      }
      break;
    case kCodeApply:
      if (found) current_ = r->path;
      Notify(kNoticeApplied);
      break;
    case kCodeLeft:
      window_ = sender;
      current_ = saved_;
      Notify(kNoticeApplied);
      break;
    case kCodeClosing:
      // Idle comes before the notice, so a handler that looks at the session finds it no longer
      // started.
      ToIdle();
      Notify(kNoticeClosed);
      break;
  }
  return true;
}

bool LinkSession::SendExit() {
  const WindowId w = window_;
  // Cleared before the checks, so a second call finds no window and sends nothing.
  window_ = 0;
  if (!w || !system_.IsProcessWindow(w)) return false;
  system_.SendExit(w);
  return true;
}

void LinkSession::ToIdle() {
  started_ = false;
  window_ = 0;
  system_.ReleaseProcess();
  if (running_) running_(false);
}

void LinkSession::Notify(int notice) {
  if (notice_) notice_(notice);
}

}  // namespace fxlink
