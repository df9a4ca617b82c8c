# How every target is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(QT_DISABLE_DEPRECATED_BEFORE=0x060400 QT_NO_FOREACH)

# Descriptions name only the members that matter to them, so the others are left out on purpose.
add_compile_options(-Wall -Wextra -Werror -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports these two inside std::variant, std::optional and std::string, where nothing is wrong.
  add_compile_options(-Wno-maybe-uninitialized -Wno-restrict)
endif()

set(PELLORA_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(PELLORA_SANITIZE)
  add_compile_options(-fsanitize=${PELLORA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PELLORA_SANITIZE})
else()
  # A package that uses more than its link line names fails here, not when a shop loads it.
  add_link_options(LINKER:--no-undefined)
endif()

# How many times longer tests wait for what they wait on, and ctest for a test to end: a sanitized build runs slower.
# Tests read it as the environment variable of the same name; no limit that a test asserts as behaviour scales with it.
set(PELLORA_TEST_PATIENCE 1 CACHE STRING "Factor on the tests' waiting limits")

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()
