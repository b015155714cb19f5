# Run by CPack once everything is installed into its staging folder, before the package is
# made: strips every ELF file as Debian's own packaging does, the plugins that other folders
# install as plain files included, and drops the compiler's .comment and .note sections.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f IN LISTS staged)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_VELTRIX_STRIP}" --strip-unneeded --remove-section=.comment
                            --remove-section=.note "${f}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot strip ${f}")
    endif()
  endif()
endforeach()
