# The game for a browser: kitchen.js (a loader the page calls as
# createKitchen), kitchen.wasm and kitchen.data (the asset folder, mounted
# at /assets). The page, the service worker and the icons are added by
# tools/make_site.py.
add_executable(kitchen ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp
                       ${CMAKE_CURRENT_SOURCE_DIR}/web/BrowserPage.cpp)
target_link_libraries(kitchen PRIVATE kitchen_host kitchen_warnings)
# EM_JS bodies are JavaScript the C++ warnings do not understand.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/web/BrowserPage.cpp PROPERTIES
                            COMPILE_OPTIONS "-Wno-dollar-in-identifier-extension")
# JavaScript library functions the link must keep: SDL's audio resumes the
# browser's audio at the first touch through the first two, and the data
# folder lasts through IndexedDB. In a file, since a shell would take the $
# for its own.
set(kitchen_web_library_functions ${CMAKE_CURRENT_BINARY_DIR}/web_library_functions.json)
file(WRITE ${kitchen_web_library_functions}
     "[\"$autoResumeAudioContext\", \"$dynCall\", \"$IDBFS\"]\n")
target_link_options(kitchen PRIVATE
    -sMODULARIZE=1
    -sEXPORT_NAME=createKitchen
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${kitchen_web_library_functions}
    --preload-file ${KITCHEN_ASSET_DIR}@/assets)
set_target_properties(kitchen PROPERTIES SUFFIX ".js")
if(TARGET assets)
    add_dependencies(kitchen assets)
endif()
