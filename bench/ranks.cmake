qv_add_benchmark(bench_profile_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_profile_load.cpp
  LIBS qv_channel)
