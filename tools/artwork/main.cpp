// gatewright-artwork BMP_FOLDER [--sets FOLDER] [--preview EDITOR.png]
//                   [--about-preview ABOUT.png] [--preview-set LOOK-PERCENT]
//
// Draws every bitmap of the editor. The 100 % Classic set goes as BMP files into BMP_FOLDER
// (the committed ones live in resources/bitmaps); with --sets, every other look and scale
// goes as PNG files into FOLDER/<look>-<percent>/ (committed in resources/artwork). The
// previews show the editor put together from one set (100 % Classic unless --preview-set
// names another, such as clear-200), closed and with the about panel open.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/artwork/Artwork.h"
#include "tools/artwork/BmpFile.h"
#include "tools/artwork/PngFile.h"
#include "tools/artwork/Preview.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: gatewright-artwork BMP_FOLDER [--sets FOLDER] [--preview EDITOR.png] "
               "[--about-preview ABOUT.png] [--preview-set LOOK-PERCENT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, sets, preview, aboutPreview, previewSet = "classic-100";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--preview" && i + 1 < argc)
      preview = argv[++i];
    else if (arg == "--about-preview" && i + 1 < argc)
      aboutPreview = argv[++i];
    else if (arg == "--sets" && i + 1 < argc)
      sets = argv[++i];
    else if (arg == "--preview-set" && i + 1 < argc)
      previewSet = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && folder.empty())
      folder = arg;
    else
      return usage();
  }
  if (folder.empty()) return usage();

  try {
    artwork::Art shown;
    bool known = false;
    for (const artwork::Art& art : artwork::allArtSets()) {
      if (art.name() == previewSet) shown = art, known = true;
      const bool bmp = art.unscaled() && art.look == artwork::Look::classic;
      if (!bmp && sets.empty()) continue;
      const std::string into = bmp ? folder : sets + "/" + art.name();
      if (!bmp) std::filesystem::create_directories(into);
      const auto bitmaps = artwork::drawAllBitmaps(art);
      for (const artwork::BitmapResource& r : artwork::bitmapResources()) {
        if (bmp)
          artwork::writeBmp(bitmaps.at(r.id), into + "/" + r.name + ".bmp");
        else
          artwork::writePng(bitmaps.at(r.id), into + "/" + r.name + ".png");
      }
    }
    if (!known) {
      std::fprintf(stderr, "gatewright-artwork: no set named %s\n", previewSet.c_str());
      return 2;
    }
    if (!preview.empty() || !aboutPreview.empty()) {
      const auto bitmaps = artwork::drawAllBitmaps(shown);
      artwork::PreviewState state = artwork::demoPreviewState();
      if (!preview.empty())
        artwork::writePng(artwork::composeEditor(bitmaps, state, shown), preview);
      if (!aboutPreview.empty()) {
        state.aboutOpen = true;
        artwork::writePng(artwork::composeEditor(bitmaps, state, shown), aboutPreview);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gatewright-artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}
