# The web page, built by Emscripten (./dev web) into build-web/site/: index.html with its style,
# script and service worker, and the program as omniapp.js and omniapp.wasm. The program above the
# front-end is the native one; the tools the build runs (the screen set converter, the font
# embedder) and the browser tests' reference maker come from a native build of the same tree,
# named by OMNIAPP_HOST_BUILD, where the target omniapp_web_tools has been built.
set(OMNIAPP_HOST_BUILD "" CACHE PATH "A native build of this tree with omniapp_web_tools built")
foreach(tool src/screens/screen_art omniapp_font_source omniapp_browser_references)
  if(NOT EXISTS ${OMNIAPP_HOST_BUILD}/${tool})
    message(FATAL_ERROR "'${OMNIAPP_HOST_BUILD}/${tool}' is missing: build omniapp_web_tools in "
                        "a native build and name it with -DOMNIAPP_HOST_BUILD (./dev web does)")
  endif()
endforeach()
set(site ${PROJECT_BINARY_DIR}/site)
set(page_source ${PROJECT_SOURCE_DIR}/src/frontends/browser/page)

# The VGA font's 256 glyphs, taken from the fonts-pc package now: the page fetches no font.
set(font_source ${PROJECT_BINARY_DIR}/browser/embedded_font.cpp)
add_custom_command(
  OUTPUT ${font_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/browser
  COMMAND ${OMNIAPP_HOST_BUILD}/omniapp_font_source ${font_source}
  DEPENDS ${OMNIAPP_HOST_BUILD}/omniapp_font_source
  COMMENT "Embedding the VGA font's glyphs"
  VERBATIM)
omniapp_layer(omniapp_browser frontends/browser omniapp_platform omniapp_keys)
target_sources(omniapp_browser PRIVATE ${font_source})

# Asyncify lets the program's waits yield to the browser (64 KB holds the deepest wait's stack).
# The memory is fixed: the page draws from it without copying. emmalloc is the smaller malloc;
# the page hands the program nothing but its output functions, and browsers have TextDecoder.
add_executable(omniapp_web src/frontends/browser/browser_main.cpp)
target_link_libraries(omniapp_web PRIVATE omniapp_browser omniapp_shell)
set_target_properties(omniapp_web PROPERTIES OUTPUT_NAME omniapp RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(omniapp_web PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
                    -sENVIRONMENT=web -sINITIAL_MEMORY=16MB -sMALLOC=emmalloc
                    -sINCOMING_MODULE_JS_API=[print,printErr] -sTEXTDECODER=2 -sSUPPORT_ERRNO=0)

set(page_files index.html omniapp.css omniapp-page.js service-worker.js)
set(site_files)
foreach(file ${page_files})
  add_custom_command(
    OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_source}/${file} ${site}/${file}
    DEPENDS ${page_source}/${file}
    VERBATIM)
  list(APPEND site_files ${site}/${file})
endforeach()
add_custom_target(omniapp_site ALL DEPENDS ${site_files} omniapp_web)

# The end-to-end tests in Debian's chromium (ctest -L browser), against the native program's
# pictures and files.
include(CTest)
if(BUILD_TESTING)
  find_program(NODE node REQUIRED)
  file(GLOB browser_tests CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/frontends/browser/tests/*.test.mjs)
  foreach(test_file ${browser_tests})
    get_filename_component(test_name ${test_file} NAME_WE)
    add_test(NAME browser_${test_name} COMMAND ${NODE} --test ${test_file})
    set_tests_properties(browser_${test_name} PROPERTIES
      LABELS browser
      TIMEOUT 300
      ENVIRONMENT "OMNIAPP_SITE=${site};OMNIAPP_REFERENCES=${OMNIAPP_HOST_BUILD}/omniapp_browser_references")
  endforeach()
endif()
