/*
 * Hands a frame pair's images and common size to the library's edge and border steps.
 */
#include "effectlib/artistic/ink_on_paper.h"

namespace effectlib::pictova {

void Edges(FramePair& f, float density) { EdgeFilter(f.source, f.out, f.w, f.h, density); }

void ReplicateRing(FramePair& f) { effectlib::ReplicateRing(f.out, f.w, f.h); }

}  // namespace effectlib::pictova
