# The foreign libraries, as imported targets of our own names, for the build
# and for the installed package alike (velmoraConfig.cmake includes this file
# with VELMORA_FROM_PACKAGE set), so that a host finds exactly what the library
# was built against. Everything goes through find_package, pkg-config and
# find_library, which honour a toolchain file's sysroot and search paths; no
# path is hard-coded.
#
# In the build a missing library stops the configuration; in the package it
# makes find_package(velmora) report "not found" with the library's name, as
# find_dependency does.
include(CMakeFindDependencyMacro)

macro(velmora_dependency_missing what)
    if(VELMORA_FROM_PACKAGE)
        set(velmora_NOT_FOUND_MESSAGE "velmora needs ${what}, which was not found")
        set(velmora_FOUND FALSE)
        return()
    endif()
    message(FATAL_ERROR "velmora needs ${what}, which was not found")
endmacro()

macro(velmora_find_package name)
    if(VELMORA_FROM_PACKAGE)
        find_dependency(${name} ${ARGN})
    else()
        find_package(${name} REQUIRED ${ARGN})
    endif()
endmacro()

velmora_find_package(Threads)
velmora_find_package(OpenGL)
velmora_find_package(PkgConfig)

# Each pkg-config module under a prefix of ours, so that a host's own
# pkg_check_modules(GLFW ...) does not meet our variables or targets.
macro(velmora_pkg_config prefix)
    if(NOT TARGET PkgConfig::${prefix})
        pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARGN})
        if(NOT ${prefix}_FOUND)
            velmora_dependency_missing("the pkg-config modules ${ARGN}")
        endif()
    endif()
endmacro()
velmora_pkg_config(VELMORA_GLFW glfw3)
velmora_pkg_config(VELMORA_GLEW glew)
velmora_pkg_config(VELMORA_GSTREAMER gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)

# glm is headers only; its CMake package is used where the system has one.
if(NOT TARGET velmora::glm)
    find_package(glm CONFIG QUIET)
    if(TARGET glm::glm)
        add_library(velmora::glm INTERFACE IMPORTED)
        set_target_properties(velmora::glm PROPERTIES INTERFACE_LINK_LIBRARIES glm::glm)
    else()
        find_path(VELMORA_GLM_INCLUDE_DIR glm/vec3.hpp)
        if(NOT VELMORA_GLM_INCLUDE_DIR)
            velmora_dependency_missing("glm (glm/vec3.hpp)")
        endif()
        add_library(velmora::glm INTERFACE IMPORTED)
        set_target_properties(velmora::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VELMORA_GLM_INCLUDE_DIR}")
    endif()
endif()

# FreeImage and TinyXML ship no CMake package (nor FreeImage a pkg-config
# file) on Debian: the library file is looked up on the search path.
macro(velmora_plain_library target variable name)
    if(NOT TARGET ${target})
        find_library(${variable} ${name})
        if(NOT ${variable})
            velmora_dependency_missing("the library ${name}")
        endif()
        add_library(${target} UNKNOWN IMPORTED)
        set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${${variable}}")
    endif()
endmacro()
velmora_plain_library(velmora::FreeImage FREEIMAGE_LIBRARY freeimage)
velmora_plain_library(velmora::TinyXML TINYXML_LIBRARY tinyxml)
