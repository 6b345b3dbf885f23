# The libraries as the CMake package ClinicKiosk. `cmake --install` puts each library, its folder's
# headers (under include/ClinicKiosk/<folder>) and the package's config under the prefix;
#   find_package(ClinicKiosk CONFIG REQUIRED COMPONENTS data_grid firebird_datasets platform_ui_qt)
# then gives ClinicKiosk::<library> targets with their include folder, the libraries they stand on
# and the system packages those need. From the source tree (add_subdirectory, FetchContent) the same
# names are aliases of the libraries themselves.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# A project that takes the tree in installs the libraries with its own files only when it asks to.
option(KIOSK_INSTALL "Install the libraries as the ClinicKiosk package" ${PROJECT_IS_TOP_LEVEL})

set(KIOSK_PACKAGE ClinicKiosk)
set(KIOSK_PACKAGE_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/${KIOSK_PACKAGE})
set(KIOSK_PACKAGE_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/${KIOSK_PACKAGE})

# kiosk_package_library(<target> [DEPS <targets>...] [PACKAGES <find_package arguments>...])
# Makes the library of the current folder a component of the package. Of DEPS, the package's own
# libraries become the component's components; each PACKAGES entry ("Qt6 COMPONENTS Widgets") is
# found again by a consumer that asks for the component.
function(kiosk_package_library target)
  cmake_parse_arguments(K "" "" "DEPS;PACKAGES" ${ARGN})
  add_library(${KIOSK_PACKAGE}::${target} ALIAS ${target})
  if(KIOSK_INSTALL)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    install(FILES ${headers} DESTINATION ${KIOSK_PACKAGE_INCLUDEDIR}/${folder})
    install(TARGETS ${target} EXPORT ${KIOSK_PACKAGE}_${target} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(EXPORT ${KIOSK_PACKAGE}_${target} NAMESPACE ${KIOSK_PACKAGE}:: DESTINATION ${KIOSK_PACKAGE_CMAKEDIR})
  endif()

  set_property(GLOBAL APPEND PROPERTY KIOSK_PACKAGE_COMPONENTS ${target})
  set_property(GLOBAL PROPERTY KIOSK_PACKAGE_DEPS_${target} ${K_DEPS})
  set_property(GLOBAL PROPERTY KIOSK_PACKAGE_PACKAGES_${target} ${K_PACKAGES})
endfunction()

# kiosk_package_components_after(<list> <component>)
# Appends to <list> the components <component> stands on, then itself: a lowest-first order.
function(kiosk_package_components_after list component)
  set(order ${${list}})
  if(NOT component IN_LIST order)
    get_property(components GLOBAL PROPERTY KIOSK_PACKAGE_COMPONENTS)
    get_property(deps GLOBAL PROPERTY KIOSK_PACKAGE_DEPS_${component})
    foreach(dep IN LISTS deps)
      if(dep IN_LIST components)
        kiosk_package_components_after(order ${dep})
      endif()
    endforeach()
    list(APPEND order ${component})
  endif()
  set(${list} ${order} PARENT_SCOPE)
endfunction()

# kiosk_package_config()
# Writes the package's config and version files, once every component is known.
function(kiosk_package_config)
  if(NOT KIOSK_INSTALL)
    return()
  endif()
  get_property(components GLOBAL PROPERTY KIOSK_PACKAGE_COMPONENTS)
  set(KIOSK_PACKAGE_COMPONENTS)
  set(KIOSK_PACKAGE_TABLE)
  foreach(component IN LISTS components)
    kiosk_package_components_after(KIOSK_PACKAGE_COMPONENTS ${component})
    get_property(deps GLOBAL PROPERTY KIOSK_PACKAGE_DEPS_${component})
    get_property(packages GLOBAL PROPERTY KIOSK_PACKAGE_PACKAGES_${component})
    set(own)
    foreach(dep IN LISTS deps)
      if(dep IN_LIST components)
        string(APPEND own " ${dep}")
      endif()
    endforeach()
    set(quoted)
    foreach(package IN LISTS packages)
      string(APPEND quoted " \"${package}\"")
    endforeach()
    string(APPEND KIOSK_PACKAGE_TABLE "set(_${KIOSK_PACKAGE}_${component}_components${own})\n"
                                      "set(_${KIOSK_PACKAGE}_${component}_packages${quoted})\n")
  endforeach()
  list(JOIN KIOSK_PACKAGE_COMPONENTS " " KIOSK_PACKAGE_COMPONENTS)
  set(dir ${PROJECT_BINARY_DIR}/package)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package_config.cmake.in
    ${dir}/${KIOSK_PACKAGE}Config.cmake INSTALL_DESTINATION ${KIOSK_PACKAGE_CMAKEDIR})
  write_basic_package_version_file(${dir}/${KIOSK_PACKAGE}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${dir}/${KIOSK_PACKAGE}Config.cmake ${dir}/${KIOSK_PACKAGE}ConfigVersion.cmake
    DESTINATION ${KIOSK_PACKAGE_CMAKEDIR})
endfunction()
