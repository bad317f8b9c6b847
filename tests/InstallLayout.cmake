# Installs the build into a fresh prefix and checks that the program and every file it reads at
# run time are where the installed program looks for them, and that the program refers to nothing
# of the build folder. Run by ctest: cmake -DBUILD=... -DPREFIX=... -DBINDIR=...
# -DDATA_FROM_PROGRAM=... -P InstallLayout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(program ${PREFIX}/${BINDIR}/Quorvanel)
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
  message(FATAL_ERROR "no program at ${program}")
endif()
foreach(f "Database Config.ini" Changes.txt ReadMe.html)
  if(NOT EXISTS "${PREFIX}/${BINDIR}/${DATA_FROM_PROGRAM}/${f}")
    message(FATAL_ERROR "${f} is not in the installed data folder")
  endif()
endforeach()
# No run path into the build folder, and no file of it named in the program's data. Source
# files may be named, generated ones of the build folder among them: the debug information and
# the sanitizers' reports name them, and nothing loads them.
foreach(part -d "-p;.rodata")
  execute_process(COMMAND readelf ${part} ${program}
    COMMAND grep -F "${BUILD}"
    COMMAND grep -v -E "[.](cpp|h)$"
    OUTPUT_VARIABLE named ERROR_QUIET RESULTS_VARIABLE results)
  list(GET results 0 result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf ${part} failed: ${result}")
  endif()
  if(NOT named STREQUAL "")
    message(FATAL_ERROR "the installed program names the build folder (readelf ${part}):\n${named}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
