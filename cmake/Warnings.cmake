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
        # g++ 12 at -O3 warns of overlapping copies inside libstdc++'s own string code wherever
        # a short literal meets a std::string (GCC bug 105329): noise, not a finding.
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
        $<$<BOOL:${KELPWISE_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
