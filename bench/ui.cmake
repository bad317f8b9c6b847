qv_add_benchmark(bench_channel_size SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_channel_size.cpp
  LIBS qv_ui_main)
qv_add_benchmark(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
  LIBS qv_ui_main)
# Start-up reads the rank file from the program's folder.
configure_file("${PROJECT_SOURCE_DIR}/data/Database Config.ini"
  "${CMAKE_BINARY_DIR}/bench/Database Config.ini" COPYONLY)
qv_add_benchmark(bench_channel_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_channel_search.cpp
  LIBS qv_ui_main)
