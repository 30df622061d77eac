// The Pictova filter classes (factory order in pictova.cpp).
#pragma once

#include "effectlib/artistic/pictova_tables.h"
#include "effectlib/framework2/protocol_objects.h"

namespace pictova {

using effectlib::FrameInfo;
using effectlib::IVideoHost;
using effectlib::VideoFrame;

// Softens the picture like an air-brushed photograph (index 0).
class CAirbrush final : public effectlib::EffectObject<CAirbrush> {
 public:
  static const effectlib::EffectTable& Table() { return kAirbrushTable; }
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override;
};

// Filters whose rendering is not built yet: they describe themselves and
// their presets, and Process reports that nothing was rendered.
template <const effectlib::EffectTable& T>
class DescribedFilter final : public effectlib::EffectObject<DescribedFilter<T>> {
 public:
  static const effectlib::EffectTable& Table() { return T; }
  bool FXLIB_MEMBER Process(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame*,
                            const FrameInfo*) override {
    return false;
  }
};

using CColorize = DescribedFilter<kColorizeTable>;
using CDreamglow = DescribedFilter<kDreamglowTable>;
using CDuochrome = DescribedFilter<kDuochromeTable>;
using CLinedrawing = DescribedFilter<kLinedrawingTable>;
using CMetallic = DescribedFilter<kMetallicTable>;
using CPastelsketch = DescribedFilter<kPastelsketchTable>;
using CColormelt = DescribedFilter<kColormeltTable>;
using CGhost = DescribedFilter<kGhostTable>;
using CVivid = DescribedFilter<kVividTable>;

static_assert(sizeof(void*) != 4 || (sizeof(CAirbrush) == 8 && sizeof(CGhost) == 8));

}  // namespace pictova
