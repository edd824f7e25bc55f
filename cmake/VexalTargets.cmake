# Warnings on the project's own targets only, as errors when VEXAL_WERROR is on; third-party
# headers come in as system headers.
function(vexal_strict target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(VEXAL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # A unity build compiles a folder's sources as one, so GCC takes a test fixture in one
    # source's anonymous namespace for a type that a header exposes.
    if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# Each library and program compiles against an include folder of its own in the build tree, which
# holds links to the headers of its own folder and of the libraries it links, spelt "layer/file.h"
# as everywhere. A header of a layer it may not use is not there, so a wrong include fails to
# build. FOLDERS names what the target owns (default: the folder of its CMakeLists.txt; a file may
# be named too); HEADERS_OF names libraries whose headers it uses without linking them.
# A folder counts without the folders below it that other targets own, so midi/ does not bring
# its backends.
function(vexal_layered target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS_OF" ${ARGN})
    if(NOT ARG_FOLDERS)
        file(RELATIVE_PATH ARG_FOLDERS ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set_target_properties(${target} PROPERTIES
        VEXAL_FOLDERS "${ARG_FOLDERS}" VEXAL_HEADERS_OF "${ARG_HEADERS_OF}")
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/layers/${target})
    set_property(GLOBAL APPEND PROPERTY VEXAL_LAYERED_TARGETS ${target})
endfunction()

function(vexal_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;FOLDERS;HEADERS_OF" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    vexal_layered(${name} FOLDERS ${ARG_FOLDERS} HEADERS_OF ${ARG_HEADERS_OF})
    vexal_strict(${name})
endfunction()

# The layered targets that `target` may see: itself, what it links or uses the headers of, and
# what their public headers bring in turn. Private links of a dependency stay hidden.
function(_vexal_visible_targets target out_var)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(headers ${target} VEXAL_HEADERS_OF)
    set(visible ${target})
    set(queue)
    foreach(lib IN LISTS direct headers)
        list(APPEND queue ${lib})
    endforeach()
    list(LENGTH queue left)
    while(left GREATER 0)
        list(POP_FRONT queue lib)
        list(LENGTH queue left)
        if(NOT lib OR NOT TARGET ${lib} OR lib IN_LIST visible)
            continue()
        endif()
        get_target_property(folders ${lib} VEXAL_FOLDERS)
        if(NOT folders)
            continue()
        endif()
        list(APPEND visible ${lib})
        get_target_property(public ${lib} INTERFACE_LINK_LIBRARIES)
        get_target_property(public_headers ${lib} VEXAL_HEADERS_OF)
        foreach(dep IN LISTS public public_headers)
            if(dep AND NOT dep MATCHES "^\\$<LINK_ONLY:")
                list(APPEND queue ${dep})
            endif()
        endforeach()
        list(LENGTH queue left)
    endwhile()
    set(${out_var} ${visible} PARENT_SCOPE)
endfunction()

# Writes every layered target's include folder; called once all targets and their links exist.
function(vexal_write_layer_includes)
    get_property(targets GLOBAL PROPERTY VEXAL_LAYERED_TARGETS)
    set(owned)
    foreach(target IN LISTS targets)
        get_target_property(folders ${target} VEXAL_FOLDERS)
        list(APPEND owned ${folders})
    endforeach()
    list(REMOVE_DUPLICATES owned)
    # The headers each owned entry stands for, without the folders below it that others own.
    foreach(entry IN LISTS owned)
        set(path ${PROJECT_SOURCE_DIR}/${entry})
        if(NOT IS_DIRECTORY ${path})
            set(_headers_${entry} ${entry})
            continue()
        endif()
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${path}/*.h)
        foreach(other IN LISTS owned)
            if(other MATCHES "^${entry}/")
                list(FILTER found EXCLUDE REGEX "^${other}/")
            endif()
        endforeach()
        set(_headers_${entry} ${found})
    endforeach()

    set(root ${PROJECT_BINARY_DIR}/layers)
    file(REMOVE_RECURSE ${root})
    foreach(target IN LISTS targets)
        _vexal_visible_targets(${target} visible)
        set(headers)
        foreach(lib IN LISTS visible)
            get_target_property(folders ${lib} VEXAL_FOLDERS)
            foreach(entry IN LISTS folders)
                list(APPEND headers ${_headers_${entry}})
            endforeach()
        endforeach()
        list(REMOVE_DUPLICATES headers)
        foreach(header IN LISTS headers)
            get_filename_component(dir ${root}/${target}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${dir})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${target}/${header} SYMBOLIC)
        endforeach()
    endforeach()
endfunction()

# vexal_build_tree_path(TARGET MACRO PATH): defines MACRO for TARGET as PATH relative to the
# build folder's root, which InBuildTree() (tests/support/build_tree_path.h) resolves at run time.
# An absolute path would differ in every clone and make the compiler cache miss the target.
function(vexal_build_tree_path target macro path)
    file(RELATIVE_PATH relative "${CMAKE_BINARY_DIR}" "${path}")
    target_compile_definitions(${target} PRIVATE ${macro}="${relative}")
endfunction()

# vexal_program_path(TARGET MACRO PROGRAM): the same for the program that target PROGRAM builds.
function(vexal_program_path target macro program)
    get_target_property(folder ${program} BINARY_DIR)
    file(RELATIVE_PATH relative "${CMAKE_BINARY_DIR}" "${folder}")
    target_compile_definitions(${target} PRIVATE
        ${macro}="${relative}/$<TARGET_FILE_NAME:${program}>")
endfunction()

# One GoogleTest program; its tests are discovered by CTest.
function(vexal_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    vexal_strict(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
    # A program that is not built leaves no test behind for `ctest -L`, so a build of chosen
    # targets would leave some of a label's tests out unseen: tests_labelled_LABEL builds them all.
    list(FIND ARG_PROPERTIES LABELS labels_at)
    if(labels_at GREATER -1)
        math(EXPR labels_at "${labels_at} + 1")
        list(GET ARG_PROPERTIES ${labels_at} labels)
        foreach(label IN LISTS labels)
            if(NOT TARGET tests_labelled_${label})
                add_custom_target(tests_labelled_${label})
            endif()
            add_dependencies(tests_labelled_${label} ${name})
        endforeach()
    endif()
endfunction()

# One libFuzzer program; the libraries it links are instrumented by the top-level fuzz options.
function(vexal_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    vexal_strict(${name})
endfunction()
