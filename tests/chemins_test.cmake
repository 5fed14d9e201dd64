# The paths the tests and benchmarks use, written into one generated source
# file instead of compile definitions, so that a checkout in another folder
# compiles the test files to the same objects (and hits the compiler cache).
configure_file(${PROJECT_SOURCE_DIR}/tests/chemins_test.cpp.in ${CMAKE_BINARY_DIR}/chemins_test.cpp.gen @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/chemins_test.cpp INPUT ${CMAKE_BINARY_DIR}/chemins_test.cpp.gen)
add_library(vellarin_chemins_test STATIC ${CMAKE_BINARY_DIR}/chemins_test.cpp)
target_include_directories(vellarin_chemins_test PUBLIC ${PROJECT_SOURCE_DIR}/tests)

# The test programs' own fonts: a fontconfig configuration that sees only the
# fonts shipped in tests/polices, its cache in the build tree.
set(VELLARIN_POLICES_TESTS ${PROJECT_SOURCE_DIR}/tests/polices)
set(VELLARIN_CACHE_POLICES ${CMAKE_BINARY_DIR}/polices-cache)
configure_file(${PROJECT_SOURCE_DIR}/tests/polices/polices.conf.in ${CMAKE_BINARY_DIR}/polices.conf @ONLY)
