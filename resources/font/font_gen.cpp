// Build tool: makes the program's stroked font from the Hershey font files and
// writes it as C++ source (and, on request, as a .CHR file and an SVG sheet).
//
//   vestrel_font_gen --hershey-dir DIR [--cpp OUT.cpp] [--chr OUT.chr] [--svg OUT.svg]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

#include "chr_file.h"
#include "code_page_font.h"
#include "jhf_reader.h"

namespace {

namespace fs = std::filesystem;

// Writes next to the target and renames over it, so that a failed run never
// leaves a half-written output for the build to pick up.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      throw std::runtime_error(path.string() + ": cannot be written");
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw std::runtime_error(path.string() + ": cannot be written");
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: vestrel_font_gen --hershey-dir DIR [--cpp OUT.cpp] [--chr OUT.chr] "
               "[--svg OUT.svg]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if ((key != "--hershey-dir" && key != "--cpp" && key != "--chr" && key != "--svg") ||
        i + 1 >= argc) {
      return Usage();
    }
    options[key] = argv[++i];
  }
  if (!options.count("--hershey-dir") ||
      !(options.count("--cpp") || options.count("--chr") || options.count("--svg"))) {
    return Usage();
  }

  try {
    const fs::path dir = options["--hershey-dir"];
    HersheyFaces faces;
    faces.roman = ReadJhfFile(dir / "rowmans.jhf");
    faces.greek = ReadJhfFile(dir / "greeks.jhf");
    faces.maths = ReadJhfFile(dir / "mathlow.jhf");

    const std::vector<FontGlyph> glyphs = BuildCodePageGlyphs(faces);
    const std::vector<std::uint8_t> chr = EncodeChrFont(glyphs);

    if (options.count("--cpp")) WriteFile(options["--cpp"], EmbeddedFontSource(chr));
    if (options.count("--chr")) WriteFile(options["--chr"], std::string(chr.begin(), chr.end()));
    if (options.count("--svg")) WriteFile(options["--svg"], GlyphSheetSvg(glyphs));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vestrel_font_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
