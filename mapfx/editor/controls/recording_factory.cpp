/*
 * Stands in for real controls by writing what is done to each one into a row of the installed
 * ControlRecorder. Installing a recorder makes Make the control factory; each RecordingControl it
 * returns adds a row and updates it through its index until it is deleted. Recorders nest through
 * the one they replaced, so they must be destroyed in reverse order of creation.
 */
#include "mapfx/editor/controls/recording_factory.h"

namespace fxeditor {
namespace {

ControlRecorder* g_recorder = nullptr;

}  // namespace

class RecordingControl : public CFxControl {
 public:
  // The index is taken before the row is added. It is kept instead of a pointer because a growing
  // vector moves its rows.
  RecordingControl(ControlRecorder* recorder, int kind) : recorder_(recorder), index_(recorder->rows_.size()) {
    recorder->rows_.push_back({});
    Row().kind = kind;
  }
  ~RecordingControl() override {
    if (Valid()) Row().alive = false;
  }
  bool CreateFromDef(HWND parent, const void* definition) override {
    Row().parent = parent;
    Row().record = CopyDefinition(Row().kind, definition);
    return true;
  }
  void SetParamID(int link) override { Row().link = link; }
  int GetParamID() const override { return Row().link; }
  int GetControlID() const override { return DefinitionControlID(Row().record); }
  void UpdateValue() override { ++Row().valueUpdates; }
  void UpdateKeyButton() override { ++Row().keyUpdates; }
  void SetOptions(int, int) override {}
  void SetBitmap(int pictureID) override { Row().picture = pictureID; }

 private:
  // The recorder comparison comes first, so recorder_ isn't followed unless it is the installed
  // one.
  bool Valid() const { return g_recorder == recorder_ && index_ < recorder_->rows_.size(); }
  RecordedControl& Row() const { return recorder_->rows_[index_]; }

  ControlRecorder* recorder_;
  size_t index_;
};

ControlRecorder::ControlRecorder() : previous_(FxGetControlFactory()), outer_(g_recorder) {
  g_recorder = this;
  FxSetControlFactory(&ControlRecorder::Make);
}

ControlRecorder::~ControlRecorder() {
  g_recorder = outer_;
  FxSetControlFactory(previous_);
}

CFxControl* ControlRecorder::Make(int kind) { return g_recorder ? new RecordingControl(g_recorder, kind) : nullptr; }

// The pointers lead into rows_ and may dangle once another control is made.
std::vector<const RecordedControl*> ControlRecorder::Alive() const {
  std::vector<const RecordedControl*> out;
  for (const auto& r : rows_)
    if (r.alive) out.push_back(&r);
  return out;
}

const RecordedControl* ControlRecorder::Find(int controlID) const {
  for (const auto& r : rows_)
    if (r.alive && DefinitionControlID(r.record) == controlID) return &r;
  return nullptr;
}

}  // namespace fxeditor
