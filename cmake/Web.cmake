# The web build: the game compiled with Emscripten to WebAssembly, drawn with WebGL, and the page
# shell around it. Configured by tools/build-web (which `make web` and `make test` call) with
# emcmake; a native configure only gets nothing from this file.
if(NOT EMSCRIPTEN)
  return()
endif()

# Size first: every byte goes down the phone's network before the first frame.
# Exceptions stay on: bad saves and content are refused through them, never by aborting. They are
# WebAssembly's own, which cost nothing until one is thrown (the JavaScript kind wraps every call
# that might throw in a trip out of WebAssembly and back).
# Whole-program optimisation across the layers' libraries drops what no entry point reaches and
# inlines across them: 16 KiB less to send, gzipped.
set(TENFOLD_WEB_OPT "-Oz" CACHE STRING "Optimisation of the web build")
set(WEB_FLAGS ${TENFOLD_WEB_OPT} -fwasm-exceptions -flto)
foreach(t tf_platform tf_config tf_feel tf_rules tf_ui tf_save tf_scenes tf_game tf_tools tf_render)
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE ${WEB_FLAGS})
  endif()
endforeach()

# The pictures are painted from distance functions before the first frame: a hot loop that -Oz
# leaves several times slower for a few kilobytes.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/render/SpritePainter.cpp PROPERTIES COMPILE_OPTIONS -O2)

file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/hosts/web/*.cpp)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(tenfold-web ${WEB_HOST_SOURCES} ${WEB_APP_SOURCES})
target_compile_options(tenfold-web PRIVATE ${WEB_FLAGS})
target_link_libraries(tenfold-web PRIVATE tenfold_game tf_render)
set_target_properties(tenfold-web PROPERTIES OUTPUT_NAME tenfold SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
set(WEB_LINK_OPTIONS
  ${WEB_FLAGS}
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=TenfoldModule"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=1"
  "SHELL:-s FILESYSTEM=1"
  "SHELL:-s EXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[UTF8ToString]"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/content@/content"
  )
target_link_options(tenfold-web PRIVATE ${WEB_LINK_OPTIONS})

# The web benchmark's floor (bench/web): the same flags and runtime, none of the game. Built only
# when asked for.
add_executable(tenfold-floor EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/WebFloor.cpp)
target_compile_options(tenfold-floor PRIVATE ${WEB_FLAGS})
target_link_libraries(tenfold-floor PRIVATE nlohmann_json::nlohmann_json)
set_target_properties(tenfold-floor PROPERTIES OUTPUT_NAME tenfold SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
target_link_options(tenfold-floor PRIVATE ${WEB_LINK_OPTIONS} -lopenal)
