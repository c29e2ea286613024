# The web build's third-party packages, under the names the desktop build finds them by: the
# libraries scripts/web built for wasm (build/web/deps) and header-only packages from the
# machine's /usr/include, copied so that no other system header leaks into the wasm build.
set(PELLORA_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web/deps CACHE PATH "wasm builds of the libraries")
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir nlohmann stb CLI KHR GL/glcorearb.h)
  if(NOT EXISTS ${web_headers}/${dir})
    get_filename_component(parent ${web_headers}/${dir} DIRECTORY)
    file(COPY /usr/include/${dir} DESTINATION ${parent})
  endif()
endforeach()

function(pellora_web_import name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs ${PELLORA_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
endfunction()

pellora_web_import(Threads::Threads)
pellora_web_import(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${PELLORA_WEB_DEPS}/include)
pellora_web_import(PkgConfig::DEFLATE LIBS deflate INCLUDES ${PELLORA_WEB_DEPS}/include)
pellora_web_import(PkgConfig::STB INCLUDES ${web_headers}/stb)
pellora_web_import(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
pellora_web_import(CLI11::CLI11 INCLUDES ${web_headers})
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/web-config CACHE PATH "" FORCE)
# The desktop-only packages: nothing in the web build links them.
foreach(t CURL::libcurl SDL2::SDL2 OpenGL::EGL OpenGL::OpenGL PNG::PNG
        PkgConfig::HTTPLIB)
  pellora_web_import(${t})
endforeach()
set(BULLET_INCLUDE_DIRS ${PELLORA_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${PELLORA_WEB_DEPS}/lib/libBulletDynamics.a
    ${PELLORA_WEB_DEPS}/lib/libBulletCollision.a ${PELLORA_WEB_DEPS}/lib/libLinearMath.a)
# Khronos' GL/glcorearb.h for the GL function table (the functions come from the browser).
include_directories(SYSTEM ${web_headers})

# Emscripten's compile options: exceptions on, size over speed, libc++ gaps filled.
# The coroutine types come from std::experimental until libc++ has <coroutine>.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_link_options(-fexceptions)

# Sources that only the desktop builds: SDL2, EGL, V4L2, libcurl, processes.
set(PELLORA_DESKTOP_ONLY
    window_host.cpp egl_offscreen_context.cpp headless_host.cpp sdl_audio_backend.cpp
    v4l2_camera.cpp gyroscope_gamepad.cpp curl_failure.cpp http_client.cpp)

# stb's implementations (Debian's libstb is a shared library of the desktop's).
file(WRITE ${CMAKE_BINARY_DIR}/stb_impl.c.in
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
configure_file(${CMAKE_BINARY_DIR}/stb_impl.c.in ${CMAKE_BINARY_DIR}/stb_impl.c COPYONLY)
add_library(pellora_web_stb STATIC ${CMAKE_BINARY_DIR}/stb_impl.c)
target_include_directories(pellora_web_stb SYSTEM PRIVATE ${web_headers}/stb)
target_compile_options(pellora_web_stb PRIVATE -w)
target_link_libraries(PkgConfig::STB INTERFACE pellora_web_stb)

# The unit tests as wasm programs under Node (scripts/web unit): GoogleTest from Debian's
# sources, the machine's files through Node (fonts, temp folders), one CTest entry a program.
# Only the programs that need no sockets, EGL, SDL, libpng or a webcam (V4L2) are built.
set(PELLORA_WEB_TESTS
    animation_tests animation_steady_state_tests core_tests math_tests pl_json_tests input_tests
    pl_tween_tests ui_tests prefs_tests pl_physics_tests pl_render_tests sdk_tests content_tests
    behaviours_tests)
# Cases that need a second thread, which the browser build does not start, or a file size limit
# (setrlimit), which Node's file system does not enforce.
set(web_skip_prefs_tests SqlitePrefsTest.AWriteWaitsForAnotherConnectionsLock
    SqlitePrefsTest.TheStoresThreadSavesWaitingWritesByItself
    Conditions/SqliteKeptFileTest.StaysInPlaceAndTheNextHealthyStartReadsIt/full_disk)
if(PELLORA_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
  add_custom_target(pellora_web_unit)
endif()

function(pellora_web_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  # The others stay targets that nothing builds, for the lines that set their properties.
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PELLORA_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT name IN_LIST PELLORA_WEB_TESTS)
    return()
  endif()
  # Linked without binaryen's size passes (-O0 at link; the code stays -Oz): a tenth of the time.
  target_link_options(${name} PRIVATE -O0 -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sEXIT_RUNTIME=1 -sTOTAL_STACK=4MB)
  add_dependencies(pellora_web_unit ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(filter)
  if(DEFINED web_skip_${name})
    list(JOIN web_skip_${name} ":" skipped)
    set(filter --gtest_filter=-${skipped})
  endif()
  add_test(NAME ${name} COMMAND node --no-experimental-fetch $<TARGET_FILE:${name}> ${filter}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS wasm TIMEOUT ${ARG_TIMEOUT})
endfunction()
