// gatewright-artwork OUTPUT_FOLDER [--preview EDITOR.png] [--about-preview ABOUT.png]
//
// Draws every bitmap of the editor and writes them as BMP files into OUTPUT_FOLDER (the
// committed ones live in resources/bitmaps). The previews show the editor put together from
// them, closed and with the about panel open.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/artwork/Artwork.h"
#include "tools/artwork/BmpFile.h"
#include "tools/artwork/PngFile.h"
#include "tools/artwork/Preview.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: gatewright-artwork OUTPUT_FOLDER [--preview EDITOR.png] "
               "[--about-preview ABOUT.png]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, preview, aboutPreview;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--preview" || arg == "--about-preview") && i + 1 < argc)
      (arg == "--preview" ? preview : aboutPreview) = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && folder.empty())
      folder = arg;
    else
      return usage();
  }
  if (folder.empty()) return usage();

  try {
    const auto bitmaps = artwork::drawAllBitmaps();
    for (const artwork::BitmapResource& r : artwork::bitmapResources())
      artwork::writeBmp(bitmaps.at(r.id), folder + "/" + r.fileName);
    artwork::PreviewState state = artwork::demoPreviewState();
    if (!preview.empty()) artwork::writePng(artwork::composeEditor(bitmaps, state), preview);
    if (!aboutPreview.empty()) {
      state.aboutOpen = true;
      artwork::writePng(artwork::composeEditor(bitmaps, state), aboutPreview);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gatewright-artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}
