# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# libFuzzer targets for the USFM, OSIS, Zefania and USX readers, the module markups and the zip
# reader, built only in the clang sanitizer build. The readers' sources are compiled into each
# target so that libFuzzer's coverage sees them; the test fixtures and the small files in
# fuzz/*-seeds start the search, and what the fuzzer finds (a crash included) goes to the build
# tree, never beside the fixtures.
if(PUSTAKORA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  pkg_check_modules(SWORD_FOR_FUZZ REQUIRED IMPORTED_TARGET sword)
  set(_reader_sources
    ${PROJECT_SOURCE_DIR}/src/import/Canon.cpp
    ${PROJECT_SOURCE_DIR}/src/import/Interrupt.cpp
    ${PROJECT_SOURCE_DIR}/src/import/ScriptureText.cpp
    ${PROJECT_SOURCE_DIR}/src/import/Utf8File.cpp
    ${PROJECT_SOURCE_DIR}/src/import/VerseText.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/BookFolder.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/XmlDocument.cpp)

  add_executable(usfm_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/UsfmFuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/UsfmSource.cpp ${_reader_sources})
  file(GLOB _usfm_seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fixtures/usfm/*.usfm)
  list(JOIN _usfm_seeds "," _usfm_seed_list)
  add_test(NAME usfm_fuzz
    COMMAND usfm_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=8192
            -dict=${CMAKE_CURRENT_LIST_DIR}/fuzz/usfm.dict -seed_inputs=${_usfm_seed_list}
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/usfm_fuzz-)

  foreach(format IN ITEMS osis zefania)
    if(format STREQUAL "osis")
      set(_reader ${PROJECT_SOURCE_DIR}/src/import/sources/OsisSource.cpp)
      set(_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/OsisFuzz.cpp)
    else()
      set(_reader ${PROJECT_SOURCE_DIR}/src/import/sources/ZefaniaSource.cpp)
      set(_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/ZefaniaFuzz.cpp)
    endif()
    add_executable(${format}_reader_fuzz ${_fuzz} ${_reader} ${_reader_sources})
    set(_found ${CMAKE_CURRENT_BINARY_DIR}/${format}-fuzz-corpus)
    file(MAKE_DIRECTORY ${_found})
    add_test(NAME ${format}_reader_fuzz
      COMMAND ${format}_reader_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=4096
              ${_found} ${CMAKE_CURRENT_LIST_DIR}/fuzz/${format}-seeds)
  endforeach()

  add_executable(usx_reader_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/UsxFuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/UsxSource.cpp ${_reader_sources})
  set(_usx_found ${CMAKE_CURRENT_BINARY_DIR}/usx-fuzz-corpus)
  file(MAKE_DIRECTORY ${_usx_found})
  add_test(NAME usx_reader_fuzz
    COMMAND usx_reader_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=4096
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/usx_reader_fuzz-
            ${_usx_found} ${CMAKE_CURRENT_LIST_DIR}/fuzz/usx-seeds)

  add_executable(module_markup_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/ModuleMarkupFuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/ModuleMarkup.cpp ${_reader_sources})
  set(_markup_found ${CMAKE_CURRENT_BINARY_DIR}/module-markup-fuzz-corpus)
  file(MAKE_DIRECTORY ${_markup_found})
  add_test(NAME module_markup_fuzz
    COMMAND module_markup_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=2048
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/module_markup_fuzz-
            ${_markup_found} ${CMAKE_CURRENT_LIST_DIR}/fuzz/module-markup-seeds)

  # The zip reader, on seeds a small program writes with libzip before the fuzzer starts.
  pkg_check_modules(LIBZIP_FOR_FUZZ REQUIRED IMPORTED_TARGET libzip)
  add_executable(zip_fuzz_seeds ${CMAKE_CURRENT_LIST_DIR}/fuzz/ZipSeeds.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipMaker.cpp)
  target_include_directories(zip_fuzz_seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(zip_fuzz_seeds PRIVATE Qt6::Core PkgConfig::LIBZIP_FOR_FUZZ)
  set(_zip_seeds ${CMAKE_CURRENT_BINARY_DIR}/zip-seeds)
  add_test(NAME zip_fuzz_seeds COMMAND zip_fuzz_seeds ${_zip_seeds})
  set_tests_properties(zip_fuzz_seeds PROPERTIES FIXTURES_SETUP zip_seeds)
  add_executable(zip_reader_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/ZipFuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/ZipArchive.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/ZipSource.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/OsisSource.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/SwordLibrary.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/SwordSource.cpp
    ${PROJECT_SOURCE_DIR}/src/import/SwordLocales.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/UsfmSource.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/UsxSource.cpp
    ${PROJECT_SOURCE_DIR}/src/import/sources/ZefaniaSource.cpp
    ${_reader_sources})
  target_link_libraries(zip_reader_fuzz PRIVATE PkgConfig::LIBZIP_FOR_FUZZ)
  set(_zip_found ${CMAKE_CURRENT_BINARY_DIR}/zip-fuzz-corpus)
  file(MAKE_DIRECTORY ${_zip_found})
  add_test(NAME zip_reader_fuzz
    COMMAND zip_reader_fuzz -seed=1 -runs=100000 -max_total_time=60 -max_len=16384
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/zip_reader_fuzz-
            ${_zip_found} ${_zip_seeds})
  set_tests_properties(zip_reader_fuzz PROPERTIES FIXTURES_REQUIRED zip_seeds)

  foreach(target IN ITEMS usfm_fuzz osis_reader_fuzz zefania_reader_fuzz usx_reader_fuzz module_markup_fuzz
                          zip_reader_fuzz)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(${target} PRIVATE Qt6::Core PkgConfig::SWORD_FOR_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
