# Builds one probe target. EXPECT=build: it must build. EXPECT=fail: it must fail because the
# compiler cannot find MISSING, not for any other reason.
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(EXPECT STREQUAL "build")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TARGET} should build:\n${output}")
    endif()
    return()
endif()
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, but ${MISSING} should not be on its include path")
endif()
string(FIND "${output}" "${MISSING}: No such file or directory" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed for another reason than ${MISSING}:\n${output}")
endif()
