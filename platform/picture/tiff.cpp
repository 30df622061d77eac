// TIFF through libtiff's RGBA interface, read from memory.
#include <tiffio.h>

#include <cstring>

#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

struct Memory {
  const uint8_t* data;
  toff_t size;
  toff_t pos;
};

tmsize_t Read(thandle_t h, void* buf, tmsize_t n) {
  auto* m = static_cast<Memory*>(h);
  if (n < 0) return -1;
  const toff_t left = m->pos < m->size ? m->size - m->pos : 0;
  const toff_t k = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
  if (k) std::memcpy(buf, m->data + m->pos, static_cast<size_t>(k));
  m->pos += k;
  return static_cast<tmsize_t>(k);
}

tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }

toff_t Seek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<Memory*>(h);
  toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return static_cast<toff_t>(-1);
  m->pos = base + off;  // wraps for negative offsets, like the library expects of lseek
  return m->pos;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t h) { return static_cast<Memory*>(h)->size; }
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

Result DecodeTiff(const uint8_t* data, size_t size, Image& out) {
  if (!data || size < 8) return Result::Bad;
  Memory mem{data, size, 0};
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts) return Result::OutOfMemory;
  TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
  // Strips and tiles of one picture within the size limit.
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxPixels * 4 + 65536);
  // "m": no memory mapping, read through the procedures above.
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &mem, Read, Write, Seek, Close, Size, Map, Unmap, opts);
  TIFFOpenOptionsFree(opts);
  if (!tif) return Result::Bad;
  Result r = Result::Bad;
  uint32_t w = 0, h = 0;
  uint16_t extra = 0;
  uint16_t* extra_types = nullptr;
  char message[1024];
  Image img;
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) &&
      TIFFRGBAImageOK(tif, message)) {
    r = detail::Allocate(img, w, h);
    // The raster is one 32-bit word per pixel, R in the low byte: our buffer, swapped after.
    if (r == Result::Ok &&
        !TIFFReadRGBAImageOriented(tif, w, h, reinterpret_cast<uint32_t*>(img.pixels.data()), ORIENTATION_TOPLEFT, 1))
      r = Result::Bad;
  }
  const bool alpha = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &extra_types) && extra > 0 &&
                     (extra_types[0] == EXTRASAMPLE_ASSOCALPHA || extra_types[0] == EXTRASAMPLE_UNASSALPHA);
  TIFFClose(tif);
  if (r != Result::Ok) return r;
  for (size_t i = 0; i < img.pixels.size(); i += 4) std::swap(img.pixels[i], img.pixels[i + 2]);
  if (alpha) detail::Unpremultiply(img);
  out = std::move(img);
  return Result::Ok;
}

}  // namespace fx::picture
