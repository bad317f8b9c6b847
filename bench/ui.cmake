qv_add_benchmark(bench_channel_size SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_channel_size.cpp
  LIBS qv_ui_main)
qv_add_benchmark(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
  LIBS qv_ui_main)
# Start-up reads the rank file from the program's folder.
configure_file("${PROJECT_SOURCE_DIR}/data/Database Config.ini"
  "${CMAKE_BINARY_DIR}/bench/Database Config.ini" COPYONLY)
qv_add_benchmark(bench_channel_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_channel_search.cpp
  LIBS qv_ui_main)
# The floor of bench_startup: a bare Qt Widgets program with nothing of the program linked.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_include_directories(bare_window PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
set_target_properties(bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(bench_startup bare_window)
# The program as bench_startup starts it: the program's own main, built with a report at its first
# turn and when start-up has finished.
add_executable(startup_child ${PROJECT_SOURCE_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/StartupReport.cpp)
target_link_libraries(startup_child PRIVATE qv_ui_main)
set_target_properties(startup_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(bench_startup startup_child)
