# One GoogleTest executable per test folder, run by CTest. UI folders get a QApplication.
function(vellumark_test_folder name)
  cmake_parse_arguments(ARG "UI;MACHOME" "LONG" "LIBS" ${ARGN})
  file(GLOB _files CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  set(_target test_${name})
  if(ARG_UI)
    set(_main ${CMAKE_CURRENT_SOURCE_DIR}/main/UiTestMain.cpp)
    list(APPEND ARG_LIBS vellumark_ui)
    set(_label ui)
  else()
    set(_main ${CMAKE_CURRENT_SOURCE_DIR}/main/CoreTestMain.cpp)
    set(_label core)
  endif()
  add_executable(${_target} ${_files} ${_main})
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${_target} PRIVATE ${ARG_LIBS} vellumark_core vellumark_fixtures
    GTest::gmock GTest::gtest vellumark_warnings)
  target_compile_definitions(${_target} PRIVATE
    VELLUMARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELLUMARK_BINARY_DIR="${PROJECT_BINARY_DIR}"
    VELLUMARK_PROJECT_VERSION="${VELLUMARK_VERSION}"
    VELLUMARK_PROJECT_BUILD="${VELLUMARK_BUILD}"
    VELLUMARK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${name}")
  # One variable each: the generated test files split a list of them into separate properties.
  if(ARG_MACHOME)
    # These copy the Mac-like home the run builds once (tests/CMakeLists.txt).
    gtest_discover_tests(${_target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "VELLUMARK_MACHOME_TEMPLATE=${VELLUMARK_MACHOME_TEMPLATE}"
        TIMEOUT 300 LABELS ${_label} FIXTURES_REQUIRED machome)
  else()
    set(_filter "")
    if(ARG_LONG)
      # Tests that take as long as what they record: labelled "long" alone, with a limit of their own,
      # and run alone, so their encoding load does not slow the timed tests beside them.
      gtest_discover_tests(${_target}
        DISCOVERY_TIMEOUT 60 TEST_FILTER ${ARG_LONG}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 240 LABELS long RUN_SERIAL TRUE)
      set(_filter TEST_FILTER -${ARG_LONG})
    endif()
    gtest_discover_tests(${_target}
      DISCOVERY_TIMEOUT 60 ${_filter}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${_label})
  endif()
endfunction()

# One static library per source folder, vellumark_<folder>, linked PUBLIC to the layers below it
# and configured by the folder's own CMakeLists.txt where it has one.
function(vellumark_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(_target vellumark_${folder})
  file(GLOB _files CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT _files)
    # A layer not written yet still takes its place in the chain.
    add_library(${_target} INTERFACE)
    target_link_libraries(${_target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${_target} STATIC ${_files})
  target_include_directories(${_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${_target} PUBLIC ${ARG_DEPS} PRIVATE vellumark_warnings)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
  endif()
endfunction()
