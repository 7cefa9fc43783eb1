# Batch compilation: a target's sources compiled a few at a time as one unit.
#
# Most of a source's compile time goes to the Qt and standard headers it includes, and every source
# includes much the same ones; a unit of several sources parses them once. On a two-core machine
# this roughly halves the build. Each unit is a file in the build folder that includes its sources
# by paths relative to itself, so that two checkouts of one commit in different folders give the
# compiler cache the same text. (CMake's own unity build writes absolute paths.)
#
# Sources are taken in the order of their paths. A unit that is at least half full ends where a
# folder begins that does not fit in it, so that units mostly follow folders. Sources in anonymous
# namespaces of one target must therefore not share names.

option(KOLVEXA_UNITY "Compile each target's sources in batches of several to a unit" ON)
set(KOLVEXA_UNITY_SIZE 8 CACHE STRING "How many sources of ours make one unit at most")
# GCC warns of a type of a file's anonymous namespace used in a type of another file, such as a
# coroutine's frame, as it would be an error in a header shared between files. Within a unit every
# source counts as such another file, so the warning says nothing there.
set(KOLVEXA_UNITY_PREAMBLE "// Generated: sources compiled as one unit.\n#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n")

# kolvexa_unity_units(<target> <prefix> <size> <preamble> <sources…>): writes the units of the given
# sources (absolute paths, in their order) and puts them in the target in place of the sources.
# <preamble> is text placed before the includes of every unit. Text that a source needs right before
# and after its include (definitions of its own, and taking them back) is read from the caller's
# variables kolvexa_unity_before_<key> and kolvexa_unity_after_<key>, <key> being the source's path
# as a C identifier.
function(kolvexa_unity_units target prefix size preamble)
    set(sources ${ARGN})
    list(SORT sources)
    list(LENGTH sources count)
    if(count LESS 2)
        return()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(folder ${binary_dir}/${target}_units)

    # How many sources each folder has, to know whether a folder still fits in the open unit.
    foreach(source IN LISTS sources)
        cmake_path(GET source PARENT_PATH dir)
        string(MAKE_C_IDENTIFIER "${dir}" key)
        if(NOT DEFINED in_${key})
            set(in_${key} 0)
        endif()
        math(EXPR in_${key} "${in_${key}} + 1")
    endforeach()

    set(units)
    set(number 0)
    set(filled 0)
    set(text "")
    set(previous_dir "")
    foreach(source IN LISTS sources)
        cmake_path(GET source PARENT_PATH dir)
        string(MAKE_C_IDENTIFIER "${dir}" key)
        # A new unit when this one is full, or half full where a new folder begins that does not fit.
        set(close OFF)
        if(filled GREATER_EQUAL size)
            set(close ON)
        elseif(NOT dir STREQUAL previous_dir)
            math(EXPR total "${filled} + ${in_${key}}")
            math(EXPR half "${filled} * 2")
            if(total GREATER size AND half GREATER_EQUAL size)
                set(close ON)
            endif()
        endif()
        if(close)
            set(path ${folder}/${prefix}_${number}.cpp)
            file(GENERATE OUTPUT ${path} CONTENT "${KOLVEXA_UNITY_PREAMBLE}${preamble}${text}")
            list(APPEND units ${path})
            math(EXPR number "${number} + 1")
            set(filled 0)
            set(text "")
        endif()
        set(previous_dir ${dir})
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE relative)
        string(MAKE_C_IDENTIFIER "${source}" source_key)
        string(APPEND text "${kolvexa_unity_before_${source_key}}#include \"${relative}\"\n"
            "${kolvexa_unity_after_${source_key}}")
        math(EXPR filled "${filled} + 1")
    endforeach()
    set(path ${folder}/${prefix}_${number}.cpp)
    file(GENERATE OUTPUT ${path} CONTENT "${KOLVEXA_UNITY_PREAMBLE}${preamble}${text}")
    list(APPEND units ${path})

    set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES
        GENERATED ON SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${target} PRIVATE ${units})
endfunction()

# kolvexa_unity(<target>): once the directory that made <target> is read, compiles the target's
# sources of src/ (not generated ones but a QML module's type registrations, not tests: each of
# those has a main of its own) in units of KOLVEXA_UNITY_SIZE.
function(kolvexa_unity target)
    if(KOLVEXA_UNITY)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL kolvexa_unity_now ${target})")
    endif()
endfunction()

function(kolvexa_unity_now target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(own_folder ${PROJECT_SOURCE_DIR}/src)
    set(own)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
        cmake_path(IS_PREFIX own_folder ${source} ours)
        if(ours AND NOT generated)
            list(APPEND own ${source})
        elseif(generated AND source MATCHES "_qmltyperegistrations\\.cpp$")
            # An area's QML type registrations include all the area's headers, as its sources do.
            list(APPEND own ${source})
        endif()
    endforeach()
    kolvexa_unity_units(${target} unit ${KOLVEXA_UNITY_SIZE} "" ${own})
endfunction()
