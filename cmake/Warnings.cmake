# Every target links kelpwise_warnings, so the flags live in one place. They are on in every
# build; they fail it only with KELPWISE_WARNINGS_AS_ERRORS, which the presets (and so the
# test command) turn on, and which stays off for anyone else: a packager's compiler or flags
# may warn where ours do not.
option(KELPWISE_WARNINGS_AS_ERRORS "Fail the build on a compiler warning" OFF)
add_library(kelpwise_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(kelpwise_warnings INTERFACE
        -Wall -Wextra -Wpedantic
        -Wshadow -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual
        -Wold-style-cast -Wcast-align -Wnull-dereference -Wdouble-promotion
        -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
        $<$<BOOL:${KELPWISE_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
