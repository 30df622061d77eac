/*
 * Checks how a document template names windows and file filters, and how a document opens, saves
 * and asks about changes. The tests drive a small text document through the template or directly;
 * the library calls back into its Load, Store, DeleteContents and AskSavePath. Fixed prompts take
 * the place of message boxes and remember the last question, so the tests run unattended. A prompt
 * has to be set before a step that may ask or report something. Results are read back from real
 * files in the temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "platform/winui/document.h"
#include "platform/winui/frame.h"
#include "platform/winui/tests/win/test_ids.h"

namespace winui {
namespace {

// Holds its contents as plain text, so a test can set and compare them directly. A first byte of
// 'X' makes loading fail, while empty input loads as empty text.
class TextDocument : public Document {
 public:
  bool Load(std::span<const uint8_t> b) override {
    if (!b.empty() && b[0] == 'X') return false;  // "unreadable"
    text.assign(b.begin(), b.end());
    return true;
  }
  void Store(std::vector<uint8_t>& out) override { out.assign(text.begin(), text.end()); }
  void DeleteContents() override {
    text.clear();
    ++deletes;
  }
  // Answers with whatever the test put in save_as, and counts the calls so that a test can tell an
  // asked path from a known one.
  std::string AskSavePath() override {
    ++asked_path;
    return save_as;
  }
  std::string text, save_as;
  int deletes = 0, asked_path = 0;
};

std::string TempPath(const char* name) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  return std::string(tmp) + name;
}

std::string FileText(const std::string& path) {
  std::vector<uint8_t> b;
  if (fx::picture::ReadFileBytes(path, b) != fx::picture::Result::Ok) return "<none>";
  return std::string(b.begin(), b.end());
}

TEST(DocTemplate, SevenFieldsAndTheCaption) {
  SingleDocTemplate t;
  ASSERT_TRUE(t.LoadStrings(Window::Module(), IDR_DOC_TEMPLATE));
  EXPECT_EQ(t.field(SingleDocTemplate::WindowTitle), "Vedazaz");
  EXPECT_EQ(t.field(SingleDocTemplate::DocName), "");
  EXPECT_EQ(t.field(SingleDocTemplate::FileNewName), "Veskers");
  EXPECT_EQ(t.field(SingleDocTemplate::FilterName), "Vuriroz Zadure Library (*.vjc)");
  EXPECT_EQ(t.field(SingleDocTemplate::FilterExt), ".vjc");
  EXPECT_EQ(t.field(SingleDocTemplate::RegFileTypeId), "Veskers.Document");
  EXPECT_EQ(t.field(SingleDocTemplate::RegFileTypeName), "Vuriroz Zadure Library");
  EXPECT_EQ(t.Filter(), "Vuriroz Zadure Library (*.vjc)|*.vjc||");
  // With a single field given, the old values must not survive: the later fields read as empty,
  // and so does the filter built from them.
  t.SetStrings("Only");
  EXPECT_EQ(t.Filter(), "");
  EXPECT_EQ(t.field(SingleDocTemplate::WindowTitle), "Only");
  EXPECT_EQ(t.field(SingleDocTemplate::RegFileTypeName), "");

  FrameWindow frame;
  ASSERT_TRUE(frame.Create("", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  ASSERT_TRUE(t.LoadStrings(Window::Module(), IDR_DOC_TEMPLATE));
  TextDocument doc;
  fx::FixedPrompt prompt(fx::PromptAnswer::No);
  doc.SetPrompt(&prompt);
  t.SetDocument(&doc);
  t.SetFrame(frame.hwnd());
  ASSERT_TRUE(t.NewDocument());
  EXPECT_EQ(frame.Text(), "Untitled - Vedazaz");
  // A path changes the caption at once, and just the file name is shown, without its folder.
  doc.SetPathName("C:\\libs\\Wipes.khf");
  EXPECT_EQ(frame.Text(), "Wipes.khf - Vedazaz");
}

TEST(Document, OpenSaveAndTheSaveModifiedQuestion) {
  const std::string path = TempPath("winui_doc.khf");
  SingleDocTemplate t;
  t.SetStrings("Vedazaz\n\nVeskers\nLib\n.khf\nx\ny");
  TextDocument doc;
  fx::FixedPrompt yes(fx::PromptAnswer::Yes);
  doc.SetPrompt(&yes);
  t.SetDocument(&doc);

  ASSERT_TRUE(t.NewDocument());
  doc.text = "library body";
  doc.SetModified(true);
  doc.save_as = path;
  EXPECT_TRUE(doc.SaveModified());  // untitled: asks for a path, saves
  EXPECT_EQ(yes.last_text, "Save changes to Untitled?");
  EXPECT_EQ(doc.asked_path, 1);
  EXPECT_EQ(FileText(path), "library body");
  EXPECT_EQ(doc.path(), path);
  EXPECT_FALSE(doc.modified());

  ASSERT_TRUE(t.OpenDocument(path));
  EXPECT_EQ(doc.text, "library body");

  struct Case {
    fx::PromptAnswer answer;
    bool goes_on;
    const char* file_after;
  } cases[] = {
      {fx::PromptAnswer::Yes, true, "changed"},
      {fx::PromptAnswer::No, true, "library body"},
      {fx::PromptAnswer::Cancel, false, "library body"},
  };
  for (const Case& c : cases) {
    // The Yes round overwrites the file with "changed", so each round starts by putting the old
    // text back. The 12 is the length of "library body" without its terminating zero.
    ASSERT_TRUE(WriteFileReplacing(path, std::span(reinterpret_cast<const uint8_t*>("library body"), 12)));
    // This prompt lives for one round while the document is given its address, so another one must
    // be set before the document asks again.
    fx::FixedPrompt p(c.answer);
    doc.SetPrompt(&p);
    doc.text = "changed";
    doc.SetModified(true);
    EXPECT_EQ(doc.SaveModified(), c.goes_on);
    EXPECT_EQ(p.last_text, "Save changes to winui_doc.khf?");
    EXPECT_EQ(FileText(path), c.file_after);
  }
  doc.SetModified(false);
  fx::FixedPrompt never(fx::PromptAnswer::Cancel);
  doc.SetPrompt(&never);
  EXPECT_TRUE(doc.SaveModified());  // unmodified: no question
  EXPECT_EQ(never.asked, 0);
  DeleteFileA(path.c_str());
}

TEST(Document, FailuresAreReported) {
  const std::string path = TempPath("winui_bad.khf");
  ASSERT_TRUE(WriteFileReplacing(path, std::span(reinterpret_cast<const uint8_t*>("X?"), 2)));
  TextDocument doc;
  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  doc.SetPrompt(&ok);
  doc.text = "old";
  EXPECT_FALSE(doc.OnOpenDocument(path));  // Load refuses
  EXPECT_EQ(ok.last_text, "Failed to open document.");
  // Load returns before it touches the text, so the empty text shows that the old contents were
  // cleared although the open failed.
  EXPECT_EQ(doc.text, "");
  EXPECT_FALSE(doc.OnOpenDocument(TempPath("winui_missing.khf")));

  doc.text = "new";
  // The folder in this path does not exist, so the file cannot be created and the save has to
  // fail.
  EXPECT_FALSE(doc.OnSaveDocument(TempPath("winui_no_such_folder\\x.khf")));
  EXPECT_EQ(ok.last_text, "Failed to save document.");
  DeleteFileA(path.c_str());
}

}  // namespace
}  // namespace winui
