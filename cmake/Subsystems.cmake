# One OBJECT library per subsystem folder, so that self-registering class tables are never dropped
# by the linker. Sources are picked up from the folder: adding a behaviour needs no CMake edit.
function(laneshift_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_library(laneshift_${name} OBJECT ${sources})
  target_include_directories(laneshift_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(laneshift_${name} PUBLIC ${ARGN})
endfunction()

# A folder of headers only: data that every subsystem may use and that links nothing.
function(laneshift_header_subsystem name)
  add_library(laneshift_${name} INTERFACE)
  target_include_directories(laneshift_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A GoogleTest program for one folder of tests/, linked with the given libraries.
function(laneshift_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE LANESHIFT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LANESHIFT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
