# Warnings for our own targets; third-party headers come in as system headers.
add_library(quintara_warnings INTERFACE)
target_compile_options(quintara_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2)
if(QUINTARA_WERROR)
  target_compile_options(quintara_warnings INTERFACE -Werror)
endif()

if(QUINTARA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
