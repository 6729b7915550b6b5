/*
 * Backend() returns the backend installed by a TScopedBackend, else a platform backend made on
 * first use; each TScopedBackend restores the one it replaced.
 */
#include "gui/backend.h"

namespace qarvel {

namespace {
TBackend* installed = nullptr;
}  // namespace

TBackend& Backend() {
  if (installed != nullptr) return *installed;
  static const std::unique_ptr<TBackend> platform = MakePlatformBackend();
  return *platform;
}

TScopedBackend::TScopedBackend(TBackend& backend) : previous_(installed) { installed = &backend; }

TScopedBackend::~TScopedBackend() { installed = previous_; }

}  // namespace qarvel
