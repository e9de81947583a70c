# Each fuzz target's seeds and kept findings (tests/data/corpus), replayed once in an ordinary
# build: a test per target, labelled fuzz-seeds. scripts/fuzz.sh does the fuzzing itself.
foreach(target mac_data freshwater_sic marine_sic combined_file sample_table)
    set(corpus ${target})
    add_executable(kelpwise_${target}_seeds
        ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/seed_replay.cpp)
    target_link_libraries(kelpwise_${target}_seeds PRIVATE kelpwise_core kelpwise_warnings)
    add_test(NAME fuzz_seeds.${target}
        COMMAND kelpwise_${target}_seeds
            ${PROJECT_SOURCE_DIR}/tests/data/corpus/${corpus}
            ${PROJECT_SOURCE_DIR}/tests/data/corpus/regressions)
    set_tests_properties(fuzz_seeds.${target} PROPERTIES TIMEOUT 120 LABELS fuzz-seeds)
endforeach()
