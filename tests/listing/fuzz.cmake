# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# libFuzzer target for the line wrapping, built only in the clang sanitizer build. The wrap
# source is compiled into the target itself so that libFuzzer's coverage sees it; the rest of
# the program is already built with ASan and UBSan there.
if(PUSTAKORA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(line_wrap_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/LineWrapFuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/listing/LineWrap.cpp)
  target_include_directories(line_wrap_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(line_wrap_fuzz PRIVATE Qt6::Core)
  target_compile_options(line_wrap_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(line_wrap_fuzz PRIVATE -fsanitize=fuzzer)
  add_test(NAME line_wrap_fuzz
    COMMAND line_wrap_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=2048)
endif()
