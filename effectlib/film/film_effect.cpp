/*
 * Runs the film pipeline for the filters, whose Process takes ProcessLock and calls
 * CRsOstranyEffect::Process with the filter itself as host. Each listed registry entry asks that
 * host for its value, and the request comes back through AnswerParam, to be met from a fixed cell
 * or by the editor host. Only then are the settings loaded and the pixels processed. StartLibrary
 * builds the registry and seeds the generator state that the pipeline shares.
 */
#include "effectlib/film/film_effect.h"

#include <algorithm>
#include <cstring>

#include "effectlib/film/film_memory.h"

namespace effectlib::cinelka {

std::mutex& ProcessLock() {
  static std::mutex lock;
  return lock;
}

FilmState& ProcessState() {
  static FilmState state;
  return state;
}

void StartLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    Registry();
    FilmPlatform& platform = SystemPlatform();
    uint32_t seed = 0;
    if (!platform.FixedSeed(seed)) seed = platform.TickCount();
    std::lock_guard<std::mutex> lock(ProcessLock());
    ProcessState().g.state = seed;
  });
}

void SeedFilmGenerator(uint32_t seed) {
  std::lock_guard<std::mutex> lock(ProcessLock());
  ProcessState().g.state = seed;
}

bool CRsOstranyEffect::GetParamInfo(int index, ParamInfo* out) {
  if (out == nullptr || index < 0) return false;
  int listed = 0;
  for (CRsFX_Param* const* p = Registry().begin(); *p != nullptr; ++p) {
    (*p)->FillParamInfo(out);
    // Groups do not advance the count: index 3 passes three groups, the two jitters and the border
    // and stops at Flicker.
    if ((*p)->listed() && listed++ == index) return true;
  }
  return false;
}

bool CRsOstranyEffect::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                               VideoFrame* destination, const FrameInfo* info) {
  if (source_a == nullptr || destination == nullptr || info == nullptr) return false;
  FilmContext c;
  // NaN fails the comparison with itself and becomes 0; the clamp bounds the cast to frame_number
  // below.
  const double time = info->time == info->time ? std::clamp(info->time, 0.0, kLongestTime) : 0.0;
  c.time = time;
  c.frame_number = static_cast<int>(time * FilmContext::kFramesPerSecond);
  if (!AttachSlot(c.source, source_a->data, source_a->width, source_a->height, source_a->stride,
                  source_a->reserved[0], source_a->reserved[1]) ||
      !AttachSlot(c.destination, destination->data, destination->width, destination->height, destination->stride,
                  destination->reserved[0], destination->reserved[1]))
    return false;
  c.width = std::min(c.source.width - c.source.start_col, c.destination.width - c.destination.start_col);
  c.height = std::min(c.source.height - c.source.start_row, c.destination.height - c.destination.start_row);

  const ParamRegistry& registry = Registry();
  // Counts as GetParamInfo does, so the number an entry asks with is its line in kFilmMaps.
  int listed = 0;
  for (CRsFX_Param* const* p = registry.begin(); *p != nullptr; ++p)
    if ((*p)->listed()) (*p)->ReadFromHost(host, listed++);
  RunFilmPipeline(c, LoadFilmSettings(registry), ProcessState());
  return true;
}

bool AnswerParam(int column, IVideoHost* editor, int index, void* value, int kind) {
  // The unsigned cast turns a negative index into a huge one, so one comparison refuses both ends.
  if (editor == nullptr || value == nullptr || static_cast<unsigned>(index) >= static_cast<unsigned>(kListedParams))
    return false;
  const MapEntry& entry = kFilmMaps[index][column];
  if (entry.row >= 0) return editor->GetParam(entry.row, value, kind);
  std::memcpy(value, &entry.fixed, sizeof entry.fixed);
  return true;
}

}  // namespace effectlib::cinelka
