/*
 * Builds a whole WAV image in memory, then puts it on disk through a temporary file. EncodeWav
 * emits the fields through ByteWriter, so the order of its Put calls is the file layout, and
 * WriteWav renames only after the write succeeded.
 */
#include "tools/sfxgen/wav_writer.h"

#include <filesystem>
#include <fstream>
#include <utility>

namespace sfxgen {

namespace {

// Writes into a buffer sized up front; a growing vector trips a false
// stringop warning in g++ 12.
class ByteWriter {
 public:
  // The size must cover every later Put, because Pos advances without a bounds check.
  explicit ByteWriter(std::size_t size) : Bytes(size, 0) {}
  void Put32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Bytes[Pos++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void Put16(std::uint16_t v) {
    Bytes[Pos++] = static_cast<std::uint8_t>(v);
    Bytes[Pos++] = static_cast<std::uint8_t>(v >> 8);
  }
  void PutTag(const char* tag) {
    for (int i = 0; i < 4; ++i) Bytes[Pos++] = static_cast<std::uint8_t>(tag[i]);
  }
  std::vector<std::uint8_t> Take() { return std::move(Bytes); }

 private:
  std::vector<std::uint8_t> Bytes;
  std::size_t Pos = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  ByteWriter out(44 + static_cast<std::size_t>(dataBytes));
  out.PutTag("RIFF");
  // Counts everything after this field, so the 44 header bytes less 8: 100 samples give 200 data
  // bytes, 236 here and a 244-byte file.
  out.Put32(36 + dataBytes);
  out.PutTag("WAVE");
  out.PutTag("fmt ");
  out.Put32(16);
  out.Put16(1);  // PCM
  out.Put16(1);  // mono
  out.Put32(static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
  // 16-bit mono.
  out.Put32(static_cast<std::uint32_t>(sampleRate) * 2);
  out.Put16(2);
  out.Put16(16);
  out.PutTag("data");
  out.Put32(dataBytes);
  for (std::int16_t s : samples) out.Put16(static_cast<std::uint16_t>(s));
  return out.Take();
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
  const std::string temp = path + ".tmp";
  {
    // The inner scope closes the stream, so buffered bytes are flushed before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // Reusing ec discards the cleanup's own result; the call reports failure either way.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace sfxgen
