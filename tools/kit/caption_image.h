// Captions in the kit's flat images, so that a person reads what each image stands for:
// a table names images of a pack and the words each carries; AddCaptions writes them in
// white dot letters, centred, as large as the image holds (a line of two or three words
// breaks onto a second line when that lets the letters grow).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/front_end_packs.h"

namespace kit {

using Captions = std::vector<std::pair<std::string, std::u16string>>;

// The text centred in the image, in the largest dots that fit inside a margin (two pixels
// unless given); an image too small for dots of one pixel is left as it is.
void DrawCaption(HipImage& image, const std::u16string& text, uint32_t margin = 2);
// Each image the table names gets its caption inside the frame its size gives a framed
// image; names the images lack are ignored.
void AddCaptions(NamedHips& images, const Captions& captions);
// The image drawn at (x, y) of a transparent canvas: where the drawing code places an
// image by its top-left corner, the canvas moves the visible part.
HipImage PlacedImage(uint32_t canvasWidth, uint32_t canvasHeight, uint32_t x, uint32_t y, const HipImage& image);
// A framed image of one colour with its caption inside the frame.
HipImage CaptionedImage(uint32_t width, uint32_t height, uint32_t colour, const std::u16string& text);

}  // namespace kit
