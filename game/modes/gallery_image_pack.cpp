/*
 * Checks the pack before reading it as an archive, then records a pointer and size for each page
 * without copying the page bytes itself.
 */
#include "game/modes/gallery_image_pack.h"

#include "engine/core/pac_archive.h"

bool ReadGalleryImagePages(const uint8_t* bytes, size_t size, GalleryImagePages* out) {
  *out = GalleryImagePages{};
  const char* reason = bytes ? VX_PacArchive::Check(bytes, size) : "no data";
  if (reason) {
    out->refused = reason;
    return false;
  }
  const VX_PacArchive archive(bytes, size);
  if (archive.GetCount() == 0) {
    out->refused = "the image pack has no pages";
    return false;
  }
  const uint32_t pages = archive.GetCount() < uint32_t(kGalleryMaxPages) ? archive.GetCount() : kGalleryMaxPages;
  for (uint32_t i = 0; i < pages; ++i) {
    // One empty page refuses the whole pack, so pages already recorded are cleared along with the
    // count.
    if (!archive.GetData(i) || archive.GetSize(i) == 0) {
      *out = GalleryImagePages{};
      out->refused = "an image page is empty";
      return false;
    }
    out->data[i] = archive.GetData(i);
    out->size[i] = archive.GetSize(i);
  }
  out->count = int(pages);
  return true;
}
