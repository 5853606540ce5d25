# What a test that lacks a tool comes to, for every kind of test in one place.
#
# A test that needs something the machine may lack (valgrind, groff, man, clang-tidy, a browser, user
# namespaces, a conversion table of the C library) and finds it missing prints a line "MISSING: what"
# and ends with status 77. On a developer's machine CTest counts that as a skip. Under CI=true (CI set
# and neither "false" nor "0") it is a failure like any other status but 0, so that a CI machine that
# lacks a tool cannot pass. CI is read from the environment of the configure: scripts/test and every
# workflow configure and build in the environment they then test in; a build made with another CI is
# made again (cmake --workflow --preset NAME) for the rule to follow, GoogleTest's cases once relinked,
# since they are listed with their properties as they are built.
if("$ENV{CI}" MATCHES "^(|false|0)$")
  set(missing_tool_test_properties SKIP_RETURN_CODE 77)
else()
  set(missing_tool_test_properties "")
endif()

# skip_on_missing_tool(TEST...): the rule above for TESTs registered by add_test. add_unit_test gives it
# to the GoogleTest cases it finds (cmake/programs.cmake) by missing_tool_test_properties.
function(skip_on_missing_tool)
  if(missing_tool_test_properties)
    set_tests_properties(${ARGN} PROPERTIES ${missing_tool_test_properties})
  endif()
endfunction()
