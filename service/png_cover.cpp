/*
 * Builds a PNG in memory: unfiltered rows of RGB bytes are compressed with zlib and wrapped in the
 * three chunks a simple picture needs.
 */
#include "png_cover.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace brinzola::service {

namespace {

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data, which is why
// the two are joined first.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type);
  body.append(data);
  out += body;
  putBigEndian(out, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string makeCoverPng(int width, int height, std::uint32_t rgb) {
  std::string raw;
  // Each row is one filter byte and three bytes per pixel, so a width of 2 takes 7 bytes.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    // With a height of 60 the band covers rows 41 to 49.
    const bool band = y > height * 2 / 3 && y < height * 5 / 6;
    for (int x = 0; x < width; ++x)
      for (int shift = 16; shift >= 0; shift -= 8) {
        const unsigned channel = (rgb >> shift) & 0xFF;
        // Halfway to white: a channel of 200 becomes 227.
        raw += static_cast<char>(band ? (channel + 255) / 2 : channel);
      }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("cannot compress the cover picture");
  packed.resize(packedSize);

  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace

  std::string png("\x89PNG\r\n\x1a\n", 8);
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace brinzola::service
