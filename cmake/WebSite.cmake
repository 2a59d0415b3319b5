# The web build's program is a page: scrapline.js and scrapline.wasm, with the scene data and
# the one font face the game draws with packed beside them in scrapline.data, all in one
# static folder with the page of web/ (SCRAPLINE_WEB_SITE_DIR, build/web by the preset).
set(SCRAPLINE_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "the static folder of the page")
set_target_properties(scrapline PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SCRAPLINE_WEB_SITE_DIR}"
                                           SUFFIX ".js")
# SDL's audio resumes its context on the first touch, and its callbacks go through dynCall.
target_link_options(scrapline PRIVATE
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web_library_funcs.json
  -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=['FS','callMain'] -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${SCRAPLINE_WEB_FONT}@/fonts/NanumSquareRound-Bold.ttf")
# The page's script that runs inside the module: the save's folder in IndexedDB.
set(web_pre_js ${PROJECT_SOURCE_DIR}/web/save_storage.js)
target_link_options(scrapline PRIVATE "SHELL:--pre-js ${web_pre_js}")
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set_property(TARGET scrapline APPEND PROPERTY LINK_DEPENDS ${web_data} ${web_pre_js})

# The page itself: every file of web/ but the build's own helpers, and the service worker
# stamped with the digest of what it caches.
file(GLOB web_page CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
list(FILTER web_page EXCLUDE REGEX "(\\.cmake|/save_storage\\.js|/service-worker\\.js)$")
add_custom_command(TARGET scrapline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page} "${SCRAPLINE_WEB_SITE_DIR}/"
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${SCRAPLINE_WEB_SITE_DIR}
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js
          -P ${PROJECT_SOURCE_DIR}/web/stamp_service_worker.cmake
  COMMENT "copying the page to ${SCRAPLINE_WEB_SITE_DIR}")
