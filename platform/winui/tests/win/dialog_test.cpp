/*
 * Tests dialogs, their data exchange and the rewriting of fonts in binary dialog templates.
 * FieldsDialog queues a list of messages during initialisation, which the modal loop then plays
 * back as if a user were typing and pressing buttons; the members filled on the way are checked
 * after DoModal returns. The template tests change the bytes, read them back and then create a
 * dialog from them, so that the system's own parser confirms the result.
 */
#include <gtest/gtest.h>

#include "platform/winui/dialog.h"
#include "platform/winui/dialog_template.h"
#include "platform/winui/tests/win/test_ids.h"

namespace winui {
namespace {

constexpr UINT kSetText = WM_APP + 1;     // wParam: 0 = "abc", 1 = "2.5"
constexpr UINT kCheckOpen = WM_APP + 2;

// Fields of the plain template, exchanged in both directions.
class FieldsDialog : public Dialog {
 public:
  FieldsDialog() : Dialog(IDD_PLAIN) {
    // Refusals go to a prompt that answers Ok and counts, so a test can tell how often the user
    // would have been asked.
    SetPrompt(&prompt_);
    OnMessage(kSetText, [this](WPARAM wp, LPARAM) {
      SetDlgItemTextA(hwnd(), IDC_NUMBER, wp ? "2.5" : "abc");
      return 0;
    });
    OnMessage(kCheckOpen, [this](WPARAM, LPARAM) {
      open_after_refusal = IsWindow(hwnd()) != 0;
      return 0;
    });
  }
  void DoDataExchange(DataExchange& dx) override {
    dx.Number(IDC_NUMBER, number);
    // The 20 is the longest text allowed; OnInitDialog reads it back from the edit control as
    // `limit`.
    dx.Text(IDC_TEXT, text, 20);
    dx.Check(IDC_CHECK, check);
  }
  BOOL OnInitDialog() override {
    Dialog::OnInitDialog();
    shown_number = [&] {
      char buf[64] = {};
      GetDlgItemTextA(hwnd(), IDC_NUMBER, buf, sizeof buf);
      return std::string(buf);
    }();
    limit = static_cast<int>(SendDlgItemMessageA(hwnd(), IDC_TEXT, EM_GETLIMITTEXT, 0, 0));
    // Posted messages keep their order and wait for the message loop, so each entry sees the
    // effect of the ones before it.
    for (const Post& p : script) PostMessageA(hwnd(), p.msg, p.wp, 0);
    return TRUE;
  }
  struct Post {
    UINT msg;
    WPARAM wp;
  };
  std::vector<Post> script;
  double number = 0;
  std::string text;
  int check = 0;
  std::string shown_number;
  int limit = 0;
  bool open_after_refusal = false;
  fx::FixedPrompt prompt_{fx::PromptAnswer::Ok};
};

TEST(Dialog, ModalEndsWithItsCodeAndSavesTheFields) {
  FieldsDialog d;
  // A third has no short decimal form. It is shown with 15 significant digits, and OK reads that
  // text back, so the saved number is 0.333333333333333 and no longer exactly 1.0 / 3.
  d.number = 1.0 / 3;
  d.text = "keep";
  d.check = 1;
  d.script = {{WM_COMMAND, IDOK}};
  EXPECT_EQ(d.DoModal(nullptr), IDOK);
  EXPECT_EQ(d.shown_number, "0.333333333333333");
  EXPECT_EQ(d.limit, 20);
  EXPECT_DOUBLE_EQ(d.number, 0.333333333333333);
  EXPECT_EQ(d.text, "keep");
  EXPECT_EQ(d.check, 1);
  EXPECT_EQ(d.hwnd(), nullptr);

  FieldsDialog c;
  // The field is changed to 2.5 before the cancel, so a number of 0 proves that nothing was read
  // back.
  c.script = {{kSetText, 1}, {WM_COMMAND, IDCANCEL}};
  EXPECT_EQ(c.DoModal(nullptr), IDCANCEL);
  EXPECT_EQ(c.number, 0);  // cancel saves nothing
}

TEST(Dialog, ANonNumberIsRefusedAndTheDialogStaysOpen) {
  FieldsDialog d;
  // "abc" is refused at the first OK, kCheckOpen then notes that the window still exists, and the
  // second OK saves 2.5 and ends the dialog. One prompt is expected in total.
  d.script = {{kSetText, 0}, {WM_COMMAND, IDOK}, {kCheckOpen, 0}, {kSetText, 1}, {WM_COMMAND, IDOK}};
  EXPECT_EQ(d.DoModal(nullptr), IDOK);
  EXPECT_TRUE(d.open_after_refusal);
  EXPECT_EQ(d.prompt_.asked, 1);
  EXPECT_EQ(d.prompt_.last_text, "Please enter a number.");
  EXPECT_DOUBLE_EQ(d.number, 2.5);
}

TEST(Dialog, NumberTexts) {
  // Blanks around the number, a leading sign and an exponent are accepted. Hexadecimal, "inf" and
  // "nan" must be refused even though strtod would take them, and so must trailing characters and
  // a decimal comma.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2.5", true, 2.5}, {" -3 ", true, -3}, {"+.5", true, 0.5}, {"1e3", true, 1000}, {"", false, 0},
      {"abc", false, 0}, {"1.5x", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"-", false, 0},
      {"0x10", false, 0}, {"1,5", false, 0},
  };
  FieldsDialog d;
  ASSERT_TRUE(d.Create(nullptr));
  for (const Case& c : cases) {
    d.prompt_.asked = 0;
    // A value no case contains, so a refused text can be seen to leave the member alone.
    d.number = -99;
    SetDlgItemTextA(d.hwnd(), IDC_NUMBER, c.text);
    EXPECT_EQ(d.UpdateData(true), c.ok) << c.text;
    EXPECT_EQ(d.prompt_.asked, c.ok ? 0 : 1) << c.text;
    EXPECT_DOUBLE_EQ(d.number, c.ok ? c.value : -99) << c.text;
  }
  d.Destroy();
}

TEST(Dialog, ModelessOkAndCancelHide) {
  FieldsDialog d;
  ASSERT_TRUE(d.Create(IDD_PLAIN, nullptr));
  // A modeless dialog outlives both buttons: the same window is hidden by OK, shown again and
  // hidden by Cancel.
  for (int id : {IDOK, IDCANCEL}) {
    d.Show(SW_SHOW);
    SetDlgItemTextA(d.hwnd(), IDC_NUMBER, "7");
    d.Send(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.Item(id)));
    EXPECT_TRUE(IsWindow(d.hwnd()));
    EXPECT_FALSE(IsWindowVisible(d.hwnd()));
  }
  EXPECT_EQ(d.number, 7);  // OK saved, Cancel did not change it
  d.Destroy();
  EXPECT_EQ(d.hwnd(), nullptr);
}

TEST(Dialog, InMemoryTemplateAndMissingTemplate) {
  std::vector<uint8_t> t;
  ASSERT_TRUE(LoadDialogTemplate(Window::Module(), IDD_EXTENDED, t));
  Dialog d;
  d.SetTemplate(t);
  ASSERT_TRUE(d.Create(nullptr));
  EXPECT_NE(d.Item(IDC_NUMBER), nullptr);
  d.Destroy();

  // No template has this number; DoModal reports that as -1, which is neither IDOK nor IDCANCEL.
  Dialog missing(4242);
  EXPECT_EQ(missing.DoModal(nullptr), -1);
  EXPECT_FALSE(missing.Create(nullptr));
}

// The font a created dialog actually uses.
LOGFONTA DialogFont(const std::vector<uint8_t>& t) {
  Dialog d;
  d.SetTemplate(t);
  LOGFONTA lf{};
  // The zeroed record has an empty face name, so a dialog that can't be created fails the caller's
  // comparison.
  if (!d.Create(nullptr)) return lf;
  HFONT f = reinterpret_cast<HFONT>(d.Send(WM_GETFONT));
  // Read while the window exists, because the dialog's font may go away with it.
  GetObjectA(f, sizeof lf, &lf);
  d.Destroy();
  return lf;
}

TEST(TemplateFont, ReadAndRewriteBothTemplateForms) {
  for (int id : {IDD_PLAIN, IDD_EXTENDED, IDD_NOFONT}) {
    std::vector<uint8_t> t;
    ASSERT_TRUE(LoadDialogTemplate(Window::Module(), id, t));
    auto before = GetTemplateFont(t);
    // This template starts without a font, so SetTemplateFont has to insert one instead of
    // replacing it.
    if (id == IDD_NOFONT) {
      EXPECT_FALSE(before);
    } else {
      ASSERT_TRUE(before);
      EXPECT_EQ(before->face, "MS Sans Serif");
      EXPECT_EQ(before->points, 8);
    }
    ASSERT_TRUE(SetTemplateFont(t, "Arial", 12));
    auto after = GetTemplateFont(t);
    ASSERT_TRUE(after) << id;
    EXPECT_EQ(after->face, "Arial");
    EXPECT_EQ(after->points, 12);
    int cx = 0, cy = 0;
    ASSERT_TRUE(GetTemplateSize(t, cx, cy));
    // the controls survive the rewrite
    Dialog d;
    // A different face name changes the length of the header and moves the controls behind it.
    // Creating the dialog and finding a control shows that they are still where the system expects
    // them.
    d.SetTemplate(t);
    ASSERT_TRUE(d.Create(nullptr)) << id;
    EXPECT_NE(d.Item(IDC_NUMBER), nullptr) << id;
    d.Destroy();
    const LOGFONTA lf = DialogFont(t);
    EXPECT_STREQ(lf.lfFaceName, "Arial") << id;
  }
}

TEST(TemplateFont, LargeFontRuleBands) {
  // The limits belong to the lower band: 1.6 still keeps the font and 1.61 gives 7 points; 1.9
  // still gives 7 and 1.91 gives 6.
  struct Case {
    double ratio;
    int points;  // 0: the template keeps its font
  } cases[] = {{1.25, 0}, {1.6, 0}, {1.61, 7}, {1.9, 7}, {1.91, 6}, {3.0, 6}};
  for (const Case& c : cases) {
    auto f = LargeFontFor(c.ratio);
    EXPECT_EQ(f ? f->points : 0, c.points) << c.ratio;
    if (f) {
      EXPECT_EQ(f->face, "Microsoft Sans Serif");
    }
  }
}

TEST(TemplateFont, MeasuredRatioDrivesTheRewrite) {
  std::vector<uint8_t> base;
  ASSERT_TRUE(LoadDialogTemplate(Window::Module(), IDD_EXTENDED, base));
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  // Larger template fonts stand for larger screen fonts: walk sizes until
  // every band has been met.
  bool kept = false, seven = false, six = false;
  double last = 0;
  for (int pt = 6; pt <= 40 && !(kept && seven && six); ++pt) {
    std::vector<uint8_t> t = base;
    ASSERT_TRUE(SetTemplateFont(t, "MS Sans Serif", pt));
    const double ratio = TemplatePixelsPerUnit(t);
    // A larger font can't give fewer pixels per dialog unit, so the ratio may only stay or rise
    // from one size to the next.
    EXPECT_GE(ratio, last) << pt;
    last = ratio;
    const auto chosen = ApplyLargeFontRule(t);
    const auto now = GetTemplateFont(t);
    ASSERT_TRUE(now);
    // The bands are told apart by the measured ratio, not by the point size, because the size at
    // which a limit is crossed depends on the screen.
    if (ratio > 1.9) {
      six = true;
      ASSERT_TRUE(chosen);
      EXPECT_EQ(now->points, 6);
    } else if (ratio > 1.6) {
      seven = true;
      ASSERT_TRUE(chosen);
      EXPECT_EQ(now->points, 7);
    } else {
      kept = true;
      EXPECT_FALSE(chosen);
      EXPECT_EQ(now->points, pt);
      // The font was left alone here, so the checks for the replacement font below don't apply.
      continue;
    }
    EXPECT_EQ(now->face, "Microsoft Sans Serif");
    const LOGFONTA lf = DialogFont(t);
    EXPECT_STREQ(lf.lfFaceName, "Microsoft Sans Serif");
    // Points become pixels by dpi / 72, and a negative height means character height. At 96 dpi, 7
    // points give -9 and 6 points give -8.
    EXPECT_EQ(lf.lfHeight, -MulDiv(now->points, dpi, 72));
  }
  // Fails if the sizes from 6 to 40 points did not reach every band, since the checks inside the
  // loop would then have skipped one.
  EXPECT_TRUE(kept && seven && six);
  // The 8 pt template of an ordinary screen keeps its font.
  EXPECT_FALSE(LargeFontFor(TemplatePixelsPerUnit(base)));
}

TEST(TemplateFont, MalformedTemplatesAreRefused) {
  std::vector<uint8_t> t;
  ASSERT_TRUE(LoadDialogTemplate(Window::Module(), IDD_PLAIN, t));
  // The fixed part of a plain DLGTEMPLATE is 18 bytes. The lengths cover no data, a cut inside
  // that part, its exact end, and two bytes more, where the strings before the font are still
  // incomplete.
  for (size_t n : {0u, 10u, 18u, 20u}) {
    std::vector<uint8_t> cut(t.begin(), t.begin() + n);
    EXPECT_FALSE(GetTemplateFont(cut)) << n;
    EXPECT_FALSE(SetTemplateFont(cut, "Arial", 6)) << n;
    // Zero stands for a ratio that can't be measured.
    EXPECT_EQ(TemplatePixelsPerUnit(cut), 0) << n;
  }
}

}  // namespace
}  // namespace winui
