# Collects every .cpp below DIR except ui/ folders and the RtMidi backend into one static
# library. Folders with no sources yet still give a (header-only) target so that links work.
function(veltrix_core_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/ui/")
  list(FILTER srcs EXCLUDE REGEX "/backends/rtmidi")
  list(FILTER srcs EXCLUDE REGEX "/program/")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One GoogleTest executable per test folder, so a folder's tests build and run on their own.
function(veltrix_gtest name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests that read committed files find them here; __FILE__ may be relative under ccache.
  target_compile_definitions(${name} PRIVATE VELTRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # A hung test fails after five minutes instead of holding the run for ctest's 25.
  # VELTRIX_GTEST_LOCK names a resource the executable's tests must not share (one at a time).
  set(lock)
  if(VELTRIX_GTEST_LOCK)
    set(lock RESOURCE_LOCK ${VELTRIX_GTEST_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 ${lock})
endfunction()

# A GUI test executable: GoogleTest with a QApplication made by the shared main.
function(veltrix_gui_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE veltrix_ui veltrix_gui_main Qt6::Test GTest::gtest
                        GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
