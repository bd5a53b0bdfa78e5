// gatewright-setup-art FOLDER: draws the setup program's icon (setup.ico, 48, 32 and 16
// pixels) and its pages' picture (setup-wizard.bmp) into FOLDER (the committed ones live in
// resources/release).
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "tools/artwork/BmpFile.h"
#include "tools/artwork/SetupArt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gatewright-setup-art FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  try {
    const auto ico = artwork::encodeIco(
        {artwork::drawSetupIcon(48), artwork::drawSetupIcon(32), artwork::drawSetupIcon(16)});
    std::ofstream file(folder + "/setup.ico", std::ios::binary);
    file.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (!file) throw std::runtime_error("cannot write " + folder + "/setup.ico");
    artwork::writeBmp(artwork::drawSetupWizardPicture(), folder + "/setup-wizard.bmp");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gatewright-setup-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
