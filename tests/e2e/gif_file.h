// SPDX-License-Identifier: GPL-2.0-or-later
// An animated GIF read back with giflib, for the tests of the captures: each
// frame's picture as it shows (its rectangle drawn over the frames before)
// with its local palette, and the tick (from the capture's start)
// at which it begins, recovered from the centisecond delays.
#pragma once

#include <gif_lib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "e2e/folder_builder.h"

namespace e2e {

struct GifFrame {
  Shot picture;  // indexed, with the frame's own palette
  int first_tick = 0;
};

struct GifMovie {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<GifFrame> frames;
  int total_ticks = 0;

  // The frame shown `tick` ticks after the start; nullptr past the end.
  const GifFrame* At(int tick) const {
    const GifFrame* shown = nullptr;
    for (const GifFrame& frame : frames)
      if (frame.first_tick <= tick) shown = &frame;
    return tick < total_ticks ? shown : nullptr;
  }
};

inline GifMovie ReadGif(const std::filesystem::path& file) {
  GifMovie movie;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) return movie;
  if (DGifSlurp(gif) == GIF_OK) {
    movie.ok = true;
    movie.width = gif->SWidth;
    movie.height = gif->SHeight;
    // A tick is 5.49 centiseconds: the rounded sum of the delays names the
    // tick at which a frame ends without doubt.
    const double centiseconds_per_tick = 65536.0 * 100.0 / 1193182.0;
    int centiseconds = 0;
    std::vector<uint8_t> canvas(static_cast<size_t>(movie.width) * movie.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GifFrame frame;
      frame.first_tick = static_cast<int>(std::lround(centiseconds / centiseconds_per_tick));
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      centiseconds += control.DelayTime;
      // A frame draws its rectangle over what the frames before left.
      const GifImageDesc& at = image.ImageDesc;
      for (int y = 0; y < at.Height; ++y) {
        for (int x = 0; x < at.Width; ++x)
          canvas[static_cast<size_t>(at.Top + y) * movie.width + at.Left + x] =
              image.RasterBits[static_cast<size_t>(y) * at.Width + x];
      }
      const ColorMapObject* map = at.ColorMap;
      frame.picture.ok = map != nullptr;
      frame.picture.indexed = true;
      frame.picture.width = static_cast<uint32_t>(movie.width);
      frame.picture.height = static_cast<uint32_t>(movie.height);
      for (int c = 0; map != nullptr && c < map->ColorCount; ++c)
        frame.picture.palette.push_back(
            {map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue});
      frame.picture.pixels = canvas;
      movie.frames.push_back(std::move(frame));
    }
    movie.total_ticks = static_cast<int>(std::lround(centiseconds / centiseconds_per_tick));
  }
  DGifCloseFile(gif, &error);
  return movie;
}

}  // namespace e2e
