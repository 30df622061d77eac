#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/picture/picture.h"

namespace fx::picture {

Result DecodePng(const uint8_t* data, size_t size, Image& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return Result::Bad;
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
      image.height > static_cast<png_uint_32>(kMaxSide) ||
      static_cast<int64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return image.width == 0 || image.height == 0 ? Result::Bad : Result::OutOfMemory;
  }
  image.format = PNG_FORMAT_BGRA;
  Image result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.channels = 4;
  result.pixels.resize(static_cast<size_t>(result.width) * result.height * 4);
  if (!png_image_finish_read(&image, nullptr, result.pixels.data(), result.stride(), nullptr)) {
    png_image_free(&image);
    return Result::Bad;
  }
  out = std::move(result);
  return Result::Ok;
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
  png_int_32 row_stride = static_cast<png_int_32>(stride);  // in components: bytes here
  png_alloc_size_t bytes = 0;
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
