#include "platform/tablet_api.h"

std::unique_ptr<TabletLibrary> LoadTabletLibrary(const std::string& /*name*/) {
  // No tablet driver library exists on this platform; a window-system backend is
  // handed to the component directly.
  return nullptr;
}
