qv_add_benchmark(bench_checkrevision SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_checkrevision.cpp
  LIBS bncsutil)
