/*
 * Decodes a PNG screenshot into RGBA pixels, using zlib for the decompression, so that tests can
 * check colours. ReadPng walks the chunks, inflates the joined picture data and undoes the filter
 * of each row from the row above it. A failure returns early with a message in error, which
 * callers need to check before using the pixels. AtCanvas then reads the picture in canvas
 * coordinates, with the origin in the centre and y pointing up.
 */
#include "e2e/png_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

// PNG stores its numbers with the highest byte first; the caller makes sure four bytes are there.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
         uint32_t(b[at + 3]);
}

// Picks whichever of left, above and upper left lies nearest to a + b - c. For 100, 50 and 60 the
// estimate is 90, the distances are 10, 40 and 30, and the left value 100 wins. The order on ties,
// left then above, is part of the format.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

// In a 720 by 1280 picture (0, 0) is pixel (360, 640) and (-300, 300) is pixel (60, 340). Points
// outside land on the nearest edge pixel.
Rgba PngImage::AtCanvas(float x, float y) const {
  int px = std::clamp(static_cast<int>(x + static_cast<float>(width) / 2.f), 0, width - 1);
  int py = std::clamp(static_cast<int>(static_cast<float>(height) / 2.f - y), 0, height - 1);
  return At(px, py);
}

PngImage ReadPng(const std::filesystem::path& file) {
  PngImage img;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    img.error = file.string() + ": cannot open";
    return img;
  }
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const uint8_t kSig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (b.size() < 8 || !std::equal(kSig, kSig + 8, b.begin())) {
    img.error = file.string() + ": not a PNG";
    return img;
  }
  int depth = 0, type = 0, interlace = 0;
  std::vector<uint8_t> packed;
  // The 12 bytes are the length, the kind and the checksum around a chunk's data. A chunk running
  // past the end of the file stops the walk, and the checks below judge what was gathered.
  for (size_t at = 8; at + 12 <= b.size();) {
    const uint32_t len = Be32(b, at);
    if (at + 12 + len > b.size()) break;
    const std::string kind(reinterpret_cast<const char*>(&b[at + 4]), 4);
    const size_t data = at + 8;
    if (kind == "IHDR" && len >= 13) {
      img.width = static_cast<int>(Be32(b, data));
      img.height = static_cast<int>(Be32(b, data + 4));
      depth = b[data + 8];
      type = b[data + 9];
      interlace = b[data + 12];
    } else if (kind == "IDAT") {
      // The picture is one zlib stream that may be split over several chunks, so the parts are
      // joined before inflating.
      packed.insert(packed.end(), b.begin() + data, b.begin() + data + len);
    } else if (kind == "IEND") {
      break;
    }
    at += 12 + len;
  }
  if (img.width <= 0 || img.height <= 0 || depth != 8 || (type != 2 && type != 6) || interlace) {
    img.error = file.string() + ": not an 8-bit RGB or RGBA picture without interlacing";
    return img;
  }
  const size_t channels = type == 6 ? 4 : 3;
  const size_t stride = channels * img.width;
  // A filter byte precedes each row: 720 RGB pixels take 2160 bytes, plus one.
  std::vector<uint8_t> raw((stride + 1) * img.height);
  uLongf rawSize = raw.size();
  // rawSize goes in as the room available and comes back as the bytes written; fewer than expected
  // means an incomplete picture.
  if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
      rawSize != raw.size()) {
    img.error = file.string() + ": the picture data does not inflate";
    return img;
  }
  std::vector<uint8_t> prev(stride, 0), cur(stride);
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = &raw[y * (stride + 1)];
    const uint8_t filter = row[0];
    for (size_t i = 0; i < stride; ++i) {
      const int x = row[1 + i];
      // The left neighbour is the same channel one pixel back; left of the first pixel and above
      // the first row count as zero.
      const int a = i >= channels ? cur[i - channels] : 0;
      const int up = prev[i];
      const int c = i >= channels ? prev[i - channels] : 0;
      int v = x;
      switch (filter) {
        case 0:
          break;
        case 1:
          v = x + a;
          break;
        case 2:
          v = x + up;
          break;
        case 3:
          v = x + (a + up) / 2;
          break;
        case 4:
          v = x + Paeth(a, up, c);
          break;
        default:
          img.error = file.string() + ": unknown row filter";
          return img;
      }
      // Sums wrap at 256, as the filters require: 200 + 100 is stored as 44.
      cur[i] = static_cast<uint8_t>(v);
    }
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &cur[x * channels];
      img.pixels[static_cast<size_t>(y) * img.width + x] = {p[0], p[1], p[2],
                                                            channels == 4 ? p[3] : uint8_t(255)};
    }
    // The finished row becomes the one above; the old bytes now in cur are overwritten before they
    // are read.
    std::swap(prev, cur);
  }
  return img;
}

}  // namespace e2e
