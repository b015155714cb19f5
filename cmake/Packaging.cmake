# What an installation holds beside the programs (manual pages, shell completion, desktop entry,
# icons, copyright and changelog), and the Debian package made of everything installed:
#   cmake --build build-release && cpack --config build-release/CPackConfig.cmake
# scripts/package does both. Every install() rule of the tree ends up in the one package, so
# what another folder installs (plugins, say) needs nothing here.

set(VELTRIX_PACKAGE_NAME veltrix-editor)
set(VELTRIX_MAINTAINER "Veltrix SoundEditor developers <support@veltrix-soundeditor.example>")
set(VELTRIX_HOMEPAGE "https://veltrix-soundeditor.example/")
set(veltrix_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${VELTRIX_PACKAGE_NAME})
set(veltrix_generated ${CMAKE_BINARY_DIR}/packaging)
find_program(VELTRIX_GZIP gzip REQUIRED)

# Manual pages carry the version and are compressed as Debian keeps them. The tests read the
# uncompressed pages from VELTRIX_MAN_DIR.
set(VELTRIX_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(veltrix_man_outputs)
foreach(program veltrix-editor veltrix-syx veltrix-sim)
  if(TARGET ${program})
    set(page ${VELTRIX_MAN_DIR}/${program}.1)
    configure_file(${CMAKE_SOURCE_DIR}/man/${program}.1 ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${VELTRIX_GZIP} -9 -n -k -f ${page}
      DEPENDS ${page}
      COMMENT "Compressing the manual page ${program}(1)" VERBATIM)
    list(APPEND veltrix_man_outputs ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/completion/veltrix-syx
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The copyright's year: the last commit's (the configure time outside a git checkout), so two
# builds of one commit make the same file.
execute_process(COMMAND git log -1 --format=%cD
                WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE veltrix_release_date OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE veltrix_git_result ERROR_QUIET)
if(NOT veltrix_git_result EQUAL 0 OR veltrix_release_date STREQUAL "")
  string(TIMESTAMP veltrix_release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
string(REGEX MATCH "[12][0-9][0-9][0-9]" VELTRIX_COPYRIGHT_YEAR "${veltrix_release_date}")
# The changelog: CHANGELOG.md's numbered versions in Debian's form, each dated by its heading.
# The build stops when the newest of them is not the version above.
add_custom_command(OUTPUT ${veltrix_generated}/changelog
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md
          -DVERSION=${PROJECT_VERSION} -DPACKAGE=${VELTRIX_PACKAGE_NAME}
          "-DMAINTAINER=${VELTRIX_MAINTAINER}" -DOUTPUT=${veltrix_generated}/changelog
          -P ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMENT "Writing the package's changelog from CHANGELOG.md" VERBATIM)
add_custom_command(OUTPUT ${veltrix_generated}/changelog.gz
  COMMAND ${VELTRIX_GZIP} -9 -n -k -f ${veltrix_generated}/changelog
  DEPENDS ${veltrix_generated}/changelog
  COMMENT "Compressing the changelog" VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/cmake/PackagingCopyright.in ${veltrix_generated}/copyright
               @ONLY)
install(FILES ${veltrix_generated}/copyright ${veltrix_generated}/changelog.gz
        DESTINATION ${veltrix_doc_dir})
add_custom_target(veltrix_package_files ALL DEPENDS ${veltrix_man_outputs}
                                                    ${veltrix_generated}/changelog.gz)

# The desktop entry and the icon: the scalable picture, and PNG sizes drawn from it for menus
# that take no SVG.
if(VELTRIX_BUILD_UI)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/veltrix-soundeditor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  set(veltrix_icon ${CMAKE_SOURCE_DIR}/resources/icons/veltrix-soundeditor.svg)
  install(FILES ${veltrix_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  add_executable(veltrix_render_icon ${CMAKE_SOURCE_DIR}/cmake/render_icon.cpp)
  target_link_libraries(veltrix_render_icon PRIVATE Qt6::Gui Qt6::Svg)
  set(veltrix_icon_sizes 16 22 24 32 48 64 128 256)
  set(veltrix_icon_outputs)
  foreach(size ${veltrix_icon_sizes})
    set(png ${veltrix_generated}/icons/${size}x${size}/apps/veltrix-soundeditor.png)
    list(APPEND veltrix_icon_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_command(OUTPUT ${veltrix_icon_outputs}
    COMMAND veltrix_render_icon ${veltrix_icon} ${veltrix_generated}/icons ${veltrix_icon_sizes}
    DEPENDS veltrix_render_icon ${veltrix_icon}
    COMMENT "Drawing the application icon's PNG sizes" VERBATIM)
  add_custom_target(veltrix_icons ALL DEPENDS ${veltrix_icon_outputs})
endif()

# veltrix_installed builds what the installation holds and nothing else: every target outside
# tests/ and bench/, found when the whole tree has been read. The package build names it, and
# installing does not first build everything else (a Release tree with tests in it, as the
# flood script uses, then makes a package without compiling a test).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
function(veltrix_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    if(NOT sub MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
      veltrix_collect_targets(${sub} sub_targets)
      list(APPEND targets ${sub_targets})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
function(veltrix_define_installed_target)
  veltrix_collect_targets(${CMAKE_SOURCE_DIR} targets)
  list(REMOVE_ITEM targets veltrix_installed)
  add_custom_target(veltrix_installed)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    # Tests and benchmarks kept beside their code (plugin/tests, say) are known by what they
    # link.
    get_target_property(links ${t} LINK_LIBRARIES)
    if(links MATCHES "GTest::|gtest|benchmark::")
      continue()
    endif()
    add_dependencies(veltrix_installed ${t})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL veltrix_define_installed_target)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VELTRIX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Veltrix SoundEditor developers")
set(CPACK_PACKAGE_CONTACT ${VELTRIX_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_VELTRIX_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackagingStrip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the Veltrix synthesizers")
set(CPACK_PACKAGE_DESCRIPTION
"Veltrix SoundEditor edits, stores and exchanges the sounds of the
Veltrix and Poly-Veltrix hardware synthesizers over MIDI System
Exclusive: Programs with their sequences, Combos, Main Settings and
user Wave Shapes. Every edit reaches the instrument at once, and the
instrument's own knob moves show in the editor. Banks, a categorised
library, phantom banks and snapshots are kept on the computer.
.
The package also holds veltrix-syx, which reads, checks, converts and
compares the editor's files and SysEx files on the command line, and
veltrix-sim, a simulated instrument on JACK or ALSA MIDI ports for
trying the editor without the hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELTRIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELTRIX_HOMEPAGE})
# The libraries the programs link (Qt, RtMidi, SDL2, JACK, ...) become the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
