qv_add_benchmark(bench_channel_size SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_channel_size.cpp
  LIBS qv_ui_main)
