# Precompiled headers: the standard library, nlohmann/json, CLI11 and gtest are read once per
# build instead of once per source. Each set is compiled by a small host target and shared by
# every target that uses it (REUSE_FROM), so a build compiles four headers, not one per target.
# Both compilers: g++ for the debug and sanitizer builds, clang for the fuzz build.
# Not in the optimised release build: there g++ 12 checks the standard library's inlined code
# read from a precompiled header as if it were ours, and reports out-of-bounds copies inside
# std::string that cannot happen. The thread sanitizer's build, optimised as it is, hits the same
# false report, so it goes without them too (CI does not build it). -DSNIPER_PCH=OFF turns them off, which also shows a source
# that forgot an include the header gave it.
option(SNIPER_PCH "Precompile the standard and third-party headers" ON)
set(SNIPER_PCH_ON OFF)
if(SNIPER_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS
   AND NOT CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$" AND NOT SNIPER_SANITIZE STREQUAL "thread")
  set(SNIPER_PCH_ON ON)
endif()

set(SNIPER_PCH_STD
    <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream> <string>
    <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>)
# json adds more to every source than it saves in one that does not read it: only the libraries
# whose sources mostly read json take it.
set(SNIPER_PCH_JSON_TARGETS engine_content engine_platform engine_automation engine_model
                            sniper_sdk sniper_services sniper_scenes sniper_frontend sniper_window)

if(SNIPER_PCH_ON)
  # ccache caches a compile that reads a precompiled header only with these (see its manual,
  # "Precompiled headers"); without them every such compile would run uncached.
  if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER AND DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER $ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES
                                                          "CCACHE_SLOPPINESS")
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(sniper_options INTERFACE -fpch-preprocess)
  else()
    # A header ccache restores has a new time; clang would refuse it for that alone.
    target_compile_options(sniper_options INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/sniper_pch_host.cpp "// Compiles a precompiled header only.\n")
endif()

# sniper_pch_host(<name> <headers>... [LIBS <targets>...]): the target that compiles one set.
function(sniper_pch_host name)
  if(NOT SNIPER_PCH_ON)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/sniper_pch_host.cpp)
  target_link_libraries(${name} PRIVATE sniper_options ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# sniper_use_pch(<target> <host>): compile `target` with the host's header.
function(sniper_use_pch target host)
  if(SNIPER_PCH_ON AND TARGET ${host})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

sniper_pch_host(sniper_pch_std ${SNIPER_PCH_STD})
sniper_pch_host(sniper_pch_json ${SNIPER_PCH_STD} <nlohmann/json.hpp>)

# The library `target` with the set that suits it.
function(sniper_library_pch target)
  if(target IN_LIST SNIPER_PCH_JSON_TARGETS)
    sniper_use_pch(${target} sniper_pch_json)
  else()
    sniper_use_pch(${target} sniper_pch_std)
  endif()
endfunction()
