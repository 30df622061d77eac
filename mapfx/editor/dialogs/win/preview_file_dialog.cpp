/*
 * Extends the system's open dialog with a live preview of the selected settings file. OnInitDialog
 * lays out the panel, makes the second effect, binds it to a private three-frame buffer and starts
 * a timer. Selecting a file goes through LoadSelected, which loads it into that effect and draws;
 * timer ticks then step counter_ and redraw. DrawPreview renders into the third frame and Blit
 * copies that to the window, so a repaint needs no new rendering. loaded_ is empty whenever there
 * is no file to show, and the preview is then plain grey.
 */
#include "mapfx/editor/dialogs/win/preview_file_dialog.h"

#include <algorithm>
#include <span>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/editor/dialogs/win/preview_pane.h"
#include "platform/winui/gdi.h"

namespace fxdialogs {
namespace {

constexpr UINT_PTR kTimer = 2;
// The 240 x 180 picture plus one pixel on each side for the black border that Blit draws.
constexpr int kFrameW = 242, kFrameH = 182;
constexpr int kViewFlags = 0x10003;
constexpr uint32_t kCleared = 0x808080;
constexpr size_t kFramePixels = size_t{kPreviewWidth} * kPreviewHeight;

// Read when a dialog opens; while it is null, dialogs open without a preview effect.
PreviewEffectMaker g_maker = nullptr;

// A frame view resampled (nearest pixel) into 240 x 180 32-bit pixels,
// rows in the view's memory order. False for a view it cannot read.
bool CopyView(const CFxFrame* f, uint32_t* out) {
  int w = 0, h = 0, stride = 0;
  uint8_t* first = nullptr;
  if (!f || !f->GetFieldView(FxFieldWhole, w, h, stride, first) || w <= 0 || h <= 0) return false;
  const bool deep = (f->GetFlags() & FxFrame16Bit) != 0;
  // A 16-bit-per-channel pixel takes 8 bytes, an ordinary one 4. A stride too short for a row is
  // refused, and so is a negative one.
  if (stride < w * (deep ? 8 : 4)) return false;
  for (int y = 0; y < kPreviewHeight; ++y) {
    // Scales by integer division: with h = 480, output row 90 reads source row 90 * 480 / 180 =
    // 240. The product is taken in 64 bits so that large frames cannot overflow it.
    const uint8_t* row = first + static_cast<ptrdiff_t>(static_cast<int64_t>(y) * h / kPreviewHeight) * stride;
    for (int x = 0; x < kPreviewWidth; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * w / kPreviewWidth);
      uint32_t c;
      if (deep) {
        const uint16_t* s = reinterpret_cast<const uint16_t*>(row) + static_cast<ptrdiff_t>(sx) * 4;
        // Keeps the high byte of each channel, in the same order: 0x1234, 0x5678, 0x9ABC, 0xDEF0
        // become 0xDE9A5612.
        c = (s[0] >> 8) | (s[1] & 0xFF00u) | ((s[2] & 0xFF00u) << 8) | (uint32_t{s[3] & 0xFF00u} << 16);
      } else {
        c = reinterpret_cast<const uint32_t*>(row)[sx];
      }
      out[static_cast<size_t>(y) * kPreviewWidth + x] = c;
    }
  }
  return true;
}

// The "TEXTURE" resource of the sample picture, decoded.
bool LoadSample(HINSTANCE module, int id, uint32_t* out) {
  HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), "TEXTURE");
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  const uint8_t* data = g ? static_cast<const uint8_t*>(LockResource(g)) : nullptr;
  if (!data) return false;
  return DecodeSamplePicture(std::span<const uint8_t>(data, SizeofResource(module, r)),
                             std::span<uint32_t>(out, kFramePixels));
}

}  // namespace

void SetPreviewEffectMaker(PreviewEffectMaker maker) { g_maker = maker; }

CPreviewFileDlg::CPreviewFileDlg(bool open, const char* defaultExt, const char* fileName, DWORD flags,
                                 const char* filter, HWND parent)
    : winui::FileDialog(open, defaultExt ? defaultExt : "", fileName ? fileName : "", flags, filter ? filter : "",
                        parent) {
  SetChildTemplate(Module(), kTemplate);
  frame_.OnPaintAsk([this] { Blit(); });
  OnMessage(WM_TIMER, [this](WPARAM id, LPARAM) {
    if (id == kTimer) {
      // The tick is worked out from the current counter and drawn before the counter moves on, so
      // frame 0 is shown after a load.
      const Tick t = PreviewTick(counter_);
      if (t.draw) DrawPreview();
      counter_ = t.next;
    }
    return Default();
  });
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return LRESULT{0};
  });
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    if (timer_) KillTimer(hwnd(), kTimer);
    timer_ = 0;
    return LRESULT{0};
  });
}

CPreviewFileDlg::~CPreviewFileDlg() = default;

BOOL CPreviewFileDlg::OnInitDialog() {
  winui::FileDialog::OnInitDialog();
  // 1. Room below a Cancel button that sits at the bottom of the explorer window.
  const HWND explorer = Explorer();
  if (HWND cancel = explorer ? GetDlgItem(explorer, IDCANCEL) : nullptr) {
    RECT b, w, c;
    GetWindowRect(cancel, &b);
    MapWindowPoints(nullptr, explorer, reinterpret_cast<POINT*>(&b), 2);
    GetWindowRect(explorer, &w);
    GetClientRect(explorer, &c);
    // Height of the caption and borders: SetWindowPos takes the outer height, while the button's
    // position is in client coordinates.
    const int frameH = (w.bottom - w.top) - c.bottom;
    // With the button's bottom at 400, a frame height of 39 and a client height of 440, 459 >= 440
    // holds and the window becomes 400 + 39 + 96 = 535 high.
    if (b.bottom + frameH + 20 >= c.bottom)
      SetWindowPos(explorer, nullptr, 0, 0, c.right, b.bottom + frameH + 96, SWP_NOMOVE | SWP_NOZORDER);
  }
  // 2. Check boxes and the preview frame.
  CheckDlgButton(hwnd(), kVeskerBox, includeVesker_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), kChooseBox, chooseSettings_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), kPreviewBox, previewOn_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), kAnimateBox, animate_ ? BST_CHECKED : BST_UNCHECKED);
  if (showVesker_) ShowWindow(Item(kVeskerBox), SW_SHOW);
  if (showChoose_) ShowWindow(Item(kChooseBox), SW_SHOW);
  frame_.AttachChild(hwnd(), kFrame);
  SetWindowPos(Item(kFrame), nullptr, 0, 0, kFrameW, kFrameH, SWP_NOMOVE | SWP_NOZORDER);
  // 3. The panel's size.
  RECT f{};
  // Measured only after the frame has its final size, since the panel size is derived from its
  // right and bottom edges.
  GetWindowRect(Item(kFrame), &f);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&f), 2);
  const Size s = PreviewPanelSize(type_, showChoose_ != 0, f.right, f.bottom);
  SetWindowPos(hwnd(), nullptr, 0, 0, s.w, s.h, SWP_NOMOVE | SWP_NOZORDER);
  if (!HasPreview(type_))
    for (int id : {kPreviewBox, kAnimateBox, kFrame}) ShowWindow(Item(id), SW_HIDE);
  // 4. 5.
  if (g_maker && type_ >= 0 && type_ <= 12) preview_.reset(g_maker(type_));
  // This must come first: it allocates the pixels that ClearPreview and DrawPreview work on. No
  // file is loaded yet, so the first picture is grey.
  SetUpPreview();
  ClearPreview();
  DrawPreview();
  timer_ = SetTimer(hwnd(), kTimer, 55, nullptr);
  return TRUE;
}

void CPreviewFileDlg::Layout() {
  HWND frame = Item(kFrame);
  if (!frame) return;
  RECT f, standard{};
  GetWindowRect(frame, &f);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&f), 2);
  // The system dialog grows the placeholder over its own controls; the preview stays beside them.
  if (HWND p = Item(kPlaceholder); p && GetWindowRect(p, &standard)) {
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&standard), 2);
    // Moves the frame only when it overlaps the placeholder: a placeholder ending at 430 puts the
    // frame at 434. The check boxes are then placed from the frame's new left edge.
    if (f.left < standard.right && f.top < standard.bottom) f.left = standard.right + 4;
  }
  SetWindowPos(frame, nullptr, f.left, f.top, kFrameW, kFrameH, SWP_NOZORDER);
  const PreviewControls p = PlacePreviewControls(f.left);
  const std::pair<int, Box> places[] = {
      {kPreviewBox, p.preview}, {kAnimateBox, p.animate}, {kChooseBox, p.chooseSettings}, {kVeskerBox, p.includeVesker}};
  for (const auto& [id, b] : places)
    if (HWND w = Item(id)) MoveWindow(w, b.x, b.y, b.w, b.h, TRUE);
}

// The preview always renders into its own buffer: the caller's current
// sources are copied in, its destination is never touched.
void CPreviewFileDlg::SetUpPreview() {
  // One block holds source A, source B and the destination, 43200 pixels each. The frames and the
  // effect work directly on this memory, so the vector must not be resized while they are in use.
  pixels_.assign(kFramePixels * 3, 0);
  RECT c{};
  GetClientRect(Item(kFrame), &c);
  drawRect_ = PreviewDrawingRect(c.right, c.bottom);
  for (int i = 0; i < 3; ++i) frames_[i].Init(kPreviewWidth, kPreviewHeight, kPreviewWidth * 4, Frame(i), kViewFlags);
  if (preview_) {
    preview_->BindFrames(&frames_[0], &frames_[1], &frames_[2], counter_);
    preview_->SetFrameCount(kPreviewFrames);
    preview_->SetCurrentFrame(counter_);
  }
  FillSources();
}

void CPreviewFileDlg::FillSources() {
  bool copied = false;
  // The caller's frames are fetched only after PrepareFrames succeeds. If either copy fails, the
  // sample picture replaces both sources, so A and B never mix a caller's frame with the sample.
  if (calling_ && HasPreview(type_) && calling_->PrepareFrames(FxFieldWhole))
    copied = CopyView(calling_->GetFrame(0), Frame(0)) && CopyView(calling_->GetFrame(1), Frame(1));
  if (!copied && LoadSample(Module(), SamplePictureFor(type_), Frame(0)))
    std::copy_n(Frame(0), kFramePixels, Frame(1));
}

void CPreviewFileDlg::ClearPreview() {
  if (!pixels_.empty()) std::fill_n(Frame(2), kFramePixels, kCleared);
}

void CPreviewFileDlg::DrawPreview() {
  if (!preview_ || !HasPreview(type_) || pixels_.empty()) return;
  // Without animation each draw is pinned to the still frame, whatever the counter held before.
  if (!animate_) counter_ = kStillFrame;
  if (!loaded_.empty() && previewOn_) {
    preview_->SetCurrentFrame(counter_);
    preview_->Render(FxFieldWhole);
    if (calling_) {
      // Combines the rendered result with a checkerboard and writes it back over the destination,
      // so Blit always finds the finished picture there.
      std::vector<uint32_t> board(kFramePixels);
      FillCheckerboard(board.data(), kPreviewWidth, kPreviewHeight, kPreviewWidth);
      CompositeARGB(kPreviewWidth, kPreviewHeight, board.data(), kPreviewWidth, Frame(2), kPreviewWidth, Frame(2),
                    kPreviewWidth);
    }
  } else {
    ClearPreview();
  }
  Blit();
}

void CPreviewFileDlg::Blit() {
  // Types without a preview have this frame hidden, so there is nothing to draw on.
  if (!frame_.hwnd() || !IsWindowVisible(frame_.hwnd())) return;
  winui::WindowDC dc(frame_.hwnd());
  RECT c = frame_.ClientRect();
  FrameRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (preview_ && HasPreview(type_) && !pixels_.empty())
    DrawPixels32(dc, drawRect_, reinterpret_cast<const uint8_t*>(Frame(2)), kPreviewWidth, kPreviewHeight,
                 kPreviewWidth * 4);
}

void CPreviewFileDlg::LoadSelected() {
  const std::string path = CurrentFilePath();
  bool ok = false;
  if (preview_) {
    // Defaults go in before the file, so each load starts from the same settings whichever file
    // was shown before.
    preview_->LoadDefaultSettings(nullptr, 0);
    ok = !path.empty() && preview_->LoadSettingsFile(path.c_str(), nullptr, 0) != 0;
  }
  if (ok) {
    loaded_ = path;
    counter_ = 0;
  } else {
    // On failure the emptied loaded_ makes the DrawPreview below, and later ticks, show grey
    // instead of the previous file's picture.
    ClearPreview();
    loaded_.clear();
  }
  DrawPreview();
}

void CPreviewFileDlg::OnFileNameChange() {
  // With the preview off the file is not read; ticking the preview box loads the current selection
  // instead.
  if (previewOn_) LoadSelected();
}

void CPreviewFileDlg::OnFolderChange() {
  ClearPreview();
  DrawPreview();
}

bool CPreviewFileDlg::OnCommand(int id, int code, HWND control) {
  if (code != BN_CLICKED) return winui::FileDialog::OnCommand(id, code, control);
  const int checked = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
  switch (id) {
    case kPreviewBox:
      previewOn_ = checked;
      if (!previewOn_)
        ClearPreview();
      else
        LoadSelected();
      if (!animate_) counter_ = kStillFrame;
      DrawPreview();
      return true;
    case kAnimateBox:
      animate_ = checked;
      if (animate_) {
        // Reusing the timer id replaces a running timer instead of adding one, so the 55 ms
        // interval set at opening becomes 30 ms.
        timer_ = SetTimer(hwnd(), kTimer, 30, nullptr);
        counter_ = 0;
      } else {
        if (timer_) KillTimer(hwnd(), kTimer);
        timer_ = 0;
        counter_ = kStillFrame;
      }
      DrawPreview();
      return true;
    // These two boxes only record the choice, for the caller to read once the dialog has closed.
    case kVeskerBox: includeVesker_ = checked; return true;
    case kChooseBox: chooseSettings_ = checked; return true;
    default: return winui::FileDialog::OnCommand(id, code, control);
  }
}

}  // namespace fxdialogs
