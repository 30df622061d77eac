// The film pipeline: one source frame and one destination, settings loaded
// from the registry, then in this order camera jitter with a border, diffuse
// glow, flicker with brightness, contrast and saturation, tint with film
// gamma, grain, scratches simulated from frame 0 up to the current frame,
// and dust spots; the source is copied when no stage wrote the destination.
#pragma once

#include <cstdint>

#include "effectlib/film/film_params.h"
#include "effectlib/film/film_random.h"

namespace effectlib::cinelka {

// One frame slot: 4-byte pixels over a positive stride; the processed area
// starts at `first` (start column and row inside the frame).
struct FilmView {
  int32_t format = 0;
  int width = 0, height = 0;
  int stride = 0;
  uint8_t* data = nullptr;
  int start_row = 0, end_row = 0, start_col = 0, end_col = 0;
  uint8_t* first = nullptr;
};

struct FilmContext {
  static constexpr int kFramesPerSecond = 30;
  double time = -1;   // seconds
  int frame_number = 0;  // whole part of time · 30
  int width = 0, height = 0;  // processed area
  FilmView source;       // slot 1
  FilmView destination;  // slot 3
  bool written = false;  // a stage has written the destination
};

struct FilmSettings {
  int y_jitter = 0, x_jitter = 0;
  uint32_t border = 0xFF000000u;  // 0xAARRGGBB
  double glow = 0, saturation = 0, flicker = 0;
  int flicker_rate = 0;  // changes a second
  double brightness = 0, contrast = 0, gamma = 0;
  double tint[3] = {0.5, 0.5, 0.5};  // red, green, blue balance
  double grain = 0;
  int32_t grain_style = 2000;
  int grain_mode = 7;  // 4: only the first byte takes the grain
  int32_t scratch_flags = 0;  // 1 black, 2 white, 4 thick
  int scratch_count = 0;
  int scratch_drift = 35;
  double scratch_depth = 0;
  float scratch_seed = 0;
  double spots = 0;
};

// What outlives a run: the generator G of jitter, grain and spots, and the
// contrast table with the contrast it was built for. Runs sharing one must
// not overlap.
struct FilmState {
  FilmRandom g;
  double contrast_key = -2;
  uint8_t contrast[256] = {};
};

enum ScratchFlag : int32_t { kBlackScratches = 1, kWhiteScratches = 2, kThickScratches = 4 };

FilmSettings LoadFilmSettings(const ParamRegistry& registry);

// Attaches a frame as a slot; false (slot invalid) unless the width and height
// are positive, the stride is at least 4 · width, the pixels are given and the
// start column and row lie inside the frame. A negative stride is turned into
// a positive one from the last row.
bool AttachSlot(FilmView& view, uint8_t* data, int width, int height, int stride, int start_col, int start_row);

void RunFilmPipeline(FilmContext& context, const FilmSettings& settings, FilmState& state);

// The contrast table for e = contrast / 2 (tables C of the contrast step).
void BuildContrastTable(double e, uint8_t table[256]);

}  // namespace effectlib::cinelka
