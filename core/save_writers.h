#pragma once
// The writers behind the save road. The core decides which writer runs; the
// writers themselves belong to the pattern-file, HPGL and DXF subsystems, which
// define the bodies (and the private parts) declared here.
#include <memory>

#include "platform/ansi_string.h"

// The pattern-file writer: the whole current drawing as a macro program that
// rebuilds it and restores the view.
class SaveFile {
 public:
  // Opens a text stream on the path, creating or emptying the file; when it cannot
  // be opened, later writes have no effect.
  explicit SaveFile(const AnsiString& path);
  // Closes the stream.
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  void WriteDrawing(double viewOriginX, double viewOriginY, double viewScale);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The export renderer that records line segments for one HPGL write.
class HPGLgraphic;
struct HpglGraphicDeleter {
  void operator()(HPGLgraphic* renderer) const;
};
using HpglGraphicPtr = std::unique_ptr<HPGLgraphic, HpglGraphicDeleter>;
HpglGraphicPtr NewHpglGraphic();
// Renders every object of the current drawing through the renderer and writes the
// segments as HPGL to the file.
void WriteHpgl(HPGLgraphic& renderer, const AnsiString& path);

// The DXF model of the current drawing. While it lives the drawing's display flags
// and the screen renderer's mode are changed; the destructor restores both.
class DXFHolder {
 public:
  DXFHolder();
  ~DXFHolder();
  DXFHolder(const DXFHolder&) = delete;
  DXFHolder& operator=(const DXFHolder&) = delete;

  struct Impl;
  Impl* Model() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};
void WriteDxf(DXFHolder& holder, const AnsiString& path);
