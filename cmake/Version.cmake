# The version text is the revision-control description at configure time,
# with a plain fallback outside a git checkout.
find_package(Git QUIET)
set(TESSARK_VERSION_TEXT "${PROJECT_VERSION}")
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" describe --tags --always --dirty
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE _described
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE _describe_result)
  if(_describe_result EQUAL 0 AND _described)
    set(TESSARK_VERSION_TEXT "${_described}")
  endif()
endif()

if(CMAKE_BUILD_TYPE)
  string(TOLOWER "${CMAKE_BUILD_TYPE}" TESSARK_BUILD_TYPE_TEXT)
else()
  set(TESSARK_BUILD_TYPE_TEXT "debug")
endif()
message(STATUS "Tessark version ${TESSARK_VERSION_TEXT} (${TESSARK_BUILD_TYPE_TEXT})")
