// JPEG through libjpeg. Library errors return here through longjmp; every
// object the decoding touches lives in one heap record, so nothing is left
// indeterminate or leaked when that happens.
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

// Progressive files can hold any number of scans; real ones need a few dozen.
constexpr int kMaxScans = 1000;

struct JpegState {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  bool created = false;
  Result failure = Result::Bad;
  std::vector<uint8_t> row;
  Image img;
};

JpegState& StateOf(j_common_ptr c) { return *static_cast<JpegState*>(c->client_data); }

[[noreturn]] void ErrorExit(j_common_ptr c) {
  JpegState& s = StateOf(c);
  if (c->err->msg_code == JERR_OUT_OF_MEMORY) s.failure = Result::OutOfMemory;
  std::longjmp(s.jump, 1);
}

// Warnings are silent, except that data ending before the picture does is an error.
void EmitMessage(j_common_ptr c, int level) {
  if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) ErrorExit(c);
}

void Progress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->is_decompressor && d->input_scan_number > kMaxScans) ErrorExit(c);
}

// Everything that may longjmp happens in here; it only touches s.
Result Run(JpegState& s, const uint8_t* data, size_t size) {
  jpeg_decompress_struct& ci = s.cinfo;
  ci.err = jpeg_std_error(&s.err);
  s.err.error_exit = ErrorExit;
  s.err.emit_message = EmitMessage;
  ci.client_data = &s;
  if (setjmp(s.jump)) return s.failure;
  jpeg_create_decompress(&ci);
  s.created = true;
  s.progress.progress_monitor = Progress;
  ci.progress = &s.progress;
  jpeg_mem_src(&ci, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&ci, TRUE) != JPEG_HEADER_OK) return Result::Bad;
  if (ci.jpeg_color_space == JCS_CMYK || ci.jpeg_color_space == JCS_YCCK) return Result::Bad;
  if (Result r = detail::CheckSize(ci.image_width, ci.image_height); r != Result::Ok) return r;
  ci.out_color_space = ci.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&ci);
  if (ci.output_width != ci.image_width || ci.output_height != ci.image_height) return Result::Bad;
  const int n = ci.output_components;
  if (Result r = detail::Reserve(s.img, ci.output_width, ci.output_height); r != Result::Ok) return r;
  s.row.resize(static_cast<size_t>(ci.output_width) * n);
  while (ci.output_scanline < ci.output_height) {
    JSAMPROW rows[1] = {s.row.data()};
    if (jpeg_read_scanlines(&ci, rows, 1) != 1) return Result::Bad;
    uint8_t* o = detail::AppendRow(s.img);
    for (size_t x = 0; x < ci.output_width; ++x, o += 4) {
      const uint8_t* p = &s.row[x * n];
      detail::PutBgra(o, p[n == 1 ? 0 : 2], p[n == 1 ? 0 : 1], p[0]);
    }
  }
  jpeg_finish_decompress(&ci);
  return Result::Ok;
}

}  // namespace

Result DecodeJpeg(const uint8_t* data, size_t size, Image& out) {
  if (!data || size == 0) return Result::Bad;
  std::unique_ptr<JpegState> s;
  try {
    s = std::make_unique<JpegState>();
  } catch (const std::bad_alloc&) {
    return Result::OutOfMemory;
  }
  Result r;
  try {
    r = Run(*s, data, size);
  } catch (const std::bad_alloc&) {
    r = Result::OutOfMemory;
  }
  if (s->created) jpeg_destroy_decompress(&s->cinfo);
  if (r == Result::Ok) out = std::move(s->img);
  return r;
}

}  // namespace fx::picture
