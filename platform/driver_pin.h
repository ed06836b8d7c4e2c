// Private to the platform layer. In sanitizer builds every library loaded so
// far (the OpenGL driver among them) is kept until the process ends: the
// driver is unloaded when the last window goes, and LeakSanitizer then cannot
// tell whose allocations it finds: a leak would be reported without the
// library it came from.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace plat::detail {

inline void KeepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) -> int {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
          // Only a library already loaded is touched; the handle is kept on purpose.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace plat::detail
