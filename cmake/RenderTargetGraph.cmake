# Draws the build targets and their links as an SVG, from CMake's own graph of the tree:
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DDOT=... -DOUTPUT=... [-DCOPY_TO=...] -P RenderTargetGraph.cmake
# The tree is configured afresh in WORK_DIR with the tests, benchmarks and fuzz targets left out,
# so the picture holds what the programs are made of and nothing that a test adds. Configuring
# the build tree itself again from inside its own build would rewrite the build files under
# the running ninja. COPY_TO (the page's picture) is written only when the drawing changed.
foreach(v SOURCE_DIR WORK_DIR DOT OUTPUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "RenderTargetGraph.cmake needs -D${v}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
configure_file(${SOURCE_DIR}/cmake/CMakeGraphVizOptions.cmake
               ${WORK_DIR}/CMakeGraphVizOptions.cmake COPYONLY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G Ninja
          -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=OFF -DVELTRIX_BUILD_FUZZ=OFF
          --graphviz=${WORK_DIR}/targets.dot
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring the tree for its target graph failed:\n${log}")
endif()

# Left to right reads like the layers: programs on the left, the core they stand on to the right.
file(READ ${WORK_DIR}/targets.dot graph)
string(REPLACE "node [\n  fontsize = \"12\"\n];"
       "rankdir = \"LR\";\nnode [\n  fontsize = \"12\"\n];" graph "${graph}")
file(WRITE ${WORK_DIR}/targets-lr.dot "${graph}")

get_filename_component(out_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${DOT} -Tsvg ${WORK_DIR}/targets-lr.dot -o ${OUTPUT}
                RESULT_VARIABLE drawn ERROR_VARIABLE dot_log)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "dot could not draw the target graph:\n${dot_log}")
endif()
if(DEFINED COPY_TO)
  file(COPY_FILE ${OUTPUT} ${COPY_TO} ONLY_IF_DIFFERENT)
endif()
