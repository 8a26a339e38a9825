#include "host/video/ffmpeg_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace host::video {

namespace {

#define KS_STRINGIFY_(x) #x
#define KS_STRINGIFY(x) KS_STRINGIFY_(x)

// The libraries of the headers this was built with, dependencies first.
constexpr const char* kLibraries[] = {
    "libavutil.so." KS_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." KS_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." KS_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." KS_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." KS_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
#undef KS_STRINGIFY
#undef KS_STRINGIFY_
constexpr int kLibraryCount = int(sizeof(kLibraries) / sizeof(kLibraries[0]));

struct Loaded {
  FfmpegLibrary functions{};
  void* handles[kLibraryCount] = {};
  bool ok = false;
};

void Close(Loaded& loaded) {
  for (int i = kLibraryCount; i-- > 0;)
    if (loaded.handles[i]) dlclose(loaded.handles[i]);
  loaded = Loaded();
}

// Load addresses of the objects loaded now.
std::vector<uintptr_t> LoadedObjects() {
  std::vector<uintptr_t> bases;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        static_cast<std::vector<uintptr_t>*>(out)->push_back(uintptr_t(info->dlpi_addr));
        return 0;
      },
      &bases);
  return bases;
}

// Whether the object's code is relocated in place (its read-only pages then hold writes).
bool RelocatesText(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
         d->d_tag != DT_NULL; ++d)
      if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
  }
  return false;
}

// Loading over a hundred libraries reads each one's headers, symbols and relocations
// once, and maps the pages beside every page read: about 20 MB that stay resident though
// a movie reads few of them again. The read-only pages of the objects this load brought
// are let go (never written, they come back from the file as they are used); written
// pages are kept.
void LetLoadedPagesGo(const std::vector<uintptr_t>& before) {
  struct Walk {
    const std::vector<uintptr_t>* before;
    uintptr_t page;
  } walk{&before, uintptr_t(sysconf(_SC_PAGESIZE))};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const Walk& w = *static_cast<Walk*>(data);
        if (std::find(w.before->begin(), w.before->end(), uintptr_t(info->dlpi_addr)) != w.before->end() ||
            RelocatesText(info))
          return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& h = info->dlpi_phdr[i];
          if (h.p_type != PT_LOAD || (h.p_flags & PF_W)) continue;
          const uintptr_t from = (info->dlpi_addr + h.p_vaddr + w.page - 1) & ~(w.page - 1);
          const uintptr_t to = (info->dlpi_addr + h.p_vaddr + h.p_memsz) & ~(w.page - 1);
          if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        }
        return 0;
      },
      &walk);
}

// The libraries and every function, or nothing open (the reason on stderr).
Loaded Load() {
  Loaded result;
  for (int i = 0; i < kLibraryCount; ++i) {
    // One library at a time, so that no more than one library's load is resident at once.
    const std::vector<uintptr_t> before = LoadedObjects();
    result.handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (result.handles[i]) LetLoadedPagesGo(before);
    if (!result.handles[i]) {
      std::fprintf(stderr, "movies: cannot open %s: %s\n", kLibraries[i], dlerror());
      Close(result);
      return result;
    }
  }
  bool missing = false;
  auto find = [&](auto& slot, const char* name) {
    for (int i = 0; i < kLibraryCount; ++i)
      if (void* symbol = dlsym(result.handles[i], name)) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
        return;
      }
    std::fprintf(stderr, "movies: %s is missing from the FFmpeg libraries\n", name);
    missing = true;
  };
  FfmpegLibrary& f = result.functions;
#define KS_FIND(name) find(f.name, #name)
  KS_FIND(av_channel_layout_default);
  KS_FIND(av_frame_alloc);
  KS_FIND(av_frame_free);
  KS_FIND(av_frame_get_buffer);
  KS_FIND(av_frame_unref);
  KS_FIND(av_freep);
  KS_FIND(av_malloc);
  KS_FIND(av_packet_alloc);
  KS_FIND(av_packet_free);
  KS_FIND(av_packet_rescale_ts);
  KS_FIND(av_packet_unref);
  KS_FIND(avcodec_alloc_context3);
  KS_FIND(avcodec_find_encoder_by_name);
  KS_FIND(avcodec_flush_buffers);
  KS_FIND(avcodec_free_context);
  KS_FIND(avcodec_open2);
  KS_FIND(avcodec_parameters_from_context);
  KS_FIND(avcodec_parameters_to_context);
  KS_FIND(avcodec_receive_frame);
  KS_FIND(avcodec_receive_packet);
  KS_FIND(avcodec_send_frame);
  KS_FIND(avcodec_send_packet);
  KS_FIND(av_find_best_stream);
  KS_FIND(av_find_input_format);
  KS_FIND(av_interleaved_write_frame);
  KS_FIND(av_read_frame);
  KS_FIND(av_seek_frame);
  KS_FIND(av_write_trailer);
  KS_FIND(avformat_alloc_output_context2);
  KS_FIND(avformat_close_input);
  KS_FIND(avformat_find_stream_info);
  KS_FIND(avformat_free_context);
  KS_FIND(avformat_new_stream);
  KS_FIND(avformat_open_input);
  KS_FIND(avformat_write_header);
  KS_FIND(avio_alloc_context);
  KS_FIND(avio_context_free);
  KS_FIND(swr_alloc_set_opts2);
  KS_FIND(swr_convert);
  KS_FIND(swr_free);
  KS_FIND(swr_init);
  KS_FIND(sws_freeContext);
  KS_FIND(sws_getContext);
  KS_FIND(sws_scale);
#undef KS_FIND
  if (missing) Close(result);
  result.ok = !missing;
  return result;
}

// Opened while held; a failure is final (and told once). The functions are rewritten
// only while no hold reads them. Kept, they outlive the last hold.
struct Library {
  std::mutex mutex;
  Loaded loaded;
  bool failed = false;
  // Atomic so that a screen keeping them never waits for a load behind.
  std::atomic<bool> kept{false};
  uint32_t holds = 0;

  bool OpenLocked() {
    if (!loaded.ok && !failed) {
      loaded = Load();
      failed = !loaded.ok;
    }
    return loaded.ok;
  }
};

// Never destroyed: a player that outlives the statics still lets its hold go.
Library& TheLibrary() {
  static Library* library = new Library();
  return *library;
}

}  // namespace

FfmpegHold::FfmpegHold() {
  Library& l = TheLibrary();
  std::lock_guard<std::mutex> lock(l.mutex);
  ok_ = l.OpenLocked();
  if (ok_) ++l.holds;
}

FfmpegHold::~FfmpegHold() {
  if (!ok_) return;
  Library& l = TheLibrary();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (--l.holds == 0 && !l.kept) Close(l.loaded);
}

void KeepFfmpegOpen(bool keep) {
  Library& l = TheLibrary();
  l.kept = keep;
  if (keep) return;
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.holds == 0 && !l.kept) Close(l.loaded);
}

bool FfmpegOpen() {
  Library& l = TheLibrary();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.loaded.ok;
}

void LoadFfmpegBehind() {
  // Joined at exit, so the program never ends in the middle of the load.
  struct Loader {
    std::thread thread{[] {
      Library& l = TheLibrary();
      std::lock_guard<std::mutex> lock(l.mutex);
      l.OpenLocked();
    }};
    ~Loader() { thread.join(); }
  };
  static Loader loader;
}

const FfmpegLibrary& Av() { return TheLibrary().loaded.functions; }

}  // namespace host::video
