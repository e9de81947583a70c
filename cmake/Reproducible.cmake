# The same commit builds the same bytes wherever its folders are: no source or build folder
# in the objects, neither in the debug information (which the linker's build ID hashes, so it
# reaches the stripped programs too) nor through __FILE__. Debuggers then name the sources by
# their paths from the top of the tree ("directory SOURCE-FOLDER" in gdb finds them). The
# build folder comes last so that, inside the source folder, it is the one g++ maps (clang
# takes the longest match).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()
