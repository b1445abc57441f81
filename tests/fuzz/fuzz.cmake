# The fuzz targets: one per reader of outside bytes, each a libFuzzer program run by
# tests/fuzz/run.sh on its seed corpus in tests/fuzz/corpus/NAME.
foreach(name net_message replay settings)
  add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}_fuzz.cpp)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
target_link_libraries(fuzz_net_message PRIVATE tarvo_net)
target_link_libraries(fuzz_replay PRIVATE tarvo_game)
target_link_libraries(fuzz_settings PRIVATE tarvo_game)
