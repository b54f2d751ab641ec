# Copies the public headers into one tree, <out>/velmora/..., the layout that
# is installed and that hosts embedding the build tree include from:
#
#     velmora/ofxVelmora.h, velmora/surfaces/..., velmora/platform/ofLog.h
#
# In the sources our headers name each other through the library's include
# folders ("surfaces/BaseSurface.h", "ofLog.h"). A host cannot be given those
# folders: ours would shadow its own "gui/Gui.h" or "Application.h". So each
# quoted include of one of our headers is rewritten here into a path relative
# to the including header ("../surfaces/BaseSurface.h"), which every compiler
# resolves from the header's own folder; a host then needs only the folder
# above velmora/ on its include path.
#
# Run as a script: cmake -DSOURCE_DIR=<src> -DPLATFORM_DIR=<platform> -DOUT_DIR=<out> -P velmoraStageHeaders.cmake
# Files are rewritten only when their text changes, so hosts do not rebuild
# for nothing, and headers that are gone from the sources are removed.
cmake_minimum_required(VERSION 3.25)

foreach(required SOURCE_DIR PLATFORM_DIR OUT_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "velmoraStageHeaders: ${required} is not set")
    endif()
endforeach()

set(root "${OUT_DIR}/velmora")

# Source header -> staged header, for every header of src/ (its tree kept)
# and of the platform areas (gathered into platform/).
set(sources "")
file(GLOB_RECURSE src_headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h")
foreach(relative ${src_headers})
    list(APPEND sources "${SOURCE_DIR}/${relative}")
    set("staged_${SOURCE_DIR}/${relative}" "${root}/${relative}")
endforeach()
file(GLOB platform_headers "${PLATFORM_DIR}/*/*.h")
set(platform_areas "")
foreach(header ${platform_headers})
    get_filename_component(name "${header}" NAME)
    get_filename_component(area "${header}" DIRECTORY)
    if(DEFINED "platform_${name}")
        message(FATAL_ERROR "velmoraStageHeaders: two platform headers are named ${name}; installed together one would hide the other")
    endif()
    set("platform_${name}" "${header}")
    list(APPEND sources "${header}")
    set("staged_${header}" "${root}/platform/${name}")
endforeach()

# Where the compiler finds a quoted include of `header`: beside it, else in
# src/, else in a platform area. Empty when it is none of ours.
function(resolve_include header name result)
    get_filename_component(folder "${header}" DIRECTORY)
    if(EXISTS "${folder}/${name}" AND DEFINED "staged_${folder}/${name}")
        set(${result} "${folder}/${name}" PARENT_SCOPE)
    elseif(DEFINED "staged_${SOURCE_DIR}/${name}")
        set(${result} "${SOURCE_DIR}/${name}" PARENT_SCOPE)
    elseif(DEFINED "platform_${name}")
        set(${result} "${platform_${name}}" PARENT_SCOPE)
    else()
        set(${result} "" PARENT_SCOPE)
    endif()
endfunction()

set(staged_files "")
foreach(header ${sources})
    set(destination "${staged_${header}}")
    get_filename_component(destination_folder "${destination}" DIRECTORY)
    file(READ "${header}" text)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
    list(REMOVE_DUPLICATES includes)
    foreach(directive ${includes})
        string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\"$" "\\1" name "${directive}")
        resolve_include("${header}" "${name}" target)
        if(target STREQUAL "")
            message(FATAL_ERROR "velmoraStageHeaders: ${header} includes \"${name}\", which is not one of the library's headers")
        endif()
        file(RELATIVE_PATH relative "${destination_folder}" "${staged_${target}}")
        string(REPLACE "${directive}" "#include \"${relative}\"" text "${text}")
    endforeach()
    file(WRITE "${destination}.new" "${text}")
    file(COPY_FILE "${destination}.new" "${destination}" ONLY_IF_DIFFERENT)
    file(REMOVE "${destination}.new")
    list(APPEND staged_files "${destination}")
endforeach()

file(GLOB_RECURSE present "${root}/*")
foreach(file ${present})
    if(NOT file IN_LIST staged_files)
        file(REMOVE "${file}")
    endif()
endforeach()
