# The browser's program: app/*_web.cpp over hadal_app, linked into hadal.html/.js/.wasm/.data
# with the assets and fonts packaged at /assets and /fonts of the page's file system.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*_web.cpp)
add_executable(hadal ${WEB_SOURCES})
target_link_libraries(hadal PRIVATE hadal_app)
set_target_properties(hadal PROPERTIES SUFFIX ".html")

set(web_dir ${PROJECT_SOURCE_DIR}/web)
# The C functions the page's script calls (the test hook, the loop's entry).
set(web_exports _main _hadal_status_json _hadal_rect_json _hadal_setting_json)
list(JOIN web_exports "," web_exports)
target_link_options(hadal PRIVATE
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/page.js"
  "SHELL:--js-library ${web_dir}/library_hadal.js"
  "SHELL:--js-library ${web_dir}/library_pixels.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HADAL_FONTS_DIR}@/fonts"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=${web_exports}
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
  # Debian's emcc crashes in its HTML minifier.
  -sMINIFY_HTML=0)
set_property(TARGET hadal APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/shell.html ${web_dir}/page.js ${web_dir}/library_hadal.js ${web_dir}/library_pixels.js)
# A changed asset packs the data again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET hadal APPEND PROPERTY LINK_DEPENDS ${web_assets})
