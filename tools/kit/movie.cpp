/*
 * Encodes a short synthetic movie entirely in memory through FFmpeg. WriteTinyMovie opens the
 * encoders, writes the header, then pushes all the pictures and after them all the sound through
 * Encode, which hands the packets to the muxer; the muxer's output lands in MemoryOut. A single
 * success flag runs through the steps and gates the later ones, and the clean-up at the end is
 * shared by success and failure.
 */
#include "tools/kit/movie.h"

#include <cmath>
#include <cstring>

#include "host/video/ffmpeg_library.h"

namespace kit {

namespace {

using host::video::Av;

// An in-memory, seekable output for the muxer (it rewrites the header at the end).
struct MemoryOut {
  Bytes bytes;
  int64_t at = 0;

  static int Write(void* opaque, uint8_t* data, int size) {
    auto* out = static_cast<MemoryOut*>(opaque);
    // Grows only when the write passes the end, so rewriting the header after seeking back to 0
    // replaces bytes in place and keeps what follows.
    if (out->bytes.size() < size_t(out->at + size)) out->bytes.resize(size_t(out->at + size));
    std::memcpy(out->bytes.data() + out->at, data, size_t(size));
    out->at += size;
    return size;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* out = static_cast<MemoryOut*>(opaque);
    // A size query must answer without moving the write position.
    if (whence == AVSEEK_SIZE) return int64_t(out->bytes.size());
    int64_t base = whence == SEEK_CUR ? out->at : whence == SEEK_END ? int64_t(out->bytes.size()) : 0;
    out->at = base + offset;
    return out->at;
  }
};

// Owns the codec context only; the stream belongs to the format context. A track that was never
// opened holds null, which the free call accepts.
struct Track {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  ~Track() { Av().avcodec_free_context(&codec); }
};

bool OpenTrack(Track& t, AVFormatContext* format, const char* encoder, void (*configure)(AVCodecContext*, const MovieShape&),
               const MovieShape& shape) {
  const AVCodec* codec = Av().avcodec_find_encoder_by_name(encoder);
  if (!codec) return false;
  t.codec = Av().avcodec_alloc_context3(codec);
  configure(t.codec, shape);
  // Must be set before the codec is opened, because that is when the encoder decides where its
  // setup data goes.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) t.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (Av().avcodec_open2(t.codec, codec, nullptr) < 0) return false;
  t.stream = Av().avformat_new_stream(format, nullptr);
  if (!t.stream) return false;
  t.stream->time_base = t.codec->time_base;
  // Copied after opening, so that the values the encoder filled in itself reach the stream header.
  return Av().avcodec_parameters_from_context(t.stream->codecpar, t.codec) >= 0;
}

// Sends a frame (null to drain) and writes every packet the encoder gives back.
bool Encode(Track& t, AVFormatContext* format, AVFrame* frame) {
  if (Av().avcodec_send_frame(t.codec, frame) < 0) return false;
  AVPacket* packet = Av().av_packet_alloc();
  bool ok = true;
  // The loop normally ends when the encoder wants more input or, while draining, has nothing left.
  // One frame may yield no packet or several.
  while (Av().avcodec_receive_packet(t.codec, packet) == 0) {
    // Writing the header may change the stream's time base, so encoder ticks are converted: in a
    // millisecond base, frame 3 at 12 fps becomes 250.
    Av().av_packet_rescale_ts(packet, t.codec->time_base, t.stream->time_base);
    packet->stream_index = t.stream->index;
    ok &= Av().av_interleaved_write_frame(format, packet) >= 0;
  }
  Av().av_packet_free(&packet);
  return ok;
}

void ConfigureVideo(AVCodecContext* c, const MovieShape& shape) {
  c->width = int(shape.width);
  c->height = int(shape.height);
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick per picture, which lets the frame number serve directly as the timestamp. The audio
  // base does the same for samples.
  c->time_base = AVRational{1, int(shape.fps)};
  c->framerate = AVRational{int(shape.fps), 1};
  c->gop_size = int(shape.fps);
  c->bit_rate = 800000;
}

void ConfigureAudio(AVCodecContext* c, const MovieShape& shape) {
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = int(shape.sampleRate);
  Av().av_channel_layout_default(&c->ch_layout, 2);
  c->time_base = AVRational{1, int(shape.sampleRate)};
  c->bit_rate = 64000;
}

}  // namespace

// Runs from 40 to 220 in steps of 12, then repeats: frame 15 gives 220 and frame 16 gives 40
// again.
uint8_t TinyMovieLevel(uint32_t frame) { return uint8_t(40 + 12 * (frame % 16)); }

Bytes WriteTinyMovie(const MovieShape& shape) {
  // First, so the libraries close after everything they made is freed.
  const host::video::FfmpegHold libraries;
  if (!libraries.Ok()) return {};
  AVFormatContext* format = nullptr;
  if (Av().avformat_alloc_output_context2(&format, nullptr, "asf", nullptr) < 0) return {};
  MemoryOut out;
  constexpr int kIoBuffer = 4096;
  auto* ioBuffer = static_cast<uint8_t*>(Av().av_malloc(kIoBuffer));
  format->pb = Av().avio_alloc_context(ioBuffer, kIoBuffer, 1, &out, nullptr, MemoryOut::Write, MemoryOut::Seek);
  bool ok = true;
  {
    // This inner scope frees both codec contexts before the format context goes.
    Track video, audio;
    // The header needs every stream to exist already and must come before the first packet.
    // Without sound the second track is skipped and counts as success.
    ok = OpenTrack(video, format, "wmv2", ConfigureVideo, shape) &&
         (!shape.sound || OpenTrack(audio, format, "wmav2", ConfigureAudio, shape)) &&
         Av().avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = Av().av_frame_alloc();
    for (uint32_t i = 0; ok && i < shape.frames; ++i) {
      // The unref at the end of each pass resets the frame, so its format and size are set anew
      // before a buffer is requested.
      frame->format = AV_PIX_FMT_YUV420P;
      frame->width = int(shape.width);
      frame->height = int(shape.height);
      ok = Av().av_frame_get_buffer(frame, 0) >= 0;
      // Rows are filled one by one because linesize may be wider than the picture.
      for (uint32_t y = 0; ok && y < shape.height; ++y) std::memset(frame->data[0] + y * frame->linesize[0], TinyMovieLevel(i), shape.width);
      // 4:2:0 chroma planes are half size both ways: 32 by 24 for a 64 by 48 picture.
      for (uint32_t y = 0; ok && y < shape.height / 2; ++y) {
        std::memset(frame->data[1] + y * frame->linesize[1], shape.blueDifference, shape.width / 2);
        std::memset(frame->data[2] + y * frame->linesize[2], shape.redDifference, shape.width / 2);
      }
      frame->pts = i;
      ok = ok && Encode(video, format, frame);
      Av().av_frame_unref(frame);
    }
    ok = ok && Encode(video, format, nullptr);
    if (shape.sound) {
      const int step = audio.codec->frame_size;
      // Widened to 64 bits before multiplying. The default shape gives 22050 * 12 / 12 = 22050
      // samples; the loop sends whole frames, so the sound may run past this by less than one
      // step.
      const int64_t total = int64_t(shape.sampleRate) * shape.frames / shape.fps;
      for (int64_t at = 0; ok && at < total; at += step) {
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->nb_samples = step;
        frame->sample_rate = int(shape.sampleRate);
        Av().av_channel_layout_default(&frame->ch_layout, 2);
        ok = Av().av_frame_get_buffer(frame, 0) >= 0;
        for (int c = 0; ok && c < 2; ++c) {
          auto* samples = reinterpret_cast<float*>(frame->data[c]);
          // The phase comes from the absolute sample position, so the 440 Hz tone continues across
          // frame borders without a click.
          for (int s = 0; s < step; ++s) samples[s] = 0.3f * float(std::sin(2 * M_PI * 440.0 * double(at + s) / shape.sampleRate));
        }
        frame->pts = at;
        ok = ok && Encode(audio, format, frame);
        Av().av_frame_unref(frame);
      }
      ok = ok && Encode(audio, format, nullptr);
    }
    Av().av_frame_free(&frame);
    // Flushes what the muxer still holds and goes back to complete the header, so the bytes are
    // final only after this.
    ok = ok && Av().av_write_trailer(format) >= 0;
  }
  // Freed through the context, since FFmpeg may have replaced the buffer allocated above.
  Av().av_freep(&format->pb->buffer);
  Av().avio_context_free(&format->pb);
  Av().avformat_free_context(format);
  return ok ? std::move(out.bytes) : Bytes();
}

}  // namespace kit
