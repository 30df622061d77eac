/*
 * Decodes PNG data from memory into BGRA, encodes BGRA as PNG, and reads whole files into memory.
 * DecodePng owns the libpng structs and calls Run, which sets the jump target, then the reader,
 * limits and transforms, and last pulls the rows through ReadData. A libpng error inside Run jumps
 * back to its start, so the structs are released in DecodePng alone. WritePng finishes encoding
 * before it opens the target, so a failed encoding leaves an existing file as it was.
 */
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/picture/decode_common.h"

namespace fx::picture {

namespace {

// libpng errors return here through longjmp; what decoding touches lives in one heap record.
struct PngState {
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Never passes size, which keeps the subtraction in ReadData from wrapping.
  size_t pos = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Filled only for interlaced pictures; kept here because a jump out of libpng would bypass the
  // destructor of a local vector.
  std::vector<png_bytep> rows;
  Image img;
};

void ReadData(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<PngState*>(png_get_io_ptr(png));
  // png_error does not return, so a short read never reaches the copy.
  if (s->size - s->pos < n) png_error(png, "truncated");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

// Messages stay quiet; an error returns to Run's setjmp.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Quiet(png_structp, png_const_charp) {}

// Everything that may longjmp happens in here; it only touches s.
Result Run(PngState& s) {
  png_structp png = s.png;
  png_infop info = s.info;
  // Has to precede the libpng calls below: an error in one of them resumes here with a nonzero
  // value.
  if (setjmp(png_jmpbuf(png))) return Result::Bad;
  png_set_read_fn(png, &s, ReadData);
  // Size limits are ours (checked below, before libpng allocates rows).
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (Result r = detail::CheckSize(w, h); r != Result::Ok) return r;
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  // The transforms bring each colour type to four bytes a pixel. A 2-bit gray sample widens to 8
  // bits, is repeated as three channels and gains alpha 255; the filler is added only where there
  // is no alpha channel.
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // Makes the info describe the transformed rows, so the transforms have to be requested before
  // this and the row size read after it.
  png_read_update_info(png, info);
  // Both paths below hand libpng rows of exactly w * 4 bytes; a longer row would write past them.
  if (png_get_rowbytes(png, info) != size_t{w} * 4) return Result::Bad;
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
    if (Result r = detail::Reserve(s.img, w, h); r != Result::Ok) return r;
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, detail::AppendRow(s.img), nullptr);
    return Result::Ok;
  }
  // Interlaced passes revisit every row: the whole picture up front.
  if (Result r = detail::Allocate(s.img, w, h); r != Result::Ok) return r;
  s.rows.resize(h);
  // The pixel vector must not be resized once these pointers are taken.
  for (png_uint_32 y = 0; y < h; ++y) s.rows[y] = &s.img.pixels[size_t{y} * w * 4];
  png_read_image(png, s.rows.data());
  return Result::Ok;
}

}  // namespace

Result DecodePng(const uint8_t* data, size_t size, Image& out) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return Result::Bad;
  auto s = std::make_unique<PngState>();
  s->data = data;
  s->size = size;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!s->png) return Result::OutOfMemory;
  s->info = png_create_info_struct(s->png);
  // This value stands when the info struct could not be created and Run is skipped.
  Result r = Result::OutOfMemory;
  if (s->info) {
    try {
      r = Run(*s);
    } catch (const std::bad_alloc&) {
      r = Result::OutOfMemory;
    }
  }
  png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr);
  if (r == Result::Ok) out = std::move(s->img);
  return r;
}

bool EncodePng(const uint8_t* bgra, int width, int height, ptrdiff_t stride, std::vector<uint8_t>& out) {
  if (!bgra || width <= 0 || height <= 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  // libpng takes a negative row stride as bottom-up rows starting at the buffer.
  const uint8_t* first = stride < 0 ? bgra + (height - 1) * stride : bgra;
  // For height 3 and stride -400, first is bgra - 800, the lowest address of the buffer, while
  // bgra itself points at the top row.
  png_int_32 row_stride = static_cast<png_int_32>(stride);  // in components: bytes here
  png_alloc_size_t bytes = 0;
  // With no buffer, this call only reports the size needed; the second call writes, and the last
  // resize trims to the bytes produced.
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, first, row_stride, nullptr)) return false;
  out.resize(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, first, row_stride, nullptr)) return false;
  out.resize(bytes);
  return true;
}

bool WritePng(const std::string& path, const uint8_t* bgra, int width, int height, ptrdiff_t stride) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(bgra, width, height, stride, bytes)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes buffered data, so its failure counts too; calling it first closes the file even
  // after a short write.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

Result ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  if (path.empty()) return Result::EmptyPath;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Result::CannotOpen;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested before the chunk is added, so the buffer stays within 1 GiB; out is assigned only on
    // success.
    if (bytes.size() + n > (size_t{1} << 30)) {
      std::fclose(f);
      return Result::OutOfMemory;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(f);
  out = std::move(bytes);
  return Result::Ok;
}

}  // namespace fx::picture
