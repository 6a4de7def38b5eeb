/*
 * Turns an Image into PNG bytes in memory and saves them. EncodePng flattens the pixels into
 * scanlines, deflates them with zlib and wraps the result in chunks, which PutChunk frames with
 * length and checksum. WritePng encodes before it opens the file, so a compression failure leaves
 * an existing file alone.
 */
#include "tools/artgen/png_writer.h"

#include <zlib.h>

#include <fstream>

namespace artgen {

namespace {

// PNG stores integers high byte first, whatever the host's order: 640 (0x280) becomes 00 00 02 80.
void PutU32(std::vector<std::uint8_t>& Out, std::uint32_t V) {
  Out.push_back(static_cast<std::uint8_t>(V >> 24));
  Out.push_back(static_cast<std::uint8_t>(V >> 16));
  Out.push_back(static_cast<std::uint8_t>(V >> 8));
  Out.push_back(static_cast<std::uint8_t>(V));
}

void PutChunk(std::vector<std::uint8_t>& Out, const char* Type,
              const std::vector<std::uint8_t>& Data) {
  PutU32(Out, static_cast<std::uint32_t>(Data.size()));
  // The checksum covers the type and the data but not the length, so the start of the type is
  // remembered as an index; a pointer could dangle once the inserts reallocate Out.
  size_t TypeAt = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Data.begin(), Data.end());
  uLong Crc = crc32(0L, Z_NULL, 0);
  Crc = crc32(Crc, Out.data() + TypeAt, static_cast<uInt>(4 + Data.size()));
  PutU32(Out, static_cast<std::uint32_t>(Crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& Img) {
  // Each scanline is prefixed with filter type 0 (none): pixel art compresses well as it is.
  std::vector<std::uint8_t> Raw;
  Raw.reserve(static_cast<size_t>(Img.Height) * (1 + 4 * static_cast<size_t>(Img.Width)));
  for (int Y = 0; Y < Img.Height; ++Y) {
    Raw.push_back(0);
    for (int X = 0; X < Img.Width; ++X) {
      const Rgba& P = Img.At(X, Y);
      Raw.push_back(P.R);
      Raw.push_back(P.G);
      Raw.push_back(P.B);
      Raw.push_back(P.A);
    }
  }
  // Size goes in as the room available, the worst case for this input, and comes back as the bytes
  // used, to which Packed is then cut.
  uLongf Size = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<std::uint8_t> Packed(Size);
  if (compress2(Packed.data(), &Size, Raw.data(), static_cast<uLong>(Raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw ArtError("<png>", 0, "zlib compression failed");
  Packed.resize(Size);

  std::vector<std::uint8_t> Out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> Header;
  PutU32(Header, static_cast<std::uint32_t>(Img.Width));
  PutU32(Header, static_cast<std::uint32_t>(Img.Height));
  Header.insert(Header.end(),
                {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  PutChunk(Out, "IHDR", Header);
  PutChunk(Out, "IDAT", Packed);
  PutChunk(Out, "IEND", {});
  return Out;
}

void WritePng(const std::string& Path, const Image& Img) {
  auto Bytes = EncodePng(Img);
  std::ofstream Out(Path, std::ios::binary);
  if (!Out) throw ArtError(Path, 0, "cannot be written");
  Out.write(reinterpret_cast<const char*>(Bytes.data()),
            static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw ArtError(Path, 0, "cannot be written");
}

}  // namespace artgen
