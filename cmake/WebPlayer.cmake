# The browser's player: pellora.js, pellora.wasm and pellora.data (the fonts subset to the
# letters the app shows, the creature catalogue and the sample ad configuration).
set(web_fonts ${CMAKE_BINARY_DIR}/fonts)
set(font_dir /usr/share/fonts/truetype/dejavu)
add_custom_command(
  OUTPUT ${web_fonts}/DejaVuSans.ttf ${web_fonts}/DejaVuSans-Bold.ttf
  COMMAND python3 ${PELLORA_ROOT}/web/subset_fonts.py --root ${PELLORA_ROOT} --out ${web_fonts}
          ${font_dir}/DejaVuSans.ttf ${font_dir}/DejaVuSans-Bold.ttf
  DEPENDS ${PELLORA_ROOT}/web/subset_fonts.py
  COMMENT "Subsetting the fonts to the letters the app uses")
add_custom_target(pellora_web_fonts DEPENDS ${web_fonts}/DejaVuSans.ttf)

add_executable(pellora web_player.cpp)
set_target_properties(pellora PROPERTIES SUFFIX .js)
add_dependencies(pellora pellora_web_fonts)
target_link_libraries(pellora PRIVATE pellora_player)
set(content ${PELLORA_ROOT}/content)
target_link_options(pellora PRIVATE
  -Oz -sENVIRONMENT=web -sMODULARIZE=0 -sINVOKE_RUN=1 -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js -sFS_DEBUG=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${content}/creatures.json@${content}/creatures.json"
  "SHELL:--preload-file ${content}/ads@${content}/ads"
  "SHELL:--exclude-file *.cpp")
set_property(TARGET pellora APPEND PROPERTY LINK_DEPENDS ${content}/creatures.json)
