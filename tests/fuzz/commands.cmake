qv_add_fuzzer(fuzz_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_commands.cpp
  LIBS qv_commands qv_channel RUNS 20000)
