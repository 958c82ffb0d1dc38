# The tests' own stand-ins and fixtures (tests/support/, namespace twl::testing): header-only,
# included as "support/<name>.h" by tests and benchmarks, never by the program's code.
add_library(twl_test_support INTERFACE)
target_include_directories(twl_test_support INTERFACE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(twl_test_support INTERFACE twl_core)
