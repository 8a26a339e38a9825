/*
 * Encodes interleaved 16-bit samples into an Ogg Vorbis file held in memory. Samples go in blocks
 * through the analysis buffer, come out as packets and are gathered into pages, which Append adds
 * to the output. Each libvorbis object builds on the one before it, so they are set up from info
 * to block and cleared in the reverse direction.
 */
#include "tools/kit/ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

namespace kit {

namespace {

void Append(ByteWriter& out, const ogg_page& page) {
  out.Raw(page.header, page.header_len);
  out.Raw(page.body, page.body_len);
}

}  // namespace

Bytes WriteOggVorbis(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Testing channels first also protects the division by channels further down.
  if (channels == 0 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ByteWriter out;
  ogg_page page;
  ogg_packet header, commentHeader, codeHeader;
  // The three header packets must come first, and the flush after them closes their page, because
  // Vorbis audio has to begin on a fresh one.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  while (ogg_stream_flush(&stream, &page)) Append(out, page);

  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) Append(out, page);
      }
    }
  };
  // Rounds down, so trailing samples that do not fill a whole frame are left out.
  const size_t frames = samples.size() / channels;
  constexpr size_t kStep = 1024;
  for (size_t at = 0; at < frames; at += kStep) {
    size_t n = frames - at < kStep ? frames - at : kStep;
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (uint16_t c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // A count of zero tells the encoder that input has ended, which lets the last drain bring out
  // what it still held.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page)) Append(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out.Take();
}

}  // namespace kit
