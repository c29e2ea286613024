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
foreach(t CURL::libcurl SDL2::SDL2 SDL2_mixer::SDL2_mixer OpenGL::EGL OpenGL::OpenGL PNG::PNG
        PkgConfig::HTTPLIB)
  pellora_web_import(${t})
endforeach()
set(BULLET_INCLUDE_DIRS ${PELLORA_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${PELLORA_WEB_DEPS}/lib/libBulletDynamics.a
    ${PELLORA_WEB_DEPS}/lib/libBulletCollision.a ${PELLORA_WEB_DEPS}/lib/libLinearMath.a)
# Khronos' GL/glcorearb.h for the GL function table (the functions come from the browser).
include_directories(SYSTEM ${web_headers})

# Emscripten's compile options: exceptions on, size over speed, libc++ gaps filled.
add_compile_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_link_options(-fexceptions)

# Sources that only the desktop builds: SDL2, EGL, V4L2, libcurl, processes.
set(PELLORA_DESKTOP_ONLY
    window_host.cpp egl_offscreen_context.cpp headless_host.cpp sdl_mixer_backend.cpp
    v4l2_camera.cpp gyroscope_gamepad.cpp curl_failure.cpp http_client.cpp)

# stb's implementations (Debian's libstb is a shared library of the desktop's).
file(WRITE ${CMAKE_BINARY_DIR}/stb_impl.c.in
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
configure_file(${CMAKE_BINARY_DIR}/stb_impl.c.in ${CMAKE_BINARY_DIR}/stb_impl.c COPYONLY)
add_library(pellora_web_stb STATIC ${CMAKE_BINARY_DIR}/stb_impl.c)
target_include_directories(pellora_web_stb SYSTEM PRIVATE ${web_headers}/stb)
target_compile_options(pellora_web_stb PRIVATE -w)
target_link_libraries(PkgConfig::STB INTERFACE pellora_web_stb)
