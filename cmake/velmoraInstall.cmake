# Install rules: the staged headers under include/velmora/, the static
# libraries, the CMake package (find_package(velmora) gives velmora::velmora)
# and velmora.pc for pkg-config.
include(CMakePackageConfigHelpers)

set(velmora_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/velmora)
get_property(velmora_targets GLOBAL PROPERTY velmora_installed_targets)

install(TARGETS ${velmora_targets} EXPORT velmoraTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/include/velmora DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT velmoraTargets NAMESPACE velmora:: DESTINATION ${velmora_package_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/velmoraConfig.cmake.in
    ${PROJECT_BINARY_DIR}/velmoraConfig.cmake INSTALL_DESTINATION ${velmora_package_dir})
# The library has no stable interface promise across minor versions yet.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velmoraConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velmoraConfig.cmake ${PROJECT_BINARY_DIR}/velmoraConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/velmoraDependencies.cmake DESTINATION ${velmora_package_dir})

# The libraries in link order: each before those it uses. Only static
# libraries are built, so everything they need is in Libs and Requires, not in
# the .private fields.
set(VELMORA_PC_LIBS "-lvelmora")
foreach(area gui media graphics window xml files core)
    string(APPEND VELMORA_PC_LIBS " -lvelmora_platform_${area}")
endforeach()
# pkg-config's --define-prefix (or PKG_CONFIG_SYSROOT_DIR) relocates the paths.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(VELMORA_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
    set(VELMORA_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(VELMORA_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
    set(VELMORA_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmora.pc.in ${PROJECT_BINARY_DIR}/velmora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velmora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
