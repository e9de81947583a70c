# The hardening a distribution asks of its programs (what hardening-check looks for):
# position-independent executables, stack protection, fortified C library calls, stack clash
# and control-flow protection where the build type is optimised (fortification needs the
# optimiser), and read-only relocations with immediate binding in every build. The sanitizer
# presets turn it off: their runtimes replace the very functions fortification checks.
option(KELPWISE_HARDENING "Build hardened programs" ON)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

if(KELPWISE_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckCXXCompilerFlag)
    include(CheckCXXSourceCompiles)
    set(kelpwise_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    set(kelpwise_hardening_flags -fstack-protector-strong)
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "KELPWISE_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            list(APPEND kelpwise_hardening_flags ${flag})
        endif()
    endforeach()
    # A packager's flags (or the compiler itself) may already choose a level of fortification:
    # defining it again would warn, and a lower level would undo theirs.
    check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error fortified already
#endif
int main() { return 0; }" KELPWISE_FORTIFY_UNSET)
    if(KELPWISE_FORTIFY_UNSET)
        list(APPEND kelpwise_hardening_flags -D_FORTIFY_SOURCE=2)
    endif()
    foreach(flag IN LISTS kelpwise_hardening_flags)
        add_compile_options($<${kelpwise_optimised}:${flag}>)
    endforeach()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
