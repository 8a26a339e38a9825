/*
 * Feeds the WAVE and Ogg Vorbis readers with files built in memory and checks the format they
 * report, the bytes they hand out and the state they end in. The WAVE cases centre on the chunk
 * walk, with sizes that are odd, too large or cut short. The Ogg cases decode an encoded tone and
 * then call the memory callbacks directly, moving the reader's position by hand. Both readers must
 * answer harmlessly after a refused open.
 */
#include "engine/platform/sound_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/platform/sound_format_ogg.h"
#include "engine/platform/sound_format_wav.h"
#include "tools/kit/ogg_vorbis.h"
#include "tools/kit/wave.h"

namespace {

using kit::Bytes;
using kit::RiffChunk;

// Counts up from 1, so no sample is zero and a shifted or missing copy shows up in a comparison.
std::vector<int16_t> Ramp(size_t n) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = int16_t(i + 1);
  return v;
}

TEST(WaveReader, ChunkLayoutsOpenAndFindTheirData) {
  const Bytes fmt = kit::WaveFormatBody(1, 22050);
  const Bytes pcm = kit::PcmBytes(Ramp(8));
  // A chunk is stepped over by its stated size, so the 3-byte one is followed directly by the next
  // header. The size 0xFFFFFFF8 plus the 8 header bytes wraps to 0 in 32 bits; the walk must end
  // there, and the data behind it is not found. The last case states 4 + 8 + 16 = 28 bytes, which
  // covers the form tag and the format chunk only, so the data chunk lies outside.
  struct Case {
    const char* name;
    Bytes file;
    uint32_t dataBytes;
    // 0 where no complete format chunk exists; such a file still opens, with its format fields at
    // 0.
    uint32_t rate;
  } cases[] = {
      {"usual order", kit::WriteRiff({{"fmt ", fmt}, {"data", pcm}}), 16, 22050},
      {"data first", kit::WriteRiff({{"data", pcm}, {"fmt ", fmt}}), 16, 22050},
      {"list between", kit::WriteRiff({{"fmt ", fmt}, {"LIST", Bytes(10, 'x')}, {"data", pcm}}), 16, 22050},
      {"odd chunk, no pad byte", kit::WriteRiff({{"fmt ", fmt}, {"junk", Bytes(3, 'j')}, {"data", pcm}}), 16, 22050},
      {"no data chunk", kit::WriteRiff({{"fmt ", fmt}}), 0, 22050},
      {"no format chunk", kit::WriteRiff({{"data", pcm}}), 16, 0},
      {"format chunk cut short", kit::WriteRiff({{"data", pcm}, {"fmt ", Bytes(fmt.begin(), fmt.begin() + 8)}}), 16,
       0},
      {"data chunk claims more than the file", kit::WriteRiff({{"fmt ", fmt}, {"data", pcm, 1000000}}), 16, 22050},
      {"chunk size that wraps the walk", kit::WriteRiff({{"fmt ", fmt}, {"big ", {}, 0xFFFFFFF8}, {"data", pcm}}), 0,
       22050},
      {"riff size beyond the file", kit::WriteRiff({{"fmt ", fmt}, {"data", pcm}}, 0x7FFFFFFF), 16, 22050},
      {"riff size stops before data", kit::WriteRiff({{"fmt ", fmt}, {"data", pcm}}, 4 + 8 + 16), 0, 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VX_CSoundFormat_WAV wave;
    ASSERT_EQ(wave.Open(c.file.data(), uint32_t(c.file.size())), 1);
    EXPECT_EQ(wave.IsOpened(), 1u);
    EXPECT_EQ(wave.GetDataBytes(), c.dataBytes);
    EXPECT_EQ(wave.GetSampleRate(), c.rate);
    EXPECT_EQ(wave.GetBitsPerSample(), c.rate ? 16u : 0u);
    // The filler differs from the samples, so a read that reported its count without copying would
    // fail the comparison. At 64 bytes the request exceeds the 16 of data, so a single read
    // reaches the end.
    std::vector<uint8_t> out(64, 0xEE);
    EXPECT_EQ(wave.Read(out.data(), 64), c.dataBytes);
    EXPECT_EQ(wave.GetState(), VX_CSoundFormat::kStateEnd);
    if (c.dataBytes) {
      EXPECT_EQ(std::memcmp(out.data(), pcm.data(), 16), 0);
    }
  }
}

TEST(WaveReader, RefusesWhatIsNotRiffWave) {
  Bytes good = kit::WriteWave(Ramp(4), 1, 16000);
  Bytes noWave = good;
  // Bytes 8 to 11 hold the form type, the only thing changed here.
  std::memcpy(noWave.data() + 8, "AVI ", 4);
  VX_CSoundFormat_WAV wave;
  EXPECT_EQ(wave.Open(nullptr, 100), 0);
  EXPECT_EQ(wave.Open(noWave.data(), uint32_t(noWave.size())), 0);
  // One byte short of the 12-byte RIFF header.
  EXPECT_EQ(wave.Open(good.data(), 11), 0);
  EXPECT_EQ(wave.GetLengthFrames(), -1);
}

TEST(WaveReader, ReadsInRequestsAndTracksState) {
  Bytes file = kit::WriteWave(std::vector<int16_t>(5000, 3), 1, 16000);
  VX_CSoundFormat_WAV wave;
  ASSERT_EQ(wave.Open(file.data(), uint32_t(file.size())), 1);
  EXPECT_EQ(wave.GetFileSize(), file.size());
  std::vector<uint8_t> out(4096);
  // Pairs of bytes read and state after the read. The 5000 samples are 10000 bytes, so the third
  // request gets 10000 - 8192 = 1808 and reaches the end; a further one reads nothing and stays
  // there.
  const uint32_t expect[][2] = {{4096, 1}, {4096, 1}, {1808, 2}, {0, 2}};
  for (const auto& e : expect) {
    EXPECT_EQ(wave.Read(out.data(), 4096), e[0]);
    EXPECT_EQ(wave.GetState(), e[1]);
  }
  // A position past the data reads nothing rather than beyond it.
  wave.SetPosition(20000);
  EXPECT_EQ(wave.Read(out.data(), 4096), 0u);
  // Rewind answers 0 for success, unlike Open, which answers 1.
  EXPECT_EQ(wave.Rewind(), 0);
  EXPECT_EQ(wave.GetState(), VX_CSoundFormat::kStateStart);
  EXPECT_EQ(wave.Read(out.data(), 2), 2u);
  EXPECT_EQ(out[0], 3);
}

TEST(WaveReader, LengthInFramesOfASixtiethOfASecond) {
  Bytes file = kit::WriteRiff({{"fmt ", kit::WaveFormatBody(2, 44100)}, {"data", Bytes(352800)}});
  VX_CSoundFormat_WAV wave;
  ASSERT_EQ(wave.Open(file.data(), uint32_t(file.size())), 1);
  // 176400 bytes a second is 2940 per sixtieth, and 352800 / 2940 = 120, two seconds.
  EXPECT_EQ(wave.GetLengthFrames(), 120);
  EXPECT_EQ(wave.GetAvgBytesPerSec(), 176400u);
  EXPECT_EQ(wave.GetBlockAlign(), 4u);
  // A format whose byte rate is below 60 has no frame length instead of a division by zero.
  Bytes slow = kit::WriteRiff({{"fmt ", kit::WaveFormatBody(1, 20, 16)}, {"data", Bytes(100)}});
  ASSERT_EQ(wave.Open(slow.data(), uint32_t(slow.size())), 1);
  EXPECT_EQ(wave.GetLengthFrames(), -1);
}

class OggReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // One second of mono sound, kept so the decoded samples can be compared with it.
    tone = kit::Tone(22050, 1, 22050, 440.0f, 8000);
    file = kit::WriteOggVorbis(tone, 1, 22050);
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(ogg.Open(file.data(), uint32_t(file.size())), 1);
  }
  std::vector<int16_t> tone;
  Bytes file;
  VX_CSoundFormat_OGG ogg;
};

TEST_F(OggReader, DecodesToTheEncodedLength) {
  EXPECT_EQ(ogg.GetChannels(), 1u);
  EXPECT_EQ(ogg.GetSampleRate(), 22050u);
  EXPECT_EQ(ogg.GetFormatTag(), 1u);
  EXPECT_EQ(ogg.GetBlockAlign(), 2u);
  EXPECT_EQ(ogg.GetDataBytes(), 44100u);
  // 44100 bytes at 44100 bytes a second, or 735 per sixtieth, make 60.
  EXPECT_EQ(ogg.GetLengthFrames(), 60);
  EXPECT_EQ(ogg.GetFileSize(), file.size());
  // Room for 60000 bytes: even a request of 8192 made after all 44100 have arrived stays inside.
  std::vector<int16_t> out(30000);
  uint32_t total = 0;
  while (ogg.GetState() != VX_CSoundFormat::kStateEnd) {
    uint32_t got = ogg.Read(reinterpret_cast<uint8_t*>(out.data()) + total, 8192);
    // Checked inside the loop, because an error state is not the end state and the loop would
    // otherwise go on.
    ASSERT_NE(ogg.GetState(), VX_CSoundFormat::kStateError);
    total += got;
  }
  EXPECT_EQ(total, 44100u);
  // The position counts samples, not bytes.
  EXPECT_EQ(ogg.GetPosition(), 22050u);
  // Lossy, but close to the tone it was made from.
  EXPECT_NEAR(out[1000], tone[1000], 800);
}

TEST_F(OggReader, RewindStartsFromTheFirstSampleAgain) {
  std::vector<int16_t> first(512), again(512);
  ogg.Read(first.data(), 1024);
  // Moves past the first block and leaves the second one in the buffer, so the later comparison
  // can only succeed through the rewind.
  ogg.Read(again.data(), 1024);
  EXPECT_EQ(ogg.Rewind(), 0);
  EXPECT_EQ(ogg.GetState(), VX_CSoundFormat::kStateStart);
  ogg.Read(again.data(), 1024);
  EXPECT_EQ(first, again);
  EXPECT_EQ(ogg.Read(again.data(), 0), 0u);
  // A request for 0 bytes is not taken for the end of the stream.
  EXPECT_EQ(ogg.GetState(), VX_CSoundFormat::kStateDecoding);
}

TEST_F(OggReader, MemoryCallbacksStayInsideTheData) {
  // A seek past either end stops at that end: here at the file size, and at 0 for the negative one
  // below.
  VX_OggMemSeek(&ogg, 1 << 30, SEEK_SET);
  EXPECT_EQ(VX_OggMemTell(&ogg), long(file.size()));
  char sink[16];
  EXPECT_EQ(VX_OggMemRead(sink, 1, sizeof(sink), &ogg), 0u);
  VX_OggMemSeek(&ogg, -100, SEEK_CUR);
  EXPECT_EQ(VX_OggMemRead(sink, 4, 4, &ogg), 4u);
  VX_OggMemSeek(&ogg, -6, SEEK_END);
  // Six bytes are left, which hold one whole element of 4; the count returned is in elements, as
  // with fread.
  EXPECT_EQ(VX_OggMemRead(sink, 4, 4, &ogg), 1u) << "whole elements only";
  VX_OggMemSeek(&ogg, -5, SEEK_SET);
  EXPECT_EQ(VX_OggMemTell(&ogg), 0);
}

TEST(OggReaderOpen, RefusesDataVorbisfileCannotRead) {
  Bytes junk(4000, 'O');
  VX_CSoundFormat_OGG ogg;
  EXPECT_EQ(ogg.Open(nullptr, 0), 0);
  EXPECT_EQ(ogg.Open(junk.data(), uint32_t(junk.size())), 0);
  EXPECT_EQ(ogg.GetChannels(), 0u);
  EXPECT_EQ(ogg.GetLengthFrames(), -1);
  uint8_t out[16];
  EXPECT_EQ(ogg.Read(out, 16), 0u);
  EXPECT_EQ(ogg.Rewind(), -1);
  // A stream cut short cannot be measured and is refused the same way.
  Bytes half = kit::WriteOggVorbis(kit::Tone(44100, 2, 44100, 300.0f, 5000), 2, 44100);
  half.resize(half.size() / 2);
  // The same reader is used again after a refusal and must not keep a length from either attempt.
  EXPECT_EQ(ogg.Open(half.data(), uint32_t(half.size())), 0);
  EXPECT_EQ(ogg.GetDataBytes(), 0u);
}

// A WAVE file written byte by byte: 8,000 Hz mono 16-bit, an odd-sized "LIST" chunk of
// 3 bytes with no pad byte, then 6 bytes of samples.
TEST(WaveReader, HandWrittenFileWalksItsChunksByTheirStatedSizes) {
  Bytes b;
  auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  // Writes the low byte first, as RIFF numbers are stored.
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  tag("RIFF");
  // The form tag takes 4 bytes, then each chunk its 8-byte header plus its body: 16, 3 and 6. The
  // 8 bytes of the RIFF header itself are not counted, so the size is 53 and the file is 61 bytes
  // long.
  u32(4 + 24 + 11 + 14);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);      // PCM
  u16(1);      // mono
  u32(8000);   // samples per second
  u32(16000);  // bytes per second
  u16(2);      // block align
  u16(16);     // bits
  tag("LIST");
  // With no pad byte after the 3, the next chunk starts at the odd offset 12 + 24 + 11 = 47.
  u32(3);
  b.insert(b.end(), {'a', 'b', 'c'});
  tag("data");
  u32(6);
  b.insert(b.end(), {1, 0, 2, 0, 3, 0});
  ASSERT_EQ(b.size(), 8u + 4 + 24 + 11 + 14);

  VX_CSoundFormat_WAV wave;
  ASSERT_EQ(wave.Open(b.data(), uint32_t(b.size())), 1);
  EXPECT_EQ(wave.GetFileSize(), b.size());
  EXPECT_EQ(wave.GetFormatTag(), 1u);
  EXPECT_EQ(wave.GetChannels(), 1u);
  EXPECT_EQ(wave.GetSampleRate(), 8000u);
  EXPECT_EQ(wave.GetAvgBytesPerSec(), 16000u);
  EXPECT_EQ(wave.GetBlockAlign(), 2u);
  EXPECT_EQ(wave.GetBitsPerSample(), 16u);
  EXPECT_EQ(wave.GetDataBytes(), 6u);
  EXPECT_EQ(wave.GetLengthFrames(), 0);  // 6 / (16000 / 60)
  uint8_t out[8] = {};
  // Four of the 6 bytes leave the reader decoding; the second request asks for 4, gets the
  // remaining 2 and ends it.
  EXPECT_EQ(wave.Read(out, 4), 4u);
  EXPECT_EQ(wave.GetState(), VX_CSoundFormat::kStateDecoding);
  EXPECT_EQ(wave.Read(out + 4, 4), 2u);
  EXPECT_EQ(wave.GetState(), VX_CSoundFormat::kStateEnd);
  EXPECT_EQ(Bytes(out, out + 6), (Bytes{1, 0, 2, 0, 3, 0}));
}

// The memory callbacks over ten bytes written by hand (which vorbisfile refuses).
TEST(OggReaderOpen, HandWrittenBytesThroughTheMemoryCallbacks) {
  const Bytes data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  VX_CSoundFormat_OGG ogg;
  EXPECT_EQ(ogg.Open(data.data(), uint32_t(data.size())), 0);
  // The data stays attached after the refusal, which lets the callbacks be tried on it.
  EXPECT_EQ(ogg.GetFileSize(), 10u);
  // The failed open may have moved the position, so it is set back first.
  VX_OggMemSeek(&ogg, 0, SEEK_SET);
  uint8_t out[12] = {};
  EXPECT_EQ(VX_OggMemRead(out, 4, 3, &ogg), 2u);  // whole 4-byte elements only
  EXPECT_EQ(Bytes(out, out + 8), Bytes(data.begin(), data.begin() + 8));
  // Twelve bytes were asked for and 10 exist; the 2 that make no whole element are not consumed.
  EXPECT_EQ(VX_OggMemTell(&ogg), 8);
  VX_OggMemSeek(&ogg, -3, SEEK_END);
  // From offset 7 three bytes remain, one element of 2, which leaves the position at 9; the step
  // of 5 then stops at 10.
  EXPECT_EQ(VX_OggMemRead(out, 2, 5, &ogg), 1u);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 8);
  VX_OggMemSeek(&ogg, 5, SEEK_CUR);
  EXPECT_EQ(VX_OggMemTell(&ogg), 10);
}

}  // namespace
