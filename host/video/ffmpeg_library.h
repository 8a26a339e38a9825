// FFmpeg's libraries, opened on the first movie rather than at program start (over a
// hundred shared libraries every process would pay for): held (FfmpegHold) while a movie
// plays or is written, closed with the last hold unless a screen keeps them open.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace host::video {

struct FfmpegLibrary {
  // libavutil
  decltype(&::av_channel_layout_default) av_channel_layout_default;
  decltype(&::av_frame_alloc) av_frame_alloc;
  decltype(&::av_frame_free) av_frame_free;
  decltype(&::av_frame_get_buffer) av_frame_get_buffer;
  decltype(&::av_frame_unref) av_frame_unref;
  decltype(&::av_freep) av_freep;
  decltype(&::av_malloc) av_malloc;
  // libavcodec
  decltype(&::av_packet_alloc) av_packet_alloc;
  decltype(&::av_packet_free) av_packet_free;
  decltype(&::av_packet_rescale_ts) av_packet_rescale_ts;
  decltype(&::av_packet_unref) av_packet_unref;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
  decltype(&::avcodec_find_encoder_by_name) avcodec_find_encoder_by_name;
  decltype(&::avcodec_flush_buffers) avcodec_flush_buffers;
  decltype(&::avcodec_free_context) avcodec_free_context;
  decltype(&::avcodec_open2) avcodec_open2;
  decltype(&::avcodec_parameters_from_context) avcodec_parameters_from_context;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame;
  decltype(&::avcodec_receive_packet) avcodec_receive_packet;
  decltype(&::avcodec_send_frame) avcodec_send_frame;
  decltype(&::avcodec_send_packet) avcodec_send_packet;
  // libavformat
  decltype(&::av_find_best_stream) av_find_best_stream;
  decltype(&::av_find_input_format) av_find_input_format;
  decltype(&::av_interleaved_write_frame) av_interleaved_write_frame;
  decltype(&::av_read_frame) av_read_frame;
  decltype(&::av_seek_frame) av_seek_frame;
  decltype(&::av_write_trailer) av_write_trailer;
  decltype(&::avformat_alloc_output_context2) avformat_alloc_output_context2;
  decltype(&::avformat_close_input) avformat_close_input;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info;
  decltype(&::avformat_free_context) avformat_free_context;
  decltype(&::avformat_new_stream) avformat_new_stream;
  decltype(&::avformat_open_input) avformat_open_input;
  decltype(&::avformat_write_header) avformat_write_header;
  decltype(&::avio_alloc_context) avio_alloc_context;
  decltype(&::avio_context_free) avio_context_free;
  // libswresample, libswscale
  decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2;
  decltype(&::swr_convert) swr_convert;
  decltype(&::swr_free) swr_free;
  decltype(&::swr_init) swr_init;
  decltype(&::sws_freeContext) sws_freeContext;
  decltype(&::sws_getContext) sws_getContext;
  decltype(&::sws_scale) sws_scale;
};

// Keeps the libraries open (opening them if needed, thread-safe) while it lives. Ok() is
// false, with the reason on stderr the first time, when a library or function is missing.
class FfmpegHold {
 public:
  FfmpegHold();
  ~FfmpegHold();
  FfmpegHold(const FfmpegHold&) = delete;
  FfmpegHold& operator=(const FfmpegHold&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};
// Kept, the libraries stay open after the last hold goes (each closing and opening leaves
// some of the libraries' own heap behind): for a screen that plays movie after movie. Let
// go, they close with the last hold, or now when none is held.
void KeepFfmpegOpen(bool keep);
// Whether the libraries are open now.
bool FfmpegOpen();
// Starts opening the libraries on a thread of their own (once; later calls do nothing), so
// that the first movie finds them open: a hold made meanwhile waits for that load rather
// than loading them again. Opened without a hold, they stay open until the next screen
// that keeps none lets them go.
void LoadFfmpegBehind();
// The functions; only while a hold answers Ok().
const FfmpegLibrary& Av();

}  // namespace host::video
