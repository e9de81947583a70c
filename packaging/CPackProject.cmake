# Read by cpack before it builds the package. The same commit gives the same package: every
# time stamp in it is SOURCE_DATE_EPOCH, which comes from the caller, else from the date of
# the newest commit, else (a source tree without its history) from the newest changelog
# entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(
        COMMAND git -C "${CPACK_KELPWISE_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE kelpwise_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE kelpwise_git_result ERROR_QUIET)
    if(NOT kelpwise_git_result EQUAL 0 OR NOT kelpwise_epoch MATCHES "^[0-9]+$")
        file(STRINGS "${CPACK_KELPWISE_SOURCE_DIR}/packaging/changelog" kelpwise_signature
            REGEX "^ -- .+>  " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- .+>  " "" kelpwise_date "${kelpwise_signature}")
        execute_process(
            COMMAND date -u -d "${kelpwise_date}" +%s
            OUTPUT_VARIABLE kelpwise_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${kelpwise_epoch}")
endif()
